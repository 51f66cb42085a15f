/*
 * Shades the plate's rounded edge pixel by pixel and adds a dark outline and four corner screws.
 * drawPanelBevel hands the layer callbacks that run per band of rows: the first fills its rows of
 * one common image through bevelPixel, which reads the constants of light(), and then draws that
 * image. drawScrews picks the angles at once but leaves the painting by drawScrew to callbacks
 * too. The callbacks capture what they need by value, so they do not depend on the caller's
 * locals.
 */
#include "ui/painting/faceplate/PanelBevel.h"

#include "ui/painting/SharedPixels.h"
#include "ui/painting/faceplate/FaceplateRender.h"

#include <cmath>

namespace
{
const juce::Colour cream{ 0xfffff0e0 };
constexpr float band = 6.0f;
constexpr float corner = 24.0f;

// (lx, ly, 1.69) is the sum of a light direction (lx, ly, 0.69) from the upper left and the view
// direction (0, 0, 1), and len is its length, about 1.84. flat is the highlight a level surface
// would get, about 0.003. The members initialise in declaration order, and len and flat need those
// above them.
struct Light
{
    float lx = 0.72f * std::sin (-0.65f);
    float ly = -0.72f * std::cos (-0.65f);
    float len = std::sqrt (lx * lx + ly * ly + 1.69f * 1.69f);
    float flat = std::pow (1.69f / len, 70.0f);
};

const Light& light()
{
    // Built once on the first call, so the powers and roots are not worked out again for each
    // pixel.
    static const Light l;
    return l;
}

void fillEllipse (juce::Graphics& g, float cx, float cy, float radius)
{
    g.fillEllipse (cx - radius, cy - radius, 2.0f * radius, 2.0f * radius);
}

// Paints from the recess up to the head, each layer covering part of the one before. The angle a
// turns the cross of two slots, with 0 pointing up.
void drawScrew (juce::Graphics& g, float a, float cx, float cy)
{
    const auto black = juce::Colours::black;

    juce::ColourGradient recess (juce::Colour (0xff0d0d0f), cx - 5.95f, cy - 5.95f, juce::Colour (0xff6c6e73),
                                 cx + 5.95f, cy + 5.95f, false);
    recess.addColour (0.45, juce::Colour (0xff2a2b2e));
    g.setGradientFill (recess);
    fillEllipse (g, cx, cy, 8.5f);

    // This rim and the cream one below fade out at the centre, so the dark shows only on the upper
    // left and the light only on the lower right, which makes the recess look sunk.
    g.setGradientFill (
        juce::ColourGradient (black.withAlpha (0.75f), cx - 5.95f, cy - 5.95f, black.withAlpha (0.0f), cx, cy, false));
    g.drawEllipse (cx - 8.5f, cy - 8.5f, 17.0f, 17.0f, 0.8f);

    g.setGradientFill (
        juce::ColourGradient (cream.withAlpha (0.0f), cx, cy, cream.withAlpha (0.55f), cx + 5.95f, cy + 5.95f, false));
    g.drawEllipse (cx - 8.2f, cy - 8.2f, 16.4f, 16.4f, 0.7f);

    g.setColour (black.withAlpha (0.85f));
    fillEllipse (g, cx, cy, 6.5f);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff9fa3aa), cx - 2.8f, cy - 4.48f,
                                             juce::Colour (0xff45474c), cx + 3.36f, cy + 5.6f, true));
    fillEllipse (g, cx, cy, 5.6f);

    const float pi = juce::MathConstants<float>::pi;
    for (const float o : { 0.0f, pi / 2.0f })
    {
        const float theta = a + o;
        const juce::Point<float> p1 (cx + 3.08f * std::sin (theta), cy - 3.08f * std::cos (theta));
        const juce::Point<float> p2 (cx + 3.08f * std::sin (theta + pi), cy - 3.08f * std::cos (theta + pi));
        g.setColour (juce::Colour ((juce::uint8) 0x26, (juce::uint8) 0x27, (juce::uint8) 0x2a).withAlpha (0.85f));
        g.drawLine ({ p1, p2 }, 1.0f);
        const juce::Point<float> lip (0.0f, 0.6f);
        g.setColour (cream.withAlpha (0.18f));
        g.drawLine ({ p1 + lip, p2 + lip }, 0.4f);
    }

    g.setColour (juce::Colour (0xff1e1f22));
    fillEllipse (g, cx, cy, 1.0f);

    g.setColour (cream.withAlpha (0.22f));
    g.fillEllipse (cx - 3.36f, cy - 4.2f, 3.08f, 1.68f);

    juce::Graphics::ScopedSaveState state (g);
    juce::Path head;
    head.addEllipse (cx - 5.6f, cy - 5.6f, 11.2f, 11.2f);
    g.reduceClipRegion (head);
    juce::Path crescent;
    crescent.addEllipse (cx - 5.6f, cy - 5.6f, 11.2f, 11.2f);
    crescent.addEllipse (cx - 4.1f, cy - 4.1f, 11.2f, 11.2f);
    // Even-odd filling drops the overlap of the two circles and leaves a crescent on either side.
    // The clip to the head removes the lower right one.
    crescent.setUsingNonZeroWinding (false);
    g.setColour (black.withAlpha (0.45f));
    g.fillPath (crescent);
}
} // namespace

namespace Faceplate
{
juce::Colour bevelPixel (int x, int y, float rs, float W, float H)
{
    const float px = ((float) x + 0.5f) / rs - W / 2.0f;
    const float py = ((float) y + 0.5f) / rs - H / 2.0f;
    // Folding the panel into one quadrant lets one corner stand for four. qx and qy count from the
    // centre of the corner's circle: 2 units inside a straight side gives 22, hence a depth d of
    // 24 - 22 = 2.
    const float qx = std::abs (px) - (W / 2.0f - corner);
    const float qy = std::abs (py) - (H / 2.0f - corner);

    float dist, nx, ny;
    // Both being strictly positive also keeps dist above zero for the divisions.
    if (qx > 0.0f && qy > 0.0f)
    {
        dist = std::sqrt (qx * qx + qy * qy);
        nx = qx / dist;
        ny = qy / dist;
    }
    else if (qx > qy)
    {
        dist = qx;
        nx = 1.0f;
        ny = 0.0f;
    }
    else
    {
        dist = qy;
        nx = 0.0f;
        ny = 1.0f;
    }

    const float d = corner - dist;
    if (d < 0.0f || d > band)
        return juce::Colours::transparentBlack;

    // Undoes the folding, so that the normal points outwards on the pixel's real side.
    if (px < 0.0f)
        nx = -nx;
    if (py < 0.0f)
        ny = -ny;

    const auto& l = light();
    // The profile is a quarter circle: t runs from 1 at the outline to 0 at the inner edge, and d
    // = 3 gives t = 0.5 and nz = 0.866.
    const float t = (band - d) / band;
    const float nz = std::sqrt (juce::jmax (0.0f, 1.0f - t * t));
    // s2 mirrors the light in x. At the inner edge s1, s2 and diffuse come to 0, because each has
    // its level-surface value subtracted, so the bevel meets the plate without a seam.
    const float s1 = std::pow (juce::jmax (0.0f, (t * nx * l.lx + t * ny * l.ly + 1.69f * nz) / l.len), 70.0f) - l.flat;
    const float s2 =
        std::pow (juce::jmax (0.0f, (-t * nx * l.lx + t * ny * l.ly + 1.69f * nz) / l.len), 70.0f) - l.flat;
    const float diffuse = juce::jmax (0.0f, t * nx * l.lx + t * ny * l.ly + 0.69f * nz) - 0.69f;
    const float v = 2.4f * s1 + 0.6f * diffuse + 1.7f * s2;
    // Softens the outline: a pixel centre half a pixel inside gets coverage 0.5.
    const float coverage = juce::jmin (1.0f, d * rs);

    if (v > 0.0f)
        return cream.withAlpha (juce::jmin (v, 0.92f) * coverage);
    return juce::Colours::black.withAlpha (juce::jmin (-1.1f * v, 0.75f) * coverage);
}

void drawPanelBevel (Layer& plate, float rs, float W, float H)
{
    const auto shading = clearedImage (juce::roundToInt (rs * W), juce::roundToInt (rs * H));
    plate.addToEveryBand (
        [shading, shared = sharedPixelsOf (shading), rs, W, H] (juce::Graphics& g, juce::Range<int> rows)
        {
            {
                const juce::Image::BitmapData pixels (shared, juce::Image::BitmapData::readWrite);
                const int width = shading.getWidth(), height = shading.getHeight();
                // Pixels more than a unit deeper than the band, away from the rounded corners, are transparent:
                // only the band's rows are scanned whole, the rows between only near their ends.
                const int edge = (int) std::ceil ((band + 1.0f) * rs);
                for (int y = rows.getStart(); y < rows.getEnd(); ++y)
                {
                    // At rs = 2, edge is 14 and the corner 48 pixels, so the first and last 62
                    // rows are scanned whole and the others only in their outer 14 columns.
                    const bool wholeRow = y < edge + (int) (corner * rs) || y >= height - edge - (int) (corner * rs);
                    const int skipFrom = wholeRow ? width : edge, skipTo = wholeRow ? width : width - edge;
                    for (int x = 0; x < width; ++x)
                    {
                        if (x == skipFrom)
                            x = skipTo;
                        if (x >= width)
                            break;
                        const auto c = bevelPixel (x, y, rs, W, H);
                        if (!c.isTransparent())
                            pixels.setPixelColour (x, y, c);
                    }
                }
            }
            // Drawn one to one onto the plate's pixels, each band's rows come from its own rows of the image.
            g.drawImage (shading, juce::Rectangle<float> (0.0f, 0.0f, W, H), juce::RectanglePlacement::stretchToFit);
        });

    plate.addToEveryBand (
        [W, H] (juce::Graphics& g, juce::Range<int>)
        {
            g.setColour (juce::Colours::black.withAlpha (0.65f));
            // Inset by half its thickness, the line stays wholly within the panel.
            g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (0.0f, W - 1.0f), juce::jmax (0.0f, H - 1.0f), corner, 1.0f);
        });
}

void drawScrews (Layer& plate, juce::Random& random, float W, float H)
{
    for (const auto c : { juce::Point<float> (21.0f, 21.0f), juce::Point<float> (W - 21.0f, 21.0f),
                          juce::Point<float> (21.0f, H - 21.0f), juce::Point<float> (W - 21.0f, H - 21.0f) })
    {
        // Drawn here and not in the callback, so the generator advances in a fixed order, however
        // often or late the screws are painted.
        const float a = random.nextFloat() * juce::MathConstants<float>::pi;
        // The bounds must hold the whole screw, whose widest ring reaches 8.5 + 0.4 = 8.9 units
        // from the centre.
        plate.addShape (juce::Rectangle<float> (c.x - 10.0f, c.y - 10.0f, 20.0f, 20.0f),
                        [a, c] (juce::Graphics& g) { drawScrew (g, a, c.x, c.y); });
    }
}
} // namespace Faceplate
