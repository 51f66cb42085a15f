#pragma once

#include "engine/KeldorBassProcessor.h"
#include "tests/ui/UiTestHelpers.h"
#include "ui/KeldorBassEditor.h"

/** The editor in a plain top-level window on the desktop, as a host shows it. The default place leaves a 1920 x 1200
    screen room for the editor at 200 %; the editor fits itself to the room below and right of its place. */
struct EditorWindow
{
    explicit EditorWindow (KeldorBassProcessor& processor, juce::Point<int> topLeft = { 40, 0 })
        : window ("Dravok test", juce::Colours::black, 0, true)
    {
        editor = new KeldorBassEditor (processor);
        window.setUsingNativeTitleBar (true);
        window.setContentOwned (editor, true);
        window.setTopLeftPosition (topLeft);
        window.setVisible (true);
        uitest::pumpUntil ([this] { return window.getPeer() != nullptr && editor->isShowing(); }, 2000);
        uitest::pumpMessages (100);
    }

    juce::DocumentWindow window;
    KeldorBassEditor* editor = nullptr;
};
