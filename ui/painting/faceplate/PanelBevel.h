#pragma once

#include "ui/painting/faceplate/FaceplateLayer.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Faceplate
{
/** The bevel's shading of device pixel (x, y) of a W x H panel rendered at rs pixels per unit: cream where the
    6-unit band inside the rounded outline faces the lights, black where it turns away, transparent elsewhere. */
juce::Colour bevelPixel (int x, int y, float rs, float W, float H);

/** Lights the bevel along the plate's edge and draws the thin dark outline, on the plate's layer in panel units.
    Each band shades the rows of the bevel's image it draws. */
void drawPanelBevel (Layer& plate, float rs, float W, float H);

/** Sets a screw into each corner; takes one draw of the plate generator per screw for its slot angle. */
void drawScrews (Layer& plate, juce::Random& random, float W, float H);
} // namespace Faceplate
