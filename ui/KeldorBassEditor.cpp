#include "ui/KeldorBassEditor.h"

#include "engine/KeldorBassProcessor.h"
#include "ui/ScreenFit.h"
#include "ui/settings/Standalone.h"

#include <cmath>

namespace
{
constexpr int viewWidth = 690;
constexpr int viewHeight = 596;
constexpr int resizerSize = 30;
constexpr int renderDelayMs = 300;
const juce::Colour editorBackground{ 0xff131315 };

/** The restored scale limited to 0.7 .. 2.0; a value that is not a number gives 1.0. */
float clampRestoredScale (float scale)
{
    if (std::isnan (scale))
        return 1.0f;
    return juce::jlimit (0.7f, 2.0f, scale);
}

/** The scale the editor opens at: the restored one, or smaller when that would not fit the display. */
float openingScale (float restored)
{
    return fitScaleToArea (clampRestoredScale (restored), usableDisplayArea());
}
} // namespace

KeldorBassEditor::KeldorBassEditor (KeldorBassProcessor& processorToUse)
    : juce::AudioProcessorEditor (processorToUse)
    , processor (processorToUse)
    , view (processorToUse, openingScale (processorToUse.uiScale))
{
    const float storedScale = clampRestoredScale (processor.uiScale);
    const float initialScale = openingScale (processor.uiScale);

    setLookAndFeel (&view.lookAndFeel);

    addAndMakeVisible (view);
    setResizable (true, false);

    // Grows the still empty editor to the minimum, which runs resized once.
    setResizeLimits (483, 417, 1380, 1192);
    getConstrainer()->setFixedAspectRatio ((double) viewWidth / (double) viewHeight);

    resizer = std::make_unique<juce::ResizableCornerComponent> (this, getConstrainer());
    addAndMakeVisible (*resizer);
    // At 70 % the size set below equals the present one and runs no resized, so place the corner now.
    resizer->setBounds (getWidth() - resizerSize, getHeight() - resizerSize, resizerSize, resizerSize);

    // Shrunk to fit the screen, the editor keeps the stored scale until the user resizes it.
    if (initialScale < storedScale)
    {
        keptScale = storedScale;
        fittedWidth = juce::roundToInt ((float) viewWidth * initialScale);
    }
    setSize (juce::roundToInt ((float) viewWidth * initialScale), juce::roundToInt ((float) viewHeight * initialScale));
    if (keptScale > 0.0f)
        processor.uiScale = keptScale;
}

KeldorBassEditor::~KeldorBassEditor()
{
    stopTimer();
    setLookAndFeel (nullptr);
}

void KeldorBassEditor::paint (juce::Graphics& g)
{
    g.fillAll (editorBackground);
}

void KeldorBassEditor::resized()
{
    const float scale = (float) getWidth() / (float) viewWidth;
    view.setTransform (juce::AffineTransform::scale (scale));
    if (keptScale > 0.0f && getWidth() != fittedWidth)
        keptScale = 0.0f;
    processor.uiScale = keptScale > 0.0f ? keptScale : scale;

    if (resizer != nullptr)
        resizer->setBounds (getWidth() - resizerSize, getHeight() - resizerSize, resizerSize, resizerSize);

    startTimer (renderDelayMs);
}

void KeldorBassEditor::timerCallback()
{
    stopTimer();
    view.setRenderScale ((float) getWidth() / (float) viewWidth);
}

void KeldorBassEditor::prepareFaceplate (float storedScale)
{
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;
    juce::MessageManager::callAsync ([storedScale]
                                     { KeldorBassView::renderFaceplateAhead (openingScale (storedScale)); });
}

void KeldorBassEditor::parentHierarchyChanged()
{
    if (optionsButtonHidden || !isRunningStandalone())
        return;

    if (dynamic_cast<juce::DocumentWindow*> (getTopLevelComponent()) == nullptr)
        return;

    optionsButtonHidden = true;
    juce::MessageManager::callAsync ([editor = juce::Component::SafePointer<KeldorBassEditor> (this)]
                                     { hideOptionsButton (editor); });
}

void KeldorBassEditor::hideOptionsButton (juce::Component::SafePointer<KeldorBassEditor> editor)
{
    if (editor == nullptr)
        return;

    auto* window = dynamic_cast<juce::DocumentWindow*> (editor->getTopLevelComponent());
    if (window == nullptr)
        return;

    for (auto* child : window->getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child))
            if (button->getButtonText() == "Options")
                button->setVisible (false);
}
