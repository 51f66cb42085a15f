/*
 * Builds the parameter set the processor hands to its value-tree state. All parameters use the
 * FiniteText types, so typed text such as "nan" leaves a value unchanged. The order of the add
 * calls is the host order; it differs from parameterIds, which is harmless because the processor
 * fetches its raw pointers by ID.
 */
#include "engine/ParameterLayout.h"

#include "engine/FiniteTextParameters.h"

juce::String formatKnobValue (float value, int)
{
    // Knobs move in steps of 0.01, so neighbouring values can read alike: 8.51 and 8.53 both show
    // as 8.5.
    return juce::String (value, 1);
}

juce::String formatDecibels (float value, int)
{
    return juce::String (value, 1) + " dB";
}

void addKnobParameter (juce::AudioProcessorValueTreeState::ParameterLayout& layout, const char* id, const char* name,
                       float defaultValue)
{
    // The 1 beside the ID is JUCE's version hint; the final 1.0f is the skew, which makes the
    // range linear.
    layout.add (std::make_unique<FiniteTextFloatParameter> (
        juce::ParameterID{ id, 1 }, name, juce::NormalisableRange<float> (0.0f, 10.0f, 0.01f, 1.0f), defaultValue,
        juce::AudioParameterFloatAttributes().withStringFromValueFunction (formatKnobValue)));
}

namespace
{
std::unique_ptr<juce::AudioParameterFloat> makeGainParameter (const char* id, const char* name, float maximum)
{
    return std::make_unique<FiniteTextFloatParameter> (
        juce::ParameterID{ id, 1 }, name, juce::NormalisableRange<float> (-24.0f, maximum, 0.1f, 1.0f), 0.0f,
        juce::AudioParameterFloatAttributes().withLabel ("dB").withStringFromValueFunction (
            [] (float value, int length) { return formatDecibels (value, length); }));
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    // These defaults and those of the two switches match the first factory preset. Change both
    // together, or a new instance starts out as modified.
    addKnobParameter (layout, "comp", "Comp", 8.0f);
    addKnobParameter (layout, "ampDrive", "Amp Drive", 5.0f);
    addKnobParameter (layout, "ampPresence", "Amp Presence", 5.0f);
    addKnobParameter (layout, "ampBass", "Amp Bass", 8.5f);
    addKnobParameter (layout, "ampTreble", "Amp Treble", 5.0f);
    addKnobParameter (layout, "grind", "Grind", 5.0f);
    addKnobParameter (layout, "scoop", "Scoop", 2.0f);

    layout.add (std::make_unique<FiniteTextBoolParameter> (juce::ParameterID{ "cab", 1 }, "Cab Sim", false));
    layout.add (std::make_unique<FiniteTextBoolParameter> (juce::ParameterID{ "grindOn", 1 }, "Grind On", true));

    layout.add (makeGainParameter ("input", "Input", 24.0f));
    layout.add (makeGainParameter ("output", "Output", 12.0f));

    return layout;
}
