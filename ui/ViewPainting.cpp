#include "ui/KeldorBassView.h"
#include "ui/painting/BackdropPainting.h"
#include "ui/settings/Settings.h"

#include <cmath>

void KeldorBassView::paint (juce::Graphics& g)
{
    // Rendered here rather than under paintUnderChildren: the layer's key holds the texture it is made of.
    if (backgroundTexture.isNull() || backgroundTexture.getWidth() != 2 * getWidth() ||
        backgroundTexture.getHeight() != 2 * getHeight())
        renderBackgroundTexture();

    const bool tunerOn = tunerButton.getToggleState();
    if (paintDirectly)
    {
        layers.reset();
        paintUnderChildren (g);
    }
    else
    {
        const float scale = DeviceLayer::deviceScaleOf (g);
        UnderLayerKey key{ scale,
                           getLocalBounds(),
                           lightMode,
                           tunerOn,
                           { backgroundTexture, faceplateImage, faceplateExtras, glowImage } };
        if (!key.sameAs (layers.underKey))
        {
            layers.under =
                DeviceLayer::render (getLocalBounds(), scale, [this] (juce::Graphics& lg) { paintUnderChildren (lg); });
            layers.underKey = std::move (key);
        }
        layers.under.draw (g);
    }

    if (tunerOn)
        drawTunerReading (g, tunerArea);
}

void KeldorBassView::paintUnderChildren (juce::Graphics& g)
{
    const float deviceScale = DeviceLayer::deviceScaleOf (g);
    const bool wholePixels = std::abs (deviceScale - std::round (deviceScale)) < 1.0e-4f;
    {
        // The opaque plate covers its inside, so nothing under it is drawn. Only a clip on whole device pixels
        // leaves the pixels it lets through unchanged.
        juce::Graphics::ScopedSaveState state (g);
        if (faceplateImage.isValid() && wholePixels)
        {
            // Inside the outline away from the rounded corners, 2 units clear of the soft edge.
            g.excludeClipRegion (panelArea.reduced (2, 26));
            g.excludeClipRegion (panelArea.reduced (26, 2));
        }

        g.fillAll (juce::Colours::black);
        g.drawImage (backgroundTexture, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);

        Backdrop::drawHeaderDividers (g, headerArea, dividerX, lightMode);
        Backdrop::drawPanelShadow (g, panelArea, getLocalBounds());
    }
    Backdrop::drawPanelFeet (g, panelArea);

    g.setOpacity (1.0f);
    const auto* set = wholePixels ? faceplate.get() : nullptr;
    const bool tunerOn = tunerButton.getToggleState();
    drawStretched (g, faceplateImage, panelArea, nullptr);
    if (!tunerOn)
        drawStretched (g, faceplateExtras, panelArea, set != nullptr ? &set->extrasCover : nullptr);
    drawStretched (g, glowImage, glowArea, set != nullptr ? &set->glowCover : nullptr);

    if (tunerOn)
        drawTunerPanel (g, tunerArea);
    else
        Backdrop::drawSectionDivider (g, panelArea, (driveKnob.slider.getBottom() + bassKnob.label.getY()) / 2);
}

void KeldorBassView::paintOverChildren (juce::Graphics& g)
{
    const float scale = DeviceLayer::deviceScaleOf (g);
    // Both layers span the whole view: made with another origin, the gradient and the outline's edge would round
    // differently by a level here and there.
    const auto viewArea = getLocalBounds();
    {
        // The shade belongs to the faceplate: an open overlay's card, drawn above it, stays clear of it.
        juce::Graphics::ScopedSaveState state (g);
        if (settingsPanel != nullptr)
            g.excludeClipRegion (settingsPanel->getCardBounds());
        if (audioPanel != nullptr)
            g.excludeClipRegion (audioPanel->getCardBounds());
        if (paintDirectly)
        {
            Backdrop::drawPanelShade (g, panelArea, getHeight());
        }
        else if (g.clipRegionIntersects (panelArea))
        {
            if (!layers.shade.isFor (viewArea, scale))
                layers.shade = DeviceLayer::render (viewArea, scale,
                                                    [this] (juce::Graphics& lg)
                                                    { Backdrop::drawPanelShade (lg, panelArea, getHeight()); });
            layers.shade.draw (g);
        }
    }

    if (grainTile.isNull())
        grainTile = Backdrop::makeGrainTile();
    if (paintDirectly)
    {
        Backdrop::drawGrain (g, grainTile, getLocalBounds());
        return;
    }
    if (!layers.grain.isFor (viewArea, scale))
        layers.grain = DeviceLayer::render (
            viewArea, scale, [this] (juce::Graphics& lg) { Backdrop::drawGrain (lg, grainTile, getLocalBounds()); });
    layers.grain.draw (g);
}
