/*
 * Draws a button as a stroked icon with an optional caption to its right. paintButton lets the
 * look-and-feel draw the background, centres icon and caption as one group, takes the lines from
 * iconPath and chooses the colour from the toggle state. A bare icon skips the background, has its
 * own colours and reacts to the mouse by a lighter tone.
 */
#include "ui/controls/IconButton.h"

#include "ui/look/ColourChannels.h"
#include "ui/look/KeldorLookAndFeel.h"
#include "ui/settings/Settings.h"

#include <cmath>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
} // namespace

IconButton::IconButton (const juce::String& buttonName, int kind, bool bare)
    : juce::Button (buttonName)
    , iconKind (kind)
    , bareIcon (bare)
{
}

juce::Path IconButton::iconPath (int kind, float x0, float y0)
{
    const float cx = x0 + 8.0f, cy = y0 + 8.0f;
    // Angles run clockwise from twelve o'clock, as in JUCE's arcs: a = 0 gives (cx, cy - r) and a
    // = pi / 2 gives (cx + r, cy).
    const auto pointOnCircle = [cx, cy] (float a, float r)
    { return juce::Point<float> (cx + r * std::sin (a), cy - r * std::cos (a)); };

    juce::Path p;
    switch (kind)
    {
    case 0: // tuning fork
        p.startNewSubPath (x0 + 4.5f, y0 + 0.5f);
        p.lineTo (x0 + 4.5f, y0 + 7.0f);
        // Runs from nine o'clock through the bottom to three o'clock. The false joins it to the
        // left prong at x0 + 4.5, and it ends at x0 + 11.5, where the right prong goes up.
        p.addCentredArc (x0 + 8.0f, y0 + 7.0f, 3.5f, 3.5f, 0.0f, 1.5f * pi, 0.5f * pi, false);
        p.lineTo (x0 + 11.5f, y0 + 0.5f);
        p.startNewSubPath (x0 + 8.0f, y0 + 10.5f);
        p.lineTo (x0 + 8.0f, y0 + 15.5f);
        break;

    case 3: // power
        // Leaves 1.5 radians open at the top, about 86 degrees, for the upright line.
        p.addCentredArc (x0 + 8.0f, y0 + 8.8f, 6.3f, 6.3f, 0.0f, 0.75f, 2.0f * pi - 0.75f, true);
        p.startNewSubPath (x0 + 8.0f, y0 + 0.8f);
        p.lineTo (x0 + 8.0f, y0 + 7.6f);
        // Scaled before stroking, so the line stays as thick as in the other icons.
        p.applyTransform (juce::AffineTransform::scale (0.8f, 0.8f, cx, cy));
        break;

    case 2: // gear
        for (int i = 0; i < 8; ++i)
        {
            // Teeth are 0.785 radians apart and 0.72 wide at the root, which leaves a short flat
            // of about 0.065 between neighbours.
            const float a = (float) i * 2.0f * pi / 8.0f;
            if (i == 0)
                p.startNewSubPath (pointOnCircle (a - 0.36f, 5.4f));
            else
                p.lineTo (pointOnCircle (a - 0.36f, 5.4f));
            p.lineTo (pointOnCircle (a - 0.2f, 7.3f));
            p.lineTo (pointOnCircle (a + 0.2f, 7.3f));
            p.lineTo (pointOnCircle (a + 0.36f, 5.4f));
        }
        p.closeSubPath();
        p.addEllipse (cx - 2.3f, cy - 2.3f, 4.6f, 4.6f);
        break;

    default: // cabinet
        p.addRoundedRectangle (x0 + 1.5f, y0 + 0.5f, 13.0f, 15.0f, 1.8f);
        p.addEllipse (x0 + 3.6f, y0 + 3.6f, 8.8f, 8.8f);
        break;
    }
    return p;
}

void IconButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    auto& lf = getLookAndFeel();
    if (!bareIcon)
        lf.drawButtonBackground (g, *this, juce::Colours::transparentBlack, shouldDrawButtonAsHighlighted,
                                 shouldDrawButtonAsDown);

    const auto font = KeldorLookAndFeel::makeBoldFont (12.0f);
    const float captionWidth = caption.isEmpty() ? 0.0f : juce::GlyphArrangement::getStringWidth (font, caption);
    const float w = (float) getWidth(), h = (float) getHeight();
    // With a 30 wide caption the group is 16 + 7 + 30 = 53, so in a 100 wide button the icon
    // starts at 23.5 and the caption at 46.5.
    const float x0 = w * 0.5f - (16.0f + (caption.isEmpty() ? 0.0f : captionWidth + 7.0f)) * 0.5f;
    const float y0 = h * 0.5f - 8.0f;
    const auto icon = iconPath (iconKind, x0, y0);

    const bool on = getToggleState();
    const auto onColour = findColour (juce::TextButton::buttonOnColourId);
    auto colour = on ? pick ({ scaledChannels (onColour, 0.8f), juce::Colours::white }) : pick (SchemeColours::text);
    if (bareIcon)
    {
        colour = on ? onColour : Palette::slate;
        if (shouldDrawButtonAsHighlighted)
            colour = liftedChannels (colour, 0.7692308f);
    }

    const juce::PathStrokeType stroke (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    auto* keldor = dynamic_cast<KeldorLookAndFeel*> (&lf);
    if (bareIcon && keldor != nullptr)
    {
        // Printed on the faceplate like its other ink.
        juce::Path outline;
        // drawInkPath takes a shape without a stroke width, so the stroke is first turned into its
        // outline.
        stroke.createStrokedPath (outline, icon, {}, 1.0f);
        keldor->drawInkPath (g, this, outline, colour);
    }
    else
    {
        g.setColour (colour);
        g.strokePath (icon, stroke);
    }

    if (caption.isNotEmpty())
    {
        g.setColour (colour);
        g.setFont (font);
        g.drawText (caption, juce::Rectangle<float> (x0 + 16.0f + 7.0f, 0.0f, captionWidth + 4.0f, h),
                    juce::Justification::centredLeft, false);
    }
}
