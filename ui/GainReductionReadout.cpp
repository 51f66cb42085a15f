#include "ui/GainReductionReadout.h"

#include "ui/KeldorLookAndFeel.h"
#include "ui/Settings.h"

#include <algorithm>

void updateGainReductionReadout (juce::Label& label, float& displayPeak, float gainReductionDb)
{
    displayPeak = gainReductionDb >= displayPeak ? gainReductionDb : std::max (displayPeak - 0.4f, gainReductionDb);

    const int n = juce::roundToInt (displayPeak);
    const auto text = juce::String (n) + " dB";
    if (text == label.getText())
        return;

    label.setText (text, juce::dontSendNotification);
    const auto colour = n >= 1 ? (lightMode ? juce::Colour (0xffd4820a) : Palette::amber)
                               : (lightMode ? SchemeColours::lightGreyText : SchemeColours::darkGreyText);
    label.setColour (juce::Label::textColourId, colour);
}
