#include "tests/TestSignals.h"
#include "tests/host/HostedPlugin.h"
#include "tests/window/TestDisplay.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <thread>
#include <vector>

extern bool hostTestHasDisplay;

namespace
{
/** The plug-in's editor in a top-level window of the host's, as a host shows it. */
struct HostWindow
{
    explicit HostWindow (juce::AudioProcessorEditor* editorToShow)
        : window ("Dravok", juce::Colours::black, 0, true)
        , editor (editorToShow)
    {
        window.setUsingNativeTitleBar (true);
        // Placed before the plug-in's window is embedded in it: the plug-in learns where its parent is when it is
        // embedded, and again only on some later events of its own window.
        window.setTopLeftPosition (30, 30);
        window.setContentNonOwned (editor.get(), true);
        window.setVisible (true);
        settle();
    }

    ~HostWindow()
    {
        // JUCE's embedding component of the host posts messages that point at itself when the plug-in's window
        // moves or resizes: they are all delivered while it still exists, before it goes
        window.setVisible (false);
        settle();
        window.clearContentComponent();
        editor = nullptr;
        settle();
    }

    // Window systems answer asynchronously, so sizes, visibility and window counts are read only
    // after 300 ms of dispatching.
    static void settle() { juce::MessageManager::getInstance()->runDispatchLoopUntil (300); }

    juce::DocumentWindow window;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

/** The host process's handlers of the signals that end it: a desktop's logout, Ctrl+C, a closed terminal. */
std::vector<void (*) (int)> quitSignalHandlers()
{
    std::vector<void (*) (int)> handlers;
    for (const int signal : { SIGTERM, SIGINT, SIGHUP })
    {
        struct sigaction action = {};
        sigaction (signal, nullptr, &action);
        handlers.push_back (action.sa_handler);
    }
    return handlers;
}
} // namespace

TEST (Vst3Editor, LeavesTheHostsQuitSignalsAlone)
{
    if (!hostTestHasDisplay)
        GTEST_SKIP() << "DRAVOK_TEST_DISPLAY is not set";

    const auto before = quitSignalHandlers();
    HostedPlugin plugin;
    HostWindow shown (plugin->createEditorIfNeeded());
    ASSERT_NE (shown.editor, nullptr);
    EXPECT_EQ (quitSignalHandlers(), before);
}

TEST (Vst3Editor, OpensAndClosesRepeatedlyWithoutLeavingWindowsBehind)
{
    if (!hostTestHasDisplay)
        GTEST_SKIP() << "DRAVOK_TEST_DISPLAY is not set";

    HostedPlugin plugin;
    ASSERT_TRUE (plugin->hasEditor());
    // The first editor also starts the plug-in's own connection to the X server, which stays for the module's
    // lifetime; count from there.
    {
        HostWindow first (plugin->createEditorIfNeeded());
        ASSERT_NE (first.editor, nullptr);
    }
    const auto windowsBefore = testdisplay::countWindowsOfThisProcess();
    const auto desktopBefore = juce::Desktop::getInstance().getNumComponents();

    for (int round = 0; round < 5; ++round)
    {
        SCOPED_TRACE (round);
        {
            HostWindow shown (plugin->createEditorIfNeeded());
            ASSERT_NE (shown.editor, nullptr);
            EXPECT_EQ (plugin->getActiveEditor(), shown.editor.get());
            EXPECT_EQ (shown.editor->getWidth(), 690);
            EXPECT_EQ (shown.editor->getHeight(), 596);
            EXPECT_TRUE (shown.editor->isShowing());
            // The host's window and the plug-in's own window inside it.
            EXPECT_EQ (testdisplay::countWindowsOfThisProcess(), windowsBefore + 2);
        }
        // Deleting the editor clears the active one. Were it still set, the next
        // createEditorIfNeeded would hand back the old pointer instead of building an editor.
        EXPECT_EQ (plugin->getActiveEditor(), nullptr);
        EXPECT_EQ (testdisplay::countWindowsOfThisProcess(), windowsBefore);
        EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopBefore);
    }
}

TEST (Vst3Editor, TheNextEditorOpensAtTheSizeTheHostLeftTheLastOneAt)
{
    if (!hostTestHasDisplay)
        GTEST_SKIP() << "DRAVOK_TEST_DISPLAY is not set";

    HostedPlugin plugin;
    {
        HostWindow shown (plugin->createEditorIfNeeded());
        ASSERT_NE (shown.editor, nullptr);
        // One and a half times the 690 by 596 the editor first opens at, so the proportions stay
        // the same.
        shown.editor->setSize (1035, 894);
        HostWindow::settle();
        EXPECT_EQ (shown.editor->getWidth(), 1035);
        EXPECT_EQ (shown.editor->getHeight(), 894);
    }

    // The first editor is gone by now, so the size can only come from what the same plug-in
    // instance has kept.
    HostWindow reopened (plugin->createEditorIfNeeded());
    ASSERT_NE (reopened.editor, nullptr);
    EXPECT_EQ (reopened.editor->getWidth(), 1035);
    EXPECT_EQ (reopened.editor->getHeight(), 894);
}

TEST (Vst3Editor, OpensAndClosesCleanlyWhileAudioRunsAndItsTimerTicks)
{
    if (!hostTestHasDisplay)
        GTEST_SKIP() << "DRAVOK_TEST_DISPLAY is not set";

    HostedPlugin plugin;
    constexpr int block = 512;
    plugin->prepareToPlay (48000.0, block);

    // the host's audio thread: a bass tone in real-time blocks, for as long as the test runs
    std::atomic<bool> stop{ false };
    std::atomic<float> outputPeak{ 0.0f };
    std::thread audio (
        [&]
        {
            // processBlock works in place, so the buffer needs room for the larger side: one input
            // and two outputs take two channels.
            const int channels = std::max (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels());
            juce::AudioBuffer<float> buffer (channels, block);
            juce::MidiBuffer midi;
            const auto tone = testsignals::sine (55.0, 48000.0, 48000, 0.5f);
            size_t pos = 0;
            while (!stop)
            {
                buffer.clear();
                for (int i = 0; i < block; ++i, pos = (pos + 1) % tone.size())
                    buffer.setSample (0, i, tone[pos]);
                plugin->processBlock (buffer, midi);
                // Only this thread writes the peak, so loading and then storing it loses no
                // update.
                outputPeak = std::max (outputPeak.load(), buffer.getMagnitude (0, block));
                juce::Thread::sleep (10);
            }
        });

    {
        HostWindow first (plugin->createEditorIfNeeded());
        ASSERT_NE (first.editor, nullptr);
    }
    const auto windowsBefore = testdisplay::countWindowsOfThisProcess();
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE (round);
        HostWindow shown (plugin->createEditorIfNeeded());
        ASSERT_NE (shown.editor, nullptr);
        // some 20 ticks of the view's timer reading the meters the audio thread writes
        juce::MessageManager::getInstance()->runDispatchLoopUntil (700);
        EXPECT_TRUE (shown.editor->isShowing());
    }
    // The thread has to end before releaseResources, which must not run alongside processBlock.
    stop = true;
    audio.join();

    EXPECT_EQ (plugin->getActiveEditor(), nullptr);
    EXPECT_EQ (testdisplay::countWindowsOfThisProcess(), windowsBefore);
    // Shows that audio really flowed while the editors came and went.
    EXPECT_GT (outputPeak.load(), 0.01f);
    plugin->releaseResources();
}

namespace
{
/** The plug-in's state with another stored editor scale. The host keeps the module's own state, the processor's XML
    with the wrapper's data after it, in base64 in the "IComponent" element of its own. */
void storeEditorScale (juce::AudioPluginInstance& plugin, double scale)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    auto hostXml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (hostXml, nullptr);
    auto* component = hostXml->getChildByName ("IComponent");
    ASSERT_NE (component, nullptr);
    juce::MemoryBlock moduleState;
    ASSERT_TRUE (moduleState.fromBase64Encoding (component->getAllSubText()));
    auto xml = juce::AudioProcessor::getXmlFromBinary (moduleState.getData(), (int) moduleState.getSize());
    ASSERT_NE (xml, nullptr);
    xml->setAttribute ("uiScale", scale);
    juce::AudioProcessor::copyXmlToBinary (*xml, moduleState);
    component->deleteAllTextElements();
    component->addTextElement (moduleState.toBase64Encoding());
    juce::AudioProcessor::copyXmlToBinary (*hostXml, state);
    plugin.setStateInformation (state.getData(), (int) state.getSize());
}

/** Presses the real pointer at a screen point, moves it to another in steps as a hand does, and lets go. */
void dragRealPointer (juce::Point<int> from, juce::Point<int> to)
{
    ASSERT_TRUE (testdisplay::movePointer (from.x, from.y));
    HostWindow::settle();
    ASSERT_TRUE (testdisplay::pressLeftButton (true));
    HostWindow::settle();
    for (int step = 1; step <= 8; ++step)
    {
        const auto p = from + (to - from) * step / 8;
        ASSERT_TRUE (testdisplay::movePointer (p.x, p.y));
        juce::MessageManager::getInstance()->runDispatchLoopUntil (60);
    }
    ASSERT_TRUE (testdisplay::pressLeftButton (false));
    HostWindow::settle();
}
} // namespace

// Runs on Xvfb screens of its own, 1280 x 800, 1920 x 1080 and 1920 x 1200 (tests/window/screen-size.sh): it moves the
// server's real pointer.
TEST (Vst3Editor, TheHostsWindowStaysOnTheScreenWhenReopenedAt200PercentAndWhenTheCornerIsPulledPastIt)
{
    if (!hostTestHasDisplay)
        GTEST_SKIP() << "DRAVOK_TEST_DISPLAY is not set";

    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    const auto pointerAtStart = juce::Desktop::getMousePosition();
    HostedPlugin plugin;
    // The first editor also opens the plug-in's own connection to the X server, which learns where the host's
    // window is only from events that come later.
    HostWindow (plugin->createEditorIfNeeded());
    storeEditorScale (*plugin, 2.0);
    {
        HostWindow reopened (plugin->createEditorIfNeeded());
        ASSERT_NE (reopened.editor, nullptr);
        EXPECT_GT (reopened.editor->getWidth(), 690);
        EXPECT_TRUE (area.contains (reopened.window.getScreenBounds())) << reopened.window.getScreenBounds().toString();
    }

    storeEditorScale (*plugin, 1.0);
    HostWindow shown (plugin->createEditorIfNeeded());
    ASSERT_NE (shown.editor, nullptr);
    ASSERT_EQ (shown.editor->getWidth(), 690);
    // The plug-in's corner resizer, 30 x 30 at the bottom-right, pulled with the real pointer to the screen's far
    // corner and so past the bottom, where the fixed ratio takes it.
    const auto corner = shown.editor->getScreenBounds().getBottomRight() - juce::Point<int> (15, 15);
    dragRealPointer (corner, area.getBottomRight() - juce::Point<int> (1, 1));
    EXPECT_GT (shown.editor->getWidth(), 690);
    EXPECT_TRUE (area.contains (shown.window.getScreenBounds())) << shown.window.getScreenBounds().toString();
    testdisplay::movePointer (pointerAtStart.x, pointerAtStart.y);
}
