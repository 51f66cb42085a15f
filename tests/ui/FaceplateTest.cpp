#include "ui/painting/faceplate/FaceplateCache.h"
#include "ui/painting/faceplate/FaceplateGlow.h"
#include "ui/painting/faceplate/FaceplateRender.h"
#include "ui/painting/faceplate/LogoBadge.h"
#include "ui/painting/faceplate/PanelBevel.h"
#include "ui/settings/Settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

namespace
{
// The panel reaches down to 160 + 514 = 674, past the view's lower edge at 596. The expected glow
// area depends on this overlap.
const juce::Rectangle<int> panelArea (75, 160, 540, 514);
const juce::Rectangle<int> viewBounds (0, 0, 690, 596);

// Compares bytes, so one step in one channel is a difference. The row length comes from the first
// image's pixel stride, so both images need the same pixel format.
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pb (b, juce::Image::BitmapData::readOnly);
    // Rows are compared one by one because a bitmap's lines can be longer than their pixels, and
    // padding bytes must not count.
    for (int y = 0; y < a.getHeight(); ++y)
        if (std::memcmp (pa.getLinePointer (y), pb.getLinePointer (y), (size_t) (a.getWidth() * pa.pixelStride)) != 0)
            return false;
    return true;
}

/** An image at panel resolution (one pixel per unit), each value the mean darkness x alpha of its block. */
std::vector<float> atPanelResolution (const juce::Image& image, int factor)
{
    // The size is fixed, so the image must hold at least 540 * factor by 514 * factor pixels: 1080
    // x 1028 for factor 2.
    std::vector<float> out (540 * 514);
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < 514; ++y)
        for (int x = 0; x < 540; ++x)
        {
            float sum = 0.0f;
            for (int j = 0; j < factor; ++j)
                for (int i = 0; i < factor; ++i)
                {
                    const auto c = pixels.getPixelColour (x * factor + i, y * factor + j);
                    // The alpha weight keeps clear pixels out of the sum whatever colour they
                    // carry: opaque black adds 1, a clear pixel 0.
                    sum += (1.0f - c.getPerceivedBrightness()) * c.getFloatAlpha();
                }
            // Taking the mean makes the scales comparable: 4 pixels at factor 2 and 16 at factor 4
            // both end between 0 and 1.
            out[(size_t) (y * 540 + x)] = sum / (float) (factor * factor);
        }
    return out;
}

/** The darkest direction, in [0, pi), through the screw centre on a circle of radius 2.2 units. */
float slotAngle (const juce::Image& plate, float rs, float cx, float cy)
{
    float best = 0.0f, darkest = 1.0e9f;
    // Half a turn in one-degree steps is enough, since both sides of the centre are sampled and a
    // + pi would read the same two places. One step is about 0.017 rad, which limits how closely
    // two results can agree.
    for (int step = 0; step < 180; ++step)
    {
        const float a = (float) step * juce::MathConstants<float>::pi / 180.0f;
        float sum = 0.0f;
        for (const float r : { 2.2f, -2.2f })
        {
            const auto c = plate.getPixelAt (juce::roundToInt ((cx + r * std::sin (a)) * rs),
                                             juce::roundToInt ((cy - r * std::cos (a)) * rs));
            sum += c.getPerceivedBrightness();
        }
        if (sum < darkest)
        {
            darkest = sum;
            best = a;
        }
    }
    return best;
}

// Keeps a rendered scale until the program ends. A std::map does not move its elements when
// another is added, so a test can hold the references for scales 2 and 4 together. The key is
// matched as an exact float, which suits literals.
const FaceplateImages& renderAt (float rs)
{
    static std::map<float, FaceplateImages> rendered;
    auto it = rendered.find (rs);
    if (it == rendered.end())
        it = rendered.emplace (rs, renderFaceplateImages (rs, panelArea, viewBounds)).first;
    return it->second;
}
} // namespace

// Renders scale 2 again under the other theme and expects identical bytes in the four images. The
// second set must come from renderFaceplateImages itself, because renderAt would return the stored
// set and compare it with itself.
TEST (Faceplate, RendersTheSameImagesEveryTimeAndInBothThemes)
{
    const auto& first = renderAt (2.0f);
    EXPECT_EQ (first.plate.getBounds(), juce::Rectangle<int> (0, 0, 1080, 1028));
    EXPECT_EQ (first.print.getBounds(), first.plate.getBounds());
    EXPECT_EQ (first.extras.getBounds(), first.plate.getBounds());
    // This is the visible part of the panel grown by 30 units on each side: x 75 - 30 = 45, y 160
    // - 30 = 130, width 540 + 60 = 600, height (596 - 160) + 60 = 496.
    EXPECT_EQ (first.glowArea, juce::Rectangle<int> (45, 130, 600, 496));
    EXPECT_EQ (first.glow.getBounds(), juce::Rectangle<int> (0, 0, 600, 496));

    // The theme is a global, so it is put back as soon as the second render is done and before
    // anything is compared.
    const bool saved = lightMode;
    lightMode = !saved;
    const auto again = renderFaceplateImages (2.0f, panelArea, viewBounds);
    lightMode = saved;
    EXPECT_TRUE (samePixels (first.plate, again.plate));
    EXPECT_TRUE (samePixels (first.print, again.print));
    EXPECT_TRUE (samePixels (first.extras, again.extras));
    EXPECT_TRUE (samePixels (first.glow, again.glow));

    EXPECT_EQ (renderAt (4.0f).plate.getBounds(), juce::Rectangle<int> (0, 0, 2160, 2056));
}

TEST (Faceplate, BandedPassesDrawWhatOneContextOverTheWholeImageDraws)
{
    using namespace Faceplate;
    Frame f (2.5f, 540.0f, 514.0f);
    for (auto* pass :
         { drawBase, drawWarmLight, drawShade, drawDust, drawChips, drawLightPools, drawScratchSet, drawScuffs,
           drawEdgeWear, drawEdgeChips, drawSheen, drawStripes, drawPrintGradients, drawPrintSpeckles })
        pass (f);
    drawPanelBevel (f.plate, f.rs, f.W, f.H);
    drawScrews (f.plate, f.random, f.W, f.H);
    for (const auto* layer : { &f.plate, &f.print })
        EXPECT_TRUE (samePixels (paintLayer (f, *layer, { 1, 32 }), paintLayer (f, *layer, { 1, 0 })));
}

TEST (Faceplate, ParallelRenderGivesTheSerialRendersPixels)
{
    for (const float rs : { 2.0f, 3.5f, 4.0f })
    {
        SCOPED_TRACE (rs);
        const auto serial = renderFaceplateImages (rs, panelArea, viewBounds, { 1, 0 });
        const auto parallel = renderFaceplateImages (rs, panelArea, viewBounds, { 6, 16 });
        EXPECT_TRUE (samePixels (parallel.plate, serial.plate));
        EXPECT_TRUE (samePixels (parallel.print, serial.print));
        EXPECT_TRUE (samePixels (parallel.extras, serial.extras));
        EXPECT_TRUE (samePixels (parallel.glow, serial.glow));
        EXPECT_TRUE (parallel.extrasCover.getBounds() == serial.extrasCover.getBounds() &&
                     parallel.extrasCover.getNumRectangles() == serial.extrasCover.getNumRectangles());
    }
}

TEST (Faceplate, PlateStopsAtItsRoundedOutlineWhileThePrintLayerReachesTheCorners)
{
    const auto& images = renderAt (2.0f);
    // These are pixels at scale 2. Pixel (6, 6) has its centre at 3.25 units, which is 20.75 *
    // 1.414 = 29.3 from the corner arc's centre at (24, 24). That is more than the radius of 24,
    // so it still lies outside the outline.
    for (const auto corner : { juce::Point<int> (0, 0), juce::Point<int> (1079, 0), juce::Point<int> (0, 1027),
                               juce::Point<int> (1079, 1027), juce::Point<int> (6, 6), juce::Point<int> (1073, 1021) })
    {
        SCOPED_TRACE (corner.toString());
        EXPECT_EQ (images.plate.getPixelAt (corner.x, corner.y).getAlpha(), 0);
        EXPECT_GT (images.print.getPixelAt (corner.x, corner.y).getAlpha(), 0);
    }
    // Inside the outline the plate is opaque metal.
    EXPECT_EQ (images.plate.getPixelAt (540, 514).getAlpha(), 255);
    EXPECT_EQ (images.plate.getPixelAt (30, 30).getAlpha(), 255);
}

TEST (Faceplate, BevelLightsOnlyTheBandInsideTheOutline)
{
    const float rs = 2.0f;
    int lit = 0, dark = 0;
    for (int y = 0; y < 1028; ++y)
        for (int x = 0; x < 1080; ++x)
        {
            const auto c = Faceplate::bevelPixel (x, y, rs, 540.0f, 514.0f);
            const float px = ((float) x + 0.5f) / rs, py = ((float) y + 0.5f) / rs;
            const float qx = std::abs (px - 270.0f) - 246.0f, qy = std::abs (py - 257.0f) - 233.0f;
            const float depth =
                qx > 0.0f && qy > 0.0f ? 24.0f - std::sqrt (qx * qx + qy * qy) : 24.0f - juce::jmax (qx, qy);
            if (depth <= 0.001f || depth > 6.001f)
                ASSERT_EQ (c.getAlpha(), 0) << x << ", " << y << " at depth " << depth;
            else if (c.getAlpha() > 0)
                (c.getRed() > 128 ? lit : dark)++;
        }
    EXPECT_GT (lit, 1000);
    EXPECT_GT (dark, 1000);

    // Across the band: the top edge turns light, the bottom edge dark, and the upper corner arcs, which face the
    // two lights, shine brightest.
    const auto strongest = [rs] (std::function<juce::Point<int> (int)> at, bool wantLight)
    {
        int best = 0;
        for (int i = 0; i < (int) (6 * rs) + 1; ++i)
        {
            const auto p = at (i);
            const auto c = Faceplate::bevelPixel (p.x, p.y, rs, 540.0f, 514.0f);
            if ((c.getRed() > 128) == wantLight)
                best = juce::jmax (best, (int) c.getAlpha());
        }
        return best;
    };
    const int top = strongest ([] (int i) { return juce::Point<int> (540, i); }, true);
    const int bottom = strongest ([] (int i) { return juce::Point<int> (540, 1027 - i); }, false);
    const int upperLeft = strongest ([] (int i) { return juce::Point<int> (14 + i, 14 + i); }, true);
    const int upperRight = strongest ([] (int i) { return juce::Point<int> (1065 - i, 14 + i); }, true);
    EXPECT_GT (top, 20);
    EXPECT_GT (bottom, 20);
    EXPECT_EQ (strongest ([] (int i) { return juce::Point<int> (540, 1027 - i); }, true), 0);
    EXPECT_GT (upperLeft, top + 50);
    EXPECT_GT (upperRight, top);

    // The plate's bevel pass, which scans only the band's rows and ends, draws what a full scan draws.
    Faceplate::Frame frame (rs, 540.0f, 514.0f);
    Faceplate::drawPanelBevel (frame.plate, rs, 540.0f, 514.0f);
    const auto drawn = Faceplate::paintLayer (frame, frame.plate);
    juce::Image reference (juce::Image::ARGB, 1080, 1028, true);
    {
        juce::Image shading (juce::Image::ARGB, 1080, 1028, true);
        for (int y = 0; y < 1028; ++y)
            for (int x = 0; x < 1080; ++x)
                shading.setPixelAt (x, y, Faceplate::bevelPixel (x, y, rs, 540.0f, 514.0f));
        juce::Graphics g (reference);
        g.addTransform (juce::AffineTransform::scale (rs));
        g.drawImage (shading, { 0.0f, 0.0f, 540.0f, 514.0f }, juce::RectanglePlacement::stretchToFit);
        g.setColour (juce::Colours::black.withAlpha (0.65f));
        g.drawRoundedRectangle (0.5f, 0.5f, 539.0f, 513.0f, 24.0f, 1.0f);
    }
    EXPECT_TRUE (samePixels (drawn, reference));
}

TEST (Faceplate, BevelPixelsHoldTheLightingOfTheirPlaceInTheBand)
{
    // Values worked out apart from the lighting's formulas at rs 2: across the top and the bottom edge, on the
    // upper corner arcs and on the left edge.
    struct Case
    {
        int x, y;
        juce::uint32 expected;
    };
    const Case cases[] = {
        { 540, 8, 0x97fff0e0 },   { 540, 1023, 0x59000000 }, { 17, 17, 0x75fff0e0 },
        { 1059, 20, 0xa5fff0e0 }, { 8, 514, 0x1cfff0e0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (Faceplate::bevelPixel (c.x, c.y, 2.0f, 540.0f, 514.0f).getARGB(), c.expected) << c.x << ", " << c.y;
}

TEST (Faceplate, SpotsClearOfWearShowTheGradientsTheyLieOn)
{
    // Pixels at rs 2 that no dust, chip, scratch or pool reaches, worked out apart from the passes' gradients
    // with the framework's 8-bit fill: where the sheen and each stripe stop tell, and the screw recess on both
    // sides of its middle stop.
    struct Case
    {
        int x, y;
        juce::uint32 expected;
    };
    const Case cases[] = {
        { 288, 72, 0xff53514f },  // sheen, the first stripe's 0.205 and 0.24 stops
        { 84, 162, 0xff3f3f40 },  // the first stripe's 0.1 and 0.17 stops
        { 438, 78, 0xff39383b },  // its 0.33 stop
        { 792, 114, 0xff2b2b2d }, // the second stripe's 0.52 and 0.58 stops
        { 882, 120, 0xff26272a }, // its 0.64 stop
        { 50, 30, 0xff28292c },   // the upper-left screw's recess, below its stop
        { 32, 52, 0xff323336 },   // and above it
    };
    const auto& plate = renderAt (2.0f).plate;
    for (const auto& c : cases)
        EXPECT_EQ (plate.getPixelAt (c.x, c.y).getARGB(), c.expected) << c.x << ", " << c.y;
}

TEST (Faceplate, ShapesFallAtTheSamePanelPlacesAtEveryScale)
{
    const auto& at2 = renderAt (2.0f);
    const auto& at4 = renderAt (4.0f);

    // The screw slots: four successive draws, the same angles at both scales.
    for (const auto c : { juce::Point<float> (21.0f, 21.0f), juce::Point<float> (519.0f, 21.0f),
                          juce::Point<float> (21.0f, 493.0f), juce::Point<float> (519.0f, 493.0f) })
    {
        SCOPED_TRACE (c.toString());
        const float a2 = slotAngle (at2.plate, 2.0f, c.x, c.y), a4 = slotAngle (at4.plate, 4.0f, c.x, c.y);
        // Two slots cross at right angles: the darkest direction is either of them.
        const float diff = std::fmod (std::abs (a2 - a4), juce::MathConstants<float>::halfPi);
        // The difference wraps at a right angle, so its distance from both ends counts: angles
        // 0.02 and 1.55 differ by 1.53, which is only 0.04 from pi / 2. The limit of 0.08 rad is
        // between four and five search steps.
        EXPECT_LT (juce::jmin (diff, juce::MathConstants<float>::halfPi - diff), 0.08f);
    }

    // Chips, scratches and dust leave the same dark marks on the print layer: brought down to one pixel per unit,
    // the two scales agree where the detail is strongest.
    const auto p2 = atPanelResolution (at2.print, 2), p4 = atPanelResolution (at4.print, 4);
    int marks = 0, matched = 0;
    // The margin of 40 keeps the screws and edges out, and also keeps the neighbours three rows
    // away inside the arrays.
    for (int y = 40; y < 474; ++y)
        for (int x = 40; x < 500; ++x)
        {
            const auto i = (size_t) (y * 540 + x);
            // Subtracting the mean of four neighbours 3 units away removes the broad shading and
            // leaves small marks.
            const float around2 = (p2[i - 3] + p2[i + 3] + p2[i - 3 * 540] + p2[i + 3 * 540]) / 4.0f;
            const float around4 = (p4[i - 3] + p4[i + 3] + p4[i - 3 * 540] + p4[i + 3 * 540]) / 4.0f;
            if (p2[i] - around2 > 0.25f)
            {
                ++marks;
                // The second threshold is lower because a mark may be spread differently at the
                // finer scale. The check runs one way: marks found only at scale 4 are not
                // counted.
                if (p4[i] - around4 > 0.1f)
                    ++matched;
            }
        }
    EXPECT_GT (marks, 50);
    EXPECT_GT (matched, marks * 9 / 10);
}

TEST (Faceplate, BadgeStaysWithinItsShadowAndBody)
{
    for (const float rs : { 2.0f, 4.0f })
    {
        SCOPED_TRACE (rs);
        const auto& extras = renderAt (rs).extras;
        // The badge box (252.34, 183, 35.32, 40) grown by the shadow's offset of 1.2 units and a pixel.
        const auto allowed = juce::Rectangle<float> (252.33896f, 183.0f, 35.322079f + 1.2f, 40.0f + 1.2f)
                                 .expanded (1.0f)
                                 .transformedBy (juce::AffineTransform::scale (rs))
                                 .getSmallestIntegerContainer();
        // At scale 2 the allowed area is x 502 to 580 and y 364 to 451. The count below then asks
        // for more than 1200 painted pixels, so an empty layer can't pass.
        int inside = 0;
        const juce::Image::BitmapData pixels (extras, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < extras.getHeight(); ++y)
            for (int x = 0; x < extras.getWidth(); ++x)
            {
                const auto alpha = pixels.getPixelColour (x, y).getAlpha();
                if (!allowed.contains (x, y))
                    ASSERT_EQ (alpha, 0) << x << ", " << y;
                else if (alpha > 0)
                    ++inside;
            }
        EXPECT_GT (inside, (int) (300 * rs * rs));
    }

    // The mark's three paths fit its box.
    juce::Path mark;
    for (const auto* svg : Faceplate::logoMarkPaths())
    {
        const auto path = juce::Drawable::parseSVGPath (svg);
        // An unreadable path would come back empty and fit the box without proving anything.
        EXPECT_FALSE (path.isEmpty());
        mark.addPath (path);
    }
    EXPECT_TRUE (juce::Rectangle<float> (0.0f, 0.0f, 28.24f, 31.98f).contains (mark.getBounds()));
}

TEST (Faceplate, ErosionKeepsOnlyTheInnerRimOfAShape)
{
    // A 10 x 10 square in a 14 x 14 image, eroded by a disc of radius 2: only pixels 2 or more inside stay.
    std::vector<juce::uint8> alpha (14 * 14, 0);
    for (int y = 2; y < 12; ++y)
        for (int x = 2; x < 12; ++x)
            alpha[(size_t) (y * 14 + x)] = 255;
    // What comes back is the core. A pixel stays if the disc around it lies wholly in the shape: x
    // = 4 reaches back to 2 and stays, x = 3 reaches 1 and goes. That leaves 4 to 9 in both
    // directions, 6 x 6 = 36 pixels.
    const auto eroded = Faceplate::erodeAlpha (alpha, 14, 14, 2);
    int kept = 0;
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 14; ++x)
        {
            const bool inside = x >= 4 && x < 10 && y >= 4 && y < 10;
            EXPECT_EQ (eroded[(size_t) (y * 14 + x)], inside ? 255 : 0) << x << ", " << y;
            kept += inside ? 1 : 0;
        }
    EXPECT_EQ (kept, 36);
    // A line 4 pixels wide (2R) vanishes whole: nothing of it stays inside, so the rim keeps it all.
    std::vector<juce::uint8> line (14 * 14, 0);
    // The line covers columns 5 to 8. Column 6 reaches 4 and column 7 reaches 9, both outside, so
    // no column survives.
    for (int y = 0; y < 14; ++y)
        for (int x = 5; x < 9; ++x)
            line[(size_t) (y * 14 + x)] = 255;
    for (const auto v : Faceplate::erodeAlpha (line, 14, 14, 2))
        ASSERT_EQ (v, 0);
}

TEST (Faceplate, GlowStaysBelowHalfAlphaAndBloomsOverTheBadge)
{
    const auto& images = renderAt (2.0f);
    const juce::Image::BitmapData pixels (images.glow, juce::Image::BitmapData::readOnly);
    int maxAlpha = 0;
    for (int y = 0; y < images.glow.getHeight(); ++y)
        for (int x = 0; x < images.glow.getWidth(); ++x)
            maxAlpha = juce::jmax (maxAlpha, (int) pixels.getPixelColour (x, y).getAlpha());
    EXPECT_LE (maxAlpha, 128);
    EXPECT_GT (maxAlpha, 60);

    // Over the badge's centre (345, 363 in the view) and nowhere near the dark lower plate.
    float badge = 0.0f;
    // Glow pixels count from the glow area's corner (45, 130), so the badge's centre is at (345 -
    // 45, 363 - 130) = (300, 233), inside this window.
    for (int y = 225; y < 245; ++y)
        for (int x = 290; x < 310; ++x)
            badge = juce::jmax (badge, pixels.getPixelColour (x, y).getFloatAlpha());
    EXPECT_GT (badge, 0.02f);
    EXPECT_EQ (pixels.getPixelColour (300, 420).getAlpha(), 0);
    // The corners of the glow area lie outside the panel, where the source is transparent.
    EXPECT_EQ (pixels.getPixelColour (0, 0).getAlpha(), 0);
    EXPECT_EQ (pixels.getPixelColour (599, 0).getAlpha(), 0);

    // No plate, no glow.
    EXPECT_TRUE (Faceplate::renderGlow ({}, images.extras, panelArea, images.glowArea).isNull());
}

TEST (Faceplate, BoxBlurAveragesTheSamplesInsideNearTheEdges)
{
    // The blur has a reach of 4 samples to either side and leaves its result in the first array;
    // the second is working space. At the left end a[0] is the mean of 1 to 5, or 3, while a[5] is
    // the mean of 2 to 10, or 6.
    std::vector<float> a (12), b (12);
    for (int i = 0; i < 12; ++i)
        a[(size_t) i] = (float) (i + 1);
    Faceplate::boxBlur (12, 1, a, b);
    // Five samples at either end, six one in, nine in the middle.
    EXPECT_FLOAT_EQ (a[0], 3.0f);
    EXPECT_FLOAT_EQ (a[1], 3.5f);
    EXPECT_FLOAT_EQ (a[5], 6.0f);
    EXPECT_FLOAT_EQ (a[11], 10.0f);

    // A flat field stays flat up to its borders; a point spreads over a 9 x 9 square.
    std::vector<float> flat (20 * 15, 0.4f), spot (30 * 30, 0.0f), scratch (30 * 30);
    // The working array may be larger than the image and may hold values from an earlier call, as
    // the later calls here show.
    Faceplate::boxBlur (20, 15, flat, scratch);
    for (const float v : flat)
        ASSERT_FLOAT_EQ (v, 0.4f);
    // 81 spread over 9 x 9 samples gives 1 each. The point (19, 11) is the square's corner, 4 away
    // in both directions, and row 10 is 5 away and must be 0.
    spot[15 * 30 + 15] = 81.0f;
    Faceplate::boxBlur (30, 30, spot, scratch);
    EXPECT_FLOAT_EQ (spot[15 * 30 + 15], 1.0f);
    EXPECT_FLOAT_EQ (spot[11 * 30 + 19], 1.0f);
    EXPECT_FLOAT_EQ (spot[10 * 30 + 15], 0.0f);
    // Near a border fewer samples share the point: row 3 of a point in row 7 averages 8 rows.
    std::vector<float> nearTop (20 * 15, 0.0f);
    nearTop[7 * 20 + 10] = 81.0f;
    Faceplate::boxBlur (20, 15, nearTop, scratch);
    // Row 3 would average rows -1 to 7, of which 0 to 7 exist. The row pass gives 81 / 9 = 9 and
    // the column pass 9 / 8 = 1.125.
    EXPECT_FLOAT_EQ (nearTop[3 * 20 + 10], 81.0f / 9.0f / 8.0f);
}

TEST (Faceplate, PerimeterPointWalksTheEdgesClockwise)
{
    struct Case
    {
        float t, d;
        juce::Point<float> expected;
    };
    // The whole part of t picks the top, right, bottom or left edge, the fraction is the way along
    // it, and d is the inset. For t = 1.25 and d = 3 the point is on the right edge at x = 540 - 3
    // and y = 0.25 * 514 = 128.5. The left edge runs upwards, so 3.75 gives the same y.
    const Case cases[] = {
        { 0.0f, 0.0f, { 0.0f, 0.0f } },     { 0.5f, 2.0f, { 270.0f, 2.0f } },  { 1.25f, 3.0f, { 537.0f, 128.5f } },
        { 2.5f, 1.0f, { 270.0f, 513.0f } }, { 3.75f, 4.0f, { 4.0f, 128.5f } }, { 2.0f, 0.0f, { 540.0f, 514.0f } },
        { 3.999f, 0.0f, { 0.0f, 0.514f } },
    };
    for (const auto& c : cases)
    {
        const auto p = Faceplate::perimeterPoint (c.t, c.d, 540.0f, 514.0f);
        EXPECT_NEAR (p.x, c.expected.x, 1.0e-3f) << c.t;
        EXPECT_NEAR (p.y, c.expected.y, 1.0e-3f) << c.t;
    }
}

// Follows two leases through the shared cache: a set stays while a lease holds its scale and goes
// when the last holder moves to another. The exact lists expected here need a cache nobody else
// uses; renderAt keeps its own map and does not disturb it.
TEST (FaceplateCache, SharesSetsAndHoldsOnlyTheScalesInUse)
{
    auto* cache = FaceplateCache::getInstance();
    {
        // The inner block ends both leases, which is how the test closes the last view.
        FaceplateLease a, b;
        const auto* first = &a.acquire (2.0f, panelArea, viewBounds);
        EXPECT_EQ (&b.acquire (2.0f, panelArea, viewBounds), first) << "a second view renders nothing";
        b.acquire (3.0f, panelArea, viewBounds);
        EXPECT_EQ (cache->cachedScales(), (std::vector<float>{ 2.0f, 3.0f }));
        a.acquire (3.0f, panelArea, viewBounds);
        EXPECT_EQ (cache->cachedScales(), std::vector<float>{ 3.0f }) << "no view uses 2.0 any more";
    }
    // With no view open the last set stays for the next one.
    EXPECT_EQ (cache->cachedScales(), std::vector<float>{ 3.0f });
    FaceplateLease reopened;
    // Scale 3 was kept without a holder, so taking another scale replaces it.
    reopened.acquire (2.0f, panelArea, viewBounds);
    EXPECT_EQ (cache->cachedScales(), std::vector<float>{ 2.0f });
}
