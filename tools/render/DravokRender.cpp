// Runs a WAV file through the processor offline and writes the result as 32-bit float WAV.

#include "engine/KeldorBassProcessor.h"
#include "tools/render/OfflineRender.h"

#include <iostream>

namespace
{
constexpr const char* usage =
    "usage: DravokRender <input.wav> <output.wav> [--block N] [--program P] [id=value ...]\n"
    "  a mono input gives a stereo output from the mono-in, stereo-out layout; a stereo input is processed\n"
    "  stereo to stereo. Default block size 512. The program (0-5) is chosen first, then id=value pairs\n"
    "  (plain units: knobs 0..10, switches 0/1, input/output in dB) are applied in order.\n";

// Exit code 1 marks a bad command line; fail returns 2 for trouble with loading, configuring or
// writing.
int showUsage()
{
    std::cerr << usage;
    return 1;
}

int fail (const juce::String& message)
{
    std::cerr << "DravokRender: " << message << "\n";
    return 2;
}
} // namespace

int main (int argc, char** argv)
{
    // Declared first so that JUCE stays initialised until the processor and buffers below have
    // been destroyed.
    juce::ScopedJuceInitialiser_GUI juce;

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::CharPointer_UTF8 (argv[i]));

    int blockSize = 512;
    // -1 means no --program was given, and the processor then keeps the program it starts with.
    int program = -1;
    juce::StringArray files, assignments;

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        // Digits alone count, so a signed number is refused: "--block -5" leaves this false,
        // reaches the test for a leading dash and ends in the usage text.
        const bool hasNumber = i + 1 < args.size() && args[i + 1].containsOnly ("0123456789");
        if (arg == "--block" && hasNumber)
            blockSize = args[++i].getIntValue();
        else if (arg == "--program" && hasNumber)
            program = args[++i].getIntValue();
        else if (arg.startsWith ("-"))
            return showUsage();
        else if (arg.contains ("="))
            assignments.add (arg);
        else
            files.add (arg);
    }

    // "--block 0" passes the digit test and is stopped here, since a zero step would keep the
    // block loop from advancing.
    if (files.size() != 2 || blockSize < 1)
        return showUsage();

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    juce::AudioBuffer<float> input;
    double sampleRate = 0.0;
    if (!offline::readWav (cwd.getChildFile (files[0]), input, sampleRate))
        return fail ("cannot read " + files[0]);

    KeldorBassProcessor processor;
    if (!offline::setLayoutForInputs (processor, input.getNumChannels()))
        return fail ("the input must have one or two channels");

    if (program >= processor.getNumPrograms())
        return fail ("no program " + juce::String (program));
    // The program goes in before the assignments, so that id=value pairs override single values of
    // it.
    if (program >= 0)
        processor.setCurrentProgram (program);

    if (const auto bad = offline::applyAssignments (processor, assignments); bad.isNotEmpty())
        return fail ("unknown parameter or bad value: " + bad);

    // Two channels even for mono input, because the output is stereo. Clearing matters: a new
    // buffer holds undefined samples, and a mono file fills channel 0 alone.
    juce::AudioBuffer<float> audio (2, input.getNumSamples());
    audio.clear();
    for (int ch = 0; ch < input.getNumChannels(); ++ch)
        audio.copyFrom (ch, 0, input, ch, 0, input.getNumSamples());

    offline::render (processor, audio, sampleRate, blockSize);

    if (!offline::writeWav (cwd.getChildFile (files[1]), audio, sampleRate))
        return fail ("cannot write " + files[1]);

    return 0;
}
