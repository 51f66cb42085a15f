/*
 * Turns the bright parts of a painted faceplate into a soft cream light. renderGlow draws the
 * feet, the plate and the extras into one image, keeps the brightness above a threshold, blurs it
 * through boxBlur and writes the result as the alpha of a single colour. glowAreaFor computes an
 * area with room for light beyond the panel's edge.
 */
#include "ui/painting/faceplate/FaceplateGlow.h"

#include "ui/painting/BackdropPainting.h"

namespace
{
constexpr int radius = 4;

/** The running mean of up to nine samples along one line, read and written with a stride. */
void blurLine (const float* in, float* out, int n, int stride)
{
    // The loop starts at -4 so that the window is filled before the first write: at i = 0 it holds
    // samples 0 to 4 and count is 5; away from the ends count is 9. in and out must not overlap,
    // because in[i - 5] is read after out[i - 5] has been written.
    float sum = 0.0f;
    int count = 0;
    for (int i = -radius; i < n; ++i)
    {
        if (i + radius < n)
        {
            sum += in[(i + radius) * stride];
            ++count;
        }
        if (i - radius - 1 >= 0)
        {
            sum -= in[(i - radius - 1) * stride];
            --count;
        }
        if (i >= 0)
            out[i * stride] = sum / (float) juce::jmax (1, count);
    }
}
} // namespace

namespace Faceplate
{
// b is scratch space whose old contents are lost; both vectors need w * h elements.
void boxBlur (int w, int h, std::vector<float>& a, std::vector<float>& b)
{
    for (int y = 0; y < h; ++y)
        blurLine (a.data() + y * w, b.data() + y * w, w, 1);
    for (int x = 0; x < w; ++x)
        blurLine (b.data() + x, a.data() + x, h, w);
}

juce::Rectangle<int> glowAreaFor (juce::Rectangle<int> panelArea, juce::Rectangle<int> viewBounds)
{
    return panelArea.expanded (30).getIntersection (viewBounds.expanded (30));
}

juce::Image renderGlow (const juce::Image& plate, const juce::Image& extras, juce::Rectangle<int> panelArea,
                        juce::Rectangle<int> glowArea)
{
    if (plate.isNull())
        return {};

    const int w = glowArea.getWidth(), h = glowArea.getHeight();
    juce::Image source (juce::Image::ARGB, w, h, true);
    {
        juce::Graphics g (source);
        g.addTransform (juce::AffineTransform::translation ((float) -glowArea.getX(), (float) -glowArea.getY()));
        Backdrop::drawPanelFeet (g, panelArea);
        // Images are drawn with the context's current opacity, which the feet may have changed.
        g.setOpacity (1.0f);
        g.drawImage (plate, panelArea.toFloat(), juce::RectanglePlacement::stretchToFit);
        if (extras.isValid())
            g.drawImage (extras, panelArea.toFloat(), juce::RectanglePlacement::stretchToFit);
    }

    std::vector<float> a ((size_t) (w * h)), b ((size_t) (w * h));
    {
        const juce::Image::BitmapData pixels (source, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const auto c = pixels.getPixelColour (x, y);
                const float l =
                    (0.3f * (float) c.getRed() + 0.59f * (float) c.getGreen() + 0.11f * (float) c.getBlue()) / 255.0f *
                    (float) c.getAlpha() / 255.0f;
                // Brightness up to 0.32 gives 0, 0.66 gives 0.5 and 1 gives 1.
                a[(size_t) (y * w + x)] = juce::jmax (0.0f, (l - 0.32f) / 0.68f);
            }
    }

    // Each pass reaches 4 pixels further, so light spreads at most 12 pixels along each axis.
    for (int pass = 0; pass < 3; ++pass)
        boxBlur (w, h, a, b);

    juce::Image glow (juce::Image::ARGB, w, h, true);
    const juce::Image::BitmapData pixels (glow, juce::Image::BitmapData::writeOnly);
    const juce::Colour cream (0xfffff0e0);
    // The alpha stops growing at a = 0.3125, where 1.6 * a reaches 0.5.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.setPixelColour (x, y, cream.withAlpha (juce::jmin (0.5f, 1.6f * a[(size_t) (y * w + x)])));
    return glow;
}
} // namespace Faceplate
