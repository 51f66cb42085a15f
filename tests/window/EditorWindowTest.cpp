/*
 * Exercises the editor inside real desktop windows: corner resizing, the scale carried from one
 * editor to the next, a double click on a knob, and the standalone window's button and header.
 * Most tests put an EditorWindow around a processor and feed PeerMouse events straight to the
 * window's peer, then compare what the editor shows with what the processor holds. The standalone
 * test uses the pointer of the X server instead, because dragging a window depends on the live
 * pointer position. Every test needs the test display, so that check comes before a window is
 * made.
 */
#include "tests/window/EditorWindow.h"
#include "engine/KeldorBassProcessor.h"
#include "tests/ui/UiTestHelpers.h"
#include "tests/window/PeerMouse.h"
#include "tests/window/TestDisplay.h"
#include "tests/window/WindowTests.h"
#include "ui/KeldorBassEditor.h"

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>

// Needs the two module headers above.
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <gtest/gtest.h>

namespace
{
float viewScale (const KeldorBassEditor& editor)
{
    // The horizontal factor of the transform, which is the whole scale as long as the view is only
    // scaled and not rotated.
    return editor.view.getTransform().mat00;
}
} // namespace

TEST (EditorWindow, DraggingTheCornerResizerScalesTheViewAndStoresTheScale)
{
    REQUIRE_TEST_DISPLAY();
    KeldorBassProcessor processor;
    EditorWindow w (processor);
    auto& editor = *w.editor;
    ASSERT_NE (w.window.getPeer(), nullptr);
    ASSERT_EQ (editor.getWidth(), 690);
    PeerMouse mouse{ *w.window.getPeer() };

    // pullCorner moves the real pointer, so its place is kept here and restored at the end for the
    // tests that follow.
    const auto pointerAtStart = juce::Desktop::getMousePosition();

    // Grab the corner resizer and pull it to 150 % in a few steps.
    pullCorner (mouse, *editor.resizer, { 345.0f, 298.0f }, 5);

    // 690 + 345 = 1035, which is 1.5 times the unscaled width; the height likewise grows by half,
    // from 596 to 894.
    EXPECT_EQ (editor.getWidth(), 1035);
    EXPECT_NEAR (editor.getHeight(), 894, 1);
    EXPECT_FLOAT_EQ (processor.uiScale, 1.5f);
    EXPECT_FLOAT_EQ (viewScale (editor), 1.5f);
    EXPECT_EQ (editor.resizer->getBounds(), juce::Rectangle<int> (1005, editor.getHeight() - 30, 30, 30));
    // The window follows its content, and on screen the view fills the editor.
    EXPECT_EQ (w.window.getContentComponent()->getBounds().getWidth(), 1035);
    // Screen bounds include the view's transform, so they can be compared with the editor's size
    // in a way the view's own unscaled bounds cannot.
    const auto viewOnScreen = editor.view.getScreenBounds();
    EXPECT_EQ (viewOnScreen.getPosition(), editor.getScreenPosition());
    EXPECT_NEAR (viewOnScreen.getWidth(), 1035, 1);

    // The faceplate is rendered for the new size once the drag has rested.
    EXPECT_TRUE (uitest::pumpUntil ([&] { return editor.view.faceplateImage.getWidth() == 1620; }, 4000));
    EXPECT_FLOAT_EQ (editor.view.renderScale, 3.0f);

    // A click lands on the control drawn under the pointer at this scale.
    ASSERT_FALSE (processor.bypassed.load());
    // The button's centre is in unscaled view coordinates; mouse.at converts it through the view's
    // transform, so a wrong transform would make the click miss.
    mouse.click (mouse.at (editor.view, editor.view.bypassButton.getBounds().getCentre().toFloat()));
    EXPECT_TRUE (processor.bypassed.load());
    EXPECT_TRUE (editor.view.bypassButton.getToggleState());

    // Pulling the corner back beyond the minimum stops at 70 %.
    pullCorner (mouse, *editor.resizer, { -600.0f, -518.0f }, 1);
    // The pull asks for 1035 - 600 = 435, less than the minimum of 0.7 * 690 = 483, so the limit
    // decides the width.
    EXPECT_EQ (editor.getWidth(), 483);
    EXPECT_FLOAT_EQ (processor.uiScale, 0.7f);
    testdisplay::movePointer (pointerAtStart.x, pointerAtStart.y);
}

TEST (EditorWindow, ANewEditorOpensAtTheLastEditorsScale)
{
    REQUIRE_TEST_DISPLAY();
    KeldorBassProcessor processor;
    {
        // The block destroys the first window before the second is built, so only the processor
        // can carry the scale across: 828 / 690 = 1.2.
        EditorWindow w (processor);
        w.editor->setBoundsConstrained ({ 0, 0, 828, 715 });
        EXPECT_FLOAT_EQ (processor.uiScale, 1.2f);
    }
    EditorWindow reopened (processor);
    EXPECT_EQ (reopened.editor->getWidth(), 828);
    EXPECT_EQ (reopened.editor->getHeight(), 715);
}

TEST (EditorWindow, DoubleClickReturnsAKnobToItsDefaultInOneGesture)
{
    REQUIRE_TEST_DISPLAY();
    KeldorBassProcessor processor;
    auto* bass = processor.apvts.getParameter ("ampBass");
    // Parameters are set as 0 to 1, so the plain value is converted first. It must differ from the
    // default of 8.5, or the reset would not show.
    bass->setValueNotifyingHost (bass->convertTo0to1 (2.0f));

    struct Gestures : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int, bool starting) override { (starting ? begun : ended)++; }
        int begun = 0, ended = 0;
    } gestures;
    bass->addListener (&gestures);

    EditorWindow w (processor);
    PeerMouse mouse{ *w.window.getPeer() };
    auto& slider = w.editor->view.bassKnob.slider;
    ASSERT_DOUBLE_EQ (slider.getValue(), 2.0);
    const auto centre = mouse.at (slider, { (float) slider.getWidth() * 0.5f, 50.0f });
    mouse.move (centre);
    // PeerMouse advances its clock by 20 ms per event, so the two presses are 40 ms apart at one
    // position and count as a double click.
    mouse.down (centre);
    mouse.up (centre);
    mouse.down (centre);
    mouse.up (centre);

    EXPECT_NEAR (processor.apvts.getRawParameterValue ("ampBass")->load(), 8.5f, 1.0e-4f);
    EXPECT_DOUBLE_EQ (slider.getValue(), 8.5);
    // An unbalanced gesture would leave a host believing the knob is still held. The count itself
    // is left open, only at least one is required.
    EXPECT_EQ (gestures.begun, gestures.ended);
    EXPECT_GE (gestures.begun, 1);
    // The listener is a local that is destroyed before the processor, so it has to be taken off
    // the parameter first.
    bass->removeListener (&gestures);
}

TEST (StandaloneWindow, HidesOptionsAndDragsTheWindowByItsHeader)
{
    REQUIRE_TEST_DISPLAY();
    juce::StandaloneFilterWindow window ("Dravok", juce::Colours::black, nullptr, false);
    window.setVisible (true);
    ASSERT_TRUE (uitest::pumpUntil ([&] { return window.getPeer() != nullptr && window.isShowing(); }, 2000));

    auto* editor = dynamic_cast<KeldorBassEditor*> (window.getAudioProcessor()->getActiveEditor());
    ASSERT_NE (editor, nullptr);
    juce::Button* options = nullptr;
    for (auto* child : window.getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child);
            button != nullptr && button->getButtonText() == "Options")
            options = button;
    ASSERT_NE (options, nullptr);

    EXPECT_TRUE (uitest::pumpUntil ([&] { return !options->isVisible(); }, 1000));
    EXPECT_TRUE (editor->optionsButtonHidden);
    // Keeps the message loop running a little longer, so that a later layout or repaint showing
    // the button again would be caught.
    uitest::pumpMessages (100);
    EXPECT_FALSE (options->isVisible()) << "shown again";

    // The real pointer, through the X server: the window dragger reads the pointer's live position.
    auto& view = editor->view;
    // Presses at x = 20 and the given height in the view, drags by (60, 40) in four steps and
    // returns how far the window moved.
    const auto dragBy = [&] (float viewY)
    {
        const auto start = window.getPosition();
        // Worked out anew for each drag, since the drag before may have moved the window and the
        // view with it.
        const auto from = view.localPointToGlobal (juce::Point<float> (20.0f, viewY)).roundToInt();
        const auto moveTo = [] (juce::Point<int> p)
        {
            EXPECT_TRUE (testdisplay::movePointer (p.x, p.y));
            uitest::pumpMessages (30);
        };
        moveTo (from);
        EXPECT_TRUE (testdisplay::pressLeftButton (true));
        uitest::pumpMessages (30);
        for (int step = 1; step <= 4; ++step)
            moveTo (from + juce::Point<int> (15, 10) * step);
        EXPECT_TRUE (testdisplay::pressLeftButton (false));
        uitest::pumpMessages (50);
        return window.getPosition() - start;
    };

    // The two heights lie on either side of the header's lower edge: a press at 141 moves the
    // window by the full distance, one at 142 not at all.
    EXPECT_EQ (dragBy (141.0f), juce::Point<int> (60, 40));
    EXPECT_FALSE (view.isDraggingWindow);
    EXPECT_EQ (dragBy (142.0f), juce::Point<int> (0, 0));
}
