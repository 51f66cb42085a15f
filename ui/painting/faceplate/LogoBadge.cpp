/*
 * Builds the badge from one alpha mask of the mark's outline. renderLogoBadge fills the paths into
 * a small image, erodeAlpha shrinks that coverage, and the difference between the two becomes the
 * mask. The mask is stamped twice as shadow and then serves as the clip for ink and wear, so the
 * steps depend on their order. The mask is in device pixels, while the drawing around it is in
 * panel units.
 */
#include "ui/painting/faceplate/LogoBadge.h"

#include "ui/look/KeldorLookAndFeel.h"

#include <cmath>

namespace
{
const juce::Colour cream{ 0xfffff0e0 };
// The box is the mark's extent times markScale: 28.24 * 1.2507818 = 35.322 and 31.98 * 1.2507818 =
// 40, so the size and the scale must change together.
constexpr float boxX = 252.33896f, boxY = 183.0f, boxW = 35.322079f, boxH = 40.0f;
constexpr float markScale = 1.2507818f;

/** Draws through the extras context (scale rs) so that the mark image's pixels land one to one on device pixels,
    its corner at the badge box moved o units away from the light. */
juce::AffineTransform placement (float rs, float o)
{
    // 1 / rs cancels the context's scale. The two factors are the sine and cosine of 0.65, a unit
    // vector to the lower right, so o is the true length of the shift.
    return { 1.0f / rs, 0.0f, boxX + 0.6051864f * o, 0.0f, 1.0f / rs, boxY + 0.7960838f * o };
}

juce::uint8 litChannel (juce::uint8 c)
{
    // Moves the channel a fifth of the way to white: 155 becomes 255 - 0.8 * 100 = 175.
    return (juce::uint8) (int) (255.0f - 0.8f * (255.0f - (float) c));
}
} // namespace

namespace Faceplate
{
// The ring's outer and inner arcs run in opposite directions, so that the non-zero winding fill
// leaves its middle open.
const std::array<const char*, 3>& logoMarkPaths()
{
    // The bowl of the Q as a ring, its tail cut across the lower right, and a lozenge in the counter.
    static const std::array<const char*, 3> paths{
        "M 14.12 0.6 A 13.5 13.9 0 1 1 14.12 28.4 A 13.5 13.9 0 1 1 14.12 0.6 Z "
        "M 14.12 5.7 A 8.3 8.7 0 1 0 14.12 23.1 A 8.3 8.7 0 1 0 14.12 5.7 Z",
        "M 15.4 19.6 L 19.6 16.2 L 28.0 28.2 L 24.4 31.6 Z", "M 14.12 10.0 L 17.4 14.4 L 14.12 18.8 L 10.84 14.4 Z"
    };
    return paths;
}

std::vector<juce::uint8> erodeAlpha (const std::vector<juce::uint8>& alpha, int width, int height, int r)
{
    std::vector<juce::uint8> eroded (alpha.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            int minimum = 255;
            for (int j = -r; j <= r && minimum > 0; ++j)
                for (int i = -r; i <= r; ++i)
                {
                    // With r = 1 this leaves the pixel and its four direct neighbours.
                    if (i * i + j * j > r * r)
                        continue;
                    const int sx = x + i, sy = y + j;
                    const int a =
                        (sx < 0 || sy < 0 || sx >= width || sy >= height) ? 0 : alpha[(size_t) (sy * width + sx)];
                    minimum = juce::jmin (minimum, a);
                }
            eroded[(size_t) (y * width + x)] = (juce::uint8) minimum;
        }
    return eroded;
}

juce::Image renderLogoBadge (float rs, int width, int height)
{
    juce::Image extrasImage (juce::Image::ARGB, width, height, true);
    juce::Graphics extras (extrasImage);
    extras.addTransform (juce::AffineTransform::scale (rs));
    // Everything of the badge lies within 3 units of its box. Clipped to that, on even units, which every render
    // scale maps to whole pixels, each step works on the badge's pixels only, not on the whole plate's.
    extras.reduceClipRegion (248, 178, 44, 50);

    // The rounding up and two spare pixels keep the far edges inside: at rs = 2 the image is 73 x
    // 82 pixels.
    juce::Image mark (juce::Image::ARGB, (int) std::ceil (boxW * rs) + 2, (int) std::ceil (boxH * rs) + 2, true);
    {
        juce::Graphics g (mark);
        g.addTransform (juce::AffineTransform::scale (rs * markScale));
        g.setColour (cream);
        for (const auto* svg : logoMarkPaths())
            g.fillPath (juce::Drawable::parseSVGPath (svg));
    }

    const int mw = mark.getWidth(), mh = mark.getHeight();
    {
        const juce::Image::BitmapData pixels (mark, juce::Image::BitmapData::readWrite);
        // The coverage is copied first because the loop below overwrites the same pixels.
        std::vector<juce::uint8> alpha ((size_t) (mw * mh));
        for (int y = 0; y < mh; ++y)
            for (int x = 0; x < mw; ++x)
                alpha[(size_t) (y * mw + x)] = pixels.getPixelColour (x, y).getAlpha();
        // The outline is about 0.85 units wide but at least one pixel: rs = 2 gives 2, while rs =
        // 0.5 would round to 0 and leave no rim.
        const auto eroded = erodeAlpha (alpha, mw, mh, juce::jmax (1, juce::roundToInt (0.85f * rs)));
        for (size_t i = 0; i < alpha.size(); ++i)
        {
            // Solid inside gives 255 - 255 = 0 and the border 255 - 0 = 255. From here on the mark
            // image holds only this ring.
            const int rim = juce::jlimit (0, 255, (int) alpha[i] - (int) eroded[i]);
            pixels.setPixelColour (
                (int) i % mw, (int) i / mw,
                juce::Colour ((juce::uint8) 255, (juce::uint8) 240, (juce::uint8) 224, (juce::uint8) rim));
        }
    }

    // The image's alpha masks the current colour. Both shadows come before the clip below, which
    // would cut them off at the outline.
    extras.setColour (juce::Colours::black.withAlpha (0.18f));
    extras.drawImageTransformed (mark, placement (rs, 1.2f), true);
    extras.setColour (juce::Colours::black.withAlpha (0.32f));
    extras.drawImageTransformed (mark, placement (rs, 0.7f), true);

    {
        juce::Graphics::ScopedSaveState state (extras);
        // Confines the rest of this block to the outline, so that wear overshooting it leaves the
        // plate unmarked.
        extras.reduceClipRegion (mark, placement (rs, 0.0f));

        const auto ink = KeldorLookAndFeel::agedInk (juce::Colour (0xffe9e5dc));
        extras.setColour (juce::Colour (litChannel (ink.getRed()), litChannel (ink.getGreen()),
                                        litChannel (ink.getBlue()), ink.getAlpha()));
        extras.fillRect (juce::Rectangle<float> (boxX - 2.0f, boxY - 2.0f, boxW + 4.0f, boxH + 4.0f));

        // Shifted away from the light, the ink leaves the lighter fill visible only as a sliver on
        // the edges facing the light.
        extras.setColour (ink);
        extras.drawImageTransformed (mark, placement (rs, 0.45f), true);

        // The fixed seed repeats the same wear on each render. Adding, removing or reordering a
        // nextFloat call changes the specks, stains and nicks that follow it.
        juce::Random wear (90210);
        for (int i = 0; i < 45; ++i)
        {
            const float r = 0.3f + 0.9f * wear.nextFloat();
            extras.setColour (juce::Colour ((juce::uint8) 0x2a, (juce::uint8) 0x27, (juce::uint8) 0x24)
                                  .withAlpha (0.08f + 0.14f * wear.nextFloat()));
            const float y = boxY + boxH * wear.nextFloat() - r;
            const float x = boxX + boxW * wear.nextFloat() - r;
            extras.fillEllipse (x, y, 2.0f * r, 2.0f * r);
        }

        const juce::Colour stain ((juce::uint8) 0x2a, (juce::uint8) 0x2b, (juce::uint8) 0x2f);
        for (int i = 0; i < 3; ++i)
        {
            const float cx = boxX + boxW * wear.nextFloat();
            const float cy = boxY + boxH * wear.nextFloat();
            const float r = 3.0f + 5.0f * wear.nextFloat();
            extras.setGradientFill (
                juce::ColourGradient (stain.withAlpha (0.22f), cx, cy, stain.withAlpha (0.0f), cx + r, cy, true));
            extras.fillEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r);
        }

        for (int i = 0; i < 2; ++i)
        {
            const float x = boxX + boxW * wear.nextFloat();
            const float y = boxY + boxH * wear.nextFloat();
            const float phi = (wear.nextFloat() - 0.5f) * 1.2f;
            const float len = 4.0f + 9.0f * wear.nextFloat();
            extras.setColour (
                juce::Colour ((juce::uint8) 0x14, (juce::uint8) 0x14, (juce::uint8) 0x16).withAlpha (0.35f));
            const float thickness = 0.35f + 0.3f * wear.nextFloat();
            extras.drawLine (x, y, x + len * std::cos (phi), y + len * std::sin (phi), thickness);
        }

        juce::Random pits (4242);
        const juce::Image::BitmapData pixels (mark, juce::Image::BitmapData::readOnly);
        // Points are tried until eight hit nearly solid outline; the attempt limit ends the search
        // when a small scale leaves too few such pixels. A rejected point uses two draws and an
        // accepted one ten, so the pits can lie elsewhere at another scale.
        for (int attempts = 0, accepted = 0; accepted < 8 && attempts < 1200; ++attempts)
        {
            const float u = pits.nextFloat() * 28.24f * markScale;
            const float v = pits.nextFloat() * 40.0f;
            const int px = (int) (u * rs), py = (int) (v * rs);
            const bool inside = px >= 0 && py >= 0 && px < mw && py < mh;
            if (!inside || pixels.getPixelColour (px, py).getAlpha() < 200)
                continue;

            ++accepted;
            const float x = boxX + u, y = boxY + v;
            const float f1 = pits.nextFloat();
            // The product of two draws favours small pits: two halves give 0.3 + 0.8 * 0.25 = 0.5.
            const float r = 0.3f + 0.8f * f1 * pits.nextFloat();
            juce::Path pit;
            for (int j = 0; j < 6; ++j)
            {
                const float theta = (float) j * juce::MathConstants<float>::twoPi / 6.0f;
                const float rho = (0.6f + 0.6f * pits.nextFloat()) * r;
                const juce::Point<float> corner (x + rho * std::sin (theta), y - rho * std::cos (theta));
                if (j == 0)
                    pit.startNewSubPath (corner);
                else
                    pit.lineTo (corner);
            }
            pit.closeSubPath();
            extras.setColour (juce::Colour (0xff2b2c30));
            extras.fillPath (pit);
        }
    }
    return extrasImage;
}
} // namespace Faceplate
