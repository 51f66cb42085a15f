#pragma once

#include "ui/painting/NoiseGrid.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** The view's own painting around its children: the textured backdrop, the header dividers, the faceplate's
    shadow and feet, the divider between the knob rows, the diagonal shade and the film grain. All in view units. */
namespace Backdrop
{
/** The backdrop's colour field before rounding: radial lift, vignette and three noise grids over a texture of
    textureWidth x textureHeight pixels. */
struct Field
{
    Field (int textureWidth, int textureHeight);

    /** Red, green and blue of pixel (x, y) for a dither value d (-1.5 .. 1.5), not yet rounded or clamped. */
    std::array<float, 3> channels (int x, int y, float d, bool light) const;

    float width, height;
    NoiseGrid coarse, middle, fine;
};

/** The backdrop texture for a view of width x height in the given theme: twice the view's size, opaque RGB. */
juce::Image renderTexture (int width, int height, bool light);

/** The same texture, rendered once per process and theme and shared by every view. */
juce::Image sharedTexture (int width, int height, bool light);

/** The three thin vertical dividers of the header strip. */
void drawHeaderDividers (juce::Graphics& g, juce::Rectangle<int> headerArea, const int (&dividerX)[3], bool light);

/** The faceplate's drop shadow, blurred once per process and afterwards only drawn. */
void drawPanelShadow (juce::Graphics& g, juce::Rectangle<int> panelArea, juce::Rectangle<int> viewBounds);

/** The two metal feet on the faceplate's top edge, with their shadows. */
void drawPanelFeet (juce::Graphics& g, juce::Rectangle<int> panelArea);

/** The faint line between the two rows of amplifier knobs. */
void drawSectionDivider (juce::Graphics& g, juce::Rectangle<int> panelArea, int y);

/** Darkens the visible faceplate towards its bottom-right corner. */
void drawPanelShade (juce::Graphics& g, juce::Rectangle<int> panelArea, int viewHeight);

/** The 256 x 256 film-grain tile. */
juce::Image makeGrainTile();

/** Tiles the grain over the area, one tile every 128 units. */
void drawGrain (juce::Graphics& g, const juce::Image& grainTile, juce::Rectangle<int> area);
} // namespace Backdrop
