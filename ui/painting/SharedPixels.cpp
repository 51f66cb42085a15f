/*
 * Wraps an image in pixel data that hands out pointers from one mapping opened at construction, so
 * bitmap access does not go through the source image again.
 */
#include "ui/painting/SharedPixels.h"

namespace
{
class SharedPixelData : public juce::ImagePixelData
{
public:
    explicit SharedPixelData (const juce::Image& image)
        : juce::ImagePixelData (image.getFormat(), image.getWidth(), image.getHeight())
        , source (image)
        , pixels (source, juce::Image::BitmapData::readWrite)
    {
    }

    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override
    {
        return std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (juce::Image (*this));
    }

    void initialiseBitmapData (juce::Image::BitmapData& bitmap, int x, int y,
                               juce::Image::BitmapData::ReadWriteMode) override
    {
        bitmap.data = pixels.getPixelPointer (x, y);
        // The bytes left from pixel (x, y) to the end of the mapping.
        bitmap.size = pixels.size - (size_t) (bitmap.data - pixels.data);
        bitmap.pixelFormat = pixels.pixelFormat;
        bitmap.lineStride = pixels.lineStride;
        bitmap.pixelStride = pixels.pixelStride;
    }

    // A clone is a deep copy with pixels of its own, so writes to it do not reach the source.
    Ptr clone() override { return source.createCopy().getPixelData(); }

    std::unique_ptr<juce::ImageType> createType() const override { return std::make_unique<juce::SoftwareImageType>(); }

private:
    // Declared before pixels: members are initialised in this order, and the mapping is opened on
    // source.
    juce::Image source;
    juce::Image::BitmapData pixels;
};
} // namespace

juce::Image sharedPixelsOf (const juce::Image& image)
{
    return juce::Image (juce::ImagePixelData::Ptr (new SharedPixelData (image)));
}
