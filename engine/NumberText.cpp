#include "engine/NumberText.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include <locale.h>

namespace
{
bool isDigit (juce::juce_wchar c)
{
    return c >= '0' && c <= '9';
}

bool startsWithIgnoringCase (juce::CharPointer_UTF8 p, const char* word)
{
    for (; *word != 0; ++word, ++p)
        if (juce::CharacterFunctions::toLowerCase (*p) != (juce::juce_wchar) *word)
            return false;
    return true;
}

/** The C library's reading of a plain decimal number, with the point of the "C" locale whatever the process's. */
double readDecimal (const std::string& number)
{
    static const locale_t cLocale = ::newlocale (LC_ALL_MASK, "C", nullptr);
    return ::strtod_l (number.c_str(), nullptr, cLocale);
}
} // namespace

double readNumber (const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    std::string number;

    if (*p == '-' || *p == '+')
        number += (char) p.getAndAdvance();

    if (startsWithIgnoringCase (p, "nan"))
        return std::numeric_limits<double>::quiet_NaN();
    if (startsWithIgnoringCase (p, "inf"))
        return number == "-" ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();

    // Digits with at most one point; the text that follows the number does not count.
    bool hasDigits = false, hasPoint = false;
    for (;; ++p)
    {
        if (isDigit (*p))
            hasDigits = true;
        else if (*p == '.' && !hasPoint)
            hasPoint = true;
        else
            break;
        number += (char) *p;
    }
    if (!hasDigits)
        return 0.0;

    // An exponent counts only with at least one digit; the C library reads any number of them.
    if (*p == 'e' || *p == 'E')
    {
        auto exponent = p + 1;
        std::string digits = "e";
        if (*exponent == '-' || *exponent == '+')
            digits += (char) exponent.getAndAdvance();
        if (isDigit (*exponent))
        {
            for (; isDigit (*exponent); ++exponent)
                digits += (char) *exponent;
            number += digits;
        }
    }

    return readDecimal (number);
}

double readNumber (const juce::var& value)
{
    return value.isString() ? readNumber (value.toString()) : (double) value;
}

std::optional<double> readFiniteNumber (const juce::var& value)
{
    constexpr auto largest = (double) std::numeric_limits<float>::max();
    const auto number = readNumber (value);
    if (!std::isfinite (number))
        return std::nullopt;
    return juce::jlimit (-largest, largest, number);
}
