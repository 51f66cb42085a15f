#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Offline rendering through an audio processor: the code behind the render tool, also used by the tests. */
namespace offline
{
/** Sets the parameter with that ID to a plain value through its own range; false for an unknown ID. */
bool setPlainValue (juce::AudioProcessor& processor, const juce::String& id, float plainValue);

/** Applies "id=value" assignments in order; returns the first malformed or unknown one, or an empty string. */
juce::String applyAssignments (juce::AudioProcessor& processor, const juce::StringArray& assignments);

/** Chooses the layout for 1 (mono in, stereo out) or 2 (stereo in and out) input channels; false otherwise. */
bool setLayoutForInputs (juce::AudioProcessor& processor, int numInputChannels);

/** Runs the audio through a prepared processor in place, in blocks of blockSize (the last may be shorter). The
    buffer has one channel for every input and output channel of the processor's layout. */
void processInBlocks (juce::AudioProcessor& processor, juce::AudioBuffer<float>& audio, int blockSize);

/** Prepares the processor for the rate and block size, then processInBlocks. */
void render (juce::AudioProcessor& processor, juce::AudioBuffer<float>& audio, double sampleRate, int blockSize);

/** Reads a WAV file; false when it cannot be read. */
bool readWav (const juce::File& file, juce::AudioBuffer<float>& audio, double& sampleRate);

/** Writes 32-bit float WAV; false when it cannot be written. */
bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate);
} // namespace offline
