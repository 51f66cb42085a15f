#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The images of one faceplate render; they depend on the render scale and the layout alone. */
struct FaceplateImages
{
    float renderScale = 0.0f;
    /** The worn plate, its bevel, outline and screws. */
    juce::Image plate;
    /** The wear texture laid over printed ink. */
    juce::Image print;
    /** The logo badge alone. */
    juce::Image extras;
    /** The bloom of the bright parts, one pixel per view unit over glowArea. */
    juce::Image glow;
    juce::Rectangle<int> glowArea;
};

/** Renders the faceplate for the panel at rs device pixels per panel unit; the glow covers the panel grown by 30
    units, within the view's bounds grown by 30. */
FaceplateImages renderFaceplateImages (float rs, juce::Rectangle<int> panelArea, juce::Rectangle<int> viewBounds);

namespace Faceplate
{
/** What the render's passes share: the plate and print images with their contexts, both in panel units, and the
    plate generator. */
struct Frame
{
    Frame (float renderScale, float panelWidth, float panelHeight);

    const float rs, W, H;
    juce::Image plateImage, printImage;
    juce::Graphics plate, print;
    juce::Random random{ 20251109 };
    /** The rounded outline of the plate. */
    juce::Path panel;
};

/** The point on the panel rectangle's edge, d units inside it, walking clockwise from the top-left corner one edge
    per unit of t (0 <= t < 4). */
juce::Point<float> perimeterPoint (float t, float d, float W, float H);

// The passes, in the order the render runs them. The plate passes from drawBase to drawStripes draw clipped to
// the rounded outline, which drawBase sets and drawStripes ends.
void drawBase (Frame& f);
void drawWarmLight (Frame& f);
void drawShade (Frame& f);
void drawDust (Frame& f);
void drawChips (Frame& f);
void drawLightPools (Frame& f);
/** One scratch of the given length, alpha and stroke width, on the plate and the print layer. */
void drawScratches (Frame& f, float length, float alpha, float width);
/** The 30 short and 4 long scratches. */
void drawScratchSet (Frame& f);
void drawScuffs (Frame& f);
void drawEdgeWear (Frame& f);
void drawEdgeChips (Frame& f);
void drawSheen (Frame& f);
void drawStripes (Frame& f);
void drawPrintGradients (Frame& f);
void drawPrintSpeckles (Frame& f);
} // namespace Faceplate
