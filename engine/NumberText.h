#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** The number at the start of the text, read as the framework reads a double from text (leading white space,
    a sign, "nan", "inf", decimal digits with a point, an exponent; 0 when no number starts the text), but
    without the framework's int arithmetic on the exponent: a long exponent gives the infinity or the zero the
    text stands for. Independent of the locale. */
double readNumber (const juce::String& text);

/** A value as a number: text as readNumber reads it, any other value as the framework converts it. */
double readNumber (const juce::var& value);

/** A parameter's value as readNumber reads it, limited to the float range so that it converts to a float
    like any other; nothing when the number is NaN or infinite. */
std::optional<double> readFiniteNumber (const juce::var& value);
