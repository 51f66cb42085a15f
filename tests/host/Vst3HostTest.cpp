/*
 * Checks what a host learns from the plug-in and gets back from it: description, parameters,
 * channel layouts, audio and saved state. Every test that needs a running plug-in builds its own,
 * so values set in one never reach another. The parameter tests go by position, taking the first
 * eleven as the plug-in's own and anything after them as added by the wrapper. The state test
 * passes a block of bytes from one instance to a second, which makes the bytes the only link
 * between them.
 */
#include "tests/host/HostedPlugin.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// One row of the expected host view. The text belongs to sampleNormalised and not to the default:
// Amp Presence starts at 0.5, but it is 0.85 that must read "8.5".
struct ExpectedParameter
{
    const char* name;
    float defaultNormalised;
    float sampleNormalised;
    const char* sampleText;
};

// Host order with normalised defaults; texts as a host shows them.
const ExpectedParameter expectedParameters[] = {
    { "Comp", 0.8f, 1.0f, "10.0" },
    { "Amp Drive", 0.5f, 0.0f, "0.0" },
    { "Amp Presence", 0.5f, 0.85f, "8.5" },
    { "Amp Bass", 0.85f, 0.5f, "5.0" },
    { "Amp Treble", 0.5f, 0.25f, "2.5" },
    { "Grind", 0.5f, 0.5f, "5.0" },
    { "Scoop", 0.2f, 0.2f, "2.0" },
    { "Cab Sim", 0.0f, 1.0f, "On" },
    { "Grind On", 1.0f, 0.0f, "Off" },
    { "Input", 0.5f, 0.0f, "-24.0 dB" },
    { "Output", 24.0f / 36.0f, 1.0f, "12.0 dB" },
};
} // namespace

TEST (Vst3Host, DescribesDravokFromTheBundle)
{
    const auto description = HostedPlugin::describe();
    EXPECT_EQ (description.name, "Dravok");
    EXPECT_EQ (description.manufacturerName, "Quenmire");
    EXPECT_EQ (description.version, "1.0.0");
    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_TRUE (description.category.contains ("Fx"));
    EXPECT_TRUE (description.category.contains ("Distortion"));
    EXPECT_FALSE (description.isInstrument);
}

TEST (Vst3Host, ElevenParametersInOrderThenTheWrappersOwn)
{
    HostedPlugin plugin;
    const auto& parameters = plugin->getParameters();
    // Stops here if the list is short, because the loop below indexes it without a check. More
    // than eleven is fine, as the wrapper's own follow.
    ASSERT_GE (parameters.size(), 11);

    for (int i = 0; i < 11; ++i)
    {
        const auto& expected = expectedParameters[i];
        SCOPED_TRACE (expected.name);
        auto* parameter = parameters[i];
        EXPECT_EQ (parameter->getName (100), expected.name);
        EXPECT_NEAR (parameter->getDefaultValue(), expected.defaultNormalised, 1.0e-6f);
        EXPECT_NEAR (parameter->getValue(), expected.defaultNormalised, 1.0e-6f);
        // Asks for the text of a given value without setting it, so the parameter stays at its
        // default.
        EXPECT_EQ (parameter->getText (expected.sampleNormalised, 100), expected.sampleText);
        EXPECT_TRUE (parameter->isAutomatable());
    }

    // The wrapper's parameters are looked up by name, which leaves their number and order open.
    juce::StringArray extra;
    for (int i = 11; i < parameters.size(); ++i)
        extra.add (parameters[i]->getName (100));
    EXPECT_TRUE (extra.contains ("Bypass")) << extra.joinIntoString (", ");
}

TEST (Vst3Host, BusLayouts)
{
    HostedPlugin plugin;
    EXPECT_EQ (plugin->getMainBusNumInputChannels(), 1);
    EXPECT_EQ (plugin->getMainBusNumOutputChannels(), 2);
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());

    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    struct Case
    {
        juce::AudioChannelSet in, out;
        bool accepted;
    };
    const Case cases[] = {
        { mono, mono, true },
        { mono, stereo, true },
        { stereo, stereo, true },
        { stereo, mono, false },
        { juce::AudioChannelSet::createLCR(), juce::AudioChannelSet::createLCR(), false },
        { mono, juce::AudioChannelSet::create5point1(), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.in.getDescription() + " -> " + c.out.getDescription());
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        // This only asks about a layout and does not apply it, so no case affects the next.
        EXPECT_EQ (plugin->checkBusesLayoutSupported (layout), c.accepted);
    }
}

TEST (Vst3Host, MonoInputReachesBothOutputs)
{
    HostedPlugin plugin;
    plugin->prepareToPlay (48000.0, 256);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    double energy = 0.0;
    for (int block = 0; block < 20; ++block)
    {
        // Also wipes the last block's output. The second channel goes in silent, so whatever comes
        // out there was made from the mono input.
        buffer.clear();
        // The phase follows the absolute sample number, so block 1 goes on at sample 256 and the
        // sine has no jump between blocks.
        for (int i = 0; i < 256; ++i)
            buffer.setSample (0, i,
                              0.25f * std::sin (2.0f * juce::MathConstants<float>::pi * 82.4f *
                                                (float) (block * 256 + i) / 48000.0f));
        plugin->processBlock (buffer, midi);

        for (int i = 0; i < 256; ++i)
        {
            // Checked before the comparison because NaN never equals itself and would show up as a
            // channel mismatch.
            ASSERT_TRUE (std::isfinite (buffer.getSample (0, i)));
            ASSERT_EQ (buffer.getSample (0, i), buffer.getSample (1, i)) << "block " << block << " sample " << i;
            energy += (double) buffer.getSample (0, i) * buffer.getSample (0, i);
        }
    }
    // Two silent channels would pass the equality check. Over 5120 samples, an energy above 1.0
    // means an RMS level of more than about 0.014.
    EXPECT_GT (energy, 1.0);
    plugin->releaseResources();
}

TEST (Vst3Host, StateRoundTripThroughTheHostsOwnCalls)
{
    // Normalised values that land on each parameter's grid, every one away from its default.
    const float values[] = { 0.12f, 0.35f, 0.27f, 0.77f, 0.01f, 0.99f, 0.45f, 1.0f, 0.0f, 0.75f, 0.8f };

    juce::MemoryBlock state;
    {
        HostedPlugin plugin;
        const auto& parameters = plugin->getParameters();
        for (int i = 0; i < 11; ++i)
            parameters[i]->setValueNotifyingHost (values[i]);
        plugin->getStateInformation (state);
    }
    ASSERT_GT (state.getSize(), 0u);

    // A new instance begins at its defaults, so a restore that did nothing would fail here: the
    // first parameter would read 0.8 and not 0.12.
    HostedPlugin restored;
    restored->setStateInformation (state.getData(), (int) state.getSize());
    const auto& parameters = restored->getParameters();
    for (int i = 0; i < 11; ++i)
        EXPECT_NEAR (parameters[i]->getValue(), values[i], 1.0e-6f) << parameters[i]->getName (100);
}
