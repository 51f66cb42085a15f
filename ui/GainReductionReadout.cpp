/*
 * Shows gain reduction in whole decibels, with a peak that rises at once and falls back slowly.
 */
#include "ui/GainReductionReadout.h"

#include "ui/Palette.h"

#include <algorithm>

void updateGainReductionReadout (juce::Label& label, float& displayPeak, float gainReductionDb)
{
    // From 6.0 with a steady 3.0 coming in, calls give 5.6, 5.2 and so on, stopping at 3.0.
    displayPeak = gainReductionDb >= displayPeak ? gainReductionDb : std::max (displayPeak - 0.4f, gainReductionDb);

    const int n = juce::roundToInt (displayPeak);
    const auto text = juce::String (n) + " dB";
    if (text == label.getText())
        return;

    label.setText (text, juce::dontSendNotification);
    label.setColour (juce::Label::textColourId, pick (n >= 1 ? SchemeColours::amberAccent : SchemeColours::greyText));
}
