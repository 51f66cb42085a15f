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
    // It fills every pixel: what lies behind it need not be painted.
    setOpaque (true);

    addAndMakeVisible (view);

    constrainer.setSizeLimits (483, 417, 1380, 1192);
    constrainer.setFixedAspectRatio ((double) viewWidth / (double) viewHeight);
    setConstrainer (&constrainer);
    setResizable (true, false);
    // Grows the still empty editor to the minimum, which runs resized once.
    setBoundsConstrained (getBounds());

    // A window shown only after the editor was placed in it is fitted when it shows.
    constrainer.onTopLevelShown = [this] { postFitToScreen(); };

    resizer = std::make_unique<juce::ResizableCornerComponent> (this, &constrainer);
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

    quitStandaloneOnSignals();
}

KeldorBassEditor::~KeldorBassEditor()
{
    stopTimer();
    setLookAndFeel (nullptr);
    setConstrainer (nullptr);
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

    // A drag repaints at a new scale at every step: composited layers would be thrown away at once.
    if (isShowing())
        view.paintDirectly = true;
    startTimer (renderDelayMs);
}

void KeldorBassEditor::timerCallback()
{
    stopTimer();
    view.paintDirectly = false;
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
    constrainer.watchTopLevel();
    if (getPeer() != nullptr)
        postFitToScreen();

    if (optionsButtonHidden || !isRunningStandalone())
        return;

    if (dynamic_cast<juce::DocumentWindow*> (getTopLevelComponent()) == nullptr)
        return;

    optionsButtonHidden = true;
    juce::MessageManager::callAsync ([editor = juce::Component::SafePointer<KeldorBassEditor> (this)]
                                     { hideOptionsButton (editor); });
}

void KeldorBassEditor::postFitToScreen()
{
    // Posted: the window that holds the editor is placed and shown after its parents change.
    if (!fittedToScreen)
        juce::MessageManager::callAsync (
            [editor = juce::Component::SafePointer<KeldorBassEditor> (this)]
            {
                if (editor != nullptr)
                    editor->fitToScreen();
            });
}

void KeldorBassEditor::fitToScreen()
{
    if (fittedToScreen || !isShowing())
        return;
    const auto frame = windowFrameAround (*this);
    const auto area = usableAreaFor (frame);
    if (area.isEmpty())
        return;
    fittedToScreen = true;

    const auto decorations = decorationsAround (*this);
    const float wanted = keptScale > 0.0f ? keptScale : (float) getWidth() / (float) viewWidth;
    // The standalone program's window is the wrapper's own and may move; a host's window is the host's.
    auto* ownWindow = isRunningStandalone() ? dynamic_cast<juce::DocumentWindow*> (getTopLevelComponent()) : nullptr;
    float scale = fitScaleToArea (wanted, area, decorations);
    if (ownWindow == nullptr)
    {
        const auto room = editorRoom (area, decorations, getScreenBounds(), false, false);
        scale = room.isEmpty() ? 0.7f : fitScaleToArea (wanted, room);
    }

    const int width = juce::roundToInt ((float) viewWidth * scale);
    const int height = juce::roundToInt ((float) viewHeight * scale);
    if (ownWindow != nullptr)
    {
        // Moved first, so that the resize below finds the room it was fitted to. Too large even at 70 %, the
        // window keeps its title bar on the screen.
        const int right = area.getRight() - width - decorations.getLeftAndRight();
        const int bottom = area.getBottom() - height - decorations.getTopAndBottom();
        const juce::Point<int> placed{ juce::jmax (area.getX(), juce::jmin (frame.getX(), right)),
                                       juce::jmax (area.getY(), juce::jmin (frame.getY(), bottom)) };
        ownWindow->setTopLeftPosition (ownWindow->getPosition() + placed - frame.getPosition());
    }
    if (width != getWidth())
    {
        if (scale < wanted)
        {
            keptScale = wanted;
            fittedWidth = width;
        }
        setSize (width, height);
    }
    constrainer.followDisplay();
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
