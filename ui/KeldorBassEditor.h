#pragma once

#include "ui/KeldorBassView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class KeldorBassProcessor;

/** The plug-in editor: shows the 690 x 596 view scaled between 70 % and 200 % at a fixed aspect ratio, keeps the
    scale in the processor and, in the standalone program, hides the window's "Options" button. */
class KeldorBassEditor : public juce::AudioProcessorEditor, public juce::Timer
{
public:
    /** Opens at the processor's stored scale, clamped to 0.7 .. 2.0 (a stored value that is not a number opens at 1.0)
        and reduced to the largest scale that fits the display's usable area. */
    explicit KeldorBassEditor (KeldorBassProcessor& processorToUse);
    ~KeldorBassEditor() override;

    /** In the standalone program, posts the hiding of the window's "Options" button once the editor sits in it. */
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

    bool optionsButtonHidden = false;
    KeldorBassProcessor& processor;
    KeldorBassView view;
    std::unique_ptr<juce::ResizableCornerComponent> resizer;
    /** While the editor opens smaller than the stored scale to fit the screen: the stored scale, kept until the
        width differs from fittedWidth; 0 otherwise. */
    float keptScale = 0.0f;
    int fittedWidth = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeldorBassEditor)
};
