/*
 * Pins down the sound of GrindChain by measuring it: output level against amount, gain against
 * drive, the response of its nine filter sections, the curve of its shaper, and reset. Chains are
 * prepared from one set of base settings in which a test varies what it studies. Expected values
 * are written out as numbers or small formulas and not taken from the chain, so a changed constant
 * in the chain shows up here. The gain test multiplies the parts together and compares them with
 * the whole path, which ties the separate checks to each other.
 */
#include "engine/dsp/GrindChain.h"
#include "tests/TestSignals.h"
#include "tests/engine/ChainTestSupport.h"
#include "tests/engine/SectionPrototype.h"

#include <gtest/gtest.h>

#include <limits>

using namespace testsignals;

namespace
{
// Gives the settings that the expected numbers below rest on. Changing a default here, such as
// drive 7 or low cut 581, invalidates the figures in the gain and section tests.
GrindSettings runTime (float amount, float drive = 7.0f)
{
    GrindSettings s;
    s.drive = drive;
    s.lowCut = 581.0f;
    s.mid = 4.0f;
    s.tone = 5.0f;
    s.amount = amount;
    return s;
}

} // namespace

// The level is 2 x (amount / 10)^2 with the amount held to 0..10: 2.5 gives 2 x 0.0625 = 0.125, 20
// counts as 10 and -1 as 0.
TEST (GrindChain, LevelFollowsTheSquareOfTheAmount)
{
    const auto in = pluck (98.0, rate, 20000, 0.5f);
    auto full = preparedChain<GrindChain> (runTime (10.0f));
    const auto reference = run (full, in);

    // level 2 at amount 10; the run-time amount is half the grind knob, so grind 10 gives 0.5 and grind 5 0.125
    const std::pair<float, double> cases[] = {
        { 10.0f, 2.0 }, { 5.0f, 0.5 }, { 2.5f, 0.125 }, { 1.0f, 0.02 }, { 20.0f, 2.0 }, { 0.0f, 0.0 }, { -1.0f, 0.0 },
    };
    for (const auto& [amount, level] : cases)
    {
        auto chain = preparedChain<GrindChain> (runTime (amount));
        const auto out = run (chain, in);
        // Amount only scales the output, so each sample must be the reference times level / 2. The
        // tolerance follows the size of the sample, with a tiny fixed part for samples at or near
        // zero.
        for (size_t n = 0; n < in.size(); ++n)
            ASSERT_NEAR (out[n], reference[n] * level / 2.0, 1e-6 * std::abs (reference[n]) + 1e-12)
                << "amount " << amount << ", sample " << n;
    }
}

TEST (GrindChain, SmallSignalGainFollowsDriveAndMakeUp)
{
    const auto runTimeChain = preparedChain<GrindChain> (runTime (5.0f));
    // 190.546 is 45.6 dB. The make-up gain falls as drive rises: 0.55 x 190.546^-0.18 = 0.213777.
    EXPECT_NEAR (runTimeChain.driveGain, 190.546f, 1e-3f);
    EXPECT_NEAR (runTimeChain.makeupGain, 0.213777f, 1e-6f);

    auto smallSignalDb = [] (float drive, double f)
    {
        // At drive 10 the drive gain is 60 dB, so a signal of 1e-7 reaches only about 1e-4, where
        // the shaper is still a straight line.
        auto chain = preparedChain<GrindChain> (runTime (5.0f, drive));
        return responseDb ([&] (float x) { return chain.processSample (x); }, f, rate, 1e-7f);
    };

    // drive gain times make-up is 0.55 x driveGain^0.82, so each drive unit adds 0.82 x 4.8 dB
    const std::pair<float, double> drives[] = { { 5.0f, 19.68 }, { 7.0f, 27.552 }, { 10.0f, 39.36 } };
    // Subtracting the response at drive 0 cancels the filters, which leaves the share of drive
    // alone: 7 x 0.82 x 4.8 = 27.552 dB.
    for (const double f : { 1000.0, 3000.0 })
        for (const auto& [drive, gainDb] : drives)
            EXPECT_NEAR (smallSignalDb (drive, f) - smallSignalDb (0.0f, f), gainDb, 0.01)
                << "drive " << drive << " at " << f << " Hz";

    // at the run-time settings: the nine sections, 190.546 x 1.4 (slope of the two stages) x 0.213777 x 0.5
    for (const double f : { 1000.0, 3000.0 })
    {
        // Filters in series multiply, so their responses add up in dB. The final 0.5 is the output
        // level at amount 5.
        double sectionsDb = 0.0;
        for (auto section : runTimeChain.sections)
            sectionsDb += sectionResponseDb (section, f);
        EXPECT_NEAR (smallSignalDb (7.0f, f), sectionsDb + toDb (190.546 * 1.4 * 0.213777 * 0.5), 0.01) << f << " Hz";
    }
}

TEST (GrindChain, SectionsFollowLowCutMidAndTone)
{
    // low cut, mid and tone against the low-cut frequency, mid gain and tone frequency they should give
    struct Case
    {
        float lowCut, mid, tone;
        double lowCutHz, midDb, toneHz;
    };
    // Mid gives 2.4 dB per unit around 5, so 4 is -2.4 and 9 is 9.6. Tone gives 2200 x 5.5^(tone /
    // 10) Hz, so 5 is about 5160 and 10 is 12100.
    const Case cases[] = {
        { 581.0f, 4.0f, 5.0f, 581.0, -2.4, 2200.0 * std::sqrt (5.5) },
        { 120.0f, 9.0f, 0.0f, 120.0, 9.6, 2200.0 },
        { 1000.0f, 5.0f, 10.0f, 1000.0, 0.0, 12100.0 },
    };
    using S = SectionShape;
    for (const auto& c : cases)
    {
        auto settings = runTime (5.0f);
        settings.lowCut = c.lowCut;
        settings.mid = c.mid;
        settings.tone = c.tone;
        const auto chain = preparedChain<GrindChain> (settings);
        // The order is part of the check, since entry i is compared with sections[i]. Only the
        // four high-passes, the 1800 Hz peak and the low-pass after it depend on the settings.
        const SectionDesign expected[9] = {
            { S::highPass, c.lowCutHz, 0.7071, 0.0 },
            { S::highPass, c.lowCutHz, 0.7071, 0.0 },
            { S::highPass, c.lowCutHz, 0.7071, 0.0 },
            { S::highPass, c.lowCutHz, 0.7071, 0.0 },
            { S::peak, 1100.0, 0.7, 6.0 },
            { S::lowPass, 6500.0, 0.707, 0.0 },
            { S::peak, 1800.0, 1.0, c.midDb },
            { S::lowPass, c.toneHz, 0.8, 0.0 },
            { S::lowPass, 9500.0, 0.6, 0.0 },
        };
        for (int i = 0; i < 9; ++i)
            for (const double f : { 100.0, 581.0, 1100.0, 1800.0, 5000.0, 12000.0 })
            {
                EXPECT_NEAR (sectionResponseDb (chain.sections[i], f), prototypeDb (expected[i], rate, f), 2e-4)
                    << "low cut " << c.lowCut << ", mid " << c.mid << ", tone " << c.tone << ": section " << i << " at "
                    << f << " Hz";
            }
    }
}

TEST (GrindChain, ShaperSaturatesAsymmetrically)
{
    // The positive values fit g / (1 + g^2.5)^0.4: at 1 that is 2^-0.4 = 0.757858. The negative
    // ones fit 0.8 x tanh (g / 0.8): at -0.5 that is 0.8 x 0.5546 = 0.44368. In float, g^2.5
    // overflows above roughly 2.6e15, so 1e15 and 3e15 lie on either side; dividing by infinity
    // would give silence.
    const float largest = std::numeric_limits<float>::max();

    // slope 1 at 0 on both sides; towards 1 above, towards -0.8 below; no drop-out where g^2.5 overflows
    const std::pair<float, float> cases[] = {
        { 0.0f, 0.0f },      { 1e-4f, 1e-4f },      { -1e-4f, -1e-4f },     { 0.5f, 0.468481f }, { 1.0f, 0.757858f },
        { 2.0f, 0.936963f }, { 1e3f, 0.99999988f }, { 1e15f, 0.99999946f }, { 3e15f, 1.0f },     { 1e30f, 1.0f },
        { largest, 1.0f },   { -0.5f, -0.44368f },  { -2.0f, -0.789291f },  { -1e30f, -0.8f },   { -largest, -0.8f },
    };
    for (const auto& [in, out] : cases)
        EXPECT_NEAR (GrindChain::shape (in), out, 1e-6f) << "input " << in;

    // the whole path stays loud for inputs far beyond the overflow point
    const int length = (int) (0.1 * rate);
    std::vector<double> levels;
    for (const float amplitude : { 1.0f, 1e14f, 1e20f })
    {
        auto chain = preparedChain<GrindChain> (runTime (10.0f));
        levels.push_back (levelDb (run (chain, sine (1000.0, rate, 2 * length, amplitude)), (size_t) length));
    }
    EXPECT_NEAR (levels[1], levels[0], 1.0);
    EXPECT_NEAR (levels[2], levels[0], 1.0);
}

TEST (GrindChain, ResetRestoresAFreshChain)
{
    const auto probe = pluck (41.2, rate, 8000, 0.8f);
    auto fresh = preparedChain<GrindChain> (runTime (5.0f));
    auto used = preparedChain<GrindChain> (runTime (5.0f));
    // Loud noise fills the filter memories first; without it, a reset that did nothing would pass
    // as well.
    run (used, noise (5000, 0.9f));
    used.reset();
    // Compared without tolerance: the same arithmetic from the same cleared state must give
    // identical samples.
    EXPECT_EQ (run (used, probe), run (fresh, probe));
}
