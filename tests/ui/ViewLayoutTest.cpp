/*
 * Pins the geometry of the view at its fixed size and the rules for what is shown with the tuner
 * on or off. The constructor alone must lay out the view and apply the tuner flag, so the tests
 * read bounds and visibility right after building it, without resizing or pumping messages. Later
 * switches go through setTunerVisible, called directly. The last test feeds hand-made mouse events
 * to the view inside a parent component and expects that parent to stay where it is.
 */
#include "engine/KeldorBassProcessor.h"
#include "tests/ui/UiTestHelpers.h"
#include "ui/KeldorBassView.h"
#include "ui/look/KeldorLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
using Rect = juce::Rectangle<int>;

// Slider and label of the six amplifier knobs, twelve parts in all. The header knobs are left out
// because they stay visible while the tuner is on.
std::vector<juce::Component*> ampKnobParts (KeldorBassView& v)
{
    std::vector<juce::Component*> parts;
    for (auto* g : { &v.driveKnob, &v.grindKnob, &v.bassKnob, &v.trebleKnob, &v.presenceKnob, &v.scoopKnob })
    {
        parts.push_back (&g->slider);
        parts.push_back (&g->label);
    }
    return parts;
}
} // namespace

TEST (ViewLayout, EveryChildAndAreaAtItsPlace)
{
    KeldorBassProcessor processor;
    KeldorBassView v (processor);
    // Fatal, since the rectangles below hold for this size only.
    ASSERT_EQ (v.getBounds(), Rect (0, 0, 690, 596));

    struct Case
    {
        const char* what;
        Rect actual, expected;
    };
    // All rectangles are in the view's own coordinates. Both header rows run from 283 to 551 with
    // gaps of 8: 283 + 30 + 8 = 321, 321 + 192 + 8 = 521. The tuner area ends at the bottom edge
    // (160 + 436 = 596), while the panel area runs on to 674, below the view. The GRIND label is
    // centred on 448 and its slider on 458, so the two are not meant to line up.
    const Case cases[] = {
        { "headerArea", v.headerArea, { 0, 0, 690, 142 } },
        { "inputArea", v.inputArea, { 34, 26, 84, 102 } },
        { "compArea", v.compArea, { 138, 26, 124, 102 } },
        { "outputArea", v.outputArea, { 572, 26, 84, 102 } },
        { "presetArea", v.presetArea, { 282, 26, 270, 102 } },
        { "tunerArea", v.tunerArea, { 75, 160, 540, 436 } },
        { "panelArea", v.panelArea, { 75, 160, 540, 514 } },
        { "inMeter", v.inMeter.getBounds(), { 14, 46, 12, 66 } },
        { "outMeter", v.outMeter.getBounds(), { 664, 46, 12, 66 } },
        { "inputKnob label", v.inputKnob.label.getBounds(), { 34, 24, 84, 18 } },
        { "inputKnob slider", v.inputKnob.slider.getBounds(), { 31, 46, 90, 84 } },
        { "outputKnob label", v.outputKnob.label.getBounds(), { 572, 24, 84, 18 } },
        { "outputKnob slider", v.outputKnob.slider.getBounds(), { 569, 46, 90, 84 } },
        { "compKnob label", v.compKnob.label.getBounds(), { 138, 24, 90, 18 } },
        { "compKnob slider", v.compKnob.slider.getBounds(), { 138, 46, 90, 84 } },
        { "grLabel", v.grLabel.getBounds(), { 228, 24, 34, 18 } },
        { "grMeter", v.grMeter.getBounds(), { 239, 46, 12, 66 } },
        { "grValueLabel", v.grValueLabel.getBounds(), { 228, 112, 34, 18 } },
        { "prevButton", v.prevButton.getBounds(), { 283, 44, 30, 30 } },
        { "presetBox", v.presetBox.getBounds(), { 321, 44, 192, 30 } },
        { "nextButton", v.nextButton.getBounds(), { 521, 44, 30, 30 } },
        { "tunerButton", v.tunerButton.getBounds(), { 283, 82, 76, 28 } },
        { "cabButton", v.cabButton.getBounds(), { 367, 82, 76, 28 } },
        { "settingsButton", v.settingsButton.getBounds(), { 451, 82, 34, 28 } },
        { "bypassButton", v.bypassButton.getBounds(), { 493, 82, 58, 28 } },
        { "siteLink", v.siteLink.getBounds(), { 325, 341, 40, 44 } },
        { "driveKnob label", v.driveKnob.label.getBounds(), { 119, 178, 226, 18 } },
        { "driveKnob slider", v.driveKnob.slider.getBounds(), { 137, 200, 190, 194 } },
        { "grindKnob label", v.grindKnob.label.getBounds(), { 335, 178, 226, 18 } },
        { "grindKnob slider", v.grindKnob.slider.getBounds(), { 363, 200, 190, 194 } },
        { "bassKnob label", v.bassKnob.label.getBounds(), { 99, 418, 123, 18 } },
        { "bassKnob slider", v.bassKnob.slider.getBounds(), { 104, 440, 112, 130 } },
        { "trebleKnob label", v.trebleKnob.label.getBounds(), { 222, 418, 123, 18 } },
        { "trebleKnob slider", v.trebleKnob.slider.getBounds(), { 227, 440, 112, 130 } },
        { "presenceKnob label", v.presenceKnob.label.getBounds(), { 345, 418, 123, 18 } },
        { "presenceKnob slider", v.presenceKnob.slider.getBounds(), { 350, 440, 112, 130 } },
        { "scoopKnob label", v.scoopKnob.label.getBounds(), { 468, 418, 123, 18 } },
        { "scoopKnob slider", v.scoopKnob.slider.getBounds(), { 473, 440, 112, 130 } },
        { "muteButton", v.muteButton.getBounds(), { 495, 550, 96, 22 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.actual, c.expected) << c.what;

    // Each divider stands midway between two neighbouring areas: input ends at 34 + 84 = 118 and
    // comp starts at 138, giving 128. In the same way 262 and 282 give 272, and 552 and 572 give
    // 562.
    EXPECT_EQ (v.dividerX[0], 128);
    EXPECT_EQ (v.dividerX[1], 272);
    EXPECT_EQ (v.dividerX[2], 562);
}

TEST (ViewLayout, GrindSwitchSitsFourteenPixelsRightOfTheGrindText)
{
    KeldorBassProcessor processor;
    KeldorBassView v (processor);

    juce::AttributedString text;
    // The width is measured with the caption's own font and size, so the expected place follows
    // the real glyphs. If the caption font changes, this has to change with it.
    text.append ("GRIND", KeldorLookAndFeel::makeBoldFont (15.0f));
    juce::TextLayout layout;
    // 1000 px is far more than the word needs, so it stays on one line and getWidth is the full
    // text width.
    layout.createLayout (text, 1000.0f);
    const auto textWidth = layout.getWidth();
    // Without a usable width the position check below would mean nothing, so the test stops here.
    ASSERT_GT (textWidth, 20.0f);
    const auto bounds = v.grindSwitch.getBounds();
    // With a text 50 px wide the switch would be centred at 448 + 25 + 14 = 487. Its bounds are
    // whole pixels, so the check allows 1 px.
    EXPECT_EQ (bounds.getWidth(), 20);
    EXPECT_EQ (bounds.getHeight(), 20);
    EXPECT_EQ (bounds.getY(), 177); // centred on the label row, cy = 187
    // The moved label (335, 226 wide) centres its text on 448.
    EXPECT_NEAR ((float) bounds.getCentreX(), 448.0f + textWidth * 0.5f + 14.0f, 1.0f);
}

TEST (ViewLayout, TunerSwapsTheAmplifierKnobsForTheMuteButton)
{
    KeldorBassProcessor processor;
    KeldorBassView v (processor);

    // Checks both sides of the swap in one place. The header controls are expected to be visible
    // in either state, so hiding too much fails as well.
    const auto expectKnobsShown = [&] (bool shown)
    {
        for (auto* part : ampKnobParts (v))
            EXPECT_EQ (part->isVisible(), shown) << part->getName();
        EXPECT_EQ (v.grindSwitch.isVisible(), shown);
        EXPECT_EQ (v.siteLink.isVisible(), shown);
        EXPECT_EQ (v.muteButton.isVisible(), !shown);
        for (juce::Component* c : std::initializer_list<juce::Component*>{
                 &v.inputKnob.slider, &v.compKnob.slider, &v.outputKnob.slider, &v.inMeter, &v.outMeter, &v.grMeter,
                 &v.presetBox, &v.bypassButton, &v.tunerButton, &v.cabButton })
            EXPECT_TRUE (c->isVisible()) << c->getName();
    };

    expectKnobsShown (true);

    // Made-up reading state, planted to show what each switch does to it: turning the tuner on
    // must leave it alone, turning it off must clear both counters.
    v.tunerHoldTicks = 12;
    v.numRecentPitches = 4;
    v.setTunerVisible (true);
    expectKnobsShown (false);
    EXPECT_EQ (v.tunerHoldTicks, 12); // switching on keeps a reading

    v.setTunerVisible (false);
    expectKnobsShown (true);
    EXPECT_EQ (v.tunerHoldTicks, 0);
    EXPECT_EQ (v.numRecentPitches, 0);
}

TEST (ViewLayout, AViewOpenedWhileTheTunerIsOnShowsTheTunerAtOnce)
{
    KeldorBassProcessor processor;
    // Set before the view is built. No click or message follows, so the constructor itself has to
    // pick up the flag.
    processor.tunerEnabled = true;
    KeldorBassView v (processor);

    EXPECT_TRUE (v.tunerButton.getToggleState());
    EXPECT_TRUE (v.muteButton.isVisible());
    EXPECT_FALSE (v.driveKnob.slider.isVisible());
    EXPECT_FALSE (v.siteLink.isVisible());
}

TEST (ViewLayout, HeaderPressDragsNothingOutsideTheStandaloneProgram)
{
    KeldorBassProcessor processor;
    // Stands in as the parent that a header drag could move. It is declared before the view, so
    // the view is destroyed first and leaves its parent cleanly.
    juce::Component window;
    window.setBounds (100, 100, 690, 596);
    KeldorBassView v (processor);
    window.addAndMakeVisible (v);

    auto source = juce::Desktop::getInstance().getMainMouseSource();
    // Builds a left-button event in the view's coordinates: the current position, where the press
    // began, and whether the mouse has moved since.
    const auto press = [&] (juce::Point<float> at, juce::Point<float> downAt, bool dragged)
    {
        return juce::MouseEvent (source, at, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &v,
                                 &v, juce::Time::getCurrentTime(), downAt, juce::Time::getCurrentTime(), 1, dragged);
    };

    // y = 10 lies inside the header, which is 142 px high, so the press lands where a window drag
    // would begin.
    v.mouseDown (press ({ 300.0f, 10.0f }, { 300.0f, 10.0f }, false));
    EXPECT_FALSE (v.isDraggingWindow);
    // Moves by (60, 50) from the press. A working drag would take the parent from (100, 100) to
    // (160, 150), so an unchanged position shows that none took place.
    v.mouseDrag (press ({ 360.0f, 60.0f }, { 300.0f, 10.0f }, true));
    v.mouseUp (press ({ 360.0f, 60.0f }, { 300.0f, 10.0f }, true));
    EXPECT_EQ (window.getPosition(), juce::Point<int> (100, 100));
}
