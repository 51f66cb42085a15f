/*
 * Draws a small button whose frame and mark take the "on" colour while it is toggled on.
 */
#include "ui/IconButton.h"

#include "ui/KeldorLookAndFeel.h"

IconButton::IconButton (const juce::String& buttonName, int kind, bool bare)
    : juce::Button (buttonName)
    , iconKind (kind)
    , bareIcon (bare)
{
}

void IconButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    // The half-pixel inset keeps the 1-pixel frame, which is stroked centred on its path, inside
    // the component.
    const auto bounds = getLocalBounds().toFloat().reduced (0.5f);
    const auto onColour = findColour (juce::TextButton::buttonOnColourId);
    const auto frameColour = getToggleState() ? onColour : juce::Colour (0xff5d6068);

    if (!bareIcon)
    {
        g.setColour (frameColour.withAlpha (shouldDrawButtonAsHighlighted ? 0.9f : 0.6f));
        g.drawRoundedRectangle (bounds, 4.0f, 1.0f);
    }

    const auto markColour = getToggleState() ? onColour : findColour (juce::TextButton::textColourOffId);
    g.setColour (markColour);

    // Without a caption the mark is a circle half as wide as the shorter side: 13.5 pixels on a 34
    // x 28 button.
    if (caption.isEmpty())
    {
        const auto size = juce::jmin (bounds.getWidth(), bounds.getHeight()) * 0.5f;
        g.drawEllipse (juce::Rectangle<float> (size, size).withCentre (bounds.getCentre()), 1.5f);
        return;
    }

    g.setFont (KeldorLookAndFeel::makeBoldFont (12.0f));
    g.drawFittedText (caption, getLocalBounds(), juce::Justification::centred, 1);
}
