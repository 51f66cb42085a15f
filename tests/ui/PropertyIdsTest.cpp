#include "ui/PropertyIds.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace
{
struct KeyCase
{
    const juce::Identifier* identifier;
    const char* text;
};

const KeyCase keyCases[] = {
    { &PropertyIds::accent, "accent" },   { &PropertyIds::flat, "flat" },   { &PropertyIds::bodyColour, "bodyColour" },
    { &PropertyIds::bipolar, "bipolar" }, { &PropertyIds::scale, "scale" }, { &PropertyIds::wearSeed, "wearSeed" },
    { &PropertyIds::barTop, "barTop" },   { &PropertyIds::worn, "worn" },
};
} // namespace

// A setter using the identifier and a reader using the key text (or the other way round) must meet on one property.
TEST (PropertyIds, IdentifiersAddressTheirKeyText)
{
    for (const auto& key : keyCases)
    {
        SCOPED_TRACE (key.text);
        juce::Slider slider;
        auto& properties = slider.getProperties();

        properties.set (*key.identifier, 7);
        EXPECT_EQ (static_cast<int> (properties[key.text]), 7);

        properties.set (key.text, 9);
        EXPECT_EQ (properties.size(), 1);
        EXPECT_EQ (static_cast<int> (properties[*key.identifier]), 9);
    }
}

// Colours are stored as signed ints; opaque ones are negative and must come back as the same ARGB value.
TEST (PropertyIds, NegativeArgbSurvivesOnARealControl)
{
    const juce::uint32 colours[] = { 0xffd4820a, 0xff3c0b0c, 0xff58c4b4, 0x80000001, 0x7fffffff };

    for (auto argb : colours)
    {
        SCOPED_TRACE (juce::String::toHexString (static_cast<int> (argb)).toStdString());
        juce::Slider slider;
        slider.getProperties().set (PropertyIds::accent, static_cast<int> (argb));

        // The control's property set is copied when components are rebuilt; the value must survive that too.
        const juce::NamedValueSet copy (slider.getProperties());
        const auto stored = copy[PropertyIds::accent];
        ASSERT_TRUE (stored.isInt());
        EXPECT_EQ (juce::Colour (static_cast<juce::uint32> (static_cast<int> (stored))).getARGB(), argb);
        EXPECT_EQ (juce::Colour (static_cast<juce::uint32> (static_cast<juce::int64> (stored))).getARGB(), argb);
    }

    // 0xffd4820a as a signed int
    juce::Slider slider;
    slider.getProperties().set (PropertyIds::accent, static_cast<int> (0xffd4820au));
    EXPECT_EQ (static_cast<int> (slider.getProperties()[PropertyIds::accent]), -2850294);
}
