#pragma once

#include "engine/KeldorBassProcessor.h"
#include "platform/SpecialFolders.h"
#include "tests/TemporaryFolder.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>

/** What every fuzz target sets up once: the framework, and a temporary folder standing in for the user's
    application data, so that nothing outside it is read or written. */
struct FuzzEnvironment
{
    FuzzEnvironment()
        : root (makeUniqueTemporaryFolder ("dravok-fuzz"))
        , folders (root.getChildFile ("user"), root.getChildFile ("common"))
    {
        // The framework's own statics that a processor needs are made now, before this is complete, so that
        // they are destroyed only after it at exit.
        KeldorBassProcessor warmUp;
        juce::MemoryBlock state;
        warmUp.getStateInformation (state);
        warmUp.setStateInformation (state.getData(), (int) state.getSize());
    }

    ~FuzzEnvironment() { root.deleteRecursively(); }

    static FuzzEnvironment& get()
    {
        static FuzzEnvironment instance;
        return instance;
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
