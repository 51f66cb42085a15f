// Runs a fuzz target once on every file given, or found below a folder given, in name order: the corpus and
// the reproducers, replayed deterministically without libFuzzer.
#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

int main (int argc, char** argv)
{
    juce::Array<juce::File> inputs;
    for (int i = 1; i < argc; ++i)
    {
        // An absolute argument is taken as it is; a relative one is resolved against the working
        // directory.
        const juce::File path (juce::File::getCurrentWorkingDirectory().getChildFile (argv[i]));
        if (path.isDirectory())
            inputs.addArray (path.findChildFiles (juce::File::findFiles, true, "*"));
        else if (path.existsAsFile())
            inputs.add (path);
        else
        {
            std::fprintf (stderr, "no such input: %s\n", argv[i]);
            return 1;
        }
    }

    // The order of a folder search is not guaranteed, so the full list is sorted by path across
    // all arguments. A file given twice stays in twice and runs twice.
    std::sort (inputs.begin(), inputs.end(),
               [] (const juce::File& a, const juce::File& b) { return a.getFullPathName() < b.getFullPathName(); });
    // An empty folder gets this far without an error; without this check, replaying nothing would
    // count as success.
    if (inputs.isEmpty())
    {
        std::fprintf (stderr, "no inputs\n");
        return 1;
    }

    for (const auto& input : inputs)
    {
        juce::MemoryBlock bytes;
        if (!input.loadFileAsData (bytes))
        {
            std::fprintf (stderr, "cannot read %s\n", input.getFullPathName().toRawUTF8());
            return 1;
        }
        // Printed before the run, so if the target aborts, the last path shown is the input that
        // caused it.
        std::fprintf (stderr, "%s\n", input.getFullPathName().toRawUTF8());
        LLVMFuzzerTestOneInput (static_cast<const uint8_t*> (bytes.getData()), bytes.getSize());
    }

    std::fprintf (stderr, "replayed %d inputs\n", inputs.size());
    return 0;
}
