/*
 * Stores the meter's mode and paints a thin frame that ignores it.
 */
#include "ui/LevelMeter.h"

LevelMeter::LevelMeter (bool gainReduction)
    : isGainReduction (gainReduction)
{
}

void LevelMeter::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff3a3c42));
    g.drawRect (getLocalBounds());
}
