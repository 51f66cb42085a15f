/*
 * Exercises the whole processor the way a host drives it: bus layouts, initial state, bypassed and
 * normal blocks, and listener callbacks. The bypass tests feed known samples block by block and
 * expect them back on both outputs, late by the latency that is reported after prepareToPlay. The
 * last test runs a block on a second thread, with a time limit so that a deadlock ends the run
 * instead of hanging it.
 */
#include "engine/KeldorBassProcessor.h"

#include <gtest/gtest.h>

#include <string>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

namespace
{
// Only the address of this function matters: JUCE takes a non-null createInstance as the sign of a
// standalone program.
juce::JUCEApplicationBase* noApplication()
{
    return nullptr;
}

// Makes JUCE report a standalone program for the scope of one check.
struct ScopedStandalone
{
    // createInstance is global to the process, so the earlier pointer is kept and put back by the
    // destructor, even when a check leaves the scope early.
    explicit ScopedStandalone (bool standalone)
        : previous (juce::JUCEApplicationBase::createInstance)
    {
        juce::JUCEApplicationBase::createInstance = standalone ? &noApplication : nullptr;
    }
    ~ScopedStandalone() { juce::JUCEApplicationBase::createInstance = previous; }

    juce::JUCEApplicationBase::CreateInstanceFunction previous;
};

const auto mono = juce::AudioChannelSet::mono();
const auto stereo = juce::AudioChannelSet::stereo();
const auto disabled = juce::AudioChannelSet::disabled();
const auto lcr = juce::AudioChannelSet::createLCR();
// Has two channels like stereo but of other types, so a rule that only counted channels would
// wrongly accept it.
const juce::AudioChannelSet surroundPair = []
{
    juce::AudioChannelSet set;
    set.addChannel (juce::AudioChannelSet::leftSurround);
    set.addChannel (juce::AudioChannelSet::rightSurround);
    return set;
}();
} // namespace

TEST (Processor, BusLayoutRuleForBothDeliverables)
{
    struct Case
    {
        juce::AudioChannelSet in, out;
        bool standalone, plugin;
        const char* what;
    };
    const Case cases[] = {
        { mono, mono, true, true, "mono to mono" },
        { mono, stereo, true, true, "mono to stereo" },
        { stereo, stereo, false, true, "stereo to stereo" },
        { stereo, mono, false, false, "stereo to mono" },
        { disabled, stereo, false, false, "disabled input" },
        { mono, disabled, false, false, "disabled output" },
        { lcr, lcr, false, false, "three channels" },
        { mono, lcr, false, false, "three outputs" },
        { surroundPair, stereo, false, false, "two channels that are not left and right" },
        { mono, surroundPair, false, false, "surround pair out" },
    };

    KeldorBassProcessor processor;
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);

        for (const bool standalone : { false, true })
        {
            SCOPED_TRACE (juce::String (c.what) + (standalone ? " (standalone)" : " (plug-in)"));
            // The switch happens after the processor was built, so one instance must give both
            // answers: the rule has to look at the kind of program on each call, not once in the
            // constructor.
            ScopedStandalone scope (standalone);
            EXPECT_EQ (processor.checkBusesLayoutSupported (layout), standalone ? c.standalone : c.plugin);
        }
    }
}

TEST (Processor, FreshInstanceIdentityAndFlags)
{
    KeldorBassProcessor processor;
    EXPECT_EQ (processor.getName(), "Dravok");
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_TRUE (processor.userPresetName.isEmpty());
    EXPECT_FLOAT_EQ (processor.uiScale, 1.0f);
    EXPECT_FALSE (processor.tunerEnabled.load());
    EXPECT_TRUE (processor.muteWhileTuning.load());
    EXPECT_FALSE (processor.bypassed.load());
    EXPECT_EQ (processor.getMainBusNumInputChannels(), 1);
    EXPECT_EQ (processor.getMainBusNumOutputChannels(), 2);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
}

TEST (Processor, HostBypassFeedsEveryOutputDelayedByTheLatency)
{
    for (const double sampleRate : { 44100.0, 96000.0 })
    {
        SCOPED_TRACE (sampleRate);
        KeldorBassProcessor processor;
        processor.prepareToPlay (sampleRate, 16);
        const int latency = processor.getLatencySamples();
        ASSERT_GT (latency, 0);

        juce::AudioBuffer<float> buffer (2, 16);
        juce::MidiBuffer midi;
        std::vector<float> played;
        for (int block = 0; block < 3; ++block)
        {
            buffer.clear();
            // Writes a ramp of 1, 2, 3 and so on into the left channel only, running on across
            // blocks. It starts at 1 so that the first input sample can be told from silence, and
            // the right channel stays clear so that equal outputs prove the input was copied to
            // both.
            for (int i = 0; i < 16; ++i)
                buffer.setSample (0, i, (float) (block * 16 + i + 1));
            processor.processBlockBypassed (buffer, midi);
            for (int i = 0; i < 16; ++i)
            {
                EXPECT_EQ (buffer.getSample (0, i), buffer.getSample (1, i));
                played.push_back (buffer.getSample (1, i));
            }
        }

        // With a latency of 5, for example, samples 0 to 4 are silent and sample 5 plays the 1
        // that went in first.
        for (int i = 0; i < (int) played.size(); ++i)
            EXPECT_EQ (played[(size_t) i], i < latency ? 0.0f : (float) (i - latency + 1)) << "sample " << i;
    }
}

TEST (Processor, HostBypassAfterProcessingReplaysNothingOfAnEarlierBypass)
{
    // blocks shorter than the latency, as long and longer, so that the delay line wraps at every place
    for (const int blockSize : { 1, 3, 16, 61 })
    {
        SCOPED_TRACE ("block " + std::to_string (blockSize));
        KeldorBassProcessor processor;
        processor.prepareToPlay (48000.0, blockSize);
        const int latency = processor.getLatencySamples();
        ASSERT_GT (latency, 0);

        // bypassed, with an impulse on the last sample; processed; bypassed again. The input is a ramp elsewhere.
        struct Period
        {
            bool bypassed;
            int samples;
        };
        const Period periods[] = { { true, 48 }, { false, 80 }, { true, 48 } };

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        std::vector<float> input;
        int n = 0;
        for (const auto& period : periods)
        {
            const int end = n + period.samples;
            // Blocks are always whole, so a period may run past its end, and the next one starts
            // from the n actually reached. With blocks of 61 the first period covers samples 0 to
            // 60, the second 61 to 182 and the third 183 to 243.
            for (int start = n; start < end; start += blockSize)
            {
                buffer.clear();
                for (int i = 0; i < blockSize; ++i, ++n)
                {
                    // Silence up to sample 46, a full-scale impulse at 47, then a ramp from 0.048
                    // at sample 48. An impulse left in the delay line would stand out against the
                    // ramp when bypass returns.
                    const float x = n >= 48 ? 0.001f * (float) n : (n == 47 ? 1.0f : 0.0f);
                    buffer.setSample (0, i, x);
                    input.push_back (x);
                }

                if (!period.bypassed)
                {
                    // The processed output isn't compared, but its input is recorded: the first
                    // bypassed samples afterwards must be the last ones that went in here, so the
                    // delay line has to be fed during normal processing too.
                    processor.processBlock (buffer, midi);
                    continue;
                }

                processor.processBlockBypassed (buffer, midi);
                for (int i = 0; i < blockSize; ++i)
                {
                    // n has already moved past this block, so its first sample lies at n -
                    // blockSize.
                    const int at = n - blockSize + i;
                    const float expected = at < latency ? 0.0f : input[(size_t) (at - latency)];
                    EXPECT_EQ (buffer.getSample (0, i), expected) << "sample " << at;
                    EXPECT_EQ (buffer.getSample (1, i), expected) << "sample " << at;
                }
            }
        }
    }
}

TEST (Processor, AListenerMayRemoveItselfDuringTheReportOfRestoredValues)
{
    // Removes itself from inside its own callback, the case in which a lock held during the report
    // could wait on itself. The counter is atomic because the audio thread raises it while the
    // test thread owns the object.
    struct SelfRemover : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor* processor, int, float) override
        {
            ++calls;
            processor->removeListener (this);
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        std::atomic<int> calls{ 0 };
    };

    KeldorBassProcessor processor;
    processor.prepareToPlay (48000.0, 64);
    juce::MemoryBlock state;
    processor.getStateInformation (state);

    SelfRemover remover;
    processor.addListener (&remover);
    processor.setStateInformation (state.getData(), (int) state.getSize());
    // Leaves out calls made while the state was being restored. As a call also removes the
    // listener, the final count of 1 requires that the report comes from processBlock and not from
    // setStateInformation.
    remover.calls = 0;

    // the audio thread delivers the report; a removal there must not wait for that report to end
    std::promise<void> processed;
    auto done = processed.get_future();
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 64);
            buffer.clear();
            juce::MidiBuffer midi;
            processor.processBlock (buffer, midi);
            processed.set_value();
        });

    // A plain join would wait forever if the callback deadlocked, so the future gives the thread
    // ten seconds first.
    if (done.wait_for (std::chrono::seconds (10)) != std::future_status::ready)
    {
        std::fprintf (stderr, "processBlock never returned: the removal waits for its own report\n");
        // A blocked thread can't be joined, and destroying a joinable std::thread calls
        // std::terminate, so the process ends at once without running destructors.
        std::_Exit (1);
    }
    audio.join();

    // once removed, not called for the parameters that follow
    EXPECT_EQ (remover.calls.load(), 1);
}
