/*
 * Drives an audio processor without a host: it sets parameters and the channel layout, pushes
 * audio through in place block by block, and reads and writes WAV files at either end. The layout
 * and parameters are the caller's to set first; render then prepares the processor and runs the
 * block loop. Failures are reported through return values, which the caller has to check.
 */
#include "tools/render/OfflineRender.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace offline
{
bool setPlainValue (juce::AudioProcessor& processor, const juce::String& id, float plainValue)
{
    for (auto* parameter : processor.getParameters())
    {
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
        {
            if (ranged->getParameterID() == id)
            {
                // The host-side value is normalised, so the plain one goes through the parameter's
                // own range: in a linear range of 0 to 10, 5 becomes 0.5.
                ranged->setValueNotifyingHost (ranged->convertTo0to1 (plainValue));
                return true;
            }
        }
    }
    return false;
}

juce::String applyAssignments (juce::AudioProcessor& processor, const juce::StringArray& assignments)
{
    for (const auto& assignment : assignments)
    {
        const auto id = assignment.upToFirstOccurrenceOf ("=", false, false).trim();
        const auto value = assignment.fromFirstOccurrenceOf ("=", false, false).trim();

        // The characters are checked before the setter runs because getFloatValue turns a word
        // such as "on" into 0, which would then be applied. Pairs ahead of the rejected one stay
        // applied.
        if (!assignment.contains ("=") || value.isEmpty() || !value.containsOnly ("0123456789+-.eE") ||
            !setPlainValue (processor, id, value.getFloatValue()))
            return assignment;
    }
    return {};
}

bool setLayoutForInputs (juce::AudioProcessor& processor, int numInputChannels)
{
    if (numInputChannels < 1 || numInputChannels > 2)
        return false;

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (numInputChannels));
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    return processor.setBusesLayout (layout);
}

void processInBlocks (juce::AudioProcessor& processor, juce::AudioBuffer<float>& audio, int blockSize)
{
    jassert (blockSize > 0);
    const auto numChannels = juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
    jassert (audio.getNumChannels() >= numChannels);
    juce::MidiBuffer midi;

    for (int pos = 0; pos < audio.getNumSamples(); pos += blockSize)
    {
        // The block points into the caller's samples, so results land in place. With 1000 samples
        // and a block size of 512 the blocks hold 512 and 488.
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), numChannels, pos,
                                        juce::jmin (blockSize, audio.getNumSamples() - pos));
        processor.processBlock (block, midi);
    }
}

void render (juce::AudioProcessor& processor, juce::AudioBuffer<float>& audio, double sampleRate, int blockSize)
{
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    processInBlocks (processor, audio, blockSize);
}

bool readWav (const juce::File& file, juce::AudioBuffer<float>& audio, double& sampleRate)
{
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (file.createInputStream().release(), true));
    // Buffer lengths are ints, so a longer file would not survive the cast below.
    if (reader == nullptr || reader->lengthInSamples > std::numeric_limits<int>::max())
        return false;

    audio.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    sampleRate = reader->sampleRate;
    return reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
}

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    // An output stream opened on an existing file appends to it, so the old file goes first.
    file.deleteFile();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return false;

    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        format.createWriterFor (stream.get(), sampleRate, (unsigned int) audio.getNumChannels(), 32, {}, 0));
    // Without a writer the stream still belongs to this function, which is why release waits until
    // one exists.
    if (writer == nullptr)
        return false;

    stream.release(); // now owned by the writer
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}
} // namespace offline
