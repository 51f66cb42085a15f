/*
 * Checks what a processor carries over, and what it must not, when it is prepared, prepared again
 * or reset, along with the latency it reports. Each test makes processors, prepares them and,
 * apart from the plain latency test, runs signals through them. State left behind is found by
 * comparing a used processor with a fresh twin holding the same settings: firstDifference has to
 * give -1 on their outputs.
 */
#include "tests/engine/SignalPathTestSupport.h"

TEST (AudioPreparation, LatencyIsOneWholeNumberForEveryRateAndBlockSize)
{
    // reported from construction on
    std::vector<int> latencies{ makeProcessor (1, 2)->getLatencySamples() };
    for (const double sampleRate : { 44100.0, 48000.0, 96000.0 })
    {
        for (const int blockSize : { 8, 512 })
        {
            auto processor = makeProcessor (1, 2);
            prepare (*processor, sampleRate, blockSize);
            latencies.push_back (processor->getLatencySamples());
        }
    }

    // The first entry comes from a processor that was never prepared, followed by six prepared
    // ones (three rates times two block sizes), so a latency that changes on preparing fails too.
    EXPECT_GT (latencies.front(), 0);
    for (const int latency : latencies)
        EXPECT_EQ (latency, latencies.front());
}

TEST (AudioPreparation, AClickArrivesWhereTheLatencySays)
{
    const int clickAt = 1000;
    const juce::StringArray defaults, neutral{ "comp=0", "grindOn=0", "ampDrive=0", "scoop=0" };

    for (const double sampleRate : { 44100.0, 48000.0, 96000.0 })
    {
        for (const auto* settings : { &defaults, &neutral })
        {
            SCOPED_TRACE (juce::String (sampleRate) + (settings == &neutral ? ", neutral" : ", defaults"));
            auto processor = makeProcessor (1, 2, *settings);
            prepare (*processor, sampleRate, 512);
            const int latency = processor->getLatencySamples();

            auto click = std::vector<float> (4096, 0.0f);
            // Sample 1000 lies in the second block of 512, at offset 488, so with a latency of 24
            // samples or more the delayed click has to carry on across a block boundary.
            click[clickAt] = 0.1f;
            const auto output = process (*processor, { click }, 512)[0];

            float peak = 0.0f;
            for (const float v : output)
                peak = std::max (peak, std::abs (v));
            ASSERT_GT (peak, 0.0f);

            // nothing of it before the latency, and its rise within three samples after
            for (int i = 0; i < clickAt + latency; ++i)
                ASSERT_LT (std::abs (output[(size_t) i]), 1.0e-3f * peak) << "sample " << i - clickAt;
            float risen = 0.0f;
            for (int i = clickAt + latency; i <= clickAt + latency + 3; ++i)
                risen = std::max (risen, std::abs (output[(size_t) i]));
            EXPECT_GT (risen, 0.01f * peak);

            // the host's bypass delays the dry click by the same amount
            juce::AudioBuffer<float> dry (2, 4096);
            // A new JUCE buffer holds undefined samples. The click then goes into channel 0 alone,
            // so finding it in channel 1 as well shows the mono input being copied.
            dry.clear();
            dry.setSample (0, clickAt, 0.1f);
            juce::MidiBuffer midi;
            processor->processBlockBypassed (dry, midi);
            EXPECT_EQ (dry.getSample (0, clickAt + latency), 0.1f);
            EXPECT_EQ (dry.getSample (1, clickAt + latency), 0.1f);
        }
    }
}

TEST (AudioPreparation, PreparingAgainStartsAfresh)
{
    const Channels loud{ testsignals::bassLine (44100.0, 22050, 0.9f) };
    const Channels bass{ testsignals::bassLine (48000.0, 24000, 0.5f) };

    // a processor that ran, with a ramp under way and a tuner FIFO holding samples, at another rate
    auto used = makeProcessor (1, 2, { "ampDrive=2" });
    prepare (*used, 44100.0, 256);
    used->tunerEnabled = true;
    process (*used, loud, 256);
    offline::applyAssignments (*used, { "ampDrive=8", "grind=9", "cab=1" });
    // 300 samples are under 7 ms at 44100 Hz, too few for the ramps begun by the assignments to
    // finish, so the next prepare has to cut them off.
    process (*used, { slice (loud[0], 0, 300) }, 256);
    ASSERT_GT (used->tunerFeed.fifo.getNumReady(), 0);
    // With the tuner left on, its mute would silence the output compared below.
    used->tunerEnabled = false;

    prepare (*used, 48000.0, 512);
    EXPECT_EQ (used->tunerFeed.fifo.getNumReady(), 0);

    auto fresh = makeProcessor (1, 2, { "ampDrive=8", "grind=9", "cab=1" });
    prepare (*fresh, 48000.0, 512);
    EXPECT_EQ (firstDifference (process (*used, bass, 512)[0], process (*fresh, bass, 512)[0]), -1);
}

TEST (AudioPreparation, ResetClearsWhatPreparingClears)
{
    const Channels loud{ testsignals::bassLine (48000.0, 24000, 0.9f) };
    const Channels bass{ testsignals::bassLine (48000.0, 24000, 0.5f) };

    // a processor that ran hot, stopped in the middle of a ramp, and was bypassed by the host with audio in its
    // bypass delay
    auto used = makeProcessor (1, 2, { "ampDrive=2", "input=12" });
    prepare (*used, 48000.0, 512);
    process (*used, loud, 512);
    offline::applyAssignments (*used, { "ampDrive=8", "grind=9", "cab=1", "input=0" });
    process (*used, { slice (loud[0], 0, 300) }, 256);
    juce::AudioBuffer<float> block (2, 64);
    block.clear();
    // On the last sample of the block and with a latency above zero, the impulse is still in the
    // delay when reset is called; for a latency of 1 to 64 samples it would come out in the next
    // block.
    block.setSample (0, 63, 1.0f);
    juce::MidiBuffer midi;
    used->processBlockBypassed (block, midi);

    used->reset();

    block.clear();
    used->processBlockBypassed (block, midi);
    EXPECT_EQ (block.getMagnitude (0, 64), 0.0f) << "the bypass delay is empty";

    auto fresh = makeProcessor (1, 2, { "ampDrive=8", "grind=9", "cab=1" });
    prepare (*fresh, 48000.0, 512);
    EXPECT_EQ (firstDifference (process (*used, bass, 512)[0], process (*fresh, bass, 512)[0]), -1);
}

TEST (AudioPreparation, ARateThatIsNoPositiveNumberPreparesThePathAt44100Hz)
{
    const Channels bass{ testsignals::bassLine (44100.0, 22050, 0.5f) };
    auto reference = makeProcessor (1, 2, { "grind=6" });
    prepare (*reference, 44100.0, 512);
    const auto expected = process (*reference, bass, 512);
    ASSERT_GT (testsignals::levelDb (expected[0], 0), -30.0);

    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // NaN compares false with every number and inf is above zero, so a check for rate <= 0 alone
    // would let both through.
    for (const double rate : { 0.0, -0.0, -48000.0, nan, inf, -inf })
    {
        SCOPED_TRACE (rate);
        auto processor = makeProcessor (1, 2, { "grind=6" });
        prepare (*processor, rate, 512);
        // 44100 / 7 = 6300, so these two values show the fallback rate reaching the tuner as well
        // as the path.
        EXPECT_EQ (processor->tunerFeed.decimation, 7);
        EXPECT_DOUBLE_EQ (processor->tunerFeed.sampleRate, 6300.0);
        const auto output = process (*processor, bass, 512);
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_EQ (firstDifference (output[(size_t) ch], expected[(size_t) ch]), -1) << "channel " << ch;
    }
}
