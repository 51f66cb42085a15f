/*
 * Pins down the processor's parameters as hosts and stored settings depend on them. One table
 * holds the host order with ranges, defaults and display texts, and the first test walks it beside
 * getParameters(). The other tests write plain values and read them back through apvts, tie the
 * rawParameters indices to parameter ids, and feed text to getValueForText. Each test builds its
 * own processor, so no parameter change carries over to the next.
 */
#include "engine/KeldorBassProcessor.h"

#include <gtest/gtest.h>

namespace
{
// One row of the host-order table. The sample is a plain value, not a normalised one, and
// sampleText is what getText must show for it: 3.27 reads "3.3", because the text has one decimal
// although the step is 0.01.
struct ExpectedParameter
{
    const char* id;
    const char* name;
    float minimum, maximum, step, defaultValue;
    const char* label;
    float sample;
    const char* sampleText;
};

// Host order, as the host and the preset files list them.
const ExpectedParameter expectedParameters[] = {
    { "comp", "Comp", 0.0f, 10.0f, 0.01f, 8.0f, "", 10.0f, "10.0" },
    { "ampDrive", "Amp Drive", 0.0f, 10.0f, 0.01f, 5.0f, "", 8.0f, "8.0" },
    { "ampPresence", "Amp Presence", 0.0f, 10.0f, 0.01f, 5.0f, "", 8.5f, "8.5" },
    { "ampBass", "Amp Bass", 0.0f, 10.0f, 0.01f, 8.5f, "", 0.0f, "0.0" },
    { "ampTreble", "Amp Treble", 0.0f, 10.0f, 0.01f, 5.0f, "", 3.27f, "3.3" },
    { "grind", "Grind", 0.0f, 10.0f, 0.01f, 5.0f, "", 5.0f, "5.0" },
    { "scoop", "Scoop", 0.0f, 10.0f, 0.01f, 2.0f, "", 2.0f, "2.0" },
    { "cab", "Cab Sim", 0.0f, 1.0f, 1.0f, 0.0f, "", 1.0f, "On" },
    { "grindOn", "Grind On", 0.0f, 1.0f, 1.0f, 1.0f, "", 0.0f, "Off" },
    { "input", "Input", -24.0f, 24.0f, 0.1f, 0.0f, "dB", -24.0f, "-24.0 dB" },
    { "output", "Output", -24.0f, 12.0f, 0.1f, 0.0f, "dB", 12.0f, "12.0 dB" },
};
} // namespace

TEST (ParameterLayout, ElevenParametersInHostOrderWithRangesDefaultsAndTexts)
{
    KeldorBassProcessor processor;
    const auto& parameters = processor.getParameters();
    // Stops the test on a mismatch, since the loop below uses the same index for both lists and
    // would run past the end of the table.
    ASSERT_EQ (parameters.size(), (int) std::size (expectedParameters));

    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& expected = expectedParameters[i];
        SCOPED_TRACE (expected.id);
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (parameter, nullptr);

        EXPECT_EQ (parameter->getParameterID(), expected.id);
        EXPECT_EQ (parameter->getName (100), expected.name);
        EXPECT_EQ (parameter->getLabel(), expected.label);
        EXPECT_TRUE (parameter->isAutomatable());

        const auto& range = parameter->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, expected.minimum);
        EXPECT_FLOAT_EQ (range.end, expected.maximum);
        EXPECT_FLOAT_EQ (range.interval, expected.step);
        // getDefaultValue and getValue are normalised from 0 to 1, so both are mapped back through
        // the range before they are compared with the plain default. The second check shows that a
        // new processor starts at its defaults.
        EXPECT_FLOAT_EQ (range.convertFrom0to1 (parameter->getDefaultValue()), expected.defaultValue);
        EXPECT_FLOAT_EQ (range.convertFrom0to1 (parameter->getValue()), expected.defaultValue);

        EXPECT_EQ (parameter->getText (range.convertTo0to1 (expected.sample), 100), expected.sampleText);
    }
}

TEST (ParameterLayout, PlainValuesSnapToTheStepAndClampToTheRange)
{
    KeldorBassProcessor processor;
    struct Case
    {
        const char* id;
        float written;
        float stored;
    };
    // Steps and limits both appear here: -1.04 on a step of 0.1 becomes -1.0, 3.14159 on a step of
    // 0.01 becomes 3.14, and 12 on a range ending at 10 becomes 10.
    const Case cases[] = {
        { "comp", 3.14159f, 3.14f },  { "comp", 12.0f, 10.0f },   { "ampBass", -1.0f, 0.0f },
        { "input", 30.0f, 24.0f },    { "input", -1.04f, -1.0f }, { "output", 20.0f, 12.0f },
        { "output", -30.0f, -24.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.written));
        auto* parameter = processor.apvts.getParameter (c.id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (c.written));
        // The stored value has gone to the 0 to 1 scale and back, which can cost the last bits of
        // a float, hence a tolerance instead of equality.
        EXPECT_NEAR (processor.apvts.getRawParameterValue (c.id)->load(), c.stored, 1.0e-5f);
    }
}

TEST (ParameterLayout, RawParametersFollowTheirOwnOrderNotTheHostOrder)
{
    KeldorBassProcessor processor;
    const char* expectedIds[] = { "comp",   "ampDrive", "ampPresence", "ampBass", "ampTreble", "grind",
                                  "output", "input",    "scoop",       "cab",     "grindOn" };

    for (size_t i = 0; i < std::size (expectedIds); ++i)
    {
        SCOPED_TRACE (expectedIds[i]);
        ASSERT_NE (processor.rawParameters[i], nullptr);
        // Compares addresses, not values: each entry must be the very atomic that apvts updates,
        // so that reading by index sees every later change.
        EXPECT_EQ (processor.rawParameters[i], processor.apvts.getRawParameterValue (expectedIds[i]));
    }

    // Moving the output gain moves rawParameters[6], not [7].
    auto* output = processor.apvts.getParameter ("output");
    output->setValueNotifyingHost (output->convertTo0to1 (-6.0f));
    EXPECT_FLOAT_EQ (processor.rawParameters[6]->load(), -6.0f);
    EXPECT_FLOAT_EQ (processor.rawParameters[7]->load(), 0.0f);
}

TEST (ParameterLayout, TextThatIsNoFiniteNumberLeavesTheValueAsItIs)
{
    KeldorBassProcessor processor;
    for (auto* parameter : processor.getParameters())
    {
        SCOPED_TRACE (parameter->getName (100));
        // 0.75 is neither end of the normalised range, so on a parameter that holds it, a bad text
        // read as 0 or clamped to an end would be noticed. The value is read back afterwards
        // because a parameter may step it to another one.
        parameter->setValueNotifyingHost (0.75f);
        const float before = parameter->getValue();

        for (const char* text :
             { "nan", "NaN", "-nan", "inf", "-inf", "+Inf dB", "1e999", " nan", "1e4294967296", "-1e4294967296" })
        {
            SCOPED_TRACE (text);
            EXPECT_EQ (parameter->getValueForText (text), before);
        }

        // numbers and switch words are still read as the framework reads them
        EXPECT_EQ (parameter->getValueForText (parameter->getText (0.0f, 100)), 0.0f);
        EXPECT_EQ (parameter->getValueForText (parameter->getText (1.0f, 100)), 1.0f);
    }

    auto* cab = processor.apvts.getParameter ("cab");
    // getValueForText answers in normalised terms: "7.5" on the 0 to 10 range of comp gives 0.75.
    // 1e30 is finite and still fits a float, so it is clamped to the top instead of being refused.
    EXPECT_EQ (cab->getValueForText ("off"), 0.0f);
    EXPECT_EQ (cab->getValueForText ("yes"), 1.0f);
    EXPECT_EQ (cab->getValueForText ("1"), 1.0f);
    auto* comp = processor.apvts.getParameter ("comp");
    EXPECT_EQ (comp->getValueForText ("7.5"), 0.75f);
    EXPECT_EQ (comp->getValueForText ("1e30"), 1.0f);
    EXPECT_EQ (comp->getValueForText ("1e-4294967296"), 0.0f);
}
