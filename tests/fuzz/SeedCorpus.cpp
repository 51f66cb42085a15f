// Writes the fuzz targets' seeds: host states and preset files exactly as the processor saves them.
//   DravokFuzzSeeds <corpus folder>   writes <folder>/host-state/* and <folder>/preset-file/*
#include "tests/fuzz/FuzzSupport.h"

namespace
{
void write (const juce::File& file, const juce::MemoryBlock& bytes)
{
    file.getParentDirectory().createDirectory();
    FUZZ_CHECK (file.replaceWithData (bytes.getData(), bytes.getSize()));
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    const auto corpus = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    const auto& environment = FuzzEnvironment::get();

    KeldorBassProcessor processor;
    write (corpus.getChildFile ("host-state/fresh"), stateOf (processor));

    for (int program = 0; program < processor.getNumPrograms(); ++program)
    {
        processor.setCurrentProgram (program);
        const auto name = "program-" + juce::String (program);
        write (corpus.getChildFile ("host-state/" + name), stateOf (processor));
        FUZZ_CHECK (processor.saveUserPreset (name));
        juce::MemoryBlock preset;
        FUZZ_CHECK (environment.presetFolder().getChildFile (name + ".dravok").loadFileAsData (preset));
        write (corpus.getChildFile ("preset-file/" + name), preset);
    }

    // A user preset current, every knob off its default, a scale and a name with characters the writer escapes.
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (0.37f);
    FUZZ_CHECK (processor.saveUserPreset (juce::CharPointer_UTF8 ("Caf\xc3\xa9 & <Grind> \"1\"")));
    processor.uiScale = 1.2f;
    write (corpus.getChildFile ("host-state/user-preset"), stateOf (processor));
    return 0;
}
