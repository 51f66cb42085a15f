#pragma once

#include "engine/KeldorBassProcessor.h"
#include "platform/SpecialFolders.h"
#include "tests/TemporaryFolder.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

/** What every fuzz target sets up once: the framework, and a temporary folder standing in for the user's
    application data, so that nothing outside it is read or written. */
struct FuzzEnvironment
{
    FuzzEnvironment()
        : root (makeUniqueTemporaryFolder ("dravok-fuzz"))
        , folders (root.getChildFile ("user"), root.getChildFile ("common"))
    {
    }

    /** Made at the first call and never destroyed: libFuzzer ends the process from anywhere, and the framework's
        own statics made later would be gone before it. Only the folder is removed at exit. */
    static FuzzEnvironment& get()
    {
        static auto* instance = []
        {
            auto* environment = new FuzzEnvironment();
            static std::string folder;
            folder = environment->root.getFullPathName().toStdString();
            std::atexit (
                []
                {
                    std::error_code ignored;
                    std::filesystem::remove_all (folder, ignored);
                });
            return environment;
        }();
        return *instance;
    }

    juce::File presetFolder() const { return root.getChildFile ("user/Audio/Presets/Quenmire/Dravok"); }

    juce::ScopedJuceInitialiser_GUI juce;
    juce::File root;
    SpecialFolders::ScopedOverride folders;
};

/** Ends the run as a crash, which the fuzzer and the replay report with the input. */
#define FUZZ_CHECK(condition)                                                                                          \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(condition))                                                                                              \
        {                                                                                                              \
            std::fprintf (stderr, "fuzz check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);                  \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

/** The host state of a processor, as the host would store it. */
inline juce::MemoryBlock stateOf (KeldorBassProcessor& processor)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    return blob;
}

/** Every normalised parameter value, in host order. */
inline std::vector<float> valuesOf (KeldorBassProcessor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());
    return values;
}
