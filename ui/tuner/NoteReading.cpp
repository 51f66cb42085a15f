#include "ui/tuner/NoteReading.h"

#include <cmath>

NoteReading frequencyToNote (float frequency)
{
    // Strings made once: a reading then shares its name, and a tick of the tuner allocates nothing
    static const juce::String names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

    const float m = 12.0f * std::log2 (frequency / 440.0f) + 69.0f;
    const long n = std::lroundf (m);

    NoteReading r;
    r.name = names[((n % 12) + 12) % 12];
    r.octave = (int) (n / 12 - 1);
    r.cents = (m - (float) n) * 100.0f;
    return r;
}

float nextShownFrequency (float shownFrequency, const juce::String& shownName, int shownOctave, bool holding,
                          float median)
{
    if (holding)
    {
        const auto reading = frequencyToNote (median);
        if (reading.name == shownName && reading.octave == shownOctave)
            return 0.6f * shownFrequency + 0.4f * median;
    }
    return median;
}
