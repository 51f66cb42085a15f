/*
 * Measures the second-order sections and the DC blocker against formulas: a section is designed
 * from a Request, run on a test signal, and its level compared with a known value or with the
 * analogue prototype's. designed turns a Request into a Biquad, measuredDb measures that filter,
 * and prototypeDb gives the expected level, with the frequency passed separately so that clamping
 * can be checked. The remaining tests look at state: what a redesign keeps, what reset clears, and
 * the blocker's step and impulse responses.
 */
#include "engine/dsp/Biquad.h"
#include "engine/dsp/DcBlocker.h"
#include "tests/TestSignals.h"
#include "tests/engine/SectionPrototype.h"

#include <gtest/gtest.h>

#include <complex>

using namespace testsignals;

namespace
{
/** A section as the tests ask for it: a design and the rate it is designed at. */
struct Request
{
    SectionShape design;
    // qOrSlope is a Q for the passes and the peak but a slope for the shelves; gainDb has no
    // effect on the two passes.
    double sampleRate, frequency, qOrSlope, gainDb;
};

Biquad designed (const Request& s)
{
    Biquad f;
    switch (s.design)
    {
    case SectionShape::lowPass:
        f.setLowPass (s.sampleRate, s.frequency, s.qOrSlope);
        break;
    case SectionShape::highPass:
        f.setHighPass (s.sampleRate, s.frequency, s.qOrSlope);
        break;
    case SectionShape::peak:
        f.setPeak (s.sampleRate, s.frequency, s.qOrSlope, s.gainDb);
        break;
    case SectionShape::lowShelf:
        // The shelves take gain before slope, while the peak takes Q before gain. The arguments
        // are all doubles, so a swapped pair would still compile.
        f.setLowShelf (s.sampleRate, s.frequency, s.gainDb, s.qOrSlope);
        break;
    case SectionShape::highShelf:
        f.setHighShelf (s.sampleRate, s.frequency, s.gainDb, s.qOrSlope);
        break;
    }
    return f;
}

/** The prototype's response at f for the design s with its frequency moved to f0 (where it is clamped). */
double prototypeDb (const Request& s, double f0, double f)
{
    // The qualifier is needed: inside the unnamed namespace this function's own name hides the one
    // brought in by the using directive.
    return testsignals::prototypeDb (SectionDesign{ s.design, f0, s.qOrSlope, s.gainDb }, s.sampleRate, f);
}

double measuredDb (const Request& s, double f)
{
    auto filter = designed (s);
    return responseDb ([&] (float x) { return filter.processSample (x); }, f, s.sampleRate);
}
} // namespace

TEST (Biquad, ConstructedSectionPassesItsInput)
{
    Biquad f;
    const auto in = noise (1000);
    EXPECT_EQ (process (in, [&] (float x) { return f.processSample (x); }), in);
    EXPECT_EQ (f.s1, 0.0);
    EXPECT_EQ (f.s2, 0.0);
}

TEST (Biquad, NamedPointsOfEachDesign)
{
    struct Case
    {
        const char* what;
        Request request;
        double frequency, expectedDb, toleranceDb;
    };
    // At f0 a pass has a gain equal to its Q: 20 log10 (0.70710678) = -3.0103 dB and 20 log10 (2)
    // = 6.0206 dB. A shelf has half its decibels there, 12 giving 6 and -15 giving -7.5.
    const Case cases[] = {
        { "low-pass Q 0.707 at f0", { SectionShape::lowPass, 48000, 1000, 0.70710678, 0 }, 1000, -3.0103, 0.002 },
        { "low-pass Q 2 at f0", { SectionShape::lowPass, 48000, 1000, 2.0, 0 }, 1000, 6.0206, 0.002 },
        { "low-pass pass band", { SectionShape::lowPass, 48000, 5000, 0.707, 0 }, 50, 0.0, 0.002 },
        { "high-pass Q 0.707 at f0", { SectionShape::highPass, 44100, 250, 0.70710678, 0 }, 250, -3.0103, 0.002 },
        { "high-pass pass band", { SectionShape::highPass, 44100, 50, 0.707, 0 }, 15000, 0.0, 0.002 },
        { "peak boost at f0", { SectionShape::peak, 48000, 1000, 1.5, 9.0 }, 1000, 9.0, 0.002 },
        { "peak cut at f0", { SectionShape::peak, 192000, 724, 2.7, -32.0 }, 724, -32.0, 0.005 },
        { "peak far from f0", { SectionShape::peak, 48000, 1000, 1.5, 9.0 }, 20, 0.0, 0.01 },
        { "low shelf plateau", { SectionShape::lowShelf, 48000, 2000, 1.0, 12.0 }, 20, 12.0, 0.01 },
        { "low shelf at f0 is half the gain", { SectionShape::lowShelf, 48000, 2000, 0.5, 12.0 }, 2000, 6.0, 0.002 },
        { "low shelf above", { SectionShape::lowShelf, 48000, 100, 1.0, 12.0 }, 15000, 0.0, 0.01 },
        { "high shelf plateau", { SectionShape::highShelf, 48000, 200, 1.0, -15.0 }, 20000, -15.0, 0.01 },
        { "high shelf at f0 is half the gain",
          { SectionShape::highShelf, 48000, 6000, 1.0, -15.0 },
          6000,
          -7.5,
          0.002 },
        { "high shelf below", { SectionShape::highShelf, 48000, 6000, 1.0, -15.0 }, 40, 0.0, 0.01 },
        { "peak at 0 dB is flat", { SectionShape::peak, 48000, 480, 1.0, 0.0 }, 480, 0.0, 1e-4 },
        { "low shelf at 0 dB is flat", { SectionShape::lowShelf, 48000, 171, 0.4, 0.0 }, 100, 0.0, 1e-4 },
        { "high shelf at 0 dB is flat", { SectionShape::highShelf, 48000, 6000, 1.0, 0.0 }, 12000, 0.0, 1e-4 },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (measuredDb (c.request, c.frequency), c.expectedDb, c.toleranceDb) << c.what;
}

TEST (Biquad, FollowsTheAnaloguePrototypeAcrossTheBand)
{
    const Request requests[] = {
        { SectionShape::lowPass, 48000, 1000, 0.54, 0 },
        { SectionShape::lowPass, 176400, 4815.53, 0.719942, 0 },
        { SectionShape::highPass, 48000, 581, 0.7071, 0 },
        { SectionShape::peak, 48000, 1800, 1.0, -2.4 },
        { SectionShape::peak, 176400, 1829.68, 0.141794, 24.0 },
        { SectionShape::lowShelf, 176400, 18.6984, 0.926218, -22.128 },
        { SectionShape::lowShelf, 48000, 205.943, 1.14313, 27.0 },
        { SectionShape::highShelf, 176400, 5928.98, 0.30217, 4.4 },
        { SectionShape::highShelf, 48000, 1938.72, 0.482857, -20.6 },
    };
    const double frequencies[] = { 30, 100, 300, 1000, 3000, 10000, 20000 };

    for (const auto& s : requests)
        for (const auto f : frequencies)
            EXPECT_NEAR (measuredDb (s, f), prototypeDb (s, s.frequency, f), 0.01)
                << "design " << (int) s.design << " f0 " << s.frequency << " at " << f << " Hz";
}

TEST (Biquad, FrequenciesAreClampedTo5HzAnd045TimesTheRate)
{
    struct Case
    {
        Request asked;
        double usedFrequency;
    };
    // 0.45 * 44100 = 19845 and 0.45 * 1000 = 450. The expected curve is computed at the clamped
    // frequency, so a section designed at the asked one would miss it.
    const Case cases[] = {
        { { SectionShape::lowPass, 44100, 30000, 0.707, 0 }, 19845 },
        { { SectionShape::highPass, 44100, 30000, 0.707, 0 }, 19845 },
        { { SectionShape::highPass, 1000, 2, 0.707, 0 }, 5 },
        { { SectionShape::peak, 1000, 1, 2.0, 6.0 }, 5 },
        { { SectionShape::highShelf, 1000, 600, 1.0, -12.0 }, 450 },
    };

    for (const auto& c : cases)
        for (const auto f : { c.usedFrequency, c.usedFrequency * 0.8, c.usedFrequency * 1.05 })
            EXPECT_NEAR (measuredDb (c.asked, f), prototypeDb (c.asked, c.usedFrequency, f), 0.01)
                << "asked " << c.asked.frequency << " Hz at " << c.asked.sampleRate << ", measured at " << f;
}

TEST (Biquad, RedesignKeepsTheStateAndResetClearsIt)
{
    const auto in = pluck (82.4, 48000, 4000);
    Biquad running, redesigned, reference;
    for (auto* f : { &running, &redesigned, &reference })
        f->setPeak (48000, 500, 0.7, 9.0);

    std::vector<float> a, b;
    for (size_t n = 0; n < in.size(); ++n)
    {
        // Redesigning at n = 0, 32, 64 and so on makes 125 redesigns with unchanged values; the
        // outputs stay equal only if the state survives each of them.
        if (n % 32 == 0)
            redesigned.setPeak (48000, 500, 0.7, 9.0);
        a.push_back (running.processSample (in[n]));
        b.push_back (redesigned.processSample (in[n]));
    }
    EXPECT_EQ (a, b) << "a design in mid-signal must continue from the present state";

    // running still holds the tail of the pluck here, while reference has not processed a sample
    // yet.
    running.reset();
    EXPECT_EQ (process (in, [&] (float x) { return running.processSample (x); }),
               process (in, [&] (float x) { return reference.processSample (x); }))
        << "after reset the section behaves like a freshly designed one";
}

TEST (DcBlocker, StepAndImpulseResponses)
{
    DcBlocker constructed;
    DcBlocker at48k;
    at48k.coefficient = dcBlockerCoefficient (48000.0);

    struct Case
    {
        DcBlocker* blocker;
        double pole;
    };
    // The first blocker keeps its constructed coefficient, 0.9995; the second pole is exp
    // (-0.0010472), about 0.998953.
    const Case cases[] = { { &constructed, 0.9995 }, { &at48k, std::exp (-2.0 * pi * 8.0 / 48000.0) } };

    for (const auto& c : cases)
    {
        // The second run starts from whatever the impulse test left, so it fails if reset leaves
        // anything behind.
        for (int run = 0; run < 2; ++run)
        {
            c.blocker->reset();
            // With y[n] = x[n] - x[n-1] + c y[n-1], a step of ones gives 1, c, c^2 and so on: for
            // 0.9995 the third output is 0.99900025.
            for (int n = 0; n < 200; ++n)
                EXPECT_NEAR (c.blocker->processSample (1.0f), std::pow (c.pole, n), 1e-5) << "step, sample " << n;

            c.blocker->reset();
            EXPECT_FLOAT_EQ (c.blocker->processSample (1.0f), 1.0f);
            // After the 1, the impulse leaves the input difference: sample 1 is -1 + c = -0.0005
            // for the first blocker, and each later sample is c times the one before.
            for (int n = 1; n < 200; ++n)
                EXPECT_NEAR (c.blocker->processSample (0.0f), std::pow (c.pole, n - 1) * (c.pole - 1.0), 1e-6)
                    << "impulse, sample " << n;
        }
    }

    // the corner: |1 - z^-1| / |1 - c z^-1| at 8 Hz
    const double c = std::exp (-2.0 * pi * 8.0 / 48000.0);
    // The negative angle makes this z^-1 itself, which is why it multiplies c directly below. The
    // ratio comes to about -3.0 dB.
    const std::complex<double> z = std::polar (1.0, -2.0 * pi * 8.0 / 48000.0);
    at48k.reset();
    EXPECT_NEAR (responseDb ([&] (float x) { return at48k.processSample (x); }, 8.0, 48000.0),
                 toDb (std::abs ((1.0 - z) / (1.0 - c * z))), 0.01);
}
