#include "ui/controls/GainReductionReadout.h"

#include "ui/look/Palette.h"

#include <algorithm>
#include <cstdio>

void updateGainReductionReadout (juce::Label& label, float& displayPeak, float gainReductionDb)
{
    displayPeak = gainReductionDb >= displayPeak ? gainReductionDb : std::max (displayPeak - 0.4f, gainReductionDb);

    // formatted on the stack: a juce::String would be built on the heap on every tick only to be compared
    const int n = juce::roundToInt (displayPeak);
    char text[24];
    std::snprintf (text, sizeof (text), "%d dB", n);
    if (label.getText() == text)
        return;

    label.setText (text, juce::dontSendNotification);
    label.setColour (juce::Label::textColourId, pick (n >= 1 ? SchemeColours::amberAccent : SchemeColours::greyText));
}
