#pragma once

#include "ui/painting/faceplate/FaceplateLayer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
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

/** How a render spreads its work: the plate and the print layer are painted in bands of bandRows device rows (0:
    each image as one band, on one context), on up to threads threads (0: as many as runInParallel takes). A small
    band keeps every shape's edge table small. When cancelled becomes true the render stops early and its images
    are not to be used. */
struct RenderSchedule
{
    int threads = 0;
    int bandRows = 32;
    const std::atomic<bool>* cancelled = nullptr;
};

/** Renders the faceplate for the panel at rs device pixels per panel unit; the glow covers the panel grown by 30
    units, within the view's bounds grown by 30. Every schedule gives the same pixels. Message thread. */
FaceplateImages renderFaceplateImages (float rs, juce::Rectangle<int> panelArea, juce::Rectangle<int> viewBounds,
                                       const RenderSchedule& schedule = {});

/** The part of the render that shares nothing with the rest of the process, so that any thread may run it: the
    plate, the print layer and the badge with its cover, without the glow. No images when cancelled. */
FaceplateImages renderFaceplatePictures (float rs, juce::Rectangle<int> panelArea, const RenderSchedule& schedule = {});

/** The rest: the glow and its cover. It draws the feet through the backdrop's shadows, so on the message thread. */
void addFaceplateGlow (FaceplateImages& images, juce::Rectangle<int> panelArea, juce::Rectangle<int> viewBounds);

namespace Faceplate
{
/** What the render's passes share: the plate generator and the recorded drawing of the plate and the print layer,
    in panel units, for images of width x height device pixels. */
struct Frame
{
    Frame (float renderScale, float panelWidth, float panelHeight);

    const float rs, W, H;
    const int width, height;
    Layer plate, print;
    juce::Random random{ 20251109 };
    /** The rounded outline of the plate. */
    juce::Path panel;
};

/** A cleared ARGB image whose pixels are all in memory already. */
juce::Image clearedImage (int width, int height);

/** A cleared image of the frame's pixel size with the layer painted on it, on the schedule's threads. */
juce::Image paintLayer (const Frame& f, const Layer& layer, const RenderSchedule& schedule = {});

/** The point on the panel rectangle's edge, d units inside it, walking clockwise from the top-left corner one edge
    per unit of t (0 <= t < 4). */
juce::Point<float> perimeterPoint (float t, float d, float W, float H);

// The passes, in the order the render runs them; each takes its random numbers as it runs and records its drawing
// on the frame's layers. The plate passes from drawBase to drawStripes draw clipped to the rounded outline, which
// drawBase sets and drawStripes ends.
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
