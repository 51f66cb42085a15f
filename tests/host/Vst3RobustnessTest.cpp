/*
 * Loads the built plug-in as a host does and checks how it takes awkward use: non-finite samples,
 * bypass switched on twice, text that is no number, block sizes it was not told of, and latency
 * asked for before activation. JUCE's hosting drives the renders, bypass and parameters, while the
 * module's raw audio interface takes the calls JUCE does not make. Two of the tests get their
 * expected sound from a second instance that never saw the disturbance, so both instances must be
 * prepared alike before they process.
 */
#include "tests/TestSignals.h"
#include "tests/host/HostedPlugin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;

// The reference points into the plug-in's own parameter list, so it must not outlive the instance.
// An unknown name throws, which fails the test instead of leaving a setting silently unchanged.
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
    // A new instance for each render keeps filter tails and other state of one signal out of the
    // next, so two outputs differ only through their inputs.
    HostedPlugin plugin;
    parameterNamed (*plugin, "Input").setValueNotifyingHost (inputNormalised);
    plugin->prepareToPlay (rate, blockSize);

    const int length = (int) input.size();
    std::vector<float> output ((size_t) length * 2);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int pos = 0; pos < length; pos += blockSize)
    {
        const int n = juce::jmin (blockSize, length - pos);
        // The last block may be short: 72000 samples make 281 blocks of 256 and one of 64.
        // Shrinking reuses the allocation and leaves old samples behind, hence the clear, which
        // also keeps channel 1 silent on input.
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

/** The index of the first sample where the two differ, or -1 when they are the same. */
int firstDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    // Both ends are passed, so vectors of different length differ at the shorter one's end. A NaN
    // equals nothing, itself included, and so counts as a difference.
    const auto at = std::mismatch (a.begin(), a.end(), b.begin(), b.end());
    return at.first == a.end() && at.second == b.end() ? -1 : (int) (at.first - a.begin());
}

/** The module's own audio processor interface, for calls JUCE's hosting never makes. */
struct RawProcessor
{
    // A successful query hands over a reference that the destructor releases. On failure the
    // constructor throws, the destructor does not run, and no null pointer is released. The
    // plug-in must outlive this object.
    explicit RawProcessor (const HostedPlugin& plugin)
    {
        if (plugin.component().queryInterface (Steinberg::Vst::IAudioProcessor_iid, (void**) &processor) !=
            Steinberg::kResultOk)
            throw std::runtime_error ("no IAudioProcessor");
    }
    ~RawProcessor() { processor->release(); }

    Steinberg::Vst::IAudioProcessor* operator->() const { return processor; }

    Steinberg::Vst::IAudioProcessor* processor = nullptr;
};

/** Host buffers for one process call, mono in and stereo out, with marked guard zones on both sides. */
struct GuardedCall
{
    static constexpr int guard = 64;
    static constexpr float mark = 12345.0f;

    // A negative count gives empty channels between the guards, yet numSamples below still passes
    // it on unchanged: for -5, length is 0 and the module is told -5.
    explicit GuardedCall (int numSamples)
        : length (std::max (numSamples, 0))
    {
        const auto tone = testsignals::sine (110.0, rate, length, 0.3f);
        // The output area starts as marks too, not zeros, so silence found there later was written
        // by the call.
        for (auto* channel : { &input, &left, &right })
            channel->assign ((size_t) (length + 2 * guard), mark);
        std::copy (tone.begin(), tone.end(), input.begin() + guard);
        // These pointers lead into the object's own vectors, and data points at its own buses, so
        // the object has to stay where it was built and the vectors must not be resized.
        inputs[0] = input.data() + guard;
        outputs[0] = left.data() + guard;
        outputs[1] = right.data() + guard;

        inputBus.numChannels = 1;
        inputBus.channelBuffers32 = inputs;
        outputBus.numChannels = 2;
        outputBus.channelBuffers32 = outputs;
        data.processMode = Steinberg::Vst::kRealtime;
        data.symbolicSampleSize = Steinberg::Vst::kSample32;
        data.numSamples = numSamples;
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &inputBus;
        data.outputs = &outputBus;
    }

    /** Whether every guard sample still holds its mark. */
    bool guardsKept() const
    {
        for (const auto* channel : { &input, &left, &right })
            for (int i = 0; i < guard; ++i)
                if ((*channel)[(size_t) i] != mark || (*channel)[(size_t) (guard + length + i)] != mark)
                    return false;
        return true;
    }

    std::vector<float> output (int channel) const
    {
        const auto& samples = channel == 0 ? left : right;
        return { samples.begin() + guard, samples.begin() + guard + length };
    }

    int length;
    std::vector<float> input, left, right;
    float* inputs[1];
    float* outputs[2];
    Steinberg::Vst::AudioBusBuffers inputBus, outputBus;
    Steinberg::Vst::ProcessData data;
};
} // namespace

TEST (Vst3Robustness, OneBadInputSampleLeavesTheOutputFiniteAndGoneHalfASecondLater)
{
    struct BadSample
    {
        const char* what;
        float value;
        float inputNormalised;
    };
    // With the input at +24 dB, a gain of about 15.8, 1e37 becomes some 1.58e38: still a finite
    // float, but its square is not.
    const BadSample badSamples[] = {
        { "NaN", std::numeric_limits<float>::quiet_NaN(), 0.5f },
        { "+inf", std::numeric_limits<float>::infinity(), 0.5f },
        { "FLT_MAX", FLT_MAX, 0.5f },
        { "1e37 at +24 dB", 1.0e37f, 1.0f },
    };

    // The render has 72000 samples, the bad one is at 12000 and the comparison starts at 36000.
    // Between those two the output may differ but must stay finite.
    const int length = (int) (1.5 * rate);
    const int badAt = (int) (0.25 * rate);
    const int settledFrom = badAt + (int) (0.5 * rate);
    const auto tone = testsignals::sine (110.0, rate, length, 0.3f);

    for (const auto& bad : badSamples)
    {
        SCOPED_TRACE (bad.what);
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
                ASSERT_TRUE (std::isfinite (output[at])) << "channel " << ch << " sample " << i;
                if (i >= settledFrom)
                {
                    largestDifference = std::max (largestDifference, (double) std::abs (output[at] - reference[at]));
                    referencePeak = std::max (referencePeak, (double) std::abs (reference[at]));
                }
            }
            // Without this a silent reference would make the ratio below meaningless. The limit of
            // -100 dB allows a difference of 1/100000 of the reference's peak.
            ASSERT_GT (referencePeak, 0.1);
            EXPECT_LT (testsignals::toDb (largestDifference / referencePeak), -100.0) << "channel " << ch;
        }
    }
}

TEST (Vst3Robustness, HostBypassAgainStartsWithTheInputDelayedByTheLatency)
{
    HostedPlugin plugin;
    plugin->prepareToPlay (rate, 16);
    const int latency = plugin->getLatencySamples();
    ASSERT_GT (latency, 0);

    // bypassed with an impulse on its last sample, processed, bypassed again; a ramp after the first period
    juce::AudioBuffer<float> buffer (2, 16);
    juce::MidiBuffer midi;
    std::vector<float> input;
    int n = 0;
    // Each period is 64 samples. The impulse at sample 63 falls due after bypass has ended, so a
    // delay line left standing during period 1 would release it at the start of period 2. The ramp
    // gives every later sample its own value, so a wrong delay shows as well.
    for (const int period : { 0, 1, 2 })
    {
        for (int block = 0; block < 4; ++block)
        {
            buffer.clear();
            for (int i = 0; i < 16; ++i, ++n)
            {
                const float x = period > 0 ? 0.001f * (float) n : (block == 3 && i == 15 ? 1.0f : 0.0f);
                buffer.setSample (0, i, x);
                input.push_back (x);
            }

            if (period == 1)
            {
                plugin->processBlock (buffer, midi);
                continue;
            }

            plugin->processBlockBypassed (buffer, midi);
            for (int i = 0; i < 16; ++i)
            {
                // n has already moved past this block, so its first sample is n - 16. With a
                // latency of 4, sample 128 must be input 124, which is 0.124 and was fed while the
                // plug-in was processing.
                const int at = n - 16 + i;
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
        // The value is read back after setting, so a parameter that rounds to steps is compared
        // with what it really holds.
        parameter->setValueNotifyingHost (0.75f);
        const float before = parameter->getValue();
        for (const char* text : { "nan", "inf", "-inf" })
        {
            parameter->setValueNotifyingHost (parameter->getValueForText (text));
            EXPECT_EQ (parameter->getValue(), before) << text;
        }
    }
}

TEST (Vst3Robustness, AProcessCallOutsideTheAnnouncedBlockSizeIsSilencedAndRefused)
{
    struct Case
    {
        int announced, numSamples;
    };
    // The cases run from one sample too many, 257 after 256, to far too many, and end with a
    // negative count, where the output is empty and the guards alone show stray writes.
    const Case cases[] = { { 64, 4096 }, { 1, 8192 }, { 4096, 65536 }, { 256, 257 }, { 256, -5 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.numSamples) + " samples after announcing " + std::to_string (c.announced));
        HostedPlugin refused, untouched;
        for (auto* plugin : { &refused, &untouched })
            (*plugin)->prepareToPlay (rate, c.announced);

        GuardedCall call (c.numSamples);
        EXPECT_EQ (RawProcessor (refused)->process (call.data), Steinberg::kInvalidArgument);
        EXPECT_TRUE (call.guardsKept());
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_EQ (firstDifference (call.output (ch), std::vector<float> ((size_t) call.length)), -1)
                << "channel " << ch;

        // it left no trace: the next block sounds as in an instance that never had the call
        GuardedCall next (c.announced), reference (c.announced);
        // This block is exactly the announced size, the largest allowed. Both instances get the
        // same tone, so even one differing sample means the refused call changed something.
        ASSERT_EQ (RawProcessor (refused)->process (next.data), Steinberg::kResultTrue);
        ASSERT_EQ (RawProcessor (untouched)->process (reference.data), Steinberg::kResultTrue);
        EXPECT_TRUE (next.guardsKept());
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_EQ (firstDifference (next.output (ch), reference.output (ch)), -1) << "channel " << ch;
    }
}

TEST (Vst3Robustness, TheLatencyIsKnownBeforeTheFirstActivationAndStaysTheSame)
{
    HostedPlugin plugin;
    // JUCE's hosting has called setupProcessing, but not yet setActive: the processor is not prepared.
    const auto before = (int) RawProcessor (plugin)->getLatencySamples();
    EXPECT_EQ (before, 4);

    // The blockSize bound here hides the file's constant of 256. Releasing at the end of each
    // round lets the next rate and block size be set up on an inactive plug-in.
    for (const auto& [sampleRate, blockSize] : { std::pair (48000.0, 512), std::pair (96000.0, 64) })
    {
        plugin->prepareToPlay (sampleRate, blockSize);
        EXPECT_EQ ((int) RawProcessor (plugin)->getLatencySamples(), before) << sampleRate;
        EXPECT_EQ (plugin->getLatencySamples(), before) << sampleRate;
        plugin->releaseResources();
    }
}
