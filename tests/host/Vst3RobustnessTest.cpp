/*
 * Feeds the plug-in input it could stumble over and checks that it recovers: non-finite or huge
 * samples, switching in and out of bypass, and text that is no number. The bad-sample test renders
 * a clean and a spoiled version of one tone through render, which builds a new plug-in each time,
 * and compares their later parts. The bypass test keeps a record of all input so that it can work
 * out the delayed output itself. The text test writes each parsed result back to the parameter, as
 * a host would.
 */
#include "tests/TestSignals.h"
#include "tests/host/HostedPlugin.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;

juce::AudioProcessorParameter& parameterNamed (juce::AudioPluginInstance& plugin, const char* name)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (100) == name)
            return *parameter;
    throw std::runtime_error (std::string ("no parameter ") + name);
}

/** Channel 0 then channel 1 of the module's output for a mono input, in host blocks; the input normalised as
    given (0.5 is 0 dB). */
std::vector<float> render (const std::vector<float>& input, float inputNormalised)
{
    // A new instance per call means two renders share no history and differ only through their
    // arguments.
    HostedPlugin plugin;
    parameterNamed (*plugin, "Input").setValueNotifyingHost (inputNormalised);
    plugin->prepareToPlay (rate, blockSize);

    const int length = (int) input.size();
    // Channel 1 starts at index length: with 72000 samples, its sample 10 is at 72010.
    std::vector<float> output ((size_t) length * 2);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int pos = 0; pos < length; pos += blockSize)
    {
        // The last block may be shorter: 72000 samples make 281 blocks of 256 and one of 64.
        const int n = juce::jmin (blockSize, length - pos);
        buffer.setSize (2, n, false, false, true);
        buffer.clear();
        buffer.copyFrom (0, 0, input.data() + pos, n);
        plugin->processBlock (buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            std::copy (buffer.getReadPointer (ch), buffer.getReadPointer (ch) + n, output.begin() + ch * length + pos);
    }
    plugin->releaseResources();
    return output;
}
} // namespace

TEST (Vst3Robustness, OneBadInputSampleLeavesTheOutputFiniteAndGoneHalfASecondLater)
{
    struct BadSample
    {
        const char* what;
        float value;
        // Chosen per case because the gain matters: 1e37 raised by 24 dB is about 1.6e38, still
        // below FLT_MAX, so any overflow happens after the input gain.
        float inputNormalised;
    };
    const BadSample badSamples[] = {
        { "NaN", std::numeric_limits<float>::quiet_NaN(), 0.5f },
        { "+inf", std::numeric_limits<float>::infinity(), 0.5f },
        { "FLT_MAX", FLT_MAX, 0.5f },
        { "1e37 at +24 dB", 1.0e37f, 1.0f },
    };

    const int length = (int) (1.5 * rate);
    const int badAt = (int) (0.25 * rate);
    // The bad sample sits at 12000 and the comparison starts at 36000, leaving 24000 samples for
    // its effects to die away.
    const int settledFrom = badAt + (int) (0.5 * rate);
    const auto tone = testsignals::sine (110.0, rate, length, 0.3f);

    for (const auto& bad : badSamples)
    {
        SCOPED_TRACE (bad.what);
        // Rendered at the same input gain as the spoiled version, so that the bad sample is the
        // only difference.
        const auto reference = render (tone, bad.inputNormalised);
        auto input = tone;
        input[(size_t) badAt] = bad.value;
        const auto output = render (input, bad.inputNormalised);

        for (int ch = 0; ch < 2; ++ch)
        {
            double largestDifference = 0.0, referencePeak = 0.0;
            for (int i = 0; i < length; ++i)
            {
                const auto at = (size_t) (ch * length + i);
                // Holds for the whole output, including the moments around the bad sample; only
                // the comparison waits for the settled part.
                ASSERT_TRUE (std::isfinite (output[at])) << "channel " << ch << " sample " << i;
                if (i >= settledFrom)
                {
                    largestDifference = std::max (largestDifference, (double) std::abs (output[at] - reference[at]));
                    referencePeak = std::max (referencePeak, (double) std::abs (reference[at]));
                }
            }
            // Also keeps the division below away from zero.
            ASSERT_GT (referencePeak, 0.1);
            // -100 dB allows a difference of one part in 100000 of the reference peak.
            EXPECT_LT (testsignals::toDb (largestDifference / referencePeak), -100.0) << "channel " << ch;
        }
    }
}

TEST (Vst3Robustness, HostBypassAgainStartsWithTheInputDelayedByTheLatency)
{
    HostedPlugin plugin;
    plugin->prepareToPlay (rate, 16);
    const int latency = plugin->getLatencySamples();
    // With no latency there would be no delay to check.
    ASSERT_GT (latency, 0);

    // bypassed with an impulse on its last sample, processed, bypassed again; a ramp after the first period
    juce::AudioBuffer<float> buffer (2, 16);
    juce::MidiBuffer midi;
    std::vector<float> input;
    int n = 0;
    for (const int period : { 0, 1, 2 })
    {
        for (int block = 0; block < 4; ++block)
        {
            buffer.clear();
            for (int i = 0; i < 16; ++i, ++n)
            {
                // Each period is 64 samples long, so the impulse lands on sample 63 and the ramp
                // starts at 0.064 on sample 64. Ramp values all differ, so a delay wrong by one
                // sample would show.
                const float x = period > 0 ? 0.001f * (float) n : (block == 3 && i == 15 ? 1.0f : 0.0f);
                buffer.setSample (0, i, x);
                input.push_back (x);
            }

            // The output of the processed period is not checked, but its input has been recorded,
            // as the second bypass may have to play back its end.
            if (period == 1)
            {
                plugin->processBlock (buffer, midi);
                continue;
            }

            plugin->processBlockBypassed (buffer, midi);
            for (int i = 0; i < 16; ++i)
            {
                // By now n has moved past this block: after the first one it is 16, so the indices
                // run from 0 to 15.
                const int at = n - 16 + i;
                // Until the latency has passed there is no earlier input to play back, so silence
                // is expected.
                const float expected = at < latency ? 0.0f : input[(size_t) (at - latency)];
                EXPECT_EQ (buffer.getSample (0, i), expected) << "sample " << at;
                EXPECT_EQ (buffer.getSample (1, i), expected) << "sample " << at;
            }
        }
    }
    plugin->releaseResources();
}

TEST (Vst3Robustness, TextThatIsNoFiniteNumberChangesNoParameter)
{
    HostedPlugin plugin;
    const auto& parameters = plugin->getParameters();
    ASSERT_GE (parameters.size(), 11);
    for (int i = 0; i < 11; ++i)
    {
        auto* parameter = parameters[i];
        SCOPED_TRACE (parameter->getName (100));
        parameter->setValueNotifyingHost (0.75f);
        // Read back instead of assumed to be 0.75, because a parameter with only two steps may
        // hold another value.
        const float before = parameter->getValue();
        for (const char* text : { "nan", "inf", "-inf" })
        {
            // The parsed result is always written back, so the text must parse to the value the
            // parameter already has. One that parsed to zero would move it.
            parameter->setValueNotifyingHost (parameter->getValueForText (text));
            EXPECT_EQ (parameter->getValue(), before) << text;
        }
    }
}
