#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** One of the tuner bar's flat and sharp arrows: a triangle 18 x 22 centred in box, amber when lit. */
void drawTuneArrow (juce::Graphics& g, juce::Rectangle<int> box, bool pointsLeft, bool lit);

/** The tuner display's bar panel, which no reading changes: its highlight, face and inner shadow. */
void drawTunerPanel (juce::Graphics& g, juce::Rectangle<int> area);

/** The part of area the tuner display draws into, with a margin for anti-aliasing and the panel's highlight: all a
    new reading can change. */
juce::Rectangle<int> tunerDisplayBounds (juce::Rectangle<int> area);

/** Where the tuner display's parts go in its area, in view units. */
struct TunerLayout
{
    explicit TunerLayout (juce::Rectangle<int> area);

    /** The bar panel, its highlight and inner shadow. */
    juce::Rectangle<float> panel;
    juce::Rectangle<int> flatBox, sharpBox;
    int x0, width, y0, barX, barWidth, leftWidth, rightWidth, runWidth;
    float step;

    /** The note name and the octave, across the area above the bar panel. */
    juce::Rectangle<int> noteBounds;
    juce::Rectangle<int> panelBounds;
    /** The text line's box below the bar panel, where its text lies. */
    juce::Rectangle<int> lineBounds;

    /** Segment i (0..40) of the bar. */
    juce::Rectangle<float> segment (int i) const;
    /** Segment i with its glow when lit. */
    juce::Rectangle<int> segmentBounds (int i) const;
};

/** What the display shows of a reading, part by part: two faces that agree on a part draw it alike. */
struct TunerFace
{
    bool holding = false, inTune = false;
    juce::String noteName;
    int octave = 0;
    bool flatLit = false, sharpLit = false;
    /** The segment lit by the deviation, -1 for none, and its colour: 0 green, 1 amber, 2 coral. */
    int litIndex = -1, litColour = 0;
    /** The frequency and the deviation as the text line prints them. */
    std::array<char, 48> line{};
};

/** The face of a reading (tuner members of the view); formats no string on the heap. */
TunerFace tunerFaceOf (int holdTicks, const juce::String& noteName, int octave, float cents, float frequency);

/** The areas of the display, at most eight, that differ between two faces; each drawn part lies within one. */
struct TunerChanges
{
    std::array<juce::Rectangle<int>, 8> areas;
    int count = 0;

    void add (juce::Rectangle<int> r);
};

TunerChanges tunerChanges (juce::Rectangle<int> area, const TunerFace& before, const TunerFace& after);
