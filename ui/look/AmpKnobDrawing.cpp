// The amplifier knob style: printed scale, drop shadow, and the bar-top or knurled round body, lit from the
// upper left. The same in both themes.

#include "ui/PropertyIds.h"
#include "ui/look/KeldorLookAndFeel.h"

#include <cmath>
#include <vector>

namespace
{
using juce::Colour;
using juce::Point;

constexpr float twoPi = juce::MathConstants<float>::twoPi;
// Radians clockwise from twelve o'clock, so the light comes from about 37 degrees to the left of
// the top.
constexpr float lightAngle = -0.65f;
const float sinL = std::sin (lightAngle);
const float cosL = std::cos (lightAngle);
// About (-0.61, -0.80): y grows downwards, hence the minus before the cosine.
const Point<float> lightDir{ sinL, -cosL };
const Colour cream{ 0xfffff0e0 };

// drawRound pairs each zone by index with one random profile and one list of edge points.
const KnobGeometry::WearZone wearZones[] = { { 0.95f, 0.16f, 0.115f },
                                             { 3.8f, 0.10f, 0.075f },
                                             { 5.45f, 0.06f, 0.045f } };

/** Everything a body routine needs: the centre, the knob radius K, the angle and the rotation T. */
struct Body
{
    float cx, cy, K, angle;
    // Takes knob coordinates, with the origin at the centre and the pointer towards negative y, to
    // the place and angle on the screen.
    juce::AffineTransform T;

    /** The screen point at distance d from the centre towards the light (negative: away from it). */
    Point<float> towardsLight (float d) const { return { cx + d * sinL, cy - d * cosL }; }
    /** T followed by a move of d away from the light. */
    juce::AffineTransform awayFromLight (float d) const
    {
        // The move comes after the rotation, so the offset keeps its direction on the screen at
        // any knob angle.
        return juce::AffineTransform::rotation (angle).translated (cx - d * sinL, cy + d * cosL);
    }
};

juce::Path circle (float cx, float cy, float r)
{
    juce::Path p;
    p.addEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r);
    return p;
}

void fillCircle (juce::Graphics& g, float cx, float cy, float r)
{
    g.fillEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r);
}

void strokeCircle (juce::Graphics& g, float cx, float cy, float r, float width)
{
    g.drawEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r, width);
}

void setLinear (juce::Graphics& g, Colour c1, Point<float> p1, Colour c2, Point<float> p2)
{
    g.setGradientFill (juce::ColourGradient (c1, p1, c2, p2, false));
}

void setRadial (juce::Graphics& g, Colour inner, Point<float> centre, Colour outer, float distance)
{
    // A radial gradient's radius is the distance between its two points, so the second one may lie
    // in any direction.
    g.setGradientFill (juce::ColourGradient (inner, centre, outer, centre.translated (distance, 0.0f), true));
}

void line (juce::Graphics& g, Point<float> a, Point<float> b, float width)
{
    g.drawLine ({ a, b }, width);
}

/** Three chips along the pointer's edges, in knob coordinates; the random draws keep this order. */
void fillChips (juce::Graphics& g, juce::Random& random, const Body& body, float tBase, float top, float length,
                float width, float rBase, float rRange, Colour colour)
{
    g.setColour (colour);
    for (int chip = 0; chip < 3; ++chip)
    {
        const float t = tBase + 0.8f * random.nextFloat();
        const float y0 = top + t * length;
        // A chip is centred on the left or right edge of the pointer; the clip set by the caller
        // cuts off what sticks out.
        const float x0 = random.nextBool() ? width * 0.5f : -width * 0.5f;
        const float r = (rBase + rRange * random.nextFloat()) * width;

        juce::Path p;
        for (int j = 0; j < 7; ++j)
        {
            const float theta = (float) j * twoPi / 7.0f;
            // Each of the seven corners gets its own radius between 0.5 and 1.1 times r, which
            // makes the chip ragged.
            const float rj = (0.5f + 0.6f * random.nextFloat()) * r;
            const Point<float> v{ x0 + rj * std::sin (theta), y0 - rj * std::cos (theta) };
            if (j == 0)
                p.startNewSubPath (v);
            else
                p.lineTo (v);
        }
        p.closeSubPath();
        g.fillPath (p, body.T);
    }
}

Colour ivoryInk()
{
    return KeldorLookAndFeel::agedInk (Colour (0xffe9e5dc));
}

// Builds the knob from the bottom up: a dark disc, two shoulders, the raised bar between them, its
// edge lines, the rim and last the pointer. The shapes turn with the knob through T, while the
// gradients on bar and rim are placed by towardsLight and stay fixed to the light.
void drawBarTop (juce::Graphics& g, const Body& b, int wearSeed)
{
    const float K = b.K;

    g.setColour (Colour (0xff111113));
    fillCircle (g, b.cx, b.cy, K);
    {
        juce::Graphics::ScopedSaveState clipped (g);
        // Shoulders and bar are plain rectangles 2 K high; this clip gives them their round ends.
        g.reduceClipRegion (circle (b.cx, b.cy, K));

        float facing[2];
        for (int side = 0; side < 2; ++side)
        {
            const float s = side == 0 ? -1.0f : 1.0f;
            // Positive when this side faces the light. At angle 0 the left side gets 0.61 and a
            // brightness of about 0.14, the right side -0.61 and about 0.06.
            const float d = s * std::sin (lightAngle - b.angle);
            facing[side] = d;
            const float brightness = d > 0.0f ? 0.085f + d * 0.095f : 0.085f + d * 0.045f;
            juce::Path shoulder;
            // The jmin finds the left edge for both sides: -K on the left, 0.46 K on the right.
            shoulder.addRectangle (juce::jmin (s * 0.46f * K, s * K), -K, 0.54f * K, 2.0f * K);
            setLinear (g, Colour::greyLevel (brightness), Point<float> (0.46f * s * K, 0.0f).transformedBy (b.T),
                       Colour::greyLevel (0.75f * brightness), Point<float> (s * K, 0.0f).transformedBy (b.T));
            g.fillPath (shoulder, b.T);
        }

        juce::Path bar;
        bar.addRectangle (-0.46f * K, -K, 0.92f * K, 2.0f * K);
        setLinear (g, Colour (0xff1e1f22), b.towardsLight (K), Colour (0xff111214), b.towardsLight (-K));
        g.fillPath (bar, b.T);

        setRadial (g, cream.withAlpha (0.05f), b.towardsLight (0.42f * K), cream.withAlpha (0.0f), 0.85f * K);
        fillCircle (g, b.cx, b.cy, K);

        for (int side = 0; side < 2; ++side)
        {
            const float s = side == 0 ? -1.0f : 1.0f;
            juce::Path dark, bright;
            dark.addRectangle (s * 0.46f * K - 0.6f, -K, 1.2f, 2.0f * K);
            bright.addRectangle ((0.46f * K + 1.2f) * s - 0.35f, -K, 0.7f, 2.0f * K);
            g.setColour (juce::Colours::black.withAlpha (0.7f));
            g.fillPath (dark, b.T);
            // Reuses the facing values from the shoulders: the edge towards the light rises to an
            // alpha of 0.14, the other stays at 0.05.
            g.setColour (cream.withAlpha (0.05f + 0.09f * juce::jmax (0.0f, facing[side])));
            g.fillPath (bright, b.T);
        }
    }

    g.setColour (juce::Colours::black.withAlpha (0.8f));
    strokeCircle (g, b.cx, b.cy, K, 1.0f);
    setLinear (g, cream.withAlpha (0.16f), b.towardsLight (K), cream.withAlpha (0.0f), { b.cx, b.cy });
    strokeCircle (g, b.cx, b.cy, K - 1.0f, 0.8f);

    const float top = 2.25f - K;
    juce::Path pointer;
    pointer.addRoundedRectangle (-1.875f, top, 3.75f, 0.86f * K, 1.875f);
    g.setColour (juce::Colours::black.withAlpha (0.4f));
    g.fillPath (pointer, b.awayFromLight (0.7f));

    // Holds until the function returns, so the ink, the chips and the fade all stay inside the
    // pointer.
    juce::Graphics::ScopedSaveState clipped (g);
    g.reduceClipRegion (pointer, b.T);
    g.setColour (ivoryInk());
    g.fillPath (pointer, b.T);

    // Seeded anew on every paint, so a knob shows the same chips each time and they don't flicker
    // while it turns.
    juce::Random random (wearSeed);
    fillChips (g, random, b, 0.12f, top, 0.86f * K, 3.75f, 0.13f, 0.12f, Colour (0xff141517));

    // From here on the coordinates are the knob's own, and the saved state above undoes the
    // transform. The fade darkens the pointer's tip.
    g.addTransform (b.T);
    const Colour fade (0xff141517);
    setLinear (g, fade.withAlpha (0.6f), { 0.0f, top - 1.875f }, fade.withAlpha (0.0f), { 0.0f, top + 6.75f });
    g.fillRect (-3.75f, top - 3.75f, 7.5f, 10.5f);
}

// Draws a knurled skirt, a smooth cap and an inset pointer. Without a body colour the fixed greys
// are used, otherwise the shades come from that colour. A worn knob is first clipped to an outline
// with shallow dents, and the dents' edges are drawn once that clip has ended.
void drawRound (juce::Graphics& g, const Body& b, int wearSeed, const juce::var* bodyProperty, bool worn)
{
    const float K = b.K;
    const bool tinted = bodyProperty != nullptr;
    const Colour body = tinted ? Colour ((juce::uint32) (int) *bodyProperty) : Colour (0xff141416);
    // Just one argument counts per call: the factor m for a tinted body, the fixed colour for an
    // untinted one.
    const auto shade = [&] (float m, juce::uint32 untinted)
    { return tinted ? body.withMultipliedBrightness (m) : Colour (untinted); };

    std::vector<Point<float>> edges[3];
    if (worn)
    {
        // Multiplied as unsigned, so a large seed wraps round instead of overflowing a signed int.
        // Seed 1 gives 38, a different sequence from the pointer chips' seed.
        juce::Random random ((juce::int64) (juce::int32) ((juce::uint32) wearSeed * 31u + 7u));
        float profiles[3][8]{};
        for (auto& p : profiles)
            for (int j = 1; j <= 6; ++j)
                p[j] = 0.35f + 0.65f * random.nextFloat();

        juce::Path outline;
        // Half-degree steps, with the last point falling on the first.
        for (int k = 0; k <= 720; ++k)
        {
            const float theta = (float) k * twoPi / 720.0f;
            float r = K - 0.3f;
            for (int z = 0; z < 3; ++z)
                if (const float w = KnobGeometry::wearAmount (theta, wearZones[z], profiles[z]) * K; w > 0.0f)
                {
                    r = K - 0.3f - w;
                    // Points are kept just where there is wear, so the strokes further down follow
                    // the dents and not the whole rim.
                    edges[z].push_back ({ r * std::sin (theta), -r * std::cos (theta) });
                }
            const Point<float> v{ r * std::sin (theta), -r * std::cos (theta) };
            if (k == 0)
                outline.startNewSubPath (v);
            else
                outline.lineTo (v);
        }
        outline.closeSubPath();
        // Paired with the restoreState under the second check of worn. It can't be a scoped state,
        // as the clip has to outlast this block.
        g.saveState();
        g.reduceClipRegion (outline, b.T);
    }

    g.setColour (shade (0.35f, 0xff0a0a0b));
    fillCircle (g, b.cx, b.cy, K);

    const float ridgeWidth = juce::jmax (1.0f, 0.022f * K);
    for (int j = 0; j < 72; ++j)
    {
        // Ridges sit 5 degrees apart and turn with the knob, while their brightness depends on the
        // angle to the fixed light.
        const float theta = b.angle + (float) j * twoPi / 72.0f;
        const float l = 0.5f + 0.5f * std::cos (theta - lightAngle);
        // l is 1 facing the light and 0 opposite, so v runs from 0.07 to 0.43. The twelfth power
        // makes a narrow glint: at l = 0.5 it adds almost nothing and v is 0.12.
        const float v = 0.07f + 0.2f * l * l + 0.16f * std::pow (l, 12.0f);
        g.setColour (tinted ? body.withMultipliedBrightness (3.2f * v + 0.25f) : Colour::greyLevel (v));
        line (g, KnobGeometry::pointAt (b.cx, b.cy, 0.8f * K, theta),
              KnobGeometry::pointAt (b.cx, b.cy, K - 0.6f, theta), ridgeWidth);
    }

    setLinear (g, cream.withAlpha (0.16f), b.towardsLight (K), cream.withAlpha (0.0f), b.towardsLight (-0.2f * K));
    strokeCircle (g, b.cx, b.cy, K - 0.5f, 1.0f);

    const float c = 0.78f * K;
    // The ring between c and 0.92 c has a stronger light-to-dark run than the face inside it,
    // which makes it look bevelled.
    setLinear (g, shade (1.1f, 0xff232327), b.towardsLight (c), shade (0.38f, 0xff0c0c0e), b.towardsLight (-c));
    fillCircle (g, b.cx, b.cy, c);
    setLinear (g, shade (0.74f, 0xff19191c), b.towardsLight (c), shade (0.56f, 0xff131315), b.towardsLight (-c));
    fillCircle (g, b.cx, b.cy, 0.92f * c);
    setRadial (g, cream.withAlpha (tinted ? 0.07f : 0.05f), b.towardsLight (0.45f * 0.92f * c), cream.withAlpha (0.0f),
               0.9f * 0.92f * c);
    fillCircle (g, b.cx, b.cy, 0.92f * c);
    setLinear (g, cream.withAlpha (0.16f), b.towardsLight (c), juce::Colours::black.withAlpha (0.45f),
               b.towardsLight (-c));
    strokeCircle (g, b.cx, b.cy, c, 1.0f);

    if (worn)
    {
        // The edge strokes lie right on the clip's border and would lose their outer half if it
        // were still set.
        g.restoreState();
        const Colour wearColour = body.interpolatedWith (Colour (0xff5a4c49), 0.35f);
        const float lw = juce::jmax (0.8f, 0.012f * K);
        const Point<float> centre{ b.cx, b.cy };
        for (const auto& edge : edges)
            for (size_t i = 1; i < edge.size(); ++i)
            {
                const auto P = edge[i - 1].transformedBy (b.T);
                const auto Q = edge[i].transformedBy (b.T);
                const auto d = Q - P;
                const float length = d.getDistanceFromOrigin();
                // The normal below divides by this length, so segments of almost no length are
                // left out.
                if (length < 0.05f)
                    continue;
                auto n = Point<float> (d.y, -d.x) / length;
                // Turns the normal outwards, away from the knob's centre; both the lighting and
                // the inner shadow line rely on that.
                if (((P + Q) * 0.5f - centre).getDotProduct (n) < 0.0f)
                    n = -n;
                // 1 where the edge faces the light squarely, 0 where it is side-on or turned away.
                const float f = juce::jmax (0.0f, n.getDotProduct (lightDir));

                g.setColour (wearColour.withMultipliedBrightness (1.25f * f + 0.35f).withAlpha (0.55f + 0.35f * f));
                line (g, P, Q, lw);
                const float f6 = std::pow (f, 6.0f);
                // Met from f of about 0.52 upwards, so the bright line appears just on edges well
                // turned to the light.
                if (f6 > 0.02f)
                {
                    g.setColour (cream.withAlpha (0.18f * f6));
                    line (g, P, Q, 0.6f * lw);
                }
                g.setColour (juce::Colours::black.withAlpha (0.18f + 0.12f * (1.0f - f)));
                // The normal points outwards, so this dark line runs one line width inside the
                // edge and gives the dent depth.
                line (g, P - n * lw, Q - n * lw, 0.7f * lw);
            }
    }

    const float pw = juce::jmax (2.2f, 0.06f * K);
    const float pl = 0.82f * c;
    // The pointer reaches from 0.97 c down to 0.15 c from the centre, so it stays on the cap. The
    // plate around it is 0.7 larger on each side.
    const float pt = -0.97f * c;
    juce::Path plate, pointer;
    plate.addRoundedRectangle (-pw * 0.5f - 0.7f, pt - 0.7f, pw + 1.4f, pl + 1.4f, 0.35f * (pw + 1.4f));
    pointer.addRoundedRectangle (-pw * 0.5f, pt, pw, pl, 0.3f * pw);
    g.setColour (cream.withAlpha (0.13f));
    // Most of this pale copy is covered by the dark plate; the sliver left on the side away from
    // the light reads as the lit lip of a recess.
    g.fillPath (plate, b.awayFromLight (0.7f));
    g.setColour (Colour (0xff050506));
    g.fillPath (plate, b.T);

    juce::Graphics::ScopedSaveState clipped (g);
    // Stays in force to the end of the function, for the closing shadow stroke too.
    g.reduceClipRegion (plate, b.T);
    g.setColour (ivoryInk());
    g.fillPath (pointer, b.T);

    juce::Random random (wearSeed);
    fillChips (g, random, b, 0.1f, pt, pl, pw, 0.22f, 0.2f, Colour (0xff0b0b0c));

    {
        // Its own scope, since the stroke below brings its own transform and would otherwise be
        // rotated twice.
        juce::Graphics::ScopedSaveState rotated (g);
        g.addTransform (b.T);
        const Colour fade (0xff0b0b0c);
        setLinear (g, fade.withAlpha (0.55f), { 0.0f, pt }, fade.withAlpha (0.0f), { 0.0f, pt + 1.6f * pw });
        g.fillRect (-pw * 0.5f, pt, pw, 1.6f * pw);
    }

    g.setColour (juce::Colours::black.withAlpha (0.55f));
    // Shifted away from the light and clipped to the plate, the stroke shows inside the edge
    // nearest the light, as a shadow falling into the recess.
    g.strokePath (plate, juce::PathStrokeType (1.3f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt),
                  b.awayFromLight (0.9f));
}
} // namespace

// Draws the printed scale, then the shadow, then the body, each over the one before. The scale
// property is a comma-separated list of slider values; without it there are no marks and the body
// takes the room.
void KeldorLookAndFeel::drawAmpKnob (juce::Graphics& g, juce::Slider& slider, KnobGeometry::Circle knob, float angle,
                                     float rotaryStartAngle, float rotaryEndAngle)
{
    const auto& props = slider.getProperties();
    // Goes through the slider's own mapping, so the marks match the pointer on a skewed range too.
    const auto angleOfValue = [&] (double v)
    { return KnobGeometry::angleAt ((float) slider.valueToProportionOfLength (v), rotaryStartAngle, rotaryEndAngle); };

    const auto scaleText = props[PropertyIds::scale].toString();
    const auto tokens = juce::StringArray::fromTokens (scaleText, ",", "");
    const float size = knob.radius * 2.0f;
    const float fs = juce::jlimit (8.5f, 12.0f, 0.07f * size);
    // For a radius of 75 the font is 10.5 high, R is 75 - 19.5 = 55.5 and the body's radius 52.5.
    const float R = tokens.isEmpty() ? knob.radius - 2.0f : knob.radius - (fs + 9.0f);

    const auto font = makeBoldFont (fs);
    for (int i = 0; i < tokens.size(); ++i)
    {
        const double v = tokens[i].getDoubleValue();
        const float a = angleOfValue (v);
        g.setColour (Colour (0xff6b6e76));
        line (g, KnobGeometry::pointAt (knob.cx, knob.cy, R + 2.5f, a),
              KnobGeometry::pointAt (knob.cx, knob.cy, R + 7.0f, a), 1.4f);

        if (i + 1 < tokens.size())
        {
            // Halfway in value, which on a skewed slider isn't halfway in angle.
            const float m = angleOfValue ((v + tokens[i + 1].getDoubleValue()) * 0.5);
            g.setColour (Colour (0xff44464d));
            line (g, KnobGeometry::pointAt (knob.cx, knob.cy, R + 2.5f, m),
                  KnobGeometry::pointAt (knob.cx, knob.cy, R + 4.8f, m), 1.0f);
        }

        auto text = tokens[i].trim();
        // The plus appears on ranges that go below zero: 5 reads "+5" on -12 to 12, but "5" on 0
        // to 10.
        if (v > 0.0 && slider.getMinimum() < 0.0)
            text = "+" + text;
        const auto box = juce::Rectangle<float> (36.0f, 1.2f * fs)
                             .withCentre (KnobGeometry::pointAt (knob.cx, knob.cy, R + 7.0f + 0.72f * fs, a));
        drawInkText (g, &slider, text, font, box, juce::Justification::centred, Colour (0xff8e9199), 1.0f);
    }

    const bool barTop = static_cast<bool> (props[PropertyIds::barTop]);
    const Body body{ knob.cx, knob.cy, R - 3.0f, angle, KnobGeometry::rotationAbout (knob.cx, knob.cy, angle) };
    const float K = body.K;

    // drop shadow, offset away from the light
    const float f1 = barTop ? 0.025f : 0.016f;
    const float f2 = barTop ? 0.06f : 0.04f;
    const float f3 = barTop ? 0.08f : 0.055f;
    g.setColour (juce::Colours::black.withAlpha (barTop ? 0.11f : 0.12f));
    // Six overlapping discs add up to about half black in the middle and thin out towards the
    // edge. The largest is 1.15 K for a bar-top and about 1.1 K for a round knob.
    for (int i = 6; i >= 1; --i)
        fillCircle (g, knob.cx - K * sinL * f2, knob.cy + K * cosL * f3, K + (float) i * K * f1);

    const int wearSeed = props.getWithDefault (PropertyIds::wearSeed, 1);
    if (barTop)
        drawBarTop (g, body, wearSeed);
    else
        drawRound (g, body, wearSeed, props.getVarPointer (PropertyIds::bodyColour),
                   static_cast<bool> (props[PropertyIds::worn]));
}
