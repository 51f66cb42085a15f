/*
 * Checks the four-lane float functions of vectormath against references computed one value at a
 * time by the standard library. Most checks go through sweep, which feeds a function a dense grid
 * of inputs and keeps the worst error in units in the last place, to be held against a bound from
 * a table. Separate tests pin exact results at the clipper's and tanh's limits and compare the
 * base-10 logarithm and power with the library's own floats. The two clip shapes at the top are
 * constants shared by the tests.
 */
#include "engine/dsp/VectorMath.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>

namespace
{
using vectormath::float4;
using VectorFunction = float4 (*) (float4);

// The second value is the reciprocal of the first in both shapes, so for large |y| the divisor (1
// + |y|^p)^r approaches |y| and the curve levels off at 1 or -1.
const auto ampClip = vectormath::PowerClip::of (19.119f, (float) (1.0 / 19.119));
const auto grindShape = vectormath::PowerClip::of (2.5f, 0.4f);

/** Distance of a float result from the exact value, in units in the last place of the exact value's float. */
double ulpsFrom (float result, double exact)
{
    const auto rounded = (float) exact;
    // The unit is the gap to the next float away from zero: for an exact value of 1.0 it is 2^-23,
    // about 1.19e-7.
    const double ulp = (double) std::nextafter (std::abs (rounded), INFINITY) - std::abs (rounded);
    return std::abs ((double) result - exact) / ulp;
}

struct Sweep
{
    double worstUlps = 0.0;
    // Reported only; the tests set their bounds on worstUlps.
    double worstAbsolute = 0.0;
};

/** Runs the function over 2^20 points from low to high (spaced evenly, or by ratio) against the double exact. */
Sweep sweep (VectorFunction f, double low, double high, bool byRatio, const std::function<double (double)>& exact)
{
    // A multiple of four, so the steps of four fill every lane and end exactly on the last point.
    constexpr int count = 1 << 20;
    Sweep result;
    for (int i = 0; i < count; i += 4)
    {
        float x[4], y[4];
        for (int k = 0; k < 4; ++k)
        {
            // Dividing by count - 1 makes t run from 0 to 1 inclusive, so both ends of the range
            // are tested.
            const double t = (double) (i + k) / (count - 1);
            // Spacing by ratio needs low above 0 and gives each decade equal weight: from 1e-37 to
            // 1e37, the midpoint t = 0.5 lands on about 1.
            x[k] = (float) (byRatio ? low * std::pow (high / low, t) : low + (high - low) * t);
        }
        vectormath::store (y, f (vectormath::load<float4> (x)));
        for (int k = 0; k < 4; ++k)
        {
            // The reference takes the float actually passed in, so rounding the grid point to
            // single precision doesn't count as an error of the function.
            const double e = exact ((double) x[k]);
            result.worstUlps = std::max (result.worstUlps, ulpsFrom (y[k], e));
            result.worstAbsolute = std::max (result.worstAbsolute, std::abs ((double) y[k] - e));
        }
    }
    return result;
}

/** y (1 + |y|^p)^-r in double, with the float clipper's limit where |y|^p leaves single precision. */
std::function<double (double)> exactClip (float p, float r)
{
    return [p, r] (double y)
    {
        const double power = std::pow (std::abs (y), (double) p);
        // With p = 19.119 this happens from |y| of about 103.6, which the sweep to 300 crosses;
        // the sign of y is kept.
        if (power > FLT_MAX)
            return std::copysign (1.0, y);
        return y / std::pow (1.0 + power, (double) r);
    };
}

float lane0 (float4 v)
{
    return v[0];
}
} // namespace

TEST (VectorMath, EachFunctionStaysWithinItsUnitsInTheLastPlace)
{
    using namespace vectormath;

    struct Case
    {
        const char* what;
        // A plain function pointer, so the clipper entries must be lambdas without captures; they
        // can read ampClip and grindShape because those have static storage.
        VectorFunction f;
        double low, high;
        bool byRatio;
        std::function<double (double)> exact;
        double maxUlps;
    };
    const Case cases[] = {
        { "log over the normal range", logLanes<float4>, 1.0e-37, 1.0e37, true, [] (double x) { return std::log (x); },
          1.0 },
        { "log around 1", logLanes<float4>, 0.5, 2.0, false, [] (double x) { return std::log (x); }, 1.0 },
        { "exp", expLanes<float4>, -87.0, 88.0, false, [] (double x) { return std::exp (x); }, 1.0 },
        { "tanh", tanhLanes<float4>, -12.0, 12.0, false, [] (double x) { return std::tanh (x); }, 1.5 },
        { "tanh near 0", tanhLanes<float4>, 1.0e-20, 1.0, true, [] (double x) { return std::tanh (x); }, 1.5 },
        { "amplifier clipper", [] (float4 y) { return powerClipLanes (y, ampClip); }, -300.0, 300.0, false,
          exactClip (ampClip.p, ampClip.r), 1.5 },
        { "amplifier clipper near 0", [] (float4 y) { return powerClipLanes (y, ampClip); }, 1.0e-30, 2.0, true,
          exactClip (ampClip.p, ampClip.r), 1.5 },
        { "grind shaper", [] (float4 y) { return powerClipLanes (y, grindShape); }, 1.0e-30, 1.0e30, true,
          exactClip (grindShape.p, grindShape.r), 2.0 },
    };

    for (const auto& c : cases)
    {
        const auto result = sweep (c.f, c.low, c.high, c.byRatio, c.exact);
        EXPECT_LE (result.worstUlps, c.maxUlps) << c.what;
        std::printf ("%-26s worst %.2f ulp, %.3g absolute\n", c.what, result.worstUlps, result.worstAbsolute);
    }
}

TEST (VectorMath, TheClipperKeepsItsLimitsAndItsSymmetry)
{
    using namespace vectormath;
    const auto& amp = ampClip;

    // beyond the point where |y|^p overflows, and for infinite input, the limit; 0 stays 0
    for (const float y : { 104.0f, 1.0e20f, FLT_MAX, INFINITY })
    {
        EXPECT_EQ (lane0 (powerClipLanes (broadcast<float4> (y), amp)), 1.0f) << y;
        EXPECT_EQ (lane0 (powerClipLanes (broadcast<float4> (-y), amp)), -1.0f) << y;
    }
    EXPECT_EQ (lane0 (powerClipLanes (broadcast<float4> (0.0f), amp)), 0.0f);

    // odd, lane by lane
    float in[4] = { 0.3f, -0.7f, 1.1f, -2.5f }, out[4], mirrored[4];
    // Must be stored before the loop below negates the inputs in place, since the second call
    // reuses the same array.
    store (out, powerClipLanes (load<float4> (in), amp));
    for (auto& v : in)
        v = -v;
    store (mirrored, powerClipLanes (load<float4> (in), amp));
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ (out[k], -mirrored[k]);

    // 1 - tanh(50) is about 2e-100 … far less than half a float unit at 1, so exact equality is
    // the right test.
    EXPECT_EQ (lane0 (tanhLanes (broadcast<float4> (INFINITY))), 1.0f);
    EXPECT_EQ (lane0 (tanhLanes (broadcast<float4> (-50.0f))), -1.0f);
}

TEST (VectorMath, TheCompressorsLogarithmAndPowerFollowTheLibrarysRounding)
{
    using namespace vectormath;
    constexpr int count = 1 << 20;
    // Unlike ulpsFrom, both arguments are already floats, and the unit is taken at b, the
    // library's result.
    const auto ulpApart = [] (float a, float b)
    { return std::abs ((double) a - (double) b) / ((double) std::nextafter (std::abs (b), INFINITY) - std::abs (b)); };

    // log10 over the detector's range: log10f's own bits but for a rare argument, where the logarithms of the
    // mantissa are a unit apart (two after the scaling by 1 / ln 10)
    int logDifferences = 0;
    double logWorst = 0.0;
    for (int i = 0; i < count; i += 4)
    {
        float x[4], y[4];
        for (int k = 0; k < 4; ++k)
            x[k] = (float) (1.0e-9 * std::pow (3.0e38 / 1.0e-9, (double) (i + k) / (count - 1)));
        store (y, log10Lanes (load<float4> (x)));
        for (int k = 0; k < 4; ++k)
        {
            const float library = std::log10 (x[k]);
            logDifferences += y[k] != library ? 1 : 0;
            logWorst = std::max (logWorst, ulpApart (y[k], library));
        }
    }
    // Integer division gives 1048, so fewer than about one argument in a thousand may differ.
    EXPECT_LT (logDifferences, count / 1000);
    EXPECT_LE (logWorst, 2.0);

    // 10^y over the gains' range: the float nearest the exact power
    int powerDifferences = 0;
    for (int i = 0; i < count; i += 4)
    {
        float x[4], y[4];
        // Runs from -37 to 38, which keeps 10^y a normal, finite float: 1e38 is below FLT_MAX,
        // about 3.4e38.
        for (int k = 0; k < 4; ++k)
            x[k] = (float) (-37.0 + 75.0 * (double) (i + k) / (count - 1));
        store (y, exp10Precise (load<float4> (x)));
        for (int k = 0; k < 4; ++k)
            powerDifferences += y[k] != (float) std::pow (10.0, (double) x[k]) ? 1 : 0;
    }
    // Stricter than the logarithm's check: one result that isn't the double power rounded to float
    // fails the test.
    EXPECT_EQ (powerDifferences, 0);
    std::printf ("log10: %d of %d differ from log10f, worst %.2f ulp; 10^y: %d differ from the nearest float\n",
                 logDifferences, count, logWorst, powerDifferences);
}
