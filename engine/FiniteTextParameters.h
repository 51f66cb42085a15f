#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** True when the text reads as a number that is not finite: "nan", "inf", "-inf", "1e999". */
bool readsAsNonFiniteNumber (const juce::String& text);

/** A knob or gain: text that reads as a number but not a finite one leaves the value as it is, where the
    framework's reading would make the parameter NaN or put it at an end of its range. Other text is read as
    the framework reads it. */
class FiniteTextFloatParameter : public juce::AudioParameterFloat
{
public:
    using juce::AudioParameterFloat::AudioParameterFloat;

private:
    float getValueForText (const juce::String& text) const override;
};

/** A switch: the same for its text, which the framework would read as off. */
class FiniteTextBoolParameter : public juce::AudioParameterBool
{
public:
    using juce::AudioParameterBool::AudioParameterBool;

private:
    float getValueForText (const juce::String& text) const override;
};
