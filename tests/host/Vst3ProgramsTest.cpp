/*
 * Checks the plug-in's six programs and how they mix with edits and restored states. The tables
 * hold the expected values: a row's position in programs is the program number, and its columns
 * follow the first nine names in parameterNames. Restore tests fill a source instance, save it and
 * load the bytes into a second one; two of them then compare the pair parameter by parameter, and
 * one also compares rendered audio. Calls that a host would make from another thread go through
 * onAnotherThread, so the message thread stays free to serve them.
 */
#include "tests/host/HostedPlugin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

namespace
{
// The order matters: the first nine match the columns of ProgramRow, and the two gains come last
// so that a loop to nine leaves them out.
const char* const parameterNames[] = { "Comp",  "Amp Drive", "Amp Presence", "Amp Bass", "Amp Treble", "Grind",
                                       "Scoop", "Cab Sim",   "Grind On",     "Input",    "Output" };

// A knob at 5.84 is stored as 0.584, and the two switches as 0 or 1.
struct ProgramRow
{
    const char* name;
    // Normalised, in host order: the seven knobs (value / 10), cab, grind on.
    float values[9];
};

const ProgramRow programs[] = {
    { "Default", { 0.8f, 0.5f, 0.5f, 0.85f, 0.5f, 0.5f, 0.2f, 0.0f, 1.0f } },
    { "Articulate Rock", { 1.0f, 0.584f, 0.699f, 0.855f, 0.692f, 0.537f, 0.62f, 0.0f, 1.0f } },
    { "Big Grind", { 0.8f, 0.5f, 0.5f, 1.0f, 0.692f, 0.705f, 1.0f, 0.0f, 1.0f } },
    { "2000s Pop Punk", { 1.0f, 0.584f, 0.699f, 0.855f, 0.692f, 0.313f, 0.62f, 0.0f, 0.0f } },
    { "Grind God", { 0.8f, 1.0f, 0.512f, 0.791f, 0.507f, 1.0f, 0.715f, 0.0f, 1.0f } },
    { "Scooper", { 1.0f, 1.0f, 0.0f, 0.701f, 0.0f, 1.0f, 0.715f, 0.0f, 1.0f } },
};

// Returns the first parameter with exactly this name. The reference points into the plug-in and
// must not outlive it. An unknown name throws, so a misspelt one ends the test instead of passing
// unnoticed.
juce::AudioProcessorParameter& parameterNamed (juce::AudioPluginInstance& plugin, const char* name)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (100) == name)
            return *parameter;
    throw std::runtime_error (std::string ("no parameter ") + name);
}

/** Runs work on a thread of its own while this, the message thread, keeps dispatching (the hosted module's
    state calls lock the message manager). */
void onAnotherThread (std::function<void()> work)
{
    std::atomic<bool> done{ false };
    std::thread thread (
        [&]
        {
            work();
            done = true;
        });
    // Joining straight away could deadlock: the work may wait for the message manager while this
    // thread waits for the work. Dispatching in slices of 5 ms lets such calls through.
    while (!done)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    // The flag is set after the work returns, so this hardly waits. After it, everything the work
    // wrote can be read here.
    thread.join();
}

/** The output of a fresh run over a fixed bass-like input, both channels in turn. */
std::vector<float> render (juce::AudioPluginInstance& plugin)
{
    constexpr int blockSize = 256;
    plugin.prepareToPlay (48000.0, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    std::vector<float> output;
    for (int block = 0; block < 40; ++block)
    {
        buffer.clear();
        for (int i = 0; i < blockSize; ++i)
        {
            const auto t = (float) (block * blockSize + i) / 48000.0f;
            buffer.setSample (0, i,
                              0.4f * std::sin (2.0f * juce::MathConstants<float>::pi * 55.0f * t) +
                                  0.1f * std::sin (2.0f * juce::MathConstants<float>::pi * 880.0f * t));
        }
        plugin.processBlock (buffer, midi);
        // Channels alternate block by block: the first 256 values are channel 0, the next 256
        // channel 1, and so on to 20480 values for 40 blocks.
        for (int channel = 0; channel < 2; ++channel)
            output.insert (output.end(), buffer.getReadPointer (channel), buffer.getReadPointer (channel) + blockSize);
    }
    plugin.releaseResources();
    return output;
}
} // namespace

TEST (Vst3Programs, TheHostListsTheSixNamedPrograms)
{
    HostedPlugin plugin;
    ASSERT_EQ (plugin->getNumPrograms(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (plugin->getProgramName (i), programs[i].name);
    EXPECT_EQ (plugin->getCurrentProgram(), 0);
}

TEST (Vst3Programs, SelectingEachProgramSetsItsParametersAndLeavesTheGains)
{
    HostedPlugin plugin;
    auto& input = parameterNamed (*plugin, "Input");
    auto& output = parameterNamed (*plugin, "Output");
    // Both gains are moved off their defaults, so a program that reset them would be noticed as
    // well as one that set them.
    input.setValueNotifyingHost (0.25f);
    output.setValueNotifyingHost (0.9f);

    // Each program from another one, so every change is seen.
    for (const int program : { 3, 0, 5, 1, 4, 2, 0 })
    {
        SCOPED_TRACE (programs[program].name);
        plugin->setCurrentProgram (program);
        EXPECT_EQ (plugin->getCurrentProgram(), program);
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR (parameterNamed (*plugin, parameterNames[i]).getValue(), programs[program].values[i], 1.0e-6f)
                << parameterNames[i];
        EXPECT_NEAR (input.getValue(), 0.25f, 1.0e-6f);
        EXPECT_NEAR (output.getValue(), 0.9f, 1.0e-6f);
    }
}

TEST (Vst3Programs, AStateSavedByTheHostRestoresTheSameParametersAndOutput)
{
    HostedPlugin source;
    // The program comes first because selecting it writes the knobs and switches. In the other
    // order it would undo the Amp Treble and Cab Sim edits below.
    source->setCurrentProgram (4);
    // Values on each parameter's grid, so that the host's own record of them is what the plug-in holds.
    parameterNamed (*source, "Amp Treble").setValueNotifyingHost (0.33f);
    parameterNamed (*source, "Cab Sim").setValueNotifyingHost (1.0f);
    parameterNamed (*source, "Input").setValueNotifyingHost (0.6f);
    parameterNamed (*source, "Output").setValueNotifyingHost (0.4f);

    juce::MemoryBlock state;
    source->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    HostedPlugin restored;
    restored->setStateInformation (state.getData(), (int) state.getSize());
    // The program number is kept even though the parameters no longer match that program's row.
    EXPECT_EQ (restored->getCurrentProgram(), 4);
    for (const auto* name : parameterNames)
        EXPECT_NEAR (parameterNamed (*restored, name).getValue(), parameterNamed (*source, name).getValue(), 1.0e-6f)
            << name;

    // Both instances are prepared anew and fed the same input, so equal settings must give equal
    // samples, with no tolerance.
    const auto expected = render (*source);
    const auto actual = render (*restored);
    ASSERT_EQ (actual.size(), expected.size());
    double energy = 0.0;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        ASSERT_EQ (actual[i], expected[i]) << "sample " << i;
        energy += (double) expected[i] * expected[i];
    }
    // Rules out two silent renders that agree.
    EXPECT_GT (energy, 1.0);
}

TEST (Vst3Programs, AfterAProgramChangeAndARestoreTheHostReadsTheRestoredValues)
{
    // the user's edits on top of "Big Grind", saved
    HostedPlugin source;
    source->setCurrentProgram (2);
    // Each edit differs from the program's own value: Grind goes from 0.705 to 0.3, Amp Drive from
    // 0.5 to 0.65, Cab Sim from off to on. A program value reported late would therefore show up
    // below.
    parameterNamed (*source, "Grind").setValueNotifyingHost (0.3f);
    parameterNamed (*source, "Amp Drive").setValueNotifyingHost (0.65f);
    parameterNamed (*source, "Cab Sim").setValueNotifyingHost (1.0f);
    juce::MemoryBlock state;
    source->getStateInformation (state);

    // Reopened, the host selects the saved program from a thread of its own (as Ardour does), which the module
    // answers through its cache of changes to report, then restores the state and processes on its audio thread.
    HostedPlugin restored;
    restored->prepareToPlay (48000.0, 256);
    onAnotherThread (
        [&]
        {
            restored->setCurrentProgram (2);
            juce::MemoryBlock flushed;
            // The bytes are thrown away; what counts is that the state is asked for between the
            // program change and the restore.
            restored->getStateInformation (flushed);
        });
    // Runs only once the other thread has been joined, so the program change cannot overtake the
    // restore.
    restored->setStateInformation (state.getData(), (int) state.getSize());

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    for (int block = 0; block < 3; ++block)
    {
        buffer.clear();
        onAnotherThread ([&] { restored->processBlock (buffer, midi); });
        // Checked after each block, since an outdated program value could be reported by a later
        // block and not the first.
        for (const auto* name : parameterNames)
            EXPECT_NEAR (parameterNamed (*restored, name).getValue(), parameterNamed (*source, name).getValue(),
                         1.0e-6f)
                << name << " after block " << block;
    }
    EXPECT_EQ (restored->getCurrentProgram(), 2);
    restored->releaseResources();
}

TEST (Vst3Programs, ASwitchBetweenItsStepsReadsTheRestoredValue)
{
    HostedPlugin source;
    parameterNamed (*source, "Cab Sim").setValueNotifyingHost (1.0f);
    parameterNamed (*source, "Grind On").setValueNotifyingHost (1.0f);
    juce::MemoryBlock state;
    source->getStateInformation (state);

    HostedPlugin restored;
    restored->prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    // 0.77 lies between a switch's two steps and rounds to the same one as the saved 1.0. A
    // comparison of steps alone would see no change, and the host would go on reading 0.77.
    parameterNamed (*restored, "Cab Sim").setValueNotifyingHost (0.77f);
    parameterNamed (*restored, "Grind On").setValueNotifyingHost (0.77f);
    buffer.clear();
    // Passes the odd values to the processor before the restore.
    restored->processBlock (buffer, midi);

    restored->setStateInformation (state.getData(), (int) state.getSize());
    for (int block = 0; block < 2; ++block)
    {
        // The first pass looks straight after the restore, the second after one block and 20 ms of
        // dispatching. The comparison is exact, because a value merely near 1.0 would not be the
        // restored step.
        EXPECT_EQ (parameterNamed (*restored, "Cab Sim").getValue(), 1.0f) << "block " << block;
        EXPECT_EQ (parameterNamed (*restored, "Grind On").getValue(), 1.0f) << "block " << block;
        buffer.clear();
        restored->processBlock (buffer, midi);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }
    restored->releaseResources();
}
