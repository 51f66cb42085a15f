/*
 * Paints the backdrop texture, the header's dividers and the panel's shadow, feet, section lines,
 * shade and grain. The costly results, which are the texture, the blurred panel shadow and the
 * feet, are built on first use and kept in BackdropCache, which sharedTexture, drawPanelShadow and
 * drawPanelFeet read. The cache takes no lock, so these three must not run on several threads at
 * once; only the pixel rows inside renderTexture are computed in parallel. The random sequences
 * started here have fixed seeds, so a given size and theme gives the same picture each time.
 */
#include "ui/painting/BackdropPainting.h"

#include "ui/look/Palette.h"
#include "ui/painting/ParallelTasks.h"
#include "ui/painting/RandomJump.h"
#include "ui/painting/SharedPixels.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
const juce::Colour cream{ 0xfffff0e0 };

/** A drop shadow blurred once; drawing it gives the pixels juce::DropShadow::drawForPath gives for a paint of the
    whole view, without blurring again. */
struct CachedShadow
{
    CachedShadow (const juce::DropShadow& shadow, const juce::Path& path, juce::Rectangle<int> viewBounds)
        : colour (shadow.colour)
    {
        // Only what can reach the view is blurred: the offset path grown by radius + 1, cut to the
        // view grown by the same margin. With radius 26, offset (7, 9) and a path starting at (0,
        // 0), the area starts at (-20, -18).
        const auto area = (path.getBounds().getSmallestIntegerContainer() + shadow.offset)
                              .expanded (shadow.radius + 1)
                              .getIntersection (viewBounds.expanded (shadow.radius + 1));
        origin = area.getPosition();
        juce::Image pathImage (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true);
        {
            juce::Graphics g (pathImage);
            g.setColour (juce::Colours::white);
            // Applies the shadow offset and brings the area's corner to pixel (0, 0). In the
            // example above both shifts are 27, the margin the blur spreads into.
            g.fillPath (path, juce::AffineTransform::translation ((float) (shadow.offset.x - area.getX()),
                                                                  (float) (shadow.offset.y - area.getY())));
        }
        juce::ImageEffects::applySingleChannelBoxBlurEffect (shadow.radius, pathImage, image);
    }

    void draw (juce::Graphics& g) const
    {
        if (!g.clipRegionIntersects (image.getBounds() + origin))
            return;
        g.setColour (colour);
        // The final true uses the single-channel image as a mask filled with the current colour.
        g.drawImageAt (image, origin.x, origin.y, true);
    }

    juce::Colour colour;
    juce::Point<int> origin;
    juce::Image image;
};

struct FootShapes
{
    juce::Path body, plate;
};

juce::Path closedPath (std::initializer_list<juce::Point<float>> points, float cornerRadius)
{
    juce::Path p;
    bool first = true;
    for (auto point : points)
    {
        if (first)
            p.startNewSubPath (point);
        else
            p.lineTo (point);
        first = false;
    }
    p.closeSubPath();
    return p.createPathWithRoundedCorners (cornerRadius);
}

// t is the foot's base line and y grows downwards, so the body rises 9.5 above it and is 62 wide;
// the plate rises 6 and is 35 wide.
FootShapes footShapes (float cx, float t)
{
    return { closedPath ({ { cx - 31.0f, t },
                           { cx - 25.0f, t - 6.84f },
                           { cx - 17.0f, t - 9.5f },
                           { cx + 17.0f, t - 9.5f },
                           { cx + 25.0f, t - 6.84f },
                           { cx + 31.0f, t } },
                         1.6f),
             closedPath ({ { cx - 17.5f, t }, { cx - 12.5f, t - 6.0f }, { cx + 12.5f, t - 6.0f }, { cx + 17.5f, t } },
                         1.4f) };
}

/** A foot's paths and its shadow, built once. */
struct CachedFoot
{
    // The body's bounds grown by 64 serve as the view: the shadow needs at most 5 + 1 + 3 = 9
    // units beyond the body, so its blur is not cut off.
    CachedFoot (float centreX, float top)
        : cx (centreX)
        , t (top)
        , shapes (footShapes (centreX, top))
        , shadow (juce::DropShadow (juce::Colours::black.withAlpha ((juce::uint8) 0x8c), 5, { 2, 3 }), shapes.body,
                  shapes.body.getBounds().getSmallestIntegerContainer().expanded (64))
        // its strokes reach half a unit beyond the body, its shadow as far as the blurred image
        , reach (shapes.body.getBounds().getSmallestIntegerContainer().expanded (1).getUnion (shadow.image.getBounds() +
                                                                                              shadow.origin))
    {
    }

    // The declaration order is the order of initialisation: shapes must precede shadow, which uses
    // its body, and shadow must precede reach, which uses its image and origin.
    float cx, t;
    FootShapes shapes;
    CachedShadow shadow;
    /** Everything the foot draws lies within this, in view units. */
    juce::Rectangle<int> reach;
};

float footTop (juce::Rectangle<int> panelArea)
{
    return (float) panelArea.getY() + 1.0f;
}

std::array<float, 2> footCentres (juce::Rectangle<int> panelArea)
{
    const auto x = (float) panelArea.getX(), w = (float) panelArea.getWidth();
    // The fractions add up to 1, so the feet are symmetrical: x = 100 and w = 1000 give 326 and
    // 874.
    return { x + w * 0.226f, x + w * 0.774f };
}

juce::Path panelOutline (juce::Rectangle<int> panelArea)
{
    juce::Path p;
    p.addRoundedRectangle (panelArea.toFloat(), 24.0f);
    return p;
}

/** The blurred shadows and the backdrop textures, kept for the life of the process: they depend on the layout
    and the theme alone, so every view shares them. */
class BackdropCache : public juce::DeletedAtShutdown
{
public:
    ~BackdropCache() override { clearSingletonInstance(); }

    // The returned Image shares its pixels with the cached one, so a caller must not paint into
    // it. Each new size or theme adds an entry.
    juce::Image texture (int width, int height, bool light)
    {
        for (auto& e : textures)
            if (e.width == width && e.height == height && e.light == light)
                return e.image;

        textures.push_back ({ width, height, light, Backdrop::renderTexture (width, height, light) });
        return textures.back().image;
    }

    // viewBounds is part of the key because the blurred area is cut to it.
    const CachedShadow& panel (juce::Rectangle<int> panelArea, juce::Rectangle<int> viewBounds)
    {
        for (auto& e : panels)
            if (e.panelArea == panelArea && e.viewBounds == viewBounds)
                return *e.shadow;

        const juce::DropShadow shadow (juce::Colours::black.withAlpha ((juce::uint8) 0x99), 26, { 7, 9 });
        panels.push_back (
            { panelArea, viewBounds, std::make_unique<CachedShadow> (shadow, panelOutline (panelArea), viewBounds) });
        return *panels.back().shadow;
    }

    /** One foot's shapes and blurred shadow; the feet lie well inside any clip, so none limits the blur. */
    const CachedFoot& foot (float cx, float t)
    {
        // Exact float comparison works because drawPanelFeet computes both values in the same way
        // from the same integer panel area.
        for (auto& e : feet)
            if (e->cx == cx && e->t == t)
                return *e;

        feet.push_back (std::make_unique<CachedFoot> (cx, t));
        return *feet.back();
    }

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL_INLINE (BackdropCache)

private:
    struct TextureEntry
    {
        int width, height;
        bool light;
        juce::Image image;
    };
    struct PanelEntry
    {
        juce::Rectangle<int> panelArea, viewBounds;
        std::unique_ptr<CachedShadow> shadow;
    };
    // The shadows and feet sit on the heap, so references handed out earlier stay valid when a
    // vector grows.
    std::vector<PanelEntry> panels;
    std::vector<std::unique_ptr<CachedFoot>> feet;
    std::vector<TextureEntry> textures;
};

// Paints from back to front; foot and shadow must have been built for the same cx and t. The fill
// of g is left changed, which drawPanelFeet undoes with its saved state.
void drawFoot (juce::Graphics& g, const FootShapes& foot, const CachedShadow& shadow, float cx, float t)
{
    const juce::PathStrokeType thin (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    const auto& body = foot.body;
    const auto& plate = foot.plate;

    shadow.draw (g);

    juce::ColourGradient metal (juce::Colour (0xffe4e6e9), cx, t - 9.5f, juce::Colour (0xff4a4d52), cx, t, false);
    metal.addColour (0.18, juce::Colour (0xffb9bdc3));
    metal.addColour (0.42, juce::Colour (0xff7d8188));
    metal.addColour (0.62, juce::Colour (0xff9da1a8));
    metal.addColour (0.85, juce::Colour (0xff62666c));
    g.setGradientFill (metal);
    g.fillPath (body);

    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (body);

        juce::ColourGradient side (cream.withAlpha ((juce::uint8) 0x40), cx - 31.0f, 0.0f,
                                   juce::Colours::black.withAlpha ((juce::uint8) 0x59), cx + 31.0f, 0.0f, false);
        side.addColour (0.45, juce::Colours::transparentBlack);
        side.addColour (0.8, juce::Colours::black.withAlpha (0.12f));
        g.setGradientFill (side);
        g.fillRect (juce::Rectangle<float> (cx - 31.0f, t - 10.5f, 62.0f, 10.5f));

        // The brightest stop lies at cx - 10 (0.3 of the 50 units from cx - 25), left of the
        // centre, in keeping with the side light above.
        juce::ColourGradient ridge (cream.withAlpha (0.0f), cx - 25.0f, 0.0f, cream.withAlpha (0.0f), cx + 25.0f, 0.0f,
                                    false);
        ridge.addColour (0.3, cream.withAlpha (0.9f));
        ridge.addColour (0.6, cream.withAlpha (0.55f));
        g.setGradientFill (ridge);
        g.fillRect (juce::Rectangle<float> (cx - 18.0f, t - 8.8f, 36.0f, 1.4f));

        g.setGradientFill (
            juce::ColourGradient (juce::Colour (0xff232528), cx, t - 6.0f, juce::Colour (0xff6a6e74), cx, t, false));
        g.fillPath (plate);

        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.strokePath (plate, thin, juce::AffineTransform::translation (0.0f, 0.6f));

        juce::Path lip;
        lip.startNewSubPath (cx - 12.5f, t - 6.0f);
        lip.lineTo (cx + 12.5f, t - 6.0f);
        g.setColour (cream.withAlpha (0.6f));
        g.strokePath (lip, juce::PathStrokeType (0.8f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt),
                      juce::AffineTransform::translation (0.0f, -0.5f));
    }

    {
        // The clip removes the outer half of the 1.6 stroke, leaving a highlight 0.8 wide inside
        // the edge that fades out at t - 2.85.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (body);
        g.setGradientFill (
            juce::ColourGradient (cream.withAlpha (0.85f), cx, t - 9.5f, cream.withAlpha (0.0f), cx, t - 2.85f, false));
        g.strokePath (body, juce::PathStrokeType (1.6f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.strokePath (body, juce::PathStrokeType (0.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    g.setColour (cream.withAlpha ((juce::uint8) 0xf2));
    for (const float x : { cx - 16.7f, cx + 16.7f })
        g.fillEllipse (x - 0.9f, t - 1.9f, 1.8f, 1.8f);
}
} // namespace

namespace Backdrop
{
Field::Field (int textureWidth, int textureHeight)
    : width ((float) textureWidth)
    , height ((float) textureHeight)
    , coarse (260, textureWidth, textureHeight, 11)
    , middle (90, textureWidth, textureHeight, 23)
    , fine (28, textureWidth, textureHeight, 37)
{
}

// Returns red, green and blue on a 0..255 scale without limiting them; renderTexture's toByte does
// that. d is the pixel's dither.
std::array<float, 3> Field::channels (int xi, int yi, float d, bool light) const
{
    const float x = (float) xi, y = (float) yi;
    const float dx = x - 0.18f * width, dy = y - 0.05f * height;
    const float r = std::sqrt (dx * dx + dy * dy);
    const float rr = r / (0.95f * width);
    // A glow centred at 18 % of the width and 5 % of the height: 15 at its centre, about 1.7 at a
    // distance of 0.95 widths.
    const float lift = 15.0f * std::exp (-2.2f * rr * rr);

    const float vx = x / width - 0.5f, vy = y / height - 0.5f;
    // Darkens towards the edges: a corner gives (0.25 + 0.25) * 2 - 0.1 = 0.9, so -12.6, while the
    // maximum with 0 keeps the middle flat.
    const float v = juce::jmax ((vy * vy + vx * vx) * 2.0f - 0.1f, 0.0f) * -14.0f;

    const float n = 5.5f * coarse.sample (x, y) + 3.5f * middle.sample (x, y) + 1.6f * fine.sample (x, y);

    const float base = light ? 1.1f * lift + 206.0f + 1.2f * v + n + 6.0f * d : lift + 15.0f + v + n + 9.0f * d;
    const float e = light ? -4.0f : 1.2f;
    const float w = 0.11f * lift;
    // The glow is warm: w adds to red and takes from blue. In the dark scheme a lift of 15 alone
    // gives a base of 30 and about (31.7, 30.4, 29.9).
    return { base + w, base + 0.25f * w, e + base - 0.8f * w };
}

juce::Image renderTexture (int width, int height, bool light)
{
    const int w2 = 2 * width, h2 = 2 * height;
    juce::Image texture (juce::Image::RGB, w2, h2, false, juce::NativeImageType());
    const Field field (w2, h2);

    {
        // Bands of rows on several threads, each starting the dither where the walk through all rows before it
        // would leave it: three draws per pixel.
        constexpr int bandRows = 32;
        const auto shared = sharedPixelsOf (texture);
        {
            // Its pages faulted in here, on one thread, rather than by all the bands at once.
            const juce::Image::BitmapData pixels (shared, juce::Image::BitmapData::writeOnly);
            for (int y = 0; y < h2; ++y)
                std::memset (pixels.getLinePointer (y), 0, (size_t) pixels.lineStride);
        }
        const auto toByte = [] (float c) { return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (c)); };
        std::vector<std::function<void()>> bands;
        // The last band may be shorter: with 100 rows it starts at 96 and has 4. The lambdas refer
        // to locals of this function, so they must have finished before the block ends.
        for (int top = 0; top < h2; top += bandRows)
            bands.push_back (
                [&, top]
                {
                    // For top = 64 and w2 = 2000 this skips 384000 draws. The casts come before
                    // the multiplication so that it is not done in int, which could overflow.
                    auto dither = randomAfterDraws (690614, (juce::uint64) top * (juce::uint64) w2 * 3);
                    const juce::Image::BitmapData pixels (shared, juce::Image::BitmapData::writeOnly);
                    for (int y = top; y < juce::jmin (h2, top + bandRows); ++y)
                        for (int x = 0; x < w2; ++x)
                        {
                            // Three uniform draws minus 1.5 give a bell-shaped value around 0,
                            // between -1.5 and 1.5. Changing the number of draws means changing
                            // the factor 3 above too.
                            const float d = dither.nextFloat() + dither.nextFloat() + dither.nextFloat() - 1.5f;
                            const auto c = field.channels (x, y, d, light);
                            pixels.setPixelColour (x, y, juce::Colour (toByte (c[0]), toByte (c[1]), toByte (c[2])));
                        }
                });
        runInParallel (bands);
    }

    juce::Graphics g (texture);
    juce::Random random (31337);
    // One speck per 900 texture pixels: 1000 x 600 view units give 2666.
    const int count = (4 * width * height) / 900;
    for (int i = 0; i < count; ++i)
    {
        // Each speck takes seven numbers from one generator. Named variables fix their order,
        // which C++ leaves open among function arguments; another order would change the picture.
        const float f1 = random.nextFloat(), f2 = random.nextFloat();
        const float s = 0.8f + 2.2f * f1 * f2;
        const float f3 = random.nextFloat(), f4 = random.nextFloat();
        g.setColour (f3 < 0.3f ? juce::Colours::white.withAlpha (0.03f + 0.04f * f4)
                               : juce::Colours::black.withAlpha (0.1f + 0.18f * f4));
        const float heightFactor = 0.6f + 0.4f * random.nextFloat();
        const float y = (float) h2 * random.nextFloat();
        const float x = (float) w2 * random.nextFloat();
        g.fillEllipse (x, y, s, s * heightFactor);
    }
    return texture;
}

juce::Image sharedTexture (int width, int height, bool light)
{
    return BackdropCache::getInstance()->texture (width, height, light);
}

void drawHeaderDividers (juce::Graphics& g, juce::Rectangle<int> headerArea, const int (&dividerX)[3], bool light)
{
    g.setColour (pick (SchemeColours::rule, light));
    for (const int x : dividerX)
        g.fillRect (x, headerArea.getY() + 30, 1, headerArea.getHeight() - 60);
}

// viewBounds must be the whole view rather than the area being repainted, or each repaint area
// would add its own blurred shadow to the cache.
void drawPanelShadow (juce::Graphics& g, juce::Rectangle<int> panelArea, juce::Rectangle<int> viewBounds)
{
    BackdropCache::getInstance()->panel (panelArea, viewBounds).draw (g);
}

void drawPanelFeet (juce::Graphics& g, juce::Rectangle<int> panelArea)
{
    juce::Graphics::ScopedSaveState state (g);
    const float t = footTop (panelArea);
    for (const float cx : footCentres (panelArea))
    {
        // A repaint elsewhere skips the foot's strokes; one that reaches only its shadow draws that too.
        const auto& foot = BackdropCache::getInstance()->foot (cx, t);
        if (g.clipRegionIntersects (foot.reach))
            drawFoot (g, foot.shapes, foot.shadow, cx, t);
    }
}

void drawSectionDivider (juce::Graphics& g, juce::Rectangle<int> panelArea, int y)
{
    if (!g.clipRegionIntersects ({ panelArea.getX(), y, panelArea.getWidth(), 1 }))
        return;
    // Inset by 60 at both ends: a panel at x = 40, 1000 wide, gets a line from 100 to 980 that
    // fades from the middle to nothing.
    const float left = (float) panelArea.getX() + 60.0f, right = (float) panelArea.getRight() - 60.0f;
    juce::ColourGradient line (juce::Colours::white.withAlpha (0.0f), left, 0.0f, juce::Colours::white.withAlpha (0.0f),
                               right, 0.0f, false);
    line.addColour (0.5, juce::Colours::white.withAlpha ((juce::uint8) 0x14));
    g.setGradientFill (line);
    g.fillRect (juce::Rectangle<float> (left, (float) y, (float) panelArea.getWidth() - 120.0f, 1.0f));
}

void drawPanelShade (juce::Graphics& g, juce::Rectangle<int> panelArea, int viewHeight)
{
    if (!g.clipRegionIntersects (panelArea))
        return;
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (panelOutline (panelArea));

    // The shade runs from the panel's top to the bottom of the view, not of the panel. The limits
    // give an empty rectangle if the panel starts below the view.
    const juce::Rectangle<float> r ((float) panelArea.getX(), (float) juce::jmin (viewHeight, panelArea.getY()),
                                    (float) panelArea.getWidth(),
                                    (float) juce::jmax (viewHeight - panelArea.getY(), 0));
    const auto centre = r.getCentre();
    const float s = std::sin (juce::MathConstants<float>::pi / 4.0f);
    const float c = std::cos (juce::MathConstants<float>::pi / 4.0f);
    float lo = 0.0f, hi = 0.0f;
    bool first = true;
    for (const auto corner : { r.getTopLeft(), r.getTopRight(), r.getBottomLeft(), r.getBottomRight() })
    {
        // Projects the corner on the diagonal towards the bottom right, measured from the centre.
        // For a rectangle of 1000 x 600 the extremes are about -566 and 566.
        const float p = (corner.y - centre.y) * c + (corner.x - centre.x) * s;
        lo = first ? p : juce::jmin (lo, p);
        hi = first ? p : juce::jmax (hi, p);
        first = false;
    }
    // The first 28 % of the diagonal stays clear; in that example the shade starts at about -249.
    const float start = lo + (hi - lo) * 0.28f;

    juce::ColourGradient shade (juce::Colours::black.withAlpha ((juce::uint8) 0), centre.x + s * start,
                                centre.y + c * start, juce::Colours::black.withAlpha ((juce::uint8) 0x66),
                                centre.x + s * hi, centre.y + c * hi, false);
    shade.addColour (0.55, juce::Colours::black.withAlpha ((juce::uint8) 0x29));
    g.setGradientFill (shade);
    g.fillRect (r);
}

juce::Image makeGrainTile()
{
    juce::Image tile (juce::Image::ARGB, 256, 256, true);
    juce::Random random (424242);
    const auto toByte = [] (float alpha)
    {
        return alpha <= 0.0f   ? (juce::uint8) 0
               : alpha >= 1.0f ? (juce::uint8) 255
                               : (juce::uint8) juce::roundToInt (alpha * 255.0f);
    };

    const juce::Image::BitmapData pixels (tile, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
        {
            // n lies between -1.5 and 1.5, so the alpha goes up to 17 of 255 for white and 23 for
            // black.
            const float n = random.nextFloat() + random.nextFloat() + random.nextFloat() - 1.5f;
            pixels.setPixelColour (x, y,
                                   n > 0.0f ? juce::Colours::white.withAlpha (toByte (juce::jmin (0.045f * n, 1.0f)))
                                            : juce::Colours::black.withAlpha (toByte (juce::jmin (-0.06f * n, 1.0f))));
        }
    return tile;
}

void drawGrain (juce::Graphics& g, const juce::Image& grainTile, juce::Rectangle<int> area)
{
    // Half scale maps the 256-pixel tile to 128 view units, and the fill repeats it. The pattern
    // is anchored to the origin of g, not to area, so partial repaints join up.
    g.setFillType (juce::FillType (grainTile, juce::AffineTransform::scale (0.5f)));
    g.fillRect (area);
}
} // namespace Backdrop
