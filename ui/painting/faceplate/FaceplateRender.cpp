/*
 * Paints a worn, lit plate and a matching wear texture from pseudo-random numbers, then adds a
 * badge and a glow. The passes run one after another on one thread, taking numbers from the
 * frame's generator and recording shapes on its two layers; nothing is painted until
 * renderFaceplatePictures turns the layers into band tasks and runs them. Because the generator is
 * shared and its seed fixed, adding, removing or reordering a draw changes the look of whatever
 * takes numbers later. addFaceplateGlow needs the finished pictures, and coverOf and drawStretched
 * serve to put the images on screen with less area to blend.
 */
#include "ui/painting/faceplate/FaceplateRender.h"

#include "ui/look/KeldorLookAndFeel.h"
#include "ui/painting/ParallelTasks.h"
#include "ui/painting/faceplate/FaceplateGlow.h"
#include "ui/painting/faceplate/LogoBadge.h"
#include "ui/painting/faceplate/PanelBevel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace
{
const juce::Colour cream{ 0xfffff0e0 };
const juce::Colour chipDark{ 0xff0e0f11 };
const juce::Colour flakeGrey{ (juce::uint8) 0xa3, (juce::uint8) 0xa6, (juce::uint8) 0xad };
constexpr float twoPi = juce::MathConstants<float>::twoPi;

/** A closed polygon of m corners around (x, y); corner j at angle theta (j), radius rho (j), clockwise from up. */
template <typename Angle, typename Radius>
juce::Path polygon (float x, float y, int m, Angle&& theta, Radius&& rho)
{
    juce::Path p;
    for (int j = 0; j < m; ++j)
    {
        // Angle and radius are taken in separate statements because callers draw both from one
        // generator, and the order in which function arguments are evaluated is not fixed.
        const float t = theta (j);
        const float r = rho();
        const juce::Point<float> corner (x + r * std::sin (t), y - r * std::cos (t));
        if (j == 0)
            p.startNewSubPath (corner);
        else
            p.lineTo (corner);
    }
    p.closeSubPath();
    return p;
}

/** A fill of the whole panel rectangle, which every band receives. */
void fillPanel (Faceplate::Layer& layer, float W, float H, juce::FillType fill)
{
    // The fill is captured by value, as it is used after the pass that made it has returned.
    layer.addToEveryBand (
        [W, H, fill] (juce::Graphics& g, juce::Range<int>)
        {
            g.setFillType (fill);
            g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, W, H));
        });
}

/** The area a stroke of the path may touch, its half width and a unit of soft edge around it. */
juce::Rectangle<float> strokeBounds (const juce::Path& path, float width)
{
    return path.getBounds().expanded (width / 2.0f + 1.0f);
}

/** The stripes' gradient from (0, 0) to (0.9 W, 0.75 H), all cream, with the alphas of one column of stops. */
juce::ColourGradient stripes (const Faceplate::Frame& f, const float (&alphas)[5])
{
    juce::ColourGradient gradient (cream.withAlpha (0.0f), 0.0f, 0.0f, cream.withAlpha (0.0f), 0.9f * f.W, 0.75f * f.H,
                                   false);
    // Two bands of light with a gap: the first rises from 0.1, peaks among the next three stops
    // and is gone at 0.33; the second begins at 0.52. alphas[0] to alphas[2] shape the first and
    // alphas[3] and alphas[4] the second. Proportions have to stay between 0 and 1 and in step
    // with stopAlphas.
    const double proportions[] = { 0.1, 0.17, 0.205, 0.24, 0.33, 0.52, 0.58, 0.64 };
    const float stopAlphas[] = { 0.0f, alphas[0], alphas[1], alphas[2], 0.0f, 0.0f, alphas[3], alphas[4] };
    for (size_t i = 0; i < 8; ++i)
        gradient.addColour (proportions[i], cream.withAlpha (stopAlphas[i]));
    return gradient;
}

// The circle is centred on (cx, cy) and its radius is the distance to (ex, ey); stop is a fraction
// of that radius.
juce::ColourGradient radial (juce::Colour centre, float cx, float cy, juce::Colour edge, float ex, float ey,
                             double stop, juce::Colour stopColour)
{
    juce::ColourGradient gradient (centre, cx, cy, edge, ex, ey, true);
    gradient.addColour (stop, stopColour);
    return gradient;
}
} // namespace

namespace Faceplate
{
// The pixel size is rounded from the scaled panel: 801 units at rs = 1.25 are 1001.25, so 1001
// pixels. The initialisers for width and height read rs, W and H, which therefore have to stay
// declared before them.
Frame::Frame (float renderScale, float panelWidth, float panelHeight)
    : rs (renderScale)
    , W (panelWidth)
    , H (panelHeight)
    , width (juce::roundToInt (rs * W))
    , height (juce::roundToInt (rs * H))
{
    panel.addRoundedRectangle (0.0f, 0.0f, W, H, 24.0f, 24.0f, true, true, true, true);
}

juce::Image clearedImage (int width, int height)
{
    // Created without clearing, since the loop below writes every line in full.
    juce::Image image (juce::Image::ARGB, width, height, false);
    // Written here, on one thread: the pages arrive before the bands, which would otherwise fault them in together
    // and queue on the kernel's page-table locks.
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
        std::memset (pixels.getLinePointer (y), 0, (size_t) pixels.lineStride);
    return image;
}

// Takes bandRows and threads from the schedule; its cancelled flag is not looked at here.
juce::Image paintLayer (const Frame& f, const Layer& layer, const RenderSchedule& schedule)
{
    auto image = clearedImage (f.width, f.height);
    runInParallel (layer.bandTasks (image, f.rs, schedule.bandRows), schedule.threads);
    return image;
}

juce::Point<float> perimeterPoint (float t, float d, float W, float H)
{
    // The limit of 3 keeps t = 4 on the last edge, where u = 1 gives (d, 0). For t = 2.25, e is 2
    // and u is 0.25, which gives (0.75 W, H - d) on the bottom edge, walked from right to left.
    const int e = juce::jmin ((int) t, 3);
    const float u = t - (float) e;
    switch (e)
    {
    case 0:
        return { u * W, d };
    case 1:
        return { W - d, u * H };
    case 2:
        return { (1.0f - u) * W, H - d };
    default:
        return { d, (1.0f - u) * H };
    }
}

void drawBase (Frame& f)
{
    f.plate.addToEveryBand (
        [panel = f.panel] (juce::Graphics& g, juce::Range<int>)
        {
            g.setColour (juce::Colour (0xff242529));
            g.fillPath (panel);
            // This state stays saved across the following plate steps and is restored by the last
            // step of drawStripes. Each band has its own context, so both steps must go to every
            // band, and the saves and restores of the steps in between must balance.
            g.saveState();
            g.reduceClipRegion (panel);
        });
}

void drawWarmLight (Frame& f)
{
    const auto warm = KeldorLookAndFeel::warmTint (juce::Colour (0xff3a3b40));
    // The light is centred above the top edge, a little left of the middle, with a radius of 1.05
    // W. Its alpha falls from 0.85 to 0.35 at 45 % of the radius and to 0 at its end.
    fillPanel (f.plate, f.W, f.H,
               radial (warm.withAlpha (0.85f), 0.22f * f.W, -0.08f * f.H, warm.withAlpha (0.0f), 1.27f * f.W,
                       -0.08f * f.H, 0.45, warm.withAlpha (0.35f)));
}

void drawShade (Frame& f)
{
    // Darkens towards the lower right: clear up to the start point, alpha 0.32 at the end point
    // and beyond it.
    fillPanel (f.plate, f.W, f.H,
               juce::ColourGradient (juce::Colours::black.withAlpha (0.0f), 0.3f * f.W, 0.15f * f.H,
                                     juce::Colours::black.withAlpha (0.32f), f.W, 0.9f * f.H, false));
}

/** Filled ellipses, each in its own colour. */
void addDots (Layer& layer, std::vector<juce::Colour> colours, std::vector<juce::Rectangle<float>> dots)
{
    // The rectangles are needed twice, as bounds for the bands and by the draw function. The copy
    // is made first because dots is moved from within the call. colours and dots must have the
    // same length, since i indexes both.
    auto bounds = dots;
    layer.addShapes (std::move (bounds),
                     [colours = std::move (colours), dots = std::move (dots)] (juce::Graphics& g, size_t i)
                     {
                         g.setColour (colours[i]);
                         g.fillEllipse (dots[i]);
                     });
}

void drawDust (Frame& f)
{
    auto& r = f.random;
    // One dot per 4 square units: a panel of 800 x 400 gets 80000. They form a single step, so
    // each band goes through just the dots listed for it.
    const int n = (int) (f.W * f.H * 0.25f);
    std::vector<juce::Colour> colours ((size_t) n);
    std::vector<juce::Rectangle<float>> dots ((size_t) n);
    for (size_t i = 0; i < (size_t) n; ++i)
    {
        const bool light = r.nextBool();
        // Either branch takes exactly one number, so the sequence after it does not depend on the
        // colour chosen.
        colours[i] = light ? cream.withAlpha (0.008f + 0.018f * r.nextFloat())
                           : juce::Colours::black.withAlpha (0.03f + 0.06f * r.nextFloat());
        const float d = 0.7f + 1.1f * r.nextFloat();
        const float y = r.nextFloat() * f.H;
        const float x = r.nextFloat() * f.W;
        dots[i] = { x, y, d, d };
    }
    addDots (f.plate, std::move (colours), std::move (dots));
}

void drawChips (Frame& f)
{
    struct Chip
    {
        juce::Path outline;
        float r, c;
    };
    auto& rnd = f.random;
    // One chip per 300 square units, so 1066 on a panel of 800 x 400.
    const int n = (int) (f.W * f.H / 300.0f);
    auto chips = std::make_shared<std::vector<Chip>>();
    std::vector<juce::Rectangle<float>> bounds;
    for (int i = 0; i < n; ++i)
    {
        const float x = rnd.nextFloat() * f.W;
        const float y = rnd.nextFloat() * f.H;
        const float k = rnd.nextFloat() < 0.08f ? 1.7f : 1.0f;
        const float f1 = rnd.nextFloat();
        // The product of two random numbers favours small chips. The radius runs from 0.6 to 1.9,
        // and up to 3.23 for the 8 % that are enlarged by k.
        const float r = (0.6f + 1.3f * f1 * rnd.nextFloat()) * k;
        const int m = 6 + rnd.nextInt (3);
        // The jitter is at most 0.3 of the spacing between corners, so the angles stay in
        // ascending order and the outline does not cross itself. Each corner's distance is 0.55 to
        // 1.15 times r.
        auto outline = polygon (
            x, y, m, [&] (int j) { return ((float) j + 0.3f * rnd.nextFloat()) * twoPi / (float) m; },
            [&] { return (0.55f + 0.6f * rnd.nextFloat()) * r; });
        const float c = rnd.nextFloat();
        bounds.push_back (outline.getBounds());
        chips->push_back ({ std::move (outline), r, c });
    }

    // Each chip: a dark pit with a lighter lip where the pit, moved down and right, shows inside it.
    for (const bool onPlate : { true, false })
        (onPlate ? f.plate : f.print)
            .addShapes (bounds,
                        [chips, onPlate] (juce::Graphics& g, size_t i)
                        {
                            const auto& chip = (*chips)[i];
                            g.setColour (chipDark.withAlpha (onPlate ? 0.5f : 0.55f));
                            g.fillPath (chip.outline);
                            // Ends the clip to this outline before the next shape is drawn on the
                            // same context; without it the clips would pile up and later chips
                            // would vanish.
                            juce::Graphics::ScopedSaveState state (g);
                            g.reduceClipRegion (chip.outline);
                            g.setColour (onPlate ? juce::Colour (0xffc9ccd2).withAlpha (0.22f + 0.16f * chip.c)
                                                 : cream.withAlpha (0.25f));
                            // A chip with r = 2 has its lip moved 1 unit right and 1.1 down, which
                            // leaves a dark rim at the upper left.
                            g.fillPath (chip.outline,
                                        juce::AffineTransform::translation (0.5f * chip.r, 0.55f * chip.r));
                        });
}

void drawLightPools (Frame& f)
{
    auto& rnd = f.random;
    for (int i = 0; i < 4; ++i)
    {
        const float x = rnd.nextFloat() * f.W;
        const float y = rnd.nextFloat() * f.H;
        const float r = 30.0f + 70.0f * rnd.nextFloat();
        const juce::ColourGradient pool (cream.withAlpha (0.02f), x, y, juce::Colours::transparentWhite, x + r, y,
                                         true);
        // The ellipse is 0.6 times as high as it is wide while the gradient is round, so at its
        // top and bottom the light still has 40 % of its strength, an alpha of 0.008.
        const juce::Rectangle<float> area (x - r, y - 0.6f * r, 2.0f * r, 1.2f * r);
        f.plate.addShape (area.expanded (1.0f),
                          [pool, area] (juce::Graphics& g)
                          {
                              g.setGradientFill (pool);
                              g.fillEllipse (area);
                          });
    }
}

void drawScratches (Frame& f, float length, float alpha, float width)
{
    auto& rnd = f.random;
    const float x0 = rnd.nextFloat() * f.W;
    const float y0 = rnd.nextFloat() * f.H;
    // In 70 % of cases the direction stays within 45 degrees of horizontal; otherwise it may be up
    // to 144 degrees either way, which also lets scratches run steeply or to the left.
    const float k = rnd.nextFloat() < 0.7f ? 0.5f : 1.6f;
    const float phi = (rnd.nextFloat() - 0.5f) * juce::MathConstants<float>::pi * k;
    const float x1 = x0 + length * std::cos (phi), y1 = y0 + length * std::sin (phi);
    // The control point is moved by e at right angles to the scratch. For a length of 100, e is at
    // most 7.5 either way, and the middle of the curve bows by half of that.
    const float e = (rnd.nextFloat() - 0.5f) * length * 0.15f;

    juce::Path scratch;
    scratch.startNewSubPath (x0, y0);
    scratch.quadraticTo ((x0 + x1) / 2.0f - e * std::sin (phi), (y0 + y1) / 2.0f + e * std::cos (phi), x1, y1);

    // The dark lower lip is moved down by 0.6 units.
    const auto bounds = strokeBounds (scratch, width).getUnion (strokeBounds (scratch, width).translated (0.0f, 0.6f));
    f.plate.addShape (bounds,
                      [scratch, alpha, width] (juce::Graphics& g)
                      {
                          g.setColour (cream.withAlpha (alpha));
                          g.strokePath (scratch, juce::PathStrokeType (width, juce::PathStrokeType::curved,
                                                                       juce::PathStrokeType::rounded));
                          g.setColour (juce::Colours::black.withAlpha (0.8f * alpha));
                          g.strokePath (scratch,
                                        juce::PathStrokeType (0.6f * width, juce::PathStrokeType::mitered,
                                                              juce::PathStrokeType::butt),
                                        juce::AffineTransform::translation (0.0f, 0.6f));
                      });
    // The same path goes on the print layer, so a scratch runs on through the ink. It is black and
    // four times as strong there: alpha 0.08 on the plate becomes 0.32, and the limit of 1 takes
    // effect from 0.25.
    f.print.addShape (bounds,
                      [scratch, alpha, width] (juce::Graphics& g)
                      {
                          g.setColour (juce::Colours::black.withAlpha (juce::jmin (1.0f, 4.0f * alpha)));
                          g.strokePath (scratch, juce::PathStrokeType (width, juce::PathStrokeType::curved,
                                                                       juce::PathStrokeType::rounded));
                      });
}

void drawScratchSet (Frame& f)
{
    auto& rnd = f.random;
    for (int i = 0; i < 30; ++i)
    {
        // Drawn into variables in a fixed order; as arguments of the call, their order would be
        // left to the compiler and the picture could differ between builds.
        const float width = 0.5f + 0.3f * rnd.nextFloat();
        const float alpha = 0.03f + 0.05f * rnd.nextFloat();
        const float length = 5.0f + 30.0f * rnd.nextFloat();
        drawScratches (f, length, alpha, width);
    }
    for (int i = 0; i < 4; ++i)
    {
        const float width = 0.5f + 0.2f * rnd.nextFloat();
        const float alpha = 0.02f + 0.03f * rnd.nextFloat();
        const float length = 60.0f + 120.0f * rnd.nextFloat();
        drawScratches (f, length, alpha, width);
    }
}

void drawScuffs (Frame& f)
{
    auto& rnd = f.random;
    // One centre for the whole group: the strokes start within 20 units of it sideways and 7 units
    // up or down, and run to the right for 6 to 28 units.
    const float cx = rnd.nextFloat() * f.W;
    const float cy = rnd.nextFloat() * f.H;
    for (int i = 0; i < 18; ++i)
    {
        const float x = cx + (rnd.nextFloat() - 0.5f) * 40.0f;
        const float y = cy + (rnd.nextFloat() - 0.5f) * 14.0f;
        const float len = 6.0f + 22.0f * rnd.nextFloat();
        const auto colour = cream.withAlpha (0.03f + 0.04f * rnd.nextFloat());
        const float dy = (rnd.nextFloat() - 0.5f) * 4.0f;
        const juce::Line<float> line (x, y, x + len, y + dy);
        // dy may be negative or near 0; the rectangle spans the two points in either order, and
        // the margin keeps a level line from having empty bounds.
        f.plate.addShape (juce::Rectangle<float> (line.getStart(), line.getEnd()).expanded (1.5f),
                          [colour, line] (juce::Graphics& g)
                          {
                              g.setColour (colour);
                              g.drawLine (line, 0.6f);
                          });
    }
}

void drawEdgeWear (Frame& f)
{
    auto& rnd = f.random;
    std::vector<juce::Colour> colours;
    std::vector<juce::Rectangle<float>> flakes;
    for (int i = 0; i < 220; ++i)
    {
        const float t = 4.0f * rnd.nextFloat();
        const float u = t - std::floor (t);
        // c is 1 at a corner and 0 in the middle of an edge. At u = 0.1 it is 0.8, so the try is
        // kept with a probability of 0.25 + 0.75 * 0.64 = 0.73, against 0.25 in the middle; wear
        // gathers at the corners.
        const float c = 1.0f - 2.0f * juce::jmin (u, 1.0f - u);
        // A dropped try has used two numbers and a kept one takes more, so a change to this
        // condition also shifts the numbers of the passes after it.
        if (rnd.nextFloat() > 0.25f + 0.75f * c * c)
            continue;

        const float f3 = rnd.nextFloat();
        // The cube crowds the flakes against the edge: f3 = 0.5 gives a depth of just 0.75 of the
        // possible 6 units. As d stays below 7, the alpha factor below remains positive; deeper
        // flakes are fainter and smaller.
        const float d = 6.0f * f3 * f3 * f3;
        const auto p = perimeterPoint (t, d, f.W, f.H);
        const float s = 0.8f + (3.5f - 0.25f * d) * rnd.nextFloat();
        colours.push_back (flakeGrey.withAlpha (0.05f + 0.12f * rnd.nextFloat() * (1.0f - d / 7.0f)));
        const float h = (0.5f + rnd.nextFloat()) * s;
        flakes.push_back ({ p.x - s / 2.0f, p.y - s / 2.0f, s, h });
    }
    addDots (f.plate, std::move (colours), std::move (flakes));
}

void drawEdgeChips (Frame& f)
{
    auto& rnd = f.random;
    for (int i = 0; i < 2; ++i)
    {
        const float d = 2.0f + 5.0f * rnd.nextFloat();
        const float t = 4.0f * rnd.nextFloat();
        const auto p = perimeterPoint (t, d, f.W, f.H);
        const float r = 2.0f + 4.0f * rnd.nextFloat();
        // The corners are evenly spaced, and just their distances vary, from 0.5 to 1.2 times r.
        const auto chip = polygon (
            p.x, p.y, 7, [] (int j) { return (float) j * twoPi / 7.0f; },
            [&] { return (0.5f + 0.7f * rnd.nextFloat()) * r; });
        // The bounds of the stroke contain the fill as well, so one rectangle serves both.
        f.plate.addShape (strokeBounds (chip, 0.5f),
                          [chip] (juce::Graphics& g)
                          {
                              g.setColour (flakeGrey.withAlpha (0.35f));
                              g.fillPath (chip);
                              g.setColour (juce::Colours::black.withAlpha (0.45f));
                              g.strokePath (chip, juce::PathStrokeType (0.5f));
                          });
    }
}

void drawSheen (Frame& f)
{
    // A highlight near the top edge with a radius of half the panel's width, recorded after the
    // wear so that it lies over it.
    fillPanel (f.plate, f.W, f.H,
               radial (cream.withAlpha (0.1f), 0.2f * f.W, 0.04f * f.H, cream.withAlpha (0.0f), 0.7f * f.W, 0.04f * f.H,
                       0.35, cream.withAlpha (0.05f)));
}

void drawStripes (Frame& f)
{
    fillPanel (f.plate, f.W, f.H, stripes (f, { 15.0f / 255.0f, 28.0f / 255.0f, 0.05f, 0.035f, 0.0f }));
    // Matches the state saved in drawBase. Whatever is recorded on the plate after this step is no
    // longer clipped to the rounded outline, so a plate pass that needs the clip has to come
    // before it.
    f.plate.addToEveryBand ([] (juce::Graphics& g, juce::Range<int>) { g.restoreState(); });
}

// Uses the geometry of the plate's warm light, shade, sheen and stripes, so the ink seems lit by
// the same light. The first gradient is reversed: it darkens the print where the plate's light
// fades out. These fills are recorded after the chips and scratches and lie over them, and they
// cover the full rectangle, corners included.
void drawPrintGradients (Frame& f)
{
    const auto black = juce::Colours::black;
    fillPanel (f.print, f.W, f.H,
               radial (black.withAlpha (0.0f), 0.22f * f.W, -0.08f * f.H, black.withAlpha (0.22f), 1.27f * f.W,
                       -0.08f * f.H, 0.45, black.withAlpha (0.08f)));
    fillPanel (f.print, f.W, f.H,
               juce::ColourGradient (black.withAlpha (0.0f), 0.3f * f.W, 0.15f * f.H, black.withAlpha (0.12f), f.W,
                                     0.9f * f.H, false));
    fillPanel (f.print, f.W, f.H,
               radial (cream.withAlpha (0.22f), 0.2f * f.W, 0.04f * f.H, cream.withAlpha (0.0f), 0.7f * f.W,
                       0.04f * f.H, 0.35, cream.withAlpha (0.1f)));
    fillPanel (f.print, f.W, f.H, stripes (f, { 0.14f, 0.28f, 0.12f, 0.09f, 0.0f }));
}

void drawPrintSpeckles (Frame& f)
{
    // A generator of its own leaves the frame's sequence untouched, so the number of speckles has
    // no effect on the screws, which take their numbers afterwards.
    juce::Random rnd (5150);
    const int n = (int) (f.W * f.H / 5.0f);
    std::vector<juce::Colour> colours ((size_t) n);
    std::vector<juce::Rectangle<float>> specks ((size_t) n);
    for (size_t i = 0; i < (size_t) n; ++i)
    {
        const float r = 0.35f + 0.55f * rnd.nextFloat();
        colours[i] = juce::Colours::black.withAlpha (0.1f + 0.22f * rnd.nextFloat());
        const float y = rnd.nextFloat() * f.H;
        const float x = rnd.nextFloat() * f.W;
        specks[i] = { x, y, r, r };
    }
    addDots (f.print, std::move (colours), std::move (specks));
}
} // namespace Faceplate

FaceplateImages renderFaceplatePictures (float rs, juce::Rectangle<int> panelArea, const RenderSchedule& schedule)
{
    using namespace Faceplate;
    Frame f (rs, (float) panelArea.getWidth(), (float) panelArea.getHeight());
    // The order fixes both the random sequence and the stacking of the drawing. Everything has to
    // be recorded before bandTasks is called below.
    for (auto* pass :
         { drawBase, drawWarmLight, drawShade, drawDust, drawChips, drawLightPools, drawScratchSet, drawScuffs,
           drawEdgeWear, drawEdgeChips, drawSheen, drawStripes, drawPrintGradients, drawPrintSpeckles })
        pass (f);
    // Recorded after drawStripes has ended the clip to the rounded outline.
    drawPanelBevel (f.plate, rs, f.W, f.H);
    drawScrews (f.plate, f.random, f.W, f.H);

    FaceplateImages images;
    images.plate = clearedImage (f.width, f.height);
    images.print = clearedImage (f.width, f.height);

    // The badge draws on an image of its own; the bands of the plate and the print layer follow it.
    std::vector<std::function<void()>> tasks{ [&] { images.extras = renderLogoBadge (rs, f.width, f.height); } };
    // The pairs hold copies of the image handles, which refer to the same pixels, so what the
    // bands paint appears in images.plate and images.print.
    for (const auto& [layer, image] : { std::pair (&f.plate, images.plate), std::pair (&f.print, images.print) })
        for (auto& band : layer->bandTasks (image, rs, schedule.bandRows))
            tasks.push_back (std::move (band));
    if (schedule.cancelled != nullptr)
        for (auto& task : tasks)
            task = [run = std::move (task), cancelled = schedule.cancelled]
            {
                // Tested once before each task: a band that has begun is painted to its end, and
                // those not yet begun do nothing.
                if (!cancelled->load())
                    run();
            };
    runInParallel (tasks, schedule.threads);
    // The flag may have been set after some bands were skipped, so the images could have holes.
    // Null images are returned instead, even if the last task had finished by then.
    if (schedule.cancelled != nullptr && schedule.cancelled->load())
        return {};
    images.extrasCover = coverOf (images.extras, panelArea);
    return images;
}

// Reads images.plate and images.extras, so those must be complete; a null plate leaves the glow
// null and its cover empty.
void addFaceplateGlow (FaceplateImages& images, juce::Rectangle<int> panelArea, juce::Rectangle<int> viewBounds)
{
    images.glowArea = Faceplate::glowAreaFor (panelArea, viewBounds);
    images.glow = Faceplate::renderGlow (images.plate, images.extras, panelArea, images.glowArea);
    images.glowCover = coverOf (images.glow, images.glowArea);
}

FaceplateImages renderFaceplateImages (float rs, juce::Rectangle<int> panelArea, juce::Rectangle<int> viewBounds,
                                       const RenderSchedule& schedule)
{
    auto images = renderFaceplatePictures (rs, panelArea, schedule);
    // A cancelled render has a null plate and gets no glow, so callers can tell it by that.
    if (images.plate.isValid())
        addFaceplateGlow (images, panelArea, viewBounds);
    return images;
}

juce::RectangleList<int> coverOf (const juce::Image& image, juce::Rectangle<int> target)
{
    juce::RectangleList<int> cover;
    if (image.isNull())
        return cover;

    // The scan below reads the pixels as PixelARGB, which fits this format alone.
    jassert (image.getFormat() == juce::Image::ARGB);
    constexpr int tile = 32;
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    const float sx = (float) target.getWidth() / (float) image.getWidth();
    const float sy = (float) target.getHeight() / (float) image.getHeight();
    for (int ty = 0; ty < image.getHeight(); ty += tile)
        for (int tx = 0; tx < image.getWidth(); tx += tile)
        {
            // Tiles at the right and bottom edges are cut to the image, so the scan does not run
            // past a row or the last line.
            const int tw = juce::jmin (tile, image.getWidth() - tx), th = juce::jmin (tile, image.getHeight() - ty);
            bool used = false;
            for (int y = ty; y < ty + th && !used; ++y)
            {
                const auto* row = reinterpret_cast<const juce::PixelARGB*> (pixels.getPixelPointer (tx, y));
                used = std::any_of (row, row + tw, [] (const juce::PixelARGB& p) { return p.getAlpha() != 0; });
            }
            // With an image at twice the size of its target, the tile from pixel 32 to 64 covers
            // 16 to 32 in view units. Rounding outwards and growing by 2 makes that 14 to 34,
            // which leaves room for pixels that smoothing spreads beyond the tile.
            if (used)
                cover.add (juce::Rectangle<float> ((float) tx * sx, (float) ty * sy, (float) tw * sx, (float) th * sy)
                               .translated ((float) target.getX(), (float) target.getY())
                               .getSmallestIntegerContainer()
                               .expanded (2));
        }
    // Neighbouring tiles overlap after growing; merging them keeps the clip region simple.
    cover.consolidate();
    return cover;
}

// cover has to come from the same image and target. A null pointer means no clipping, whereas an
// empty list clips everything away. The image is drawn with the opacity that g has at the time,
// and the clip is undone on return.
void drawStretched (juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> target,
                    const juce::RectangleList<int>* cover)
{
    if (image.isNull())
        return;
    juce::Graphics::ScopedSaveState state (g);
    if (cover != nullptr)
        g.reduceClipRegion (*cover);
    g.drawImage (image, target.toFloat(), juce::RectanglePlacement::stretchToFit);
}
