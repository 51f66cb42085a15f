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
        window.setContentNonOwned (editor.get(), true);
        window.setTopLeftPosition (30, 30);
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
        shown.editor->setSize (1035, 894);
        HostWindow::settle();
        EXPECT_EQ (shown.editor->getWidth(), 1035);
        EXPECT_EQ (shown.editor->getHeight(), 894);
    }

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
    stop = true;
    audio.join();

    EXPECT_EQ (plugin->getActiveEditor(), nullptr);
    EXPECT_EQ (testdisplay::countWindowsOfThisProcess(), windowsBefore);
    EXPECT_GT (outputPeak.load(), 0.01f);
    plugin->releaseResources();
}
