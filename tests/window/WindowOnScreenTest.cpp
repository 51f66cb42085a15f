#include "engine/KeldorBassProcessor.h"
#include "tests/ui/UiTestHelpers.h"
#include "tests/window/EditorWindow.h"
#include "tests/window/PeerMouse.h"
#include "tests/window/WindowTests.h"
#include "ui/KeldorBassEditor.h"

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>

// Needs the two module headers above.
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <gtest/gtest.h>

#include <cstdlib>

// tests/window/screen-size.sh runs these on 1920 x 1080 and 1280 x 800 screens; the window label's own Xvfb screen
// is 1920 x 1200.
namespace
{
enum class Holder
{
    standaloneMuted,
    standaloneUnmuted,
    host
};

const char* nameOf (Holder h)
{
    return h == Holder::host ? "host window" : h == Holder::standaloneMuted ? "standalone, input muted" : "standalone";
}

/** The editor in the window of the standalone program or of a host, opened at a stored scale. */
struct OpenWindow
{
    OpenWindow (Holder holder, float storedScale)
    {
        if (holder == Holder::host)
        {
            hostProcessor.uiScale = storedScale;
            // Placed where a host puts its plug-in windows, below a menu bar.
            host = std::make_unique<EditorWindow> (hostProcessor, juce::Point<int> (40, 40));
            processor = &hostProcessor;
            editor = host->editor;
            window = &host->window;
        }
        else
        {
            KeldorBassProcessor saved;
            saved.uiScale = storedScale;
            juce::MemoryBlock state;
            saved.getStateInformation (state);
            settings.setValue ("filterState", state.toBase64Encoding());
            settings.setValue ("shouldMuteInput", holder == Holder::standaloneMuted);
            standalone =
                std::make_unique<juce::StandaloneFilterWindow> ("Dravok", juce::Colours::black, &settings, false);
            standalone->setVisible (true);
            processor = dynamic_cast<KeldorBassProcessor*> (standalone->getAudioProcessor());
            editor = dynamic_cast<KeldorBassEditor*> (processor->getActiveEditor());
            window = standalone.get();
        }
        uitest::pumpUntil ([this] { return window->isShowing(); }, 2000);
        uitest::pumpMessages (200);
    }

    /** The window as the screen shows it, with the window system's frame. */
    juce::Rectangle<int> frame() const
    {
        auto bounds = window->getScreenBounds();
        if (auto* peer = window->getPeer())
            if (const auto frameSize = peer->getFrameSizeIfPresent())
                bounds = frameSize->addedTo (bounds);
        return bounds;
    }

    juce::PropertySet settings;
    std::unique_ptr<juce::StandaloneFilterWindow> standalone;
    KeldorBassProcessor hostProcessor;
    std::unique_ptr<EditorWindow> host;
    KeldorBassProcessor* processor = nullptr;
    KeldorBassEditor* editor = nullptr;
    juce::Component* window = nullptr;
};

/** The test screen's usable area; the runner names the screen's size. */
juce::Rectangle<int> screenArea()
{
    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    if (const char* expected = std::getenv ("DRAVOK_SCREEN_SIZE"))
    {
        EXPECT_EQ (juce::String (area.getWidth()) + "x" + juce::String (area.getHeight()), juce::String (expected));
    }
    return area;
}

/** At 200 %, or as large as the screen lets the window be: it reaches the screen's right or bottom edge. */
bool takesWhatTheScreenGives (const OpenWindow& w, juce::Rectangle<int> area)
{
    return w.editor->getWidth() == 1380 || w.frame().getBottom() >= area.getBottom() - 2 ||
           w.frame().getRight() >= area.getRight() - 2;
}

const Holder holders[] = { Holder::standaloneMuted, Holder::standaloneUnmuted, Holder::host };
} // namespace

TEST (WindowOnScreen, AWindowReopenedAtAStored200PercentLiesInsideTheScreen)
{
    REQUIRE_TEST_DISPLAY();
    const auto area = screenArea();
    for (const auto holder : holders)
    {
        SCOPED_TRACE (nameOf (holder));
        OpenWindow w (holder, 2.0f);
        ASSERT_NE (w.editor, nullptr);
        ASSERT_TRUE (w.window->isShowing());

        EXPECT_TRUE (area.contains (w.frame())) << w.frame().toString() << " on " << area.toString();
        EXPECT_TRUE (area.contains (w.editor->resizer->getScreenBounds()));
        EXPECT_TRUE (takesWhatTheScreenGives (w, area)) << w.frame().toString();
        // Shown smaller, the editor keeps the stored scale for a larger screen.
        EXPECT_FLOAT_EQ (w.processor->uiScale, 2.0f);
        EXPECT_FLOAT_EQ (w.editor->view.getTransform().mat00, (float) w.editor->getWidth() / 690.0f);
    }
}

TEST (WindowOnScreen, DraggingTheCornerFarBeyondTheScreenStopsWhereTheWindowMeetsItsEdge)
{
    REQUIRE_TEST_DISPLAY();
    const auto area = screenArea();
    const auto pointerAtStart = juce::Desktop::getMousePosition();
    for (const auto holder : holders)
    {
        SCOPED_TRACE (nameOf (holder));
        OpenWindow w (holder, 1.0f);
        ASSERT_NE (w.editor, nullptr);
        ASSERT_NE (w.window->getPeer(), nullptr);
        auto& editor = *w.editor;

        PeerMouse mouse{ *w.window->getPeer() };
        pullCorner (mouse, *editor.resizer, { 3000.0f, 2500.0f }, 5);
        uitest::pumpMessages (50);

        // The corner stays where it can be grabbed again.
        EXPECT_TRUE (area.contains (editor.resizer->getScreenBounds())) << editor.resizer->getScreenBounds().toString();
        EXPECT_TRUE (area.contains (w.frame())) << w.frame().toString() << " on " << area.toString();
        EXPECT_TRUE (takesWhatTheScreenGives (w, area)) << w.frame().toString();
        EXPECT_NEAR ((double) editor.getWidth() / editor.getHeight(), 690.0 / 596.0, 0.005);
        EXPECT_FLOAT_EQ (w.processor->uiScale, (float) editor.getWidth() / 690.0f);
    }
    testdisplay::movePointer (pointerAtStart.x, pointerAtStart.y);
}
