/*
 * Checks how readNumber turns text and juce::var values into doubles, and how readFiniteNumber
 * limits what it reads to the float range. A table drives the first test: each text is read both
 * as a String and as a var, then compared with JUCE's getDoubleValue on the rows where the two
 * agree. The second test separates finite numbers, which are clamped, from infinities and NaN,
 * which give no value.
 */
#include "engine/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (NumberText, ReadsAsTheFrameworkReadsWithoutOverflowingTheExponent)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* text;
        double value;
        bool frameworkAlike; // false where the framework's exponent overflows
    };
    const Case cases[] = {
        { "0.5", 0.5, true },
        { "  -2.5e1 dB", -25.0, true },
        { "+3", 3.0, true },
        { ".5", 0.5, true },
        { "1.", 1.0, true },
        { "1.2.3", 1.2, true },
        { "5.839999675750732", 5.839999675750732, true },
        { "1e", 1.0, true },
        { "1e+", 1.0, true },
        { "2E-1", 0.2, true },
        { "1e308", 1e308, true },
        { "1e309", inf, true },
        { "-1e999", -inf, true },
        { "1e-400", 0.0, true },
        { "2e0000000000000000000000001", 20.0, true },
        { "inf", inf, true },
        { "-Inf", -inf, true },
        { "", 0.0, true },
        { "abc", 0.0, true },
        { "-", 0.0, true },
        { ".", 0.0, true },
        { "0x10", 0.0, true },
        { "e5", 0.0, true },
        { "1e4294967296", inf, false },
        { "-1e4294967296", -inf, false },
        { "1e-4294967296", 0.0, false },
        { "1e2147483648", inf, false },
        { "1e99999999999999999999", inf, false },
        { "0.000001e4294967296", inf, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (readNumber (juce::String (c.text)), c.value);
        EXPECT_EQ (readNumber (juce::var (c.text)), c.value);
        // 4294967296 is 2 to the power 32 and would wrap to 0 in a 32-bit int, so those rows are
        // compared with the table alone.
        if (c.frameworkAlike)
        {
            EXPECT_EQ (readNumber (juce::String (c.text)), juce::String (c.text).getDoubleValue());
        }
    }

    // NaN compares unequal even to itself, so these texts can't be rows of the table.
    for (const char* text : { "nan", "-NaN", " nan(1)" })
        EXPECT_TRUE (std::isnan (readNumber (juce::String (text)))) << text;
    EXPECT_EQ (readNumber (juce::var (2.5)), 2.5);
    EXPECT_EQ (readNumber (juce::var (7)), 7.0);
    EXPECT_EQ (readNumber (juce::var()), 0.0);
}

TEST (NumberText, FiniteNumbersAreLimitedToTheFloatRange)
{
    constexpr double largest = std::numeric_limits<float>::max();
    EXPECT_EQ (readFiniteNumber ("7.5"), 7.5);
    // 1e300 is finite as a double and is clamped to the float limit; 1e999 below is already
    // infinite as a double and leaves the optional empty.
    EXPECT_EQ (readFiniteNumber ("1e300"), largest);
    EXPECT_EQ (readFiniteNumber ("-1e300"), -largest);
    EXPECT_EQ (readFiniteNumber ("1e-4294967296"), 0.0);
    for (const char* text : { "nan", "inf", "-inf", "1e999", "1e4294967296", "-1e4294967296" })
        EXPECT_FALSE (readFiniteNumber (text).has_value()) << text;
}
