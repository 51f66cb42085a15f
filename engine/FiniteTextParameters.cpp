#include "engine/FiniteTextParameters.h"
#include "engine/NumberText.h"

#include <cmath>

namespace
{
/** The present normalised value, through the base's public interface. */
float currentValue (const juce::AudioProcessorParameter& parameter)
{
    return parameter.getValue();
}
} // namespace

bool readsAsNonFiniteNumber (const juce::String& text)
{
    return !readFiniteNumber (text).has_value();
}

float FiniteTextFloatParameter::getValueForText (const juce::String& text) const
{
    // the framework's own reading when no text-to-value function is given, without its overflows
    if (const auto number = readFiniteNumber (text))
        return convertTo0to1 ((float) *number);
    return currentValue (*this);
}

float FiniteTextBoolParameter::getValueForText (const juce::String& text) const
{
    if (readsAsNonFiniteNumber (text))
        return currentValue (*this);

    // the framework's own reading of a switch's text ("on", "no", "1", ...), through a plain switch
    static const juce::AudioParameterBool plain{ juce::ParameterID{ "plain", 1 }, "plain", false };
    return static_cast<const juce::AudioProcessorParameter&> (plain).getValueForText (text);
}
