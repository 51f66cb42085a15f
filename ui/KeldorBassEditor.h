#pragma once

#include "ui/KeldorBassView.h"
#include "ui/ScreenConstrainer.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class KeldorBassProcessor;

/** The plug-in editor: shows the 690 x 596 view scaled between 70 % and 200 % at a fixed aspect ratio, keeps the
    scale in the processor and, in the standalone program, hides the window's "Options" button and lets the quit
    signals end the program with its settings saved. */
class KeldorBassEditor : public juce::AudioProcessorEditor, public juce::Timer
{
public:
    /** Opens at the processor's stored scale, clamped to 0.7 .. 2.0 (a stored value that is not a number opens at 1.0)
        and reduced to the largest scale that fits the display's usable area; once shown in its window, reduced
        again if that window, with what it adds around the editor, does not fit. */
    explicit KeldorBassEditor (KeldorBassProcessor& processorToUse);
    ~KeldorBassEditor() override;

    /** In the standalone program, posts the hiding of the window's "Options" button once the editor sits in it;
        posts fitToScreen while the editor has a window on the screen and has not been fitted to it. */
    void parentHierarchyChanged() override;
    /** Fills what the scaled view leaves uncovered. */
    void paint (juce::Graphics& g) override;
    /** Scales the view to the new width, stores the scale and restarts the 300 ms render countdown. */
    void resized() override;
    /** 300 ms after the last resize: lets the view render its faceplate for the new scale. */
    void timerCallback() override;

    /** Has the faceplate for an editor opening at the stored scale rendered in the background, posted to the
        message thread: a prepared processor's first editor finds it ready. Any thread; nothing without a message
        manager. */
    static void prepareFaceplate (float storedScale);

    /** Hides every "Options" button directly inside the editor's top-level window; nothing when the editor is gone. */
    static void hideOptionsButton (juce::Component::SafePointer<KeldorBassEditor> editor);

    /** Once, when the editor first shows in a window: the largest scale up to the one it opened for at which that
        window, decorations included, lies inside the usable area of its display. The standalone program's own
        window is moved inside it as well; a host's window stays where the host put it, and the editor fits between
        its place and the display's far edges. Nothing while the editor is not showing. */
    void fitToScreen();
    /** Posts fitToScreen unless the editor has been fitted. */
    void postFitToScreen();

    bool optionsButtonHidden = false;
    KeldorBassProcessor& processor;
    KeldorBassView view;
    /** Limits, ratio and the display's bound of every resize; the corner resizer and the wrappers work on it. */
    ScreenConstrainer constrainer{ *this };
    std::unique_ptr<juce::ResizableCornerComponent> resizer;
    /** While the editor shows smaller than the stored scale to fit the screen: the stored scale, kept until the
        width differs from fittedWidth; 0 otherwise. */
    float keptScale = 0.0f;
    int fittedWidth = 0;
    bool fittedToScreen = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeldorBassEditor)
};
