#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** The images of one faceplate render; they depend on the render scale and the layout alone. */
struct FaceplateImages
{
    /** The worn plate, its bevel, outline and screws. */
    juce::Image plate;
    /** The wear texture laid over printed ink. */
    juce::Image print;
    /** The logo badge alone. */
    juce::Image extras;
    /** The bloom of the bright parts, one pixel per view unit over glowArea. */
    juce::Image glow;
    juce::Rectangle<int> glowArea;
    /** Where, in view units, the badge and the glow have pixels that are not transparent (see coverOf). */
    juce::RectangleList<int> extrasCover, glowCover;
};

/** The parts of target under which image, stretched onto target, has pixels that are not fully transparent, in
    tiles grown by 2 units: clipped to them, the image draws the same pixels as drawn whole. */
juce::RectangleList<int> coverOf (const juce::Image& image, juce::Rectangle<int> target);

/** Draws image stretched onto target, only within cover when it is given. */
void drawStretched (juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> target,
                    const juce::RectangleList<int>* cover);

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
    /** Device rows per band for the passes of many small shapes (see paintInBands). */
    int bandRows = 32;
};

/** Draws many small shapes on an image in bands of device rows, each band on a context of its own clipped to the
    band (and to clip, in panel units, when given) with the scale rs: draw (g, i) draws shape i, and runs for every
    band its shape's device bounds reach. A small clip keeps every shape's edge table small; within a band every
    pixel receives the same shapes in the same order as on one context over the whole image, so the pixels are
    the same. */
void paintInBands (juce::Image& image, float rs, int bandRows, const juce::Path* clip,
                   const std::vector<juce::Rectangle<float>>& bounds,
                   const std::function<void (juce::Graphics&, size_t)>& draw);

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
