/*
 * Builds a real processor with a view on it in each test, then checks what the controls carry
 * (properties, colours, texts, defaults) and that changes travel both ways between controls,
 * parameters and the processor's flags. A parameter change made on the message thread shows at
 * once, while button clicks and changes from another thread need the message queue pumped before
 * the result is read. The processor is declared before its view, so the view is destroyed first
 * and never refers to a dead processor. Tests of the start-up state set the scheme, flags or
 * parameters before they build the view.
 */
#include "engine/KeldorBassProcessor.h"
#include "tests/ui/DrawingTestHelpers.h"
#include "tests/ui/UiTestHelpers.h"
#include "ui/KeldorBassView.h"
#include "ui/PropertyIds.h"
#include "ui/settings/Settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

namespace
{
// The framework's string hash: h = 31 h + code point, wrapping in 32 bits.
int expectedWearSeed (const char* text)
{
    // Unsigned on purpose: the hash may wrap past 32 bits, which is well defined for uint32_t but
    // not for int.
    uint32_t h = 0;
    // Reads bytes, not code points, so it agrees with a code point hash for ASCII text only; the
    // knob captions meet that.
    for (const char* p = text; *p != 0; ++p)
        h = 31u * h + (uint32_t) (unsigned char) *p;
    // The mask drops the top bit so that the value stays non-negative as an int, and the + 1 moves
    // the range to 1..100000, so a seed is never 0. "INPUT" hashes to 69820330, the remainder is
    // 20330 and the seed 20331.
    return (int) ((h & 0x7fffffffu) % 100000u) + 1;
}

using drawtest::valueBoxOf;

// Takes the value in the parameter's own units and converts it, because setValueNotifyingHost
// expects 0..1. The ID must exist: getParameter returns null for an unknown one, and the result is
// used directly.
void setPlain (KeldorBassProcessor& processor, const char* id, float plain)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
}

float plainValue (KeldorBassProcessor& processor, const char* id)
{
    return processor.apvts.getRawParameterValue (id)->load();
}

// triggerClick only posts a message, so the button has not reacted when it returns. The 20 ms of
// pumping delivers the click, and callers can check the result on the next line.
void click (juce::Button& button)
{
    button.triggerClick();
    uitest::pumpMessages (20);
}
} // namespace

TEST (ViewControls, KnobPropertiesAsTheLookAndFeelReadsThem)
{
    // One row per knob. The flags after the scale are named in the declaration and filled by
    // position in the table, so a new field has to be added to each row in the same place.
    struct Case
    {
        const char* label;
        uint32_t accent;
        const char* scale;
        bool bipolar, flat, barTop, worn, fillUnderText;
    };
    const char* ticks = "0,1,2,3,4,5,6,7,8,9,10";
    const Case cases[] = {
        { "INPUT", 0xffd8dae0, "", true, true, false, false, false },
        { "COMP", 0xffffb547, "", false, true, false, false, false },
        { "OUTPUT", 0xffd8dae0, "", true, true, false, false, false },
        { "DRIVE", 0xff58c4b4, ticks, false, false, false, false, true },
        { "GRIND", 0xffff5a4e, ticks, false, false, false, true, true },
        { "BASS", 0xff58c4b4, ticks, false, false, true, false, false },
        { "TREBLE", 0xff58c4b4, ticks, false, false, true, false, false },
        { "PRESENCE", 0xff58c4b4, ticks, false, false, true, false, false },
        { "SCOOP", 0xff58c4b4, ticks, false, false, true, false, false },
    };

    // Rows and knobs are paired by index only: groups must list the knobs in the order of cases,
    // and a new knob needs an entry in both. A row without a partner would read past the end of
    // groups.
    KeldorBassProcessor processor;
    KeldorBassView v (processor);
    KnobGroup* groups[] = { &v.inputKnob, &v.compKnob,   &v.outputKnob,   &v.driveKnob, &v.grindKnob,
                            &v.bassKnob,  &v.trebleKnob, &v.presenceKnob, &v.scoopKnob };

    for (size_t i = 0; i < std::size (cases); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.label);
        auto& slider = groups[i]->slider;
        const auto& p = slider.getProperties();

        EXPECT_EQ (slider.getName(), c.label);
        EXPECT_EQ (groups[i]->label.getText(), c.label);
        // Stops the test here if the accent is missing, since operator[] gives an empty value for
        // an unknown name and the checks below would then report a misleading colour of 0.
        ASSERT_TRUE (p.contains (PropertyIds::accent));
        // The stored type matters as well as the value: an int64 would survive the casts below and
        // pass them. INPUT's 0xffd8dae0 is held as the int -2565408.
        EXPECT_TRUE (p[PropertyIds::accent].isInt());
        EXPECT_EQ ((uint32_t) (int) p[PropertyIds::accent], c.accent); // a negative int that reads back as ARGB
        EXPECT_EQ (juce::Colour ((uint32_t) (int) p[PropertyIds::accent]), juce::Colour (c.accent));
        EXPECT_EQ (p[PropertyIds::scale].toString(), c.scale);
        // toString also gives text for a missing property, so the comparison above cannot tell a
        // missing scale from one that is set. This check can.
        EXPECT_TRUE (p[PropertyIds::scale].isString());
        EXPECT_EQ ((int) p[PropertyIds::wearSeed], expectedWearSeed (c.label));
        EXPECT_EQ ((bool) p[PropertyIds::bipolar], c.bipolar);
        // flat and barTop must be absent when off, not stored as false, so presence and value are
        // checked separately. bipolar and worn are tested by value alone, and an absent one counts
        // as false.
        EXPECT_EQ (p.contains (PropertyIds::flat), c.flat);
        EXPECT_EQ ((bool) p.getWithDefault (PropertyIds::flat, false), c.flat);
        EXPECT_EQ (p.contains (PropertyIds::barTop), c.barTop);
        EXPECT_EQ ((bool) p.getWithDefault (PropertyIds::barTop, false), c.barTop);
        EXPECT_EQ ((bool) p.getWithDefault (PropertyIds::worn, false), c.worn);
        // The body colour goes with the worn look: in this table GRIND alone has it, and its value
        // is checked after the loop.
        EXPECT_EQ (p.contains (PropertyIds::bodyColour), c.worn);
        EXPECT_EQ ((bool) p["fillUnderText"], c.fillUnderText);

        // A knob with tick numbers has its caption and value box marked "ink" and a 15 px caption;
        // the others get 13 px. DRIVE has the ticks, so both its marks must be true and its
        // caption height 15.
        const bool ink = *c.scale != 0;
        EXPECT_EQ ((bool) groups[i]->label.getProperties().getWithDefault ("ink", false), ink);
        auto* box = valueBoxOf (slider);
        // Fatal, because the next line dereferences the box.
        ASSERT_NE (box, nullptr);
        EXPECT_EQ ((bool) box->getProperties().getWithDefault ("ink", false), ink);
        EXPECT_EQ (groups[i]->label.getFont().getHeight(), ink ? 15.0f : 13.0f);
        EXPECT_TRUE (groups[i]->label.getFont().isBold());

        // A 270-degree sweep with the gap at the bottom, an editable 90 x 18 value box below, 240 px per range.
        EXPECT_EQ (slider.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
        const auto rotary = slider.getRotaryParameters();
        // Angles run clockwise from the top, in radians: 3.9269910 is 1.25 pi (225 degrees) and
        // 8.6393805 is 2.75 pi (495 degrees). The end lies beyond a full turn so that it stays
        // larger than the start, and 495 - 225 gives the 270 degree sweep.
        EXPECT_NEAR (rotary.startAngleRadians, 3.9269910f, 1.0e-6f);
        EXPECT_NEAR (rotary.endAngleRadians, 8.6393805f, 1.0e-6f);
        EXPECT_TRUE (rotary.stopAtEnd);
        EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::TextBoxBelow);
        EXPECT_EQ (slider.getTextBoxWidth(), 90);
        EXPECT_EQ (slider.getTextBoxHeight(), 18);
        EXPECT_TRUE (slider.isTextBoxEditable());
        EXPECT_EQ (slider.getMouseDragSensitivity(), 240);

        // A press on the caption reaches the view (the header drag).
        bool clicksHere = true, clicksOnChildren = true;
        // Both flags are written through references. They start as true, so the false results
        // below must come from the label.
        groups[i]->label.getInterceptsMouseClicks (clicksHere, clicksOnChildren);
        EXPECT_FALSE (clicksHere);
        EXPECT_FALSE (clicksOnChildren);
    }

    // Fixed numbers guard the helper itself, which the loop uses as its reference. "OUTPUT" also
    // tests the mask: its hash 2342784257 has the top bit set, masking leaves 195300609, and the
    // seed is 609 + 1 = 610.
    EXPECT_EQ (expectedWearSeed ("INPUT"), 20331);
    EXPECT_EQ (expectedWearSeed ("OUTPUT"), 610);
    EXPECT_EQ ((uint32_t) (int) v.grindKnob.slider.getProperties()[PropertyIds::bodyColour], 0xff3c0b0cu);

    EXPECT_TRUE ((bool) v.bypassButton.getProperties()["smallText"]);
    // The property must be absent on these buttons, not just false, so a stored false fails here
    // too.
    for (juce::Component* c : std::initializer_list<juce::Component*>{ &v.prevButton, &v.nextButton, &v.tunerButton,
                                                                       &v.cabButton, &v.settingsButton, &v.muteButton })
        EXPECT_FALSE (c->getProperties().contains ("smallText")) << c->getName();
}

TEST (ViewControls, ColourPairsChosenFromTheSchemeAtConstruction)
{
    using Read = juce::Colour (*) (KeldorBassView&);
    // Each row carries its own reader. The lambdas capture nothing, which is what lets them
    // convert to the plain function pointer Read; one that captured a variable would not compile
    // here.
    struct Case
    {
        const char* what;
        Read read;
        juce::uint32 light, dark;
    };
    // Rows with two equal colours are deliberate checks too: they pin controls that must not
    // change with the scheme, such as the DRIVE label at 0xfff1efe9 in both.
    const Case cases[] = {
        { "COMP accent",
          [] (KeldorBassView& v)
          { return juce::Colour ((juce::uint32) (int) v.compKnob.slider.getProperties()[PropertyIds::accent]); },
          0xffd4820a, 0xffffb547 },
        { "BYPASS on",
          [] (KeldorBassView& v) { return v.bypassButton.findColour (juce::TextButton::buttonOnColourId); }, 0xffd4820a,
          0xffffb547 },
        { "TUNER on", [] (KeldorBassView& v) { return v.tunerButton.findColour (juce::TextButton::buttonOnColourId); },
          0xffd4820a, 0xffffb547 },
        { "CAB on", [] (KeldorBassView& v) { return v.cabButton.findColour (juce::TextButton::buttonOnColourId); },
          0xffd4820a, 0xffffb547 },
        { "grind switch on",
          [] (KeldorBassView& v) { return v.grindSwitch.findColour (juce::TextButton::buttonOnColourId); }, 0xffff5a4e,
          0xffff5a4e },
        { "< text on", [] (KeldorBassView& v) { return v.prevButton.findColour (juce::TextButton::textColourOnId); },
          0xffa36407, 0xffffffff },
        { "> text off", [] (KeldorBassView& v) { return v.nextButton.findColour (juce::TextButton::textColourOffId); },
          0xff1a1917, 0xfff1efe9 },
        { "BYPASS text on",
          [] (KeldorBassView& v) { return v.bypassButton.findColour (juce::TextButton::textColourOnId); }, 0xffa36407,
          0xffffffff },
        { "BYPASS text off",
          [] (KeldorBassView& v) { return v.bypassButton.findColour (juce::TextButton::textColourOffId); }, 0xff1a1917,
          0xfff1efe9 },
        { "preset text", [] (KeldorBassView& v) { return v.presetBox.findColour (juce::ComboBox::textColourId); },
          0xff1a1917, 0xfff1efe9 },
        { "INPUT label", [] (KeldorBassView& v) { return v.inputKnob.label.findColour (juce::Label::textColourId); },
          0xff1a1917, 0xfff1efe9 },
        { "DRIVE label", [] (KeldorBassView& v) { return v.driveKnob.label.findColour (juce::Label::textColourId); },
          0xfff1efe9, 0xfff1efe9 },
        { "GR label", [] (KeldorBassView& v) { return v.grLabel.findColour (juce::Label::textColourId); }, 0xff4f4b45,
          0xff8a8d95 },
        { "GR value", [] (KeldorBassView& v) { return v.grValueLabel.findColour (juce::Label::textColourId); },
          0xff4f4b45, 0xff8a8d95 },
        { "INPUT value text",
          [] (KeldorBassView& v) { return v.inputKnob.slider.findColour (juce::Slider::textBoxTextColourId); },
          0xff4f4b45, 0xff8a8d95 },
        { "BASS value text",
          [] (KeldorBassView& v) { return v.bassKnob.slider.findColour (juce::Slider::textBoxTextColourId); },
          0xff8a8d95, 0xff8a8d95 },
        { "value box outline",
          [] (KeldorBassView& v) { return v.outputKnob.slider.findColour (juce::Slider::textBoxOutlineColourId); },
          0x00000000, 0x00000000 },
        { "value box background",
          [] (KeldorBassView& v) { return v.scoopKnob.slider.findColour (juce::Slider::textBoxBackgroundColourId); },
          0x00000000, 0x00000000 },
        { "value box highlight",
          [] (KeldorBassView& v) { return v.compKnob.slider.findColour (juce::Slider::textBoxHighlightColourId); },
          0x40ffffff, 0x40ffffff },
        { "MUTE tick", [] (KeldorBassView& v) { return v.muteButton.findColour (juce::ToggleButton::tickColourId); },
          0xff4fd18b, 0xff4fd18b },
    };

    for (const bool light : { true, false })
    {
        // Comes before the processor and view because the colours are picked while the view is
        // built. Each pass needs a fresh view for the same reason, and the scheme object is
        // destroyed after that view.
        drawtest::ScopedTheme scheme (light);
        KeldorBassProcessor processor;
        KeldorBassView v (processor);
        for (const auto& c : cases)
            EXPECT_EQ (c.read (v).getARGB(), light ? c.light : c.dark) << (light ? "light " : "dark ") << c.what;
    }
}

TEST (ViewControls, KnobsFollowTheHostsParameterChanges)
{
    KeldorBassProcessor processor;
    KeldorBassView v (processor);
    // The defaults show before any change is made, so the later checks start from a known state.
    EXPECT_DOUBLE_EQ (v.bassKnob.slider.getValue(), 8.5);
    EXPECT_DOUBLE_EQ (v.inputKnob.slider.getValue(), 0.0);

    // From the message thread, as a host's automation lane edit.
    setPlain (processor, "ampDrive", 3.0f);
    // Read without pumping: a change made on the message thread must reach the slider before
    // setPlain returns.
    EXPECT_NEAR (v.driveKnob.slider.getValue(), 3.0, 1.0e-4);

    // From another thread, as playback automation: the knob follows on the message thread.
    std::thread host ([&] { setPlain (processor, "output", -7.5f); });
    // After the join the parameter surely holds -7.5, but the knob may not have moved yet.
    // pumpUntil then delivers messages for up to a second and returns as soon as the slider is
    // within 0.0001 of -7.5, so the usual case is quick.
    host.join();
    EXPECT_TRUE (uitest::pumpUntil ([&] { return std::abs (v.outputKnob.slider.getValue() + 7.5) < 1.0e-4; }, 1000));
    EXPECT_EQ (v.outputKnob.slider.getTextFromValue (v.outputKnob.slider.getValue()), "-7.5 dB");

    // And the knob drives the parameter.
    v.scoopKnob.slider.setValue (6.25, juce::sendNotificationSync);
    EXPECT_NEAR (plainValue (processor, "scoop"), 6.25f, 1.0e-4f);

    setPlain (processor, "cab", 1.0f);
    EXPECT_TRUE (v.cabButton.getToggleState());
}

// Each knob at its own parameter: the shared 0..10 range of the amplifier knobs hides a swapped ID unless
// every parameter holds a different value.
TEST (ViewControls, EveryKnobIsBoundToItsOwnParameter)
{
    KeldorBassProcessor processor;
    KeldorBassView v (processor);
    struct Case
    {
        KnobGroup* group;
        const char* id;
        float plain;
    };
    const Case cases[] = {
        { &v.inputKnob, "input", -3.0f },     { &v.compKnob, "comp", 1.0f },
        { &v.outputKnob, "output", 4.5f },    { &v.driveKnob, "ampDrive", 2.0f },
        { &v.grindKnob, "grind", 3.0f },      { &v.bassKnob, "ampBass", 4.0f },
        { &v.trebleKnob, "ampTreble", 6.0f }, { &v.presenceKnob, "ampPresence", 7.0f },
        { &v.scoopKnob, "scoop", 9.0f },
    };
    // All parameters are written before any knob is read, so a later write that moves the wrong
    // knob is caught too. With bass and treble swapped, the bass knob would show 6 instead of 4.
    for (const auto& c : cases)
        setPlain (processor, c.id, c.plain);
    for (const auto& c : cases)
        EXPECT_NEAR (c.group->slider.getValue(), c.plain, 1.0e-4) << c.id;
}

TEST (ViewControls, DoubleClickReturnsEachKnobToItsDefault)
{
    KeldorBassProcessor processor;
    KeldorBassView v (processor);
    struct Case
    {
        KnobGroup* group;
        double defaultValue;
    };
    const Case cases[] = { { &v.inputKnob, 0.0 }, { &v.compKnob, 8.0 }, { &v.bassKnob, 8.5 }, { &v.scoopKnob, 2.0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.group->label.getText());
        // Checks the slider's settings instead of sending a double click. Both are needed: a
        // return value has no effect while the feature is disabled.
        EXPECT_TRUE (c.group->slider.isDoubleClickReturnEnabled());
        EXPECT_DOUBLE_EQ (c.group->slider.getDoubleClickReturnValue(), c.defaultValue);
    }
}

TEST (ViewControls, ButtonsDriveTheProcessorFlags)
{
    KeldorBassProcessor processor;
    KeldorBassView v (processor);
    // The clicks below toggle, so each expectation depends on the state left by the step before.
    // Inserting or removing a click flips the later results for that button.
    ASSERT_FALSE (processor.bypassed.load());

    click (v.bypassButton);
    EXPECT_TRUE (v.bypassButton.getToggleState());
    EXPECT_TRUE (processor.bypassed.load());
    click (v.bypassButton);
    EXPECT_FALSE (processor.bypassed.load());

    // One click has two effects to check: the processor's flag and the swap of the amplifier knobs
    // for the MUTE button.
    click (v.tunerButton);
    EXPECT_TRUE (processor.tunerEnabled.load());
    EXPECT_TRUE (v.muteButton.isVisible());
    EXPECT_FALSE (v.bassKnob.slider.isVisible());

    // MUTE starts switched on, so the first click clears the flag and the second sets it again.
    click (v.muteButton);
    EXPECT_FALSE (processor.muteWhileTuning.load());
    click (v.muteButton);
    EXPECT_TRUE (processor.muteWhileTuning.load());

    click (v.tunerButton);
    EXPECT_FALSE (processor.tunerEnabled.load());
    EXPECT_FALSE (v.muteButton.isVisible());

    // The switches go to their parameters.
    click (v.cabButton);
    // The two switches start in opposite states: one click takes "cab" to 1 and "grindOn" to 0.
    // The last check makes sure neither of them touched the bypass or tuner flag.
    EXPECT_EQ (plainValue (processor, "cab"), 1.0f);
    click (v.grindSwitch);
    EXPECT_EQ (plainValue (processor, "grindOn"), 0.0f);
    EXPECT_FALSE (processor.bypassed.load() || processor.tunerEnabled.load());
}

TEST (ViewControls, ANewViewShowsTheProcessorsFlags)
{
    KeldorBassProcessor processor;
    // Both flags are set to the opposite of a fresh processor's values, so a view that ignored
    // them would fail. The tuner flag is left alone as the contrast.
    processor.bypassed = true;
    processor.muteWhileTuning = false;
    KeldorBassView v (processor);
    EXPECT_TRUE (v.bypassButton.getToggleState());
    EXPECT_FALSE (v.muteButton.getToggleState());
    EXPECT_FALSE (v.tunerButton.getToggleState());
}

TEST (ViewControls, GrindSwitchDimsTheGrindKnob)
{
    KeldorBassProcessor processor;
    // Set before the view exists, so the first half tests the state applied at construction and
    // the second half tests a live change.
    setPlain (processor, "grindOn", 0.0f);
    KeldorBassView v (processor);

    // A lambda, because the colour has to be looked up again after the switch changes it.
    const auto grindLabelColour = [&] { return v.grindKnob.label.findColour (juce::Label::textColourId); };
    EXPECT_FALSE (v.grindSwitch.getToggleState());
    EXPECT_EQ (grindLabelColour(), juce::Colour (0xff5d6068));
    // 0.45 x 255 is 114.75, which is kept as 115 and reads back as about 0.451, hence the
    // tolerance of one byte step. Full alpha is exactly 255 and needs no such allowance below.
    EXPECT_NEAR (v.grindKnob.slider.getAlpha(), 0.45f, 1.0f / 255.0f); // alpha is kept as a byte
    // Dimming is only a look: the knob must stay usable while grind is off.
    EXPECT_TRUE (v.grindKnob.slider.isEnabled());

    // Automation switches it back on without a click.
    setPlain (processor, "grindOn", 1.0f);
    EXPECT_TRUE (v.grindSwitch.getToggleState());
    EXPECT_EQ (grindLabelColour(), juce::Colour (0xffff5a4e));
    EXPECT_FLOAT_EQ (v.grindKnob.slider.getAlpha(), 1.0f);
}

TEST (ViewControls, TextsNamesAndFontsOfTheControls)
{
    KeldorBassProcessor processor;
    KeldorBassView v (processor);

    struct NameCase
    {
        juce::Component* component;
        const char* name;
    };
    const NameCase names[] = {
        { &v.siteLink, "Quenmire logo" }, { &v.inMeter, "IN meter" },        { &v.outMeter, "OUT meter" },
        { &v.grMeter, "GR meter" },       { &v.presetBox, "Presets" },       { &v.tunerButton, "Tuner" },
        { &v.cabButton, "Cab" },          { &v.settingsButton, "Settings" }, { &v.grindSwitch, "Grind on/off" },
    };
    for (const auto& c : names)
        EXPECT_EQ (c.component->getName(), c.name);
    EXPECT_TRUE (v.siteLink.getMouseCursor() == juce::MouseCursor::PointingHandCursor);

    struct ButtonCase
    {
        juce::Button* button;
        const char* text;
    };
    const ButtonCase texts[] = {
        { &v.prevButton, "<" }, { &v.nextButton, ">" }, { &v.bypassButton, "BYPASS" }, { &v.muteButton, "MUTE" }
    };
    for (const auto& c : texts)
        EXPECT_EQ (c.button->getButtonText(), c.text);

    // The kinds are compared as bare integers, so renumbering them in the button class breaks this
    // table.
    struct IconCase
    {
        IconButton* button;
        int kind;
        bool bare;
        const char* caption;
    };
    const IconCase icons[] = { { &v.tunerButton, 0, false, "TUNER" },
                               { &v.cabButton, 1, false, "CAB" },
                               { &v.settingsButton, 2, false, "" },
                               { &v.grindSwitch, 3, true, "" } };
    for (const auto& c : icons)
    {
        SCOPED_TRACE (c.button->getName());
        EXPECT_EQ (c.button->iconKind, c.kind);
        EXPECT_EQ (c.button->bareIcon, c.bare);
        EXPECT_EQ (c.button->caption, c.caption);
    }
    EXPECT_FALSE (v.inMeter.isGainReduction);
    EXPECT_FALSE (v.outMeter.isGainReduction);
    EXPECT_TRUE (v.grMeter.isGainReduction);

    struct LabelCase
    {
        juce::Label* label;
        const char* text;
        const char* style;
        float height;
    };
    const LabelCase labels[] = { { &v.grLabel, "GR", "Bold", 11.0f }, { &v.grValueLabel, "0 dB", "Medium", 13.0f } };
    for (const auto& c : labels)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (c.label->getText(), c.text);
        EXPECT_EQ (c.label->getFont().getTypefaceName(), "Jost");
        // Asks the typeface that was really loaded, not the font's request, so a fallback to
        // another style is noticed.
        EXPECT_EQ (c.label->getFont().getTypefacePtr()->getStyle(), c.style);
        EXPECT_FLOAT_EQ (c.label->getFont().getHeight(), c.height);
        EXPECT_EQ (c.label->getJustificationType(), juce::Justification (juce::Justification::centred));
        // JUCE labels have a default border of 5 px at the left and right. In a label 34 px wide
        // that would leave 24 px for the text.
        EXPECT_EQ (c.label->getBorderSize(), juce::BorderSize<int> (0));
    }
}
