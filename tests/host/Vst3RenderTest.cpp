/*
 * Renders one bass line twice, with a command-line tool in a child process and with the plug-in
 * hosted here, and demands identical bits. The settings table drives both sides: the tool gets the
 * assignments as arguments, the plug-in gets the normalised values by parameter name. WAV files in
 * a temporary folder carry the audio to the tool and back. Rate, block size and starting values
 * must match on both sides, since a difference in any of them could change the samples.
 */
#include "tests/TestSignals.h"
#include "tests/host/HostedPlugin.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cstring>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

// The same value in two forms. Input at 6 dB on a scale from -24 to 24 is (6 + 24) / 48 = 0.625,
// which a float holds exactly.
struct Setting
{
    const char* name;
    const char* assignment;
    float normalised;
};

// values whose normalised form is exact, so that host and render tool reach the same raw values
const Setting settings[] = {
    { "Amp Drive", "ampDrive=7.5", 0.75f }, { "Amp Bass", "ampBass=2.5", 0.25f }, { "Grind", "grind=7.5", 0.75f },
    { "Cab Sim", "cab=1", 1.0f },           { "Input", "input=6", 0.625f },
};

struct TemporaryFolder
{
    TemporaryFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getNonexistentChildFile ("dravok-render", "", false))
    {
        folder.createDirectory();
    }
    // Runs on every way out of the test, including a failed ASSERT, so the audio files do not pile
    // up.
    ~TemporaryFolder() { folder.deleteRecursively(); }

    juce::File folder;
};

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio)
{
    std::unique_ptr<juce::OutputStream> stream = file.createOutputStream();
    juce::WavAudioFormat format;
    // At 32 bits JUCE writes WAV samples as floats, so the tool reads exactly the values in the
    // buffer.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        stream != nullptr ? format.createWriterFor (stream.get(), rate, (unsigned) audio.getNumChannels(), 32, {}, 0)
                          : nullptr);
    // Without a writer the stream still belongs to its unique_ptr, which closes it on return.
    if (writer == nullptr)
        return false;
    stream.release(); // the writer owns it now
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

bool readWav (const juce::File& file, juce::AudioBuffer<float>& audio)
{
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return false;
    // The buffer takes the file's own channel count and length, which the caller then checks.
    audio.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    return reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
}
} // namespace

TEST (Vst3Render, TheModuleAndTheRenderToolAgreeBitForBit)
{
    const auto line = testsignals::bassLine (rate, (int) (2 * rate), 0.6f);
    juce::AudioBuffer<float> input (1, (int) line.size());
    input.copyFrom (0, 0, line.data(), (int) line.size());

    // the render tool, as a separate process
    TemporaryFolder temporary;
    const auto inputFile = temporary.folder.getChildFile ("bass.wav");
    const auto renderedFile = temporary.folder.getChildFile ("rendered.wav");
    ASSERT_TRUE (writeWav (inputFile, input));

    juce::StringArray command{ DRAVOK_RENDER_TOOL, inputFile.getFullPathName(), renderedFile.getFullPathName(),
                               "--block", juce::String (blockSize) };
    for (const auto& setting : settings)
        command.add (setting.assignment);

    juce::ChildProcess tool;
    ASSERT_TRUE (tool.start (command));
    // Reads until the tool closes its output, before waiting for the exit. A tool writing into a
    // full pipe that nobody empties would never finish. The text also explains a bad exit code
    // below.
    const auto toolOutput = tool.readAllProcessOutput();
    ASSERT_TRUE (tool.waitForProcessToFinish (60000));
    ASSERT_EQ (tool.getExitCode(), 0u) << toolOutput;

    juce::AudioBuffer<float> rendered;
    ASSERT_TRUE (readWav (renderedFile, rendered));
    // The comparison at the end walks raw pointers over two channels, so the shape must be right
    // first.
    ASSERT_EQ (rendered.getNumChannels(), 2);
    ASSERT_EQ (rendered.getNumSamples(), input.getNumSamples());

    // the module, through the host's own calls
    HostedPlugin plugin;
    for (const auto& setting : settings)
    {
        auto* parameter = [&]() -> juce::AudioProcessorParameter*
        {
            for (auto* p : plugin->getParameters())
                if (p->getName (100) == setting.name)
                    return p;
            return nullptr;
        }();
        ASSERT_NE (parameter, nullptr) << setting.name;
        parameter->setValueNotifyingHost (setting.normalised);
    }

    // the values reach the processor with the first block; preparing again then starts from them, as the
    // render tool's processor starts from the values set before its preparation
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    plugin->prepareToPlay (rate, blockSize);
    buffer.clear();
    plugin->processBlock (buffer, midi);
    plugin->releaseResources();
    plugin->prepareToPlay (rate, blockSize);

    juce::AudioBuffer<float> hosted (2, input.getNumSamples());
    for (int pos = 0; pos < input.getNumSamples(); pos += blockSize)
    {
        // The line has 96000 samples, which is 187 blocks of 512 and a last one of 256.
        const int n = juce::jmin (blockSize, input.getNumSamples() - pos);
        // The final true keeps the memory already allocated when the last block is shorter.
        buffer.setSize (2, n, false, false, true);
        buffer.clear();
        buffer.copyFrom (0, 0, input, 0, pos, n);
        plugin->processBlock (buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            hosted.copyFrom (ch, pos, buffer, ch, 0, n);
    }
    plugin->releaseResources();

    // Keeps two silent renders from counting as agreement.
    EXPECT_GT (hosted.getRMSLevel (0, 0, hosted.getNumSamples()), 0.01f);
    for (int ch = 0; ch < 2; ++ch)
    {
        int firstDifference = -1;
        // Compares bytes and not values, so 0.0 and -0.0 count as different. The search stops at
        // the first mismatch, and its index appears in the failure message.
        for (int i = 0; i < hosted.getNumSamples() && firstDifference < 0; ++i)
            if (std::memcmp (hosted.getReadPointer (ch) + i, rendered.getReadPointer (ch) + i, sizeof (float)) != 0)
                firstDifference = i;
        EXPECT_EQ (firstDifference, -1) << "channel " << ch;
    }
}
