#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_data_structures/juce_data_structures.h>

#include <optional>

/** True inside the standalone program's wrapper (it has a standalone plug-in holder), false in the VST3 module. */
bool isRunningStandalone();

/** In the standalone program, makes SIGTERM, SIGINT and SIGHUP end it the way closing its window does (state and
    device set-up saved); nothing in the VST3 module or in a process without a JUCE application. */
void quitStandaloneOnSignals();

/** What the audio panel works on: the standalone wrapper's device manager, its channel limits and its input-mute
    value (null when the processor has no input and output to feed back between). */
struct StandaloneAudio
{
    juce::AudioDeviceManager& deviceManager;
    int maxInputChannels = 0, maxOutputChannels = 0;
    juce::Value* muteInputValue = nullptr;
};

/** The wrapper's audio set-up, or nothing outside the standalone program. */
std::optional<StandaloneAudio> getStandaloneAudio();
