/*
 * Runs the processor's audio callback under a CallCounter and under the system call guard, across
 * several channel layouts and block sizes, while the controls keep moving. A Rig bundles a
 * prepared processor with its signal; moveControls and Feed::next set up each block, and the
 * measured part follows. Two further tests prove that the counters and the guard do notice what
 * they look for, since a blind detector would pass everything. The last test checks that restored
 * parameter values are reported to listeners from the audio callback, once per restore.
 */
#include "engine/KeldorBassProcessor.h"
#include "tests/TestSignals.h"
#include "tests/realtime/CallCounter.h"
#include "tests/realtime/SystemCallGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <ostream>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

/** Names the results in failure messages. */
inline std::ostream& operator<< (std::ostream& out, GuardResult result)
{
    // Indexed by the enumerator's value, so the order must match GuardResult.
    const char* names[] = { "clean", "a system call", "crashed", "unavailable" };
    return out << names[(int) result];
}

namespace
{
constexpr double rate = 48000.0;

struct Setup
{
    // preparedBlockSize is what prepareToPlay is told, blockSize what each buffer really holds. {
    // 1, 1, 64, 4096 } announces 64 samples and then delivers 4096 at once.
    int inputs, outputs, preparedBlockSize, blockSize;
};

// the layouts, host blocks from 1 to 4096 samples, and blocks longer than the host announced
const Setup setups[] = {
    { 1, 2, 512, 512 }, { 1, 2, 32, 32 },     { 1, 2, 64, 33 },   { 1, 2, 8, 1 },
    { 2, 2, 256, 256 }, { 2, 2, 1024, 1024 }, { 1, 1, 64, 4096 }, { 1, 2, 4096, 4096 },
};

std::unique_ptr<KeldorBassProcessor> makePrepared (const Setup& setup)
{
    auto processor = std::make_unique<KeldorBassProcessor>();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (setup.inputs));
    layout.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (setup.outputs));
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which this function cannot
    // do.
    EXPECT_TRUE (processor->setBusesLayout (layout));
    processor->setRateAndBufferSizeDetails (rate, setup.preparedBlockSize);
    processor->prepareToPlay (rate, setup.preparedBlockSize);
    return processor;
}

int numBlocks (const Setup& setup)
{
    // Aims at about a million samples per setup, within limits: blocks of 512 give 1953 rounds,
    // blocks of 1 are cut to 3000, and blocks of 4096 would give 244 and are raised to 300.
    return juce::jlimit (300, 3000, 1000000 / setup.blockSize);
}

/** What a host and the window change between blocks: every knob and gain, both switches and the three flags. */
void moveControls (KeldorBassProcessor& processor, int block, bool throughParameters)
{
    // Runs smoothly between 0 and 1. Each continuous control gets its own period, so they drift
    // against each other and meet in changing combinations.
    const auto sweep = [block] (float period) { return 0.5f + 0.5f * std::sin ((float) block / period); };
    // In the order of parameterIds and rawParameters, and in each parameter's own units: 10 *
    // sweep covers 0 to 10, -24 + 36 * sweep covers -24 to 12. The last two are switches that flip
    // every 40 and every 60 blocks.
    const float values[numParameters] = {
        10.0f * sweep (7.0f),           10.0f * sweep (5.0f),           10.0f * sweep (11.0f),
        10.0f * sweep (13.0f),          10.0f * sweep (3.0f),           10.0f * sweep (9.0f),
        -24.0f + 36.0f * sweep (17.0f), -24.0f + 48.0f * sweep (19.0f), 10.0f * sweep (23.0f),
        (float) ((block / 40) % 2),     (float) ((block / 60 + 1) % 2),
    };

    for (int index = 0; index < numParameters; ++index)
    {
        // The parameter route takes normalised values, hence convertTo0to1; the raw route below
        // stores the plain value and notifies nobody.
        if (throughParameters)
        {
            auto* parameter = processor.apvts.getParameter (parameterIds[(size_t) index]);
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (values[index]));
        }
        else
        {
            processor.rawParameters[index]->store (values[index]);
        }
    }

    // Tuner and mute pass through all four combinations within 100 blocks: both on in blocks 25 to
    // 49, tuner alone in 75 to 99. Bypass first comes on at block 280, which even the shortest run
    // of 300 blocks reaches.
    processor.tunerEnabled = (block / 25) % 2 == 1;
    processor.muteWhileTuning = (block / 50) % 2 == 0;
    processor.bypassed = (block / 70) % 5 == 4;
}

/** A buffer holding the next stretch of a bass line in every input channel. */
struct Feed
{
    // Audio is processed in place, so the buffer needs the larger of the two channel counts: 1 in
    // and 2 out gives 2 channels.
    explicit Feed (const Setup& setup)
        : buffer (juce::jmax (setup.inputs, setup.outputs), setup.blockSize)
        , line (testsignals::bassLine (rate, (int) rate * 2, 0.7f))
        , inputs (setup.inputs)
    {
    }

    // Rewrites every sample, because the last processBlock left its output in the buffer. Channels
    // beyond the inputs are silenced, and the second input is quieter than the first so that the
    // two differ. The position carries over between blocks and wraps at the end of the line.
    void next()
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i, position = (position + 1) % line.size())
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                buffer.setSample (ch, i, ch < inputs ? line[position] * (ch == 0 ? 1.0f : 0.8f) : 0.0f);
    }

    juce::AudioBuffer<float> buffer;
    std::vector<float> line;
    int inputs;
    size_t position = 0;
};

/** A prepared processor for one setup with its feed; failures while it lives name the setup. */
struct Rig
{
    explicit Rig (const Setup& setup)
        : trace (__FILE__, __LINE__,
                 juce::String (setup.inputs) + " in, " + juce::String (setup.outputs) + " out, blocks of " +
                     juce::String (setup.blockSize))
        , processor (makePrepared (setup))
        , feed (setup)
    {
    }

    // Declared first so that it is built before the processor: a layout refused in makePrepared is
    // then already reported with the setup's name.
    testing::ScopedTrace trace;
    std::unique_ptr<KeldorBassProcessor> processor;
    Feed feed;
    juce::MidiBuffer midi;
};
} // namespace

TEST (RealtimeSafety, TheCountersSeeHeapCallsAndLocks)
{
    std::mutex mutex;
    CallCounter counter;
    auto vector = std::make_unique<std::vector<float>> (100);
    vector.reset();
    void* block = std::malloc (16);
    block = std::realloc (block, 32);
    std::free (block);
    {
        const std::scoped_lock lock (mutex);
    }
    EXPECT_EQ (counter.allocations(), 4); // the vector object, its storage, malloc, realloc
    // The frees are the vector's storage, the vector object and the final std::free; realloc adds
    // none.
    EXPECT_EQ (counter.frees(), 3);
    EXPECT_EQ (counter.locks(), 1);
}

TEST (RealtimeSafety, ProcessBlockAllocatesNothingAndTakesNoLock)
{
    for (const auto& setup : setups)
    {
        Rig rig (setup);
        long allocations = 0, frees = 0, locks = 0;

        for (int block = 0; block < numBlocks (setup); ++block)
        {
            moveControls (*rig.processor, block, true);
            rig.feed.next();

            // Built after the controls and the signal are in place, so only the processor's own
            // calls count. In a run of 300 blocks the reset falls on blocks 96, 193 and 290, and
            // nine blocks in every 89 take the bypassed path.
            CallCounter counter;
            // a host may reset on its audio thread, at a transport stop
            if (block % 97 == 96)
                rig.processor->reset();
            // and switch its own bypass now and then
            if (block % 89 >= 80)
                rig.processor->processBlockBypassed (rig.feed.buffer, rig.midi);
            else
                rig.processor->processBlock (rig.feed.buffer, rig.midi);
            // Added up here because the next block's counter starts again from zero.
            allocations += counter.allocations();
            frees += counter.frees();
            locks += counter.locks();
        }

        EXPECT_EQ (allocations, 0);
        EXPECT_EQ (frees, 0);
        EXPECT_EQ (locks, 0);
    }
}

TEST (RealtimeSafety, ProcessBlockMakesNoSystemCall)
{
    for (const auto& setup : setups)
    {
        Rig rig (setup);

        // inside the guard even the test's own work must avoid system calls: the signal is ready beforehand
        // and the controls move through the raw values the audio thread reads
        std::vector<juce::AudioBuffer<float>> blocks;
        // Each buffer is copied, as next() overwrites the same one. The run has at least 300
        // rounds, so these 200 buffers are reused in turn.
        for (int block = 0; block < 200; ++block)
        {
            rig.feed.next();
            blocks.push_back (rig.feed.buffer);
        }

        // The child works on its own copy of the rig and the buffers; only the GuardResult comes
        // back to this process.
        const auto result = runWithoutSystemCalls (
            [&]
            {
                for (int block = 0; block < numBlocks (setup); ++block)
                {
                    moveControls (*rig.processor, block, false);
                    auto& buffer = blocks[(size_t) block % blocks.size()];
                    rig.processor->processBlock (buffer, rig.midi);
                }
            });

        if (result == GuardResult::unavailable)
            GTEST_SKIP() << "this kernel refuses seccomp filters";
        EXPECT_EQ (result, GuardResult::clean);
    }
}

TEST (RealtimeSafety, TheSystemCallGuardCatchesACall)
{
    // syscall() enters the kernel directly, so the call is certain to meet the filter. The empty
    // work further down shows the opposite case: forking and exiting alone do not trip it.
    const auto result = runWithoutSystemCalls ([] { syscall (SYS_getpid); });
    if (result == GuardResult::unavailable)
        GTEST_SKIP() << "this kernel refuses seccomp filters";
    EXPECT_EQ (result, GuardResult::systemCall);
    EXPECT_EQ (runWithoutSystemCalls ([] {}), GuardResult::clean);
}

TEST (RealtimeSafety, TheRestoredValuesReachTheListenersWithoutALock)
{
    // what the plug-in wrapper is to the processor: a listener that records the reported values
    struct Recorder : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            // Keeps an unexpected index from writing outside the array; such a call still counts
            // and would upset the totals below.
            if (index >= 0 && index < numParameters)
                reported[index] = value;
            ++calls;
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        float reported[numParameters]{};
        int calls = 0;
    };

    Rig rig (setups[0]);
    auto& processor = *rig.processor;
    // Saved at 0.3 and then moved to 0.9, so that a restore has something to change and stale
    // values would show.
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (0.3f);
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (0.9f);

    Recorder recorder;
    processor.addListener (&recorder);
    processor.setStateInformation (state.getData(), (int) state.getSize());
    // Drops whatever was reported during the restore itself; from here on only calls made by
    // processBlock count.
    recorder.calls = 0;

    rig.feed.next();
    {
        CallCounter counter;
        processor.processBlock (rig.feed.buffer, rig.midi);
        EXPECT_EQ (counter.allocations(), 0);
        EXPECT_EQ (counter.locks(), 0);
    }

    // once, with every parameter's restored value
    EXPECT_EQ (recorder.calls, processor.getParameters().size());
    // Compared with what the parameter now holds, as it need not keep exactly the 0.3 it was
    // given; the first parameter alone is also checked against 0.3.
    for (auto* parameter : processor.getParameters())
        EXPECT_EQ (recorder.reported[parameter->getParameterIndex()], parameter->getValue());
    EXPECT_NEAR (recorder.reported[0], 0.3f, 1.0e-6f);
    // A second block without a new restore must leave the count unchanged.
    rig.feed.next();
    processor.processBlock (rig.feed.buffer, rig.midi);
    EXPECT_EQ (recorder.calls, processor.getParameters().size());

    // a removed listener hears nothing more
    processor.removeListener (&recorder);
    // Restores again, so there is something to report and silence proves the removal worked.
    processor.setStateInformation (state.getData(), (int) state.getSize());
    rig.feed.next();
    processor.processBlock (rig.feed.buffer, rig.midi);
    EXPECT_EQ (recorder.calls, processor.getParameters().size());
}
