/*
 * Runs processors block by block and compares their output, and often their meters, with a
 * reference, bit for bit or within 120 dB. Depending on the test, the reference is a twin
 * processor given other block sizes, inputs or switches, the chains' own per-sample functions, or
 * PlainPath. PlainPath walks the signal path in its simplest order and reads the processor's own
 * parameter values, so one change of a setting reaches both. Such comparisons need both sides to
 * see a setting change before the same sample, which is why parameters are changed between blocks.
 */
#include "engine/BlockProcessing.h"
#include "tests/engine/SignalPathTestSupport.h"

namespace
{
constexpr double rate = 48000.0;

/** Samples start..start + length - 1 of a signal in every channel of a new buffer. */
juce::AudioBuffer<float> blockOf (const std::vector<float>& signal, int start, int length, int numChannels = 2)
{
    juce::AudioBuffer<float> buffer (numChannels, length);
    // The signal goes into channel 0 only and the rest stay at zero, so a second channel that
    // matches it in a result was filled by the processor. start + length must lie within the
    // signal.
    buffer.clear();
    buffer.copyFrom (0, 0, signal.data() + start, length);
    return buffer;
}

std::vector<float> channelOf (const juce::AudioBuffer<float>& buffer, int channel)
{
    return { buffer.getReadPointer (channel), buffer.getReadPointer (channel) + buffer.getNumSamples() };
}

bool isSilent (const std::vector<float>& s)
{
    return std::all_of (s.begin(), s.end(), [] (float v) { return v == 0.0f; });
}

bool isIdle (const GrindChain& chain)
{
    // Idle means that the sections' states and the DC blocker's memory are exactly zero. A chain
    // that has run on a signal and then stopped is not idle, since stopping keeps its states.
    for (const auto& section : chain.sections)
        if (section.s1 != 0.0 || section.s2 != 0.0)
            return false;
    return chain.dcBlocker.lastInput == 0.0f && chain.dcBlocker.lastOutput == 0.0f;
}
} // namespace

TEST (BlockProcessing, HostBlockSizeDoesNotChangeTheOutput)
{
    struct Case
    {
        int inputs, outputs;
        juce::StringArray settings;
        const char* what;
    };
    const Case cases[] = {
        { 1, 2, {}, "mono to stereo, defaults" },
        { 2, 2, { "grindOn=0", "cab=1", "scoop=7" }, "stereo, grind off, cabinet on" },
        { 1, 1, { "ampDrive=10", "grind=10", "input=12", "comp=10" }, "mono to mono, driven hard" },
    };
    const Channels inputs{ testsignals::bassLine (rate, 20000, 0.5f), testsignals::bassLine (rate, 20000, 0.3f, 0.17) };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        // all prepared for blocks of 8, so that most host blocks are longer than announced
        auto reference = makeProcessor (c.inputs, c.outputs, c.settings);
        // The settings are in place before prepare, so no ramp runs during the test. That matters
        // because controls are read once per sub-block of at most 32 samples, counted from the
        // start of each host block: a moving knob would be sampled at other places in blocks of 33
        // (32 and 1) than in blocks of 64.
        prepare (*reference, rate, 8);
        const auto expected = process (*reference, inputs, 4096);
        EXPECT_GT (testsignals::levelDb (expected[0], 0), -40.0);

        for (const int blockSize : { 32, 33, 64, 1 })
        {
            auto processor = makeProcessor (c.inputs, c.outputs, c.settings);
            prepare (*processor, rate, 8);
            const auto output = process (*processor, inputs, blockSize);

            for (size_t ch = 0; ch < expected.size(); ++ch)
                EXPECT_EQ (firstDifference (output[ch], expected[ch]), -1)
                    << "blocks of " << blockSize << ", channel " << ch;
        }
    }
}

TEST (BlockProcessing, MonoInputGivesEqualChannelsAsAStereoPathFedTwiceWould)
{
    const auto bass = testsignals::bassLine (rate, 24000, 0.6f);
    const auto first = slice (bass, 0, 12000);
    const auto second = slice (bass, 12000, 24000);

    // the same knob moves reach every processor between the same two blocks
    const auto run = [&] (int numInputs, int numOutputs)
    {
        auto processor = makeProcessor (numInputs, numOutputs);
        prepare (*processor, rate, 480);
        // 12000 samples are exactly 25 blocks of 480, so the assignments fall on a block boundary
        // and no short block precedes them.
        auto out = process (*processor, { first }, 480);
        offline::applyAssignments (*processor, { "ampDrive=9", "ampBass=3", "grind=8", "comp=3", "input=6" });
        const auto rest = process (*processor, { second }, 480);
        // The second half is joined on, so the comparisons cover the ramps set off by the
        // assignments.
        for (size_t ch = 0; ch < out.size(); ++ch)
            out[ch].insert (out[ch].end(), rest[ch].begin(), rest[ch].end());
        return out;
    };

    const auto monoToStereo = run (1, 2);
    const auto stereoFedTwice = run (2, 2);
    const auto monoToMono = run (1, 1);

    EXPECT_GT (testsignals::levelDb (monoToStereo[0], 0), -40.0);
    EXPECT_EQ (firstDifference (monoToStereo[0], monoToStereo[1]), -1);
    EXPECT_EQ (firstDifference (monoToStereo[0], stereoFedTwice[0]), -1);
    EXPECT_EQ (firstDifference (monoToStereo[1], stereoFedTwice[1]), -1);
    EXPECT_EQ (firstDifference (monoToMono[0], monoToStereo[0]), -1);
}

TEST (BlockProcessing, StereoChannelsHaveTheirOwnChainsAndOneCompressorGain)
{
    const int length = 48000;
    const auto loud = testsignals::bassLine (rate, length, 0.8f);
    const auto quiet = testsignals::sine (98.0, rate, length, 0.02f);
    const std::vector<float> silence ((size_t) length, 0.0f);

    const auto run = [] (const Channels& inputs)
    {
        auto processor = makeProcessor (2, 2, { "comp=10" });
        prepare (*processor, rate, 512);
        return process (*processor, inputs, 512);
    };

    // swapping the inputs swaps the outputs exactly
    const auto loudQuiet = run ({ loud, quiet });
    const auto quietLoud = run ({ quiet, loud });
    // Exact equality also asks that the compressor treats the two channels alike: a detector
    // favouring channel 0 would give different gains for the two orders.
    EXPECT_EQ (firstDifference (loudQuiet[0], quietLoud[1]), -1);
    EXPECT_EQ (firstDifference (loudQuiet[1], quietLoud[0]), -1);

    // nothing crosses from one channel to the other
    const auto loudAlone = run ({ loud, silence });
    EXPECT_GT (testsignals::levelDb (loudAlone[0], 0), -40.0);
    EXPECT_TRUE (isSilent (loudAlone[1]));

    // but the loud channel's gain reduction turns the quiet one down as well
    const auto quietAlone = run ({ silence, quiet });
    // Both runs carry the same quiet signal and differ only in the other channel, so a drop of
    // more than 6 dB can only come from a gain worked out from both. Measuring starts at half the
    // length, past the onset.
    EXPECT_LT (testsignals::levelDb (loudQuiet[1], length / 2), testsignals::levelDb (quietAlone[1], length / 2) - 6.0);
}

TEST (BlockProcessing, BypassPassesTheInputFeedsTheTunerAndIgnoresTheMute)
{
    const auto bass = testsignals::bassLine (rate, 4 * 512, 0.7f);
    const auto run = [&] (KeldorBassProcessor& processor, int block)
    {
        auto buffer = blockOf (bass, block * 512, 512);
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
        return buffer;
    };

    auto processor = makeProcessor (1, 2);
    prepare (*processor, rate, 512);
    run (*processor, 0);
    // Gain reduction has to be above zero here, or the zeros expected under bypass could be left
    // from the start.
    ASSERT_GT (processor->meterGainReduction.load(), 0.0f);

    processor->bypassed = true;
    processor->tunerEnabled = true;
    processor->muteWhileTuning = true;
    for (const int block : { 1, 2 })
    {
        const auto output = run (*processor, block);
        const auto input = slice (bass, (size_t) block * 512, (size_t) block * 512 + 512);
        EXPECT_TRUE (sameBits (channelOf (output, 0), input));
        EXPECT_TRUE (sameBits (channelOf (output, 1), input));

        // Back from decibels to a linear peak, 10^(dB / 20): -6.0206 dB gives 0.5.
        const auto peak = (float) std::pow (10.0, testsignals::peakDb (input, 0) / 20.0);
        EXPECT_FLOAT_EQ (processor->meterInput.load(), peak);
        EXPECT_EQ (processor->meterOutput.load(), processor->meterInput.load());
        EXPECT_EQ (processor->meterGainReduction.load(), 0.0f);
    }
    // one kept sample in eight at 48 kHz, two blocks of 512
    EXPECT_EQ (processor->tunerFeed.fifo.getNumReady(), 128);

    // bypass froze every state: the path continues as if the bypassed blocks had never come
    processor->bypassed = false;
    // Off again, because muteWhileTuning is still set and would silence block 3.
    processor->tunerEnabled = false;
    auto uninterrupted = makeProcessor (1, 2);
    prepare (*uninterrupted, rate, 512);
    // The twin gets blocks 0 and 3 only. Block 3 has to match although the other processor also
    // saw 1 and 2, so those two may leave no mark that reaches the output.
    run (*uninterrupted, 0);
    EXPECT_EQ (firstDifference (channelOf (run (*processor, 3), 0), channelOf (run (*uninterrupted, 3), 0)), -1);
}

TEST (BlockProcessing, TunerMuteSilencesTheOutputWhileThePathKeepsRunning)
{
    const int blockSize = 480;
    const auto bass = testsignals::bassLine (rate, 50 * blockSize, 0.6f);

    auto tuning = makeProcessor (1, 2);
    auto playing = makeProcessor (1, 2);
    prepare (*tuning, rate, blockSize);
    prepare (*playing, rate, blockSize);
    // Only tunerEnabled is set: the silence expected below rests on muteWhileTuning being on from
    // construction.
    tuning->tunerEnabled = true;

    juce::MidiBuffer midi;
    for (int block = 0; block < 50; ++block)
    {
        SCOPED_TRACE (block);
        // Blocks are 10 ms long, so the mute is lifted after 250 ms, with the compressor and
        // filters well into the signal.
        if (block == 25)
            tuning->muteWhileTuning = false;

        auto tuned = blockOf (bass, block * blockSize, blockSize);
        auto played = blockOf (bass, block * blockSize, blockSize);
        tuning->processBlock (tuned, midi);
        playing->processBlock (played, midi);

        if (block < 25)
        {
            EXPECT_TRUE (isSilent (channelOf (tuned, 0)) && isSilent (channelOf (tuned, 1)));
            EXPECT_EQ (tuning->meterOutput.load(), 0.0f);
            EXPECT_GT (tuning->meterInput.load(), 0.0f);
            EXPECT_EQ (tuning->meterInput.load(), playing->meterInput.load());
            EXPECT_EQ (tuning->meterGainReduction.load(), playing->meterGainReduction.load());
        }
        else
        {
            // no restart: the output is the one the path would have given all along
            EXPECT_EQ (firstDifference (channelOf (tuned, 0), channelOf (played, 0)), -1);
            EXPECT_EQ (firstDifference (channelOf (tuned, 1), channelOf (played, 1)), -1);
        }
    }
    EXPECT_GT (playing->meterGainReduction.load(), 0.0f);
}

TEST (BlockProcessing, AnEmptyBlockPublishesZeroMetersAndAdvancesNothing)
{
    const auto bass = testsignals::bassLine (rate, 1024, 0.7f);

    for (const bool bypassed : { false, true })
    {
        SCOPED_TRACE (bypassed ? "bypassed" : "processing");
        auto processor = makeProcessor (1, 2);
        auto without = makeProcessor (1, 2);
        prepare (*processor, rate, 512);
        prepare (*without, rate, 512);
        processor->bypassed = bypassed;
        without->bypassed = bypassed;
        juce::MidiBuffer midi;

        auto first = blockOf (bass, 0, 512);
        processor->processBlock (first, midi);
        first = blockOf (bass, 0, 512);
        without->processBlock (first, midi);
        // A meter above zero beforehand shows that the zeros below were written by the empty
        // block.
        ASSERT_GT (processor->meterOutput.load(), 0.0f);

        juce::AudioBuffer<float> empty (2, 0);
        processor->processBlock (empty, midi);
        EXPECT_EQ (processor->meterInput.load(), 0.0f);
        EXPECT_EQ (processor->meterOutput.load(), 0.0f);
        EXPECT_EQ (processor->meterGainReduction.load(), 0.0f);

        // The twin never got the empty block; any ramp step, filter step or reset it caused would
        // show in the block that follows.
        auto next = blockOf (bass, 512, 512);
        auto reference = blockOf (bass, 512, 512);
        processor->processBlock (next, midi);
        without->processBlock (reference, midi);
        EXPECT_EQ (firstDifference (channelOf (next, 0), channelOf (reference, 0)), -1);
    }
}

TEST (BlockProcessing, GrindAtZeroLeavesTheGrindChainsIdle)
{
    const Channels bass{ testsignals::bassLine (rate, 24000, 0.6f) };
    const auto run = [&] (const juce::StringArray& settings)
    {
        auto processor = makeProcessor (1, 2, settings);
        prepare (*processor, rate, 512);
        auto output = process (*processor, bass, 512);
        return std::make_pair (std::move (processor), std::move (output));
    };

    const auto [atZero, atZeroOutput] = run ({ "grind=0" });
    const auto [switchedOff, switchedOffOutput] = run ({ "grindOn=0" });
    const auto [low, lowOutput] = run ({ "grind=0.5" });

    EXPECT_TRUE (isIdle (atZero->grindChains[0]) && isIdle (atZero->grindChains[1]));
    // Counterpart to the line above: with a small amount the chain does run and leaves states
    // behind, so the check can tell the two apart.
    EXPECT_FALSE (isIdle (low->grindChains[0]));
    EXPECT_EQ (firstDifference (atZeroOutput[0], switchedOffOutput[0]), -1);
    EXPECT_NE (firstDifference (lowOutput[0], atZeroOutput[0]), -1);
}

TEST (BlockProcessing, GrindSwitchedBackOnStartsFromClearStates)
{
    const auto bass = testsignals::bassLine (rate, 3 * 12000, 0.6f);
    auto a = makeProcessor (1, 2, { "grind=8" });
    auto b = makeProcessor (1, 2, { "grind=8" });
    prepare (*a, rate, 480);
    prepare (*b, rate, 480);

    // Each part lasts 250 ms, longer than any ramp in PlainPath. In part 1 the amount therefore
    // reaches zero and the chains stop, leaving in them whatever the last processed sub-block
    // wrote.
    const auto part = [&] (KeldorBassProcessor& processor, int index, const char* setting)
    {
        offline::applyAssignments (processor, { setting });
        return process (processor, { slice (bass, (size_t) index * 12000, (size_t) index * 12000 + 12000) }, 480);
    };

    part (*a, 0, "grindOn=1");
    part (*b, 0, "grindOn=1");
    part (*a, 1, "grindOn=0");
    part (*b, 1, "grindOn=0");
    ASSERT_FALSE (isIdle (b->grindChains[0])); // the pause keeps what the chains last held

    // a different leftover in one of them must not be heard once grind returns
    for (auto& section : a->grindChains[0].sections)
        section.s1 = 0.25;
    a->grindChains[0].dcBlocker.lastOutput = 0.5f;

    // Only a was altered, so equal outputs need the chains to be cleared at the moment grind
    // becomes active again; without that, the 0.25 in each section would ring out into a's output.
    const auto resumedA = part (*a, 2, "grindOn=1");
    const auto resumedB = part (*b, 2, "grindOn=1");
    EXPECT_EQ (firstDifference (resumedA[0], resumedB[0]), -1);
}

TEST (BlockProcessing, AHotSustainedSignalStaysFiniteAndAudible)
{
    const int length = (int) (3 * rate);
    auto hot = testsignals::sine (41.2, rate, length, 0.9f);
    // Six plucks, one every 24000 samples and each 9600 long, are laid over the steady 41.2 Hz
    // tone. The sum can pass full scale even before the 24 dB of input gain is added.
    for (int start = 0; start < length; start += (int) (0.5 * rate))
    {
        const auto pick = testsignals::pluck (82.4, rate, (int) (0.2 * rate), 1.0f, 0x1234u + (uint32_t) start);
        for (size_t i = 0; i < pick.size() && start + (int) i < length; ++i)
            hot[(size_t) start + i] += pick[i];
    }

    auto processor = makeProcessor (1, 2, { "ampDrive=10", "input=24", "grind=10", "comp=10" });
    prepare (*processor, rate, 512);
    const auto driven = process (*processor, { hot }, 512);

    // afterwards a quiet line at unity input gain still comes through
    offline::applyAssignments (*processor, { "input=0" });
    // The same processor goes on without a reset: a NaN or infinity caught in a filter or in the
    // compressor during the loud part would still be there and fail this part.
    const auto after = process (*processor, { testsignals::bassLine (rate, length, 0.1f) }, 512);

    for (const auto* output : { &driven, &after })
    {
        for (const auto& channel : *output)
        {
            ASSERT_TRUE (allFinite (channel));
            // Windows of 2048 samples, 70 in a channel of 144000, so that a dropout can't hide in
            // the average of the whole. The last 640 samples are checked for finiteness only.
            for (size_t from = 0; from + 2048 <= channel.size(); from += 2048)
                ASSERT_GT (testsignals::levelDb (slice (channel, from, from + 2048), 0), -60.0) << "window at " << from;
        }
    }
}

TEST (BlockProcessing, StageWiseChainsEqualTheChainsOwnPerSampleProcessingInSse2AvxAndAvx2Alike)
{
    // amplitudes from far below the clipper's knee to beyond the point where its power overflows
    auto input = testsignals::noise (40 * maxOversampledRun + 37, 1.0f);
    // The gain rises evenly in decibels from 10^-3 at the first sample to just under 10^1.5, about
    // 31.6, at the last.
    for (size_t i = 0; i < input.size(); ++i)
        input[i] *= (float) std::pow (10.0, -3.0 + 4.5 * (double) i / (double) input.size());

    for (const float drive : { 0.0f, 5.0f, 10.0f })
    {
        for (const bool withGrind : { false, true })
        {
            for (const auto math : { ChainMath::library, ChainMath::vector })
            {
                SCOPED_TRACE (juce::String ("drive ") + juce::String (drive) + (withGrind ? ", grind" : "") +
                              (math == ChainMath::library ? ", library" : ", vector"));
                AmpSettings ampSettings;
                ampSettings.drive = drive;
                ampSettings.bass = applyBassTaper (8.5f);
                GrindSettings grindSettings;
                grindSettings.amount = 5.0f;

                AmpChain amp, ampReference;
                GrindChain grind, grindReference;
                for (auto* chain : { &amp, &ampReference })
                {
                    chain->prepare (rate);
                    chain->update (ampSettings);
                }
                for (auto* chain : { &grind, &grindReference })
                {
                    chain->prepare (rate);
                    chain->update (grindSettings);
                }

                // the SSE2 code and, where the machine has them, the AVX and AVX2 code: the same bits
                struct Wider
                {
                    ChainCode code;
                    bool available;
                    AmpChain amp;
                    GrindChain grind;
                    std::vector<float> output;
                };
                // The wider chains are copied after prepare and update, so they start with the
                // settings and states of the SSE2 ones.
                Wider wider[] = { { ChainCode::avx, avxAvailable(), amp, grind, input },
                                  { ChainCode::avx2, avx2Available(), amp, grind, input } };
                auto output = input;
                std::vector<float> expected;
                // full runs and short ones (a host block of one sample gives runs of 4); presence and treble leave
                // their flat centres for the middle third and come back, their sections still ringing
                bool centred = true;
                for (size_t pos = 0, run = 0; pos < input.size(); pos += run)
                {
                    // The amp chains are all updated at the same sample, right before the run that
                    // starts there. centred remembers the last choice, so update is called only
                    // when the position enters or leaves the middle third.
                    if (const bool centre = pos < input.size() / 3 || pos > 2 * input.size() / 3; centre != centred)
                    {
                        centred = centre;
                        ampSettings.presence = centre ? 5.0f : 8.0f;
                        ampSettings.treble = centre ? 5.0f : 2.0f;
                        for (auto* chain : { &amp, &ampReference, &wider[0].amp, &wider[1].amp })
                            chain->update (ampSettings);
                    }
                    // A start divisible by 3 gives a full run, others 4 to 32 samples: at position
                    // 100, 100 % 3 = 1 and 100 % 29 = 13 give 17, which leaves a sample over after
                    // whole vectors of 4 or 8 floats.
                    run = pos % 3 == 0 ? maxOversampledRun : 4 + pos % 29;
                    const auto n = std::min (run, input.size() - pos);
                    runChains (amp, withGrind ? &grind : nullptr, output.data() + pos, (int) n, math, ChainCode::sse2);
                    for (auto& w : wider)
                        if (w.available)
                            runChains (w.amp, withGrind ? &w.grind : nullptr, w.output.data() + pos, (int) n, math,
                                       w.code);
                    for (size_t i = pos; i < pos + n; ++i)
                    {
                        // Amp and grind both take the untouched input and are summed. runChains
                        // overwrites its buffer in place, so the reference has to read from input
                        // and not from output.
                        float y = ampReference.processSample (input[i]);
                        if (withGrind)
                            y += grindReference.processSample (input[i]);
                        expected.push_back (y);
                    }
                }

                for (const auto& w : wider)
                {
                    if (w.available)
                    {
                        EXPECT_EQ (firstDifference (w.output, output), -1)
                            << (w.code == ChainCode::avx ? "AVX" : "AVX2");
                    }
                }

                if (math == ChainMath::library)
                {
                    EXPECT_EQ (firstDifference (output, expected), -1);
                }
                else
                {
                    double worst = 0.0;
                    for (size_t i = 0; i < output.size(); ++i)
                        worst = std::max (worst, (double) std::abs (output[i] - expected[i]));
                    EXPECT_LT (testsignals::toDb (worst), -120.0);
                    EXPECT_NE (firstDifference (output, expected), -1); // the vector functions did run
                }
            }
        }
    }
}

namespace
{
/** The signal path in its plainest order: every stage designed every sub-block, each channel of the sub-block
    through its own stages sample by sample, no shortcut. Reads the same raw parameter values as the processor. */
struct PlainPath
{
    explicit PlainPath (KeldorBassProcessor& p)
        : processor (p)
    {
    }

    // Loaded anew at each call, so PlainPath follows a changed setting without being told.
    float raw (int index) const { return processor.rawParameters[index]->load(); }

    void prepare (double sampleRate, int maximumBlockSize)
    {
        using Oversampling = juce::dsp::Oversampling<float>;
        // Two channels and two doubling stages, so 4 samples for each one: a sub-block of 32
        // becomes 128. The filter type and both flags affect the output bits and must agree with
        // the processor's for the exact test.
        oversampler = std::make_unique<Oversampling> (2, 2, Oversampling::filterHalfBandPolyphaseIIR, true, false);
        oversampler->initProcessing ((size_t) juce::jmax (maximumBlockSize, 32));
        compressor.prepare (sampleRate);
        for (int ch = 0; ch < 2; ++ch)
        {
            amps[ch].prepare (sampleRate);
            grinds[ch].prepare (sampleRate);
            filters[ch].prepare (sampleRate);
        }
        // Ramp times in seconds, in the order of the parameter indices: at 48 kHz 0.05 s is 2400
        // samples and 0.08 s is 3840.
        const double ramps[] = { 0.05, 0.05, 0.05, 0.05, 0.05, 0.03, 0.05, 0.05, 0.05, 0.08 };
        for (int k = 0; k < 10; ++k)
        {
            smoothers[k].reset (sampleRate, ramps[k]);
            smoothers[k].setCurrentAndTargetValue (raw (k));
        }
        // A grind that is switched off has to start at zero and not at its knob value, or the
        // first blocks would contain a fade-out.
        if (raw (grindOnIndex) <= 0.5f)
            smoothers[grindIndex].setCurrentAndTargetValue (0.0f);
        grindWasActive = smoothers[grindIndex].getCurrentValue() > 0.0f;
        updateControls (0);
    }

    void updateControls (int n)
    {
        // Setting the same target again leaves a running ramp alone, so this can be done every
        // sub-block. A switched-off grind aims at 0, whatever its knob says, and the cabinet
        // switch becomes a fade between 0 and 1.
        for (int k = 0; k < 10; ++k)
            smoothers[k].setTargetValue (k == grindIndex ? (raw (grindOnIndex) > 0.5f ? raw (grindIndex) : 0.0f)
                                         : k == cabIndex ? (raw (cabIndex) > 0.5f ? 1.0f : 0.0f)
                                                         : raw (k));
        // skip returns the value n samples further on, so a stage is designed for the end of its
        // sub-block. On a 2400-sample ramp from 4 to 8, the first 32 samples give 4 + 4 * 32 /
        // 2400 = 4.053.
        compressor.setAmount (smoothers[compIndex].skip (n));
        const float scoop = smoothers[scoopIndex].skip (n);
        const float cab = smoothers[cabIndex].skip (n);
        AmpSettings amp;
        amp.drive = smoothers[ampDriveIndex].skip (n);
        amp.presence = smoothers[ampPresenceIndex].skip (n);
        amp.bass = applyBassTaper (smoothers[ampBassIndex].skip (n));
        amp.treble = smoothers[ampTrebleIndex].skip (n);
        GrindSettings grind;
        grind.amount = 0.5f * smoothers[grindIndex].skip (n);
        for (int ch = 0; ch < 2; ++ch)
        {
            filters[ch].update (scoop, cab);
            amps[ch].update (amp);
            grinds[ch].update (grind);
        }
    }

    static float gainOf (juce::SmoothedValue<float>& smoother, int n)
    {
        // Gains use the value at the start of the sub-block instead: one step is taken for the
        // value and n - 1 are skipped, so the ramp still advances by n samples, including n = 1.
        const float gain = juce::Decibels::decibelsToGain (smoother.getNextValue());
        smoother.skip (n - 1);
        return gain;
    }

    void process (juce::AudioBuffer<float>& buffer)
    {
        const int numCh = juce::jmin (processor.getTotalNumOutputChannels(), 2);
        const int length = buffer.getNumSamples();
        // Mono input is doubled before any processing, so from here on both channels go through
        // the same steps.
        for (int ch = processor.getTotalNumInputChannels(); ch < numCh; ++ch)
            buffer.copyFrom (ch, 0, buffer, 0, 0, length);
        auto* const* channels = buffer.getArrayOfWritePointers();
        inputPeak = maxGainReduction = 0.0f;

        // A block of 100 is cut into 32, 32, 32 and 4; counting starts again with each host block.
        for (int pos = 0; pos < length; pos += 32)
        {
            const int n = juce::jmin (32, length - pos);
            updateControls (n);
            auto& grindSmoother = smoothers[grindIndex];
            // Grind keeps running until its ramp has ended at zero, so that fading out isn't cut
            // short. The reset below happens only on the change from inactive to active; resetting
            // in each active sub-block would wipe the filters' memory in mid-signal.
            const bool active = grindSmoother.getCurrentValue() > 1.0e-4f || grindSmoother.isSmoothing();
            if (active && !grindWasActive)
                for (auto& chain : grinds)
                    chain.reset();
            grindWasActive = active;

            const float inputGain = gainOf (smoothers[inputIndex], n);
            for (int ch = 0; ch < numCh; ++ch)
                buffer.applyGain (ch, pos, n, inputGain);

            // Sample by sample across the channels, since one compressor gain serves both and its
            // detector needs the two values together. In mono the second slot is 0 and numCh tells
            // the stage how many count.
            for (int i = pos; i < pos + n; ++i)
            {
                float frame[2] = { channels[0][i], numCh > 1 ? channels[1][i] : 0.0f };
                inputPeak = std::max (inputPeak, compressor.processFrame (frame, numCh));
                maxGainReduction = std::max (maxGainReduction, compressor.gainReductionDb);
                for (int ch = 0; ch < numCh; ++ch)
                    channels[ch][i] = frame[ch];
            }

            // A view of the buffer, not a copy: processSamplesDown writes its result straight back
            // into these n samples.
            juce::dsp::AudioBlock<float> block (channels, (size_t) numCh, (size_t) pos, (size_t) n);
            auto up = oversampler->processSamplesUp (block);
            for (int ch = 0; ch < numCh; ++ch)
            {
                auto* x = up.getChannelPointer ((size_t) ch);
                for (size_t i = 0; i < up.getNumSamples(); ++i)
                {
                    // Grind runs in parallel with the amp: both read x[i] before it is overwritten
                    // with their sum.
                    float y = amps[ch].processSample (x[i]);
                    if (active)
                        y = y + grinds[ch].processSample (x[i]);
                    x[i] = y;
                }
            }
            oversampler->processSamplesDown (block);

            for (int ch = 0; ch < numCh; ++ch)
                for (int i = pos; i < pos + n; ++i)
                    channels[ch][i] = filters[ch].scoop.processSample (channels[ch][i]);
            // The scoop comes before the output gain and the cabinet after it. Each filter keeps a
            // memory, so with a moving gain a different order would give different samples.
            const float outputGain = gainOf (smoothers[outputIndex], n);
            for (int ch = 0; ch < numCh; ++ch)
                buffer.applyGain (ch, pos, n, outputGain);
            for (int ch = 0; ch < numCh; ++ch)
                for (int i = pos; i < pos + n; ++i)
                    channels[ch][i] = filters[ch].cab.processSample (channels[ch][i]);
        }
    }

    // Not owned; the processor must outlive this object.
    KeldorBassProcessor& processor;
    std::unique_ptr<juce::dsp::Oversampling<float>> oversampler;
    CompressorStage compressor;
    AmpChain amps[2];
    GrindChain grinds[2];
    ScoopCabFilters filters[2];
    juce::SmoothedValue<float> smoothers[10];
    bool grindWasActive = true;
    float inputPeak = 0.0f, maxGainReduction = 0.0f;
};
} // namespace

TEST (BlockProcessing, WithTheLibrarysNonLinearitiesEqualsThePlainOrderOfThePathBitForBit)
{
    struct Case
    {
        int inputs, outputs, blockSize;
        const char* what;
    };
    const Case cases[] = {
        { 1, 2, 64, "mono to stereo" },
        { 2, 2, 100, "stereo" },
        { 1, 1, 33, "mono" },
    };
    // every control moves, grind and the cabinet switch off and on again, the gains cross 0 dB
    const std::vector<juce::StringArray> moves = {
        {},
        { "ampDrive=9", "ampBass=2", "grind=8", "comp=7", "input=9", "scoop=6", "cab=1" },
        { "grindOn=0", "ampPresence=8.5", "ampTreble=1.5", "output=-9" },
        { "grindOn=1", "cab=0", "input=-30", "comp=0" },
        { "grind=0", "ampDrive=3", "output=6", "scoop=0" },
    };
    // 9000 samples are 187.5 ms, longer than the slowest ramp of 80 ms, so each move starts from
    // settled values. A stretch can also end in a short block: 140 blocks of 64 and one of 40.
    const int stretch = 9000;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto processor = makeProcessor (c.inputs, c.outputs, { "grind=4" });
        prepare (*processor, rate, c.blockSize);
        // The chains' own processSample matches only the library maths exactly; with the vector
        // maths the outputs would differ slightly.
        processor->chainMath = ChainMath::library;
        PlainPath plain (*processor);
        plain.prepare (rate, c.blockSize);
        const auto left = testsignals::bassLine (rate, stretch * (int) moves.size(), 0.7f);
        float loudest = 0.0f;
        const auto right = testsignals::bassLine (rate, stretch * (int) moves.size(), 0.4f, 0.23);

        for (size_t m = 0; m < moves.size(); ++m)
        {
            // Applied to the processor only; plain reads the new values through it at its next
            // sub-block.
            offline::applyAssignments (*processor, moves[m]);
            for (int pos = 0; pos < stretch; pos += c.blockSize)
            {
                const int n = std::min (c.blockSize, stretch - pos);
                const int at = (int) m * stretch + pos;
                juce::AudioBuffer<float> fast (2, n), expected (2, n);
                for (auto* buffer : { &fast, &expected })
                {
                    buffer->clear();
                    buffer->copyFrom (0, 0, left.data() + at, n);
                    if (c.inputs == 2)
                        buffer->copyFrom (1, 0, right.data() + at, n);
                }
                juce::MidiBuffer midi;
                processor->processBlock (fast, midi);
                plain.process (expected);

                for (int ch = 0; ch < c.outputs; ++ch)
                    ASSERT_EQ (firstDifference (channelOf (fast, ch), channelOf (expected, ch)), -1)
                        << "move " << m << ", block at " << at << ", channel " << ch;
                ASSERT_EQ (processor->meterInput.load(), plain.inputPeak);
                ASSERT_EQ (processor->meterGainReduction.load(), plain.maxGainReduction);
                loudest = std::max (loudest, processor->meterOutput.load());
            }
        }
        EXPECT_GT (loudest, 0.01f);
    }
}

namespace
{
/** The worst sample difference in dBFS between the processor and the plain order of the path over a minute of
    bass in blocks of 64, every knob sweeping (a new value every block) and both switches going off and on. */
double worstDifferenceDb (double sampleRate, int numInputs)
{
    const int blockSize = 64;
    const int length = (int) (60.0 * sampleRate) / blockSize * blockSize;
    const auto left = testsignals::bassLine (sampleRate, length, 0.7f);
    const auto right = testsignals::bassLine (sampleRate, length, 0.5f, 0.23);

    auto processor = makeProcessor (numInputs, 2);
    // chainMath is left as constructed here, unlike in the exact test, which is why the result is
    // a level and not a check for equality.
    prepare (*processor, sampleRate, blockSize);
    PlainPath plain (*processor);
    plain.prepare (sampleRate, blockSize);

    struct Sweep
    {
        const char* id;
        float low, high, period;
    };
    const Sweep sweeps[] = {
        { "comp", 0.0f, 10.0f, 5.3f },    { "ampDrive", 0.0f, 10.0f, 3.7f },  { "ampPresence", 0.0f, 10.0f, 4.1f },
        { "ampBass", 0.0f, 10.0f, 6.3f }, { "ampTreble", 0.0f, 10.0f, 2.9f }, { "grind", 0.0f, 10.0f, 3.1f },
        { "scoop", 0.0f, 10.0f, 4.7f },   { "input", -24.0f, 24.0f, 7.9f },   { "output", -12.0f, 12.0f, 5.9f },
    };

    double worst = 0.0;
    float loudest = 0.0f;
    for (int pos = 0; pos < length; pos += blockSize)
    {
        const double t = pos / sampleRate;
        for (const auto& sweep : sweeps)
        {
            // A raised cosine from 0 to 1 and back, without corners: comp with its period of 5.3 s
            // starts at 0, is at 10 after 2.65 s and back at 0 after 5.3 s.
            const double phase = 0.5 - 0.5 * std::cos (2.0 * testsignals::pi * t / sweep.period);
            offline::setPlainValue (*processor, sweep.id, sweep.low + (sweep.high - sweep.low) * (float) phase);
        }
        // On for the first 2.5 s of every 5 s. Grind below is on for 11 s of every 14 s, so within
        // the minute it comes back four times after a pause.
        offline::setPlainValue (*processor, "cab", std::fmod (t, 5.0) < 2.5 ? 1.0f : 0.0f);
        offline::setPlainValue (*processor, "grindOn", std::fmod (t, 14.0) < 11.0 ? 1.0f : 0.0f);

        juce::AudioBuffer<float> fast (2, blockSize), expected (2, blockSize);
        for (auto* buffer : { &fast, &expected })
        {
            // Both channels are filled completely, so no clear is needed. With one input, channel
            // 1 is overwritten by the copy of channel 0.
            buffer->copyFrom (0, 0, left.data() + pos, blockSize);
            buffer->copyFrom (1, 0, right.data() + pos, blockSize);
        }
        juce::MidiBuffer midi;
        processor->processBlock (fast, midi);
        plain.process (expected);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                worst = std::max (worst, (double) std::abs (fast.getSample (ch, i) - expected.getSample (ch, i)));
        loudest = std::max (loudest, processor->meterOutput.load());
    }
    EXPECT_GT (loudest, 0.3f);
    std::printf ("%g Hz, %d input(s): worst difference %.1f dBFS\n", sampleRate, numInputs, testsignals::toDb (worst));
    return testsignals::toDb (worst);
}
} // namespace

TEST (BlockProcessing, StaysWithin120DecibelsOfThePlainOrderOfThePathAt44k)
{
    // -120 dB is a difference of one millionth of full scale. Each input count runs a full minute,
    // once with a doubled mono signal and once with two different ones.
    for (const int numInputs : { 1, 2 })
        EXPECT_LT (worstDifferenceDb (44100.0, numInputs), -120.0) << numInputs << " input(s)";
}

TEST (BlockProcessing, StaysWithin120DecibelsOfThePlainOrderOfThePathAt48k)
{
    for (const int numInputs : { 1, 2 })
        EXPECT_LT (worstDifferenceDb (48000.0, numInputs), -120.0) << numInputs << " input(s)";
}

TEST (BlockProcessing, StaysWithin120DecibelsOfThePlainOrderOfThePathAt96k)
{
    for (const int numInputs : { 1, 2 })
        EXPECT_LT (worstDifferenceDb (96000.0, numInputs), -120.0) << numInputs << " input(s)";
}
