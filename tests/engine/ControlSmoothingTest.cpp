#include "tests/engine/SignalPathTestSupport.h"

#include <functional>
#include <limits>

namespace
{
using Probe = std::function<double (KeldorBassProcessor&)>;

struct Ramp
{
    const char* from;
    const char* to;
    Probe probe;
    int firstSettledAt44k, firstSettledAt48k;
    const char* what;
};

// What each control sets, read after every sub-block; the gains are measured on the signal.
const Probe compAmount = [] (KeldorBassProcessor& p) { return (double) p.compressorStage.amount; };
const Probe driveGain = [] (KeldorBassProcessor& p) { return (double) p.ampChains[0].driveGain; };
const Probe presenceShelf = [] (KeldorBassProcessor& p) { return p.ampChains[0].sections[4].b0; };
const Probe bassShelf = [] (KeldorBassProcessor& p) { return p.ampChains[0].sections[9].b0; };
const Probe trebleShelf = [] (KeldorBassProcessor& p) { return p.ampChains[0].sections[10].b0; };
const Probe scoopPeak = [] (KeldorBassProcessor& p) { return p.scoopCabFilters[0].scoop.b0; };
const Probe cabShelf = [] (KeldorBassProcessor& p) { return p.scoopCabFilters[0].cab.b0; };
const Probe grindLevel = [] (KeldorBassProcessor& p) { return (double) p.grindChains[0].level; };
const Probe inputLevel = [] (KeldorBassProcessor& p) { return (double) p.meterInput.load(); };

/** Runs sub-blocks of 32 samples of a constant 0.25 and probes after each; the first two settle the start. */
std::vector<double> probeSubBlocks (KeldorBassProcessor& processor, const char* change, const Probe& probe,
                                    int numSubBlocks)
{
    const std::vector<float> constant (32, 0.25f);
    process (processor, { constant }, 32);
    process (processor, { constant }, 32);
    offline::applyAssignments (processor, { change });

    std::vector<double> values;
    for (int k = 0; k < numSubBlocks; ++k)
    {
        process (processor, { constant }, 32);
        values.push_back (probe (processor));
    }
    return values;
}

/** 1-based index of the sub-block from which the values stay at their last value. */
int firstSettled (const std::vector<double>& values)
{
    int index = (int) values.size();
    while (index > 1 && values[(size_t) index - 2] == values.back())
        --index;
    return index;
}
} // namespace

TEST (ControlSmoothing, RampsLastTheirTimeInSubBlockSteps)
{
    // 50 ms is 2205 steps at 44.1 kHz, 2400 at 48 kHz; 30 ms 1323 and 1440; 80 ms 3528 and 3840. A control
    // is smoothed to the end of its sub-block before the design, so the 69th sub-block of 32 (2208 steps) is
    // the first at the end of a 50 ms ramp at 44.1 kHz.
    const Ramp ramps[] = {
        { "comp=0", "comp=10", compAmount, 69, 75, "comp" },
        { "ampDrive=0", "ampDrive=10", driveGain, 69, 75, "drive" },
        { "ampPresence=1", "ampPresence=9", presenceShelf, 69, 75, "presence" },
        { "ampBass=2", "ampBass=9", bassShelf, 69, 75, "bass" },
        { "ampTreble=9", "ampTreble=1", trebleShelf, 69, 75, "treble" },
        { "scoop=0", "scoop=10", scoopPeak, 69, 75, "scoop" },
        { "grind=0", "grind=7", grindLevel, 42, 45, "grind" },
        { "grind=7", "grindOn=0", grindLevel, 42, 45, "grind switch" },
        { "cab=0", "cab=1", cabShelf, 111, 120, "cabinet switch" },
        // the gain of a sub-block is the smoothed value at its first sample: one step later
        { "input=-24", "input=24", inputLevel, 70, 76, "input gain" },
    };

    for (const double sampleRate : { 44100.0, 48000.0 })
    {
        for (const auto& ramp : ramps)
        {
            SCOPED_TRACE (juce::String (ramp.what) + " at " + juce::String (sampleRate));
            auto processor = makeProcessor (1, 2, { ramp.from });
            prepare (*processor, sampleRate, 32);

            const auto values = probeSubBlocks (*processor, ramp.to, ramp.probe, 160);
            EXPECT_NE (values.front(), values.back());
            EXPECT_EQ (firstSettled (values), sampleRate == 44100.0 ? ramp.firstSettledAt44k : ramp.firstSettledAt48k);
        }
    }
}

TEST (ControlSmoothing, OutputGainRampsInSubBlockSteps)
{
    // with the cabinet flat nothing follows the output gain, so the output is the unity-gain output times it
    for (const double sampleRate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (sampleRate);
        const auto bass = testsignals::bassLine (sampleRate, 200 * 32, 0.6f);
        auto unity = makeProcessor (1, 2);
        auto ramped = makeProcessor (1, 2);
        prepare (*unity, sampleRate, 32);
        prepare (*ramped, sampleRate, 32);
        offline::applyAssignments (*ramped, { "output=-12" });

        const auto reference = process (*unity, { bass }, 32)[0];
        const auto output = process (*ramped, { bass }, 32)[0];

        const double target = std::pow (10.0, -12.0 / 20.0);
        int firstAtTarget = 0;
        for (int k = 0; k < 200; ++k)
        {
            // the sample of largest magnitude in the sub-block gives its gain
            size_t loudest = (size_t) k * 32;
            for (size_t i = loudest; i < (size_t) k * 32 + 32; ++i)
                if (std::abs (reference[i]) > std::abs (reference[loudest]))
                    loudest = i;
            const bool atTarget = std::abs (output[loudest] / reference[loudest] - target) < 1.0e-6 * target;
            if (!atTarget)
                firstAtTarget = 0;
            else if (firstAtTarget == 0)
                firstAtTarget = k + 1;
        }
        EXPECT_EQ (firstAtTarget, sampleRate == 44100.0 ? 70 : 76);
    }
}

TEST (ControlSmoothing, GainsRampLinearlyInDecibels)
{
    auto processor = makeProcessor (1, 2, { "input=-24" });
    prepare (*processor, 44100.0, 32);
    const auto levels = probeSubBlocks (*processor, "input=24", inputLevel, 80);

    // sub-block k plays the value after 32 (k - 1) + 1 of the 2205 steps from -24 to +24 dB
    for (const int k : { 1, 10, 35, 60, 69, 70, 80 })
    {
        const double expectedDb = -24.0 + 48.0 * std::min (1.0, (32.0 * (k - 1) + 1.0) / 2205.0);
        EXPECT_NEAR (testsignals::toDb (levels[(size_t) k - 1] / 0.25), expectedDb, 1.0e-3) << "sub-block " << k;
    }
}

TEST (ControlSmoothing, AMovedKnobReachesItsValueOneRampAfterTheLastChange)
{
    auto processor = makeProcessor (1, 2, { "ampDrive=0" });
    prepare (*processor, 44100.0, 32);
    auto values = probeSubBlocks (*processor, "ampDrive=10", driveGain, 20);

    // turned back before the first ramp ended: a new full ramp from where it was
    offline::applyAssignments (*processor, { "ampDrive=2" });
    const std::vector<float> constant (32, 0.25f);
    for (int k = 0; k < 120; ++k)
    {
        process (*processor, { constant }, 32);
        values.push_back (driveGain (*processor));
    }
    EXPECT_EQ (firstSettled (values), 20 + 69);
}

TEST (ControlSmoothing, NonFiniteRawValuesActAsTheLastGoodValue)
{
    const auto bass = testsignals::bassLine (48000.0, 36000, 0.6f);
    const auto before = slice (bass, 0, 12000);
    const auto after = slice (bass, 12000, 36000);
    const float badValues[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity() };

    for (int index = 0; index < numParameters; ++index)
    {
        for (const float bad : badValues)
        {
            SCOPED_TRACE (juce::String (parameterIds[(size_t) index]) + " = " + juce::String (bad));
            auto poisoned = makeProcessor (1, 2, { "cab=1" });
            auto clean = makeProcessor (1, 2, { "cab=1" });
            prepare (*poisoned, 48000.0, 512);
            prepare (*clean, 48000.0, 512);
            process (*poisoned, { before }, 512);
            process (*clean, { before }, 512);

            poisoned->rawParameters[index]->store (bad);
            const auto output = process (*poisoned, { after }, 512);
            const auto expected = process (*clean, { after }, 512);

            ASSERT_TRUE (allFinite (output[0]));
            EXPECT_EQ (firstDifference (output[0], expected[0]), -1);
        }
    }
}

TEST (ControlSmoothing, ANaNFromTheHostOrBeforePreparationNeverReachesTheSignal)
{
    const Channels bass{ testsignals::bassLine (48000.0, 24000, 0.6f) };

    // the framework's range conversion passes a NaN on to the raw value
    auto fromHost = makeProcessor (1, 2);
    prepare (*fromHost, 48000.0, 512);
    fromHost->apvts.getParameter ("input")->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE (std::isnan (fromHost->rawParameters[inputIndex]->load()));
    const auto hostOutput = process (*fromHost, bass, 512);
    EXPECT_TRUE (allFinite (hostOutput[0]));
    EXPECT_GT (testsignals::levelDb (hostOutput[0], 0), -40.0);

    // a NaN already there when preparing starts from the value the parameter had
    auto atPreparation = makeProcessor (1, 2);
    auto clean = makeProcessor (1, 2);
    for (int index = 0; index < numParameters; ++index)
        atPreparation->rawParameters[index]->store (std::numeric_limits<float>::quiet_NaN());
    prepare (*atPreparation, 48000.0, 512);
    prepare (*clean, 48000.0, 512);
    EXPECT_EQ (firstDifference (process (*atPreparation, bass, 512)[0], process (*clean, bass, 512)[0]), -1);
}

TEST (ControlSmoothing, ChainsAlwaysHoldTheDesignOfThePresentSmoothedValues)
{
    const auto sameDesign = [] (const Biquad& a, const Biquad& b)
    { return a.b0 == b.b0 && a.b1 == b.b1 && a.b2 == b.b2 && a.a1 == b.a1 && a.a2 == b.a2; };

    // with a mono input only channel 0's chains run (and are designed); in stereo both
    for (const int numInputs : { 1, 2 })
    {
        SCOPED_TRACE (numInputs == 1 ? "mono to stereo" : "stereo");
        auto processor = makeProcessor (numInputs, 2);
        prepare (*processor, 48000.0, 64);
        const Channels bass (2, testsignals::bassLine (48000.0, 64, 0.5f));

        // one knob after another moves, with sub-blocks in which a ramp ends and others in which nothing moves
        const char* knobs[] = { "ampDrive", "ampBass", "ampPresence", "ampTreble", "grind" };
        for (int block = 0; block < 400; ++block)
        {
            if (block % 20 == 0)
                offline::applyAssignments (*processor, { juce::String (knobs[(block / 20) % 5]) + "=" +
                                                         juce::String ((block / 20) % 9 + 0.5) });
            process (*processor, bass, 64);

            AmpSettings amp;
            amp.drive = processor->smoothedDrive.getCurrentValue();
            amp.presence = processor->smoothedPresence.getCurrentValue();
            amp.bass = applyBassTaper (processor->smoothedBass.getCurrentValue());
            amp.treble = processor->smoothedTreble.getCurrentValue();
            GrindSettings grind;
            grind.amount = 0.5f * processor->smoothedGrind.getCurrentValue();

            AmpChain freshAmp;
            GrindChain freshGrind;
            freshAmp.prepare (48000.0);
            freshGrind.prepare (48000.0);
            freshAmp.update (amp);
            freshGrind.update (grind);

            for (int ch = 0; ch < numInputs; ++ch)
            {
                for (int k = 0; k < 12; ++k)
                    ASSERT_TRUE (sameDesign (processor->ampChains[ch].sections[k], freshAmp.sections[k]))
                        << "block " << block << ", channel " << ch << ", amplifier section " << k;
                for (int k = 0; k < 9; ++k)
                    ASSERT_TRUE (sameDesign (processor->grindChains[ch].sections[k], freshGrind.sections[k]))
                        << "block " << block << ", channel " << ch << ", grind section " << k;
                ASSERT_EQ (processor->ampChains[ch].driveGain, freshAmp.driveGain) << "block " << block;
                ASSERT_EQ (processor->grindChains[ch].level, freshGrind.level) << "block " << block;
            }
        }
    }
}
