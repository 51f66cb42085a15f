#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

/** The eleven parameter IDs in the order of the processor's raw value pointers
    (not the creation order). */
inline constexpr std::array<const char*, 11> parameterIds{ "comp",      "ampDrive", "ampPresence", "ampBass",
                                                           "ampTreble", "grind",    "output",      "input",
                                                           "scoop",     "cab",      "grindOn" };

/** Indices into parameterIds and the processor's rawParameters. */
enum ParameterIndex
{
    compIndex = 0,
    ampDriveIndex,
    ampPresenceIndex,
    ampBassIndex,
    ampTrebleIndex,
    grindIndex,
    outputIndex,
    inputIndex,
    scoopIndex,
    cabIndex,
    grindOnIndex,
    numParameters
};

/** The value with one decimal place; the length argument is ignored. */
juce::String formatKnobValue (float value, int maximumStringLength);

/** The value with one decimal place followed by " dB". */
juce::String formatDecibels (float value, int maximumStringLength);

/** Adds one 0..10 knob with step 0.01 and the given default. */
void addKnobParameter (juce::AudioProcessorValueTreeState::ParameterLayout& layout, const char* id, const char* name,
                       float defaultValue);

/** The eleven parameters in host order. */
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
