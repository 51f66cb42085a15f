#pragma once

#include "engine/KeldorBassProcessor.h"
#include "tests/ui/UiTestHelpers.h"
#include "ui/KeldorBassEditor.h"

/** The editor in a plain top-level window on the desktop, as a host shows it. */
struct EditorWindow
{
    explicit EditorWindow (KeldorBassProcessor& processor)
        : window ("Dravok test", juce::Colours::black, 0, true)
    {
        editor = new KeldorBassEditor (processor);
        window.setUsingNativeTitleBar (true);
        window.setContentOwned (editor, true);
        window.setTopLeftPosition (40, 40);
        window.setVisible (true);
        uitest::pumpUntil ([this] { return window.getPeer() != nullptr && editor->isShowing(); }, 2000);
        uitest::pumpMessages (100);
    }

    juce::DocumentWindow window;
    KeldorBassEditor* editor = nullptr;
};
