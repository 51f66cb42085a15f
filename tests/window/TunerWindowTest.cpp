#include "engine/KeldorBassProcessor.h"
#include "tests/TestSignals.h"
#include "tests/ui/UiTestHelpers.h"
#include "tests/window/AudioThread.h"
#include "tests/window/WindowTests.h"
#include "ui/KeldorBassEditor.h"
#include "ui/look/KeldorLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
/** Clicks a component through its window's peer, as the windowing system delivers a click. */
void click (juce::Component& target)
{
    auto* peer = target.getPeer();
    ASSERT_NE (peer, nullptr);
    const auto at = peer->getComponent().getLocalPoint (&target, target.getLocalBounds().getCentre().toFloat());
    auto time = juce::Time::currentTimeMillis();
    for (const auto mods :
         { juce::ModifierKeys::noModifiers, juce::ModifierKeys::leftButtonModifier, juce::ModifierKeys::noModifiers })
    {
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                juce::MouseInputSource::defaultPressure, 0.0f, time += 20);
        uitest::pumpMessages (10);
    }
}
} // namespace

TEST (TunerWindow, ABassToneMovesTheMetersAndShowsItsNote)
{
    REQUIRE_TEST_DISPLAY();
    KeldorBassProcessor processor;
    processor.prepareToPlay (48000.0, 512);

    auto editor = std::make_unique<KeldorBassEditor> (processor);
    editor->setTopLeftPosition (60, 60);
    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible (true);
    ASSERT_TRUE (uitest::pumpUntil ([&] { return editor->isShowing(); }, 2000));
    auto& view = editor->view;

    // an A string played again and again: 1.5 s of a decaying pluck, looped
    AudioThread audio (processor, testsignals::tunedPluck (55.0, 48000.0, 72000, 0.3, 0.6f, 5u));

    // the meters follow the audio: both level meters move, up and down
    float inLow = 1.0f, inHigh = 0.0f, outHigh = 0.0f;
    const auto end = juce::Time::getMillisecondCounterHiRes() + 2000;
    while (juce::Time::getMillisecondCounterHiRes() < end)
    {
        uitest::pumpMessages (33);
        inLow = std::min (inLow, view.inMeter.level);
        inHigh = std::max (inHigh, view.inMeter.level);
        outHigh = std::max (outHigh, view.outMeter.level);
    }
    EXPECT_GT (inHigh, 0.6f);
    EXPECT_LT (inLow, inHigh - 0.05f);
    EXPECT_GT (outHigh, 0.3f);

    // the tuner button in the window: the output is muted while tuning, and the A1 is analysed and drawn
    click (view.tunerButton);
    ASSERT_TRUE (processor.tunerEnabled.load());
    EXPECT_TRUE (uitest::pumpUntil (
        [&] { return view.tunerHoldTicks > 0 && view.tunerNoteName == "A" && view.tunerOctave == 1; }, 3000));
    EXPECT_TRUE (uitest::pumpUntil ([&] { return view.outMeter.level < 0.01f; }, 3000));
    EXPECT_GT (view.inMeter.level, 0.0f);

    // what the window paints: the note in the display's green (in tune) or ivory, as wide as a bold "A"; the
    // faceplate's shade and film grain lie over it, so its pixels are near that colour rather than equal to it
    const auto isNear = [] (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) +
                   std::abs (a.getBlue() - b.getBlue()) <
               60;
    };
    uitest::pumpMessages (200);
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    const juce::Colour noteColour =
        std::abs (view.tunerCents) < 3.0f ? juce::Colour (0xff4fd18b) : juce::Colour (0xfff1efe9);
    juce::Rectangle<int> inked;
    for (int y = 233; y < 421; ++y)
        for (int x = 115; x < 575; ++x)
            if (isNear (image.getPixelAt (x, y), noteColour))
                inked = inked.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : inked.getUnion ({ x, y, 1, 1 });
    const float glyphWidth = juce::GlyphArrangement::getStringWidth (KeldorLookAndFeel::makeBoldFont (150.0f), "A");
    EXPECT_NEAR ((float) inked.getWidth(), glyphWidth, 0.2f * glyphWidth) << inked.toString();
    EXPECT_NEAR (inked.getCentreX(), 345, 8);
    EXPECT_GT (inked.getHeight(), 60);

    editor->removeFromDesktop();
}
