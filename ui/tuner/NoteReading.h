#pragma once

#include <juce_core/juce_core.h>

/** A frequency as the nearest equal-tempered note (A4 = 440 Hz) and its deviation from it. */
struct NoteReading
{
    /** One of "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B". */
    juce::String name;
    int octave = 0;
    /** -50..+50. */
    float cents = 0.0f;
};

/** The nearest note of a frequency in Hz (greater than 0), in single precision. */
NoteReading frequencyToNote (float frequency);

/** The tuner's next shown frequency for a new median estimate: 0.6 of the shown one and 0.4 of the median while
    the shown reading is still held and the median falls on its note and octave; otherwise the median itself. */
float nextShownFrequency (float shownFrequency, const juce::String& shownName, int shownOctave, bool holding,
                          float median);
