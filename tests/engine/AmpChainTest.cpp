/*
 * Checks an amp model in layers: the knob curves and the clipper as plain functions, then single
 * filter sections, then gain, mix and reset of the complete chain. The tests build their chains
 * through preparedChain from settings that mostly come from knobs, and feed them signals from
 * testsignals. Filter sections are measured at DC or Nyquist for their plateau, or at chosen
 * frequencies against a prototype. The chain keeps state between samples, so a run that is to be
 * compared with another starts on a newly prepared chain.
 */
#include "engine/dsp/AmpChain.h"
#include "tests/TestSignals.h"
#include "tests/engine/ChainTestSupport.h"
#include "tests/engine/SectionPrototype.h"

#include <gtest/gtest.h>

#include <limits>

using namespace testsignals;

namespace
{
// Blend 10 is fully wet and output 5 is unity gain, so a test that varies only these four knobs
// sees the amp path without dry signal or output scaling. Bass is the value after the taper: 5 is
// neutral here, while a knob reaches that at about 4.17.
AmpSettings knobs (float drive, float presence, float bass, float treble)
{
    AmpSettings s;
    s.drive = drive;
    s.presence = presence;
    s.bass = bass;
    s.treble = treble;
    s.blend = 10.0f;
    s.output = 5.0f;
    return s;
}

// The amplitude matters because the chain clips: only a tiny one, such as 1e-6, measures the
// linear gain.
double chainResponseDb (const AmpSettings& settings, double frequency, float amplitude)
{
    // The lambda below captures this chain by reference, so filter state runs on through the
    // settling half into the measured half.
    auto chain = preparedChain<AmpChain> (settings);
    return responseDb ([&] (float x) { return chain.processSample (x); }, frequency, rate, amplitude);
}

// Settled gain of one section at DC (a constant input) or at Nyquist (alternating signs).
double sectionLimitDb (Biquad section, bool nyquist)
{
    float y = 0.0f;
    // Only the last output counts; the long run lets the slowest section's transient die away. The
    // section is a by-value copy, so the caller's chain keeps its state.
    for (int n = 0; n < 200000; ++n)
        y = section.processSample (nyquist && n % 2 == 1 ? -1.0f : 1.0f);
    // The last index, 199999, is odd, so the Nyquist input ends on -1 and the output may be
    // negative; the magnitude removes that sign.
    return toDb (std::abs (y));
}
} // namespace

TEST (AmpChain, ToneCurvePassesThroughItsAnchors)
{
    // The curve meets -16, -4, 0, 2 and 8 at 0, 0.25, 0.5, 0.75 and 1, and holds its end values
    // outside that range. The points between rule out straight segments: a line would give -10 at
    // 0.125, not -9.5.
    const std::pair<double, double> cases[] = {
        { -0.5, -16.0 }, { 0.0, -16.0 }, { 0.125, -9.5 }, { 0.25, -4.0 }, { 0.375, -1.375 },
        { 0.5, 0.0 },    { 0.75, 2.0 },  { 0.875, 4.75 }, { 1.0, 8.0 },   { 3.0, 8.0 },
    };
    for (const auto& [x, expected] : cases)
        EXPECT_NEAR (evaluateToneCurve (-16.0, -4.0, 2.0, 8.0, x), expected, 1e-12) << "x = " << x;
}

TEST (AmpChain, BassTaper)
{
    // Two straight parts meet at knob 5: slope 1.2 below it and 0.8 above. For example, 8.5 gives
    // 6 + 3.5 * 0.8 = 8.8.
    const std::pair<float, float> cases[] = {
        { 0.0f, 0.0f }, { 2.5f, 3.0f }, { 5.0f / 1.2f, 5.0f }, { 5.0f, 6.0f }, { 8.5f, 8.8f }, { 10.0f, 10.0f },
    };
    for (const auto& [knob, tapered] : cases)
        EXPECT_NEAR (applyBassTaper (knob), tapered, 1e-5f) << "knob " << knob;
}

TEST (AmpChain, ClipperTable)
{
    const auto chain = preparedChain<AmpChain> (knobs (5.0f, 5.0f, 5.0f, 5.0f));
    const float largest = std::numeric_limits<float>::max();
    const float infinity = std::numeric_limits<float>::infinity();

    // 104 and above: the power overflows to infinity in single precision
    const std::pair<float, float> cases[] = {
        { 0.0f, 0.0f },        { 0.1f, 0.1f },  { 0.5f, 0.49999994f }, { 1.0f, 0.964395f },
        { 2.0f, 0.99999988f }, { 10.0f, 1.0f }, { 103.0f, 1.0f },      { 104.0f, 1.0f },
        { 200.0f, 1.0f },      { 1e6f, 1.0f },  { largest, 1.0f },     { infinity, 1.0f },
    };
    for (const auto& [in, out] : cases)
    {
        // A NaN, as infinity divided by infinity would give, fails this comparison too, so the
        // largest inputs are really tested. The negated input checks that the curve is odd.
        EXPECT_NEAR (chain.clip (in), out, 1e-6f) << "input " << in;
        EXPECT_NEAR (chain.clip (-in), -out, 1e-6f) << "input " << -in;
    }
}

TEST (AmpChain, LoudInputStaysLoud)
{
    // Peaks far above the clipper's overflow point must saturate, not drop out.
    const auto settings = knobs (10.0f, 5.0f, 8.8f, 5.0f);
    const int length = (int) (0.2 * rate);
    std::vector<double> levels;
    for (const float amplitude : { 1.0f, 100.0f, 1e4f })
    {
        auto chain = preparedChain<AmpChain> (settings);
        const auto out = run (chain, sine (110.0, rate, 2 * length, amplitude));
        levels.push_back (levelDb (out, (size_t) length));
    }
    // Only a lower bound, with 1 dB of slack: harder driving may raise the settled level but must
    // not lower it noticeably.
    EXPECT_GT (levels[1], levels[0] - 1.0);
    EXPECT_GT (levels[2], levels[0] - 1.0);
}

TEST (AmpChain, SmallSignalGainFollowsDriveAndLevel)
{
    const auto low = preparedChain<AmpChain> (knobs (0.0f, 5.0f, 6.0f, 5.0f));
    const auto high = preparedChain<AmpChain> (knobs (10.0f, 5.0f, 6.0f, 5.0f));
    // The two gains are a factor of about 18.22 apart, so the sweep of the drive knob below must
    // move the response by about 25.21 dB.
    EXPECT_NEAR (low.driveGain, 0.7164f, 1e-4f);
    EXPECT_NEAR (high.driveGain, 13.055f, 1e-3f);

    // small signals stay below the clipper's knee, so the chain's gain moves by the drive ratio alone
    for (const double f : { 100.0, 1000.0, 4000.0 })
        EXPECT_NEAR (chainResponseDb (knobs (10.0f, 5.0f, 6.0f, 5.0f), f, 1e-6f) -
                         chainResponseDb (knobs (0.0f, 5.0f, 6.0f, 5.0f), f, 1e-6f),
                     20.0 * std::log10 (13.055 / 0.7164), 0.01)
            << f << " Hz";

    // and the small-signal gain is the sections' gains, the drive gain and the -41.6673 dB voiced level
    for (const double f : { 100.0, 1000.0 })
    {
        // The sections run in series, so their gains multiply and their decibels add. Drive and
        // voiced level then add a fixed -2.897 - 41.667 = -44.564 dB.
        double sectionsDb = 0.0;
        for (auto section : low.sections)
            sectionsDb += sectionResponseDb (section, f);
        EXPECT_NEAR (chainResponseDb (knobs (0.0f, 5.0f, 6.0f, 5.0f), f, 1e-6f),
                     sectionsDb + 20.0 * std::log10 (0.7164) - 41.6673, 0.01)
            << f << " Hz";
    }
}

TEST (AmpChain, ToneSectionsFollowTheirKnobs)
{
    struct Case
    {
        const char* what;
        AmpSettings settings;
        int section;
        // Selects the end of the band where the shelf reaches its full gain: Nyquist for high
        // shelves, DC for the low shelf. There the result depends on the gain alone, not on corner
        // frequency or slope.
        bool nyquist;
        double expectedDb;
    };
    // Presence moves two sections, 4 and 11, so it needs cases for both. The knob laws are not
    // symmetrical about 5: bass gives -18.8 dB at 0 but +11.7 dB at 10.
    const Case cases[] = {
        { "presence 5, low shelf part", knobs (5, 5, 5, 5), 4, true, 0.0 },
        { "presence 5, high shelf part", knobs (5, 5, 5, 5), 11, true, 0.0 },
        { "treble 5", knobs (5, 5, 5, 5), 10, true, 0.0 },
        { "tapered bass 5", knobs (5, 5, 5, 5), 9, false, 0.0 },
        { "tapered bass 6", knobs (5, 5, 6, 5), 9, false, 1.38088 },
        { "presence 0", knobs (5, 0, 5, 5), 4, true, -15.7188 },
        { "presence 0, upper section", knobs (5, 0, 5, 5), 11, true, 0.460476 },
        { "presence 2.5", knobs (5, 2.5f, 5, 5), 4, true, -4.67007 },
        { "presence 10, upper section", knobs (5, 10, 5, 5), 11, true, 4.37345 },
        { "bass 0", knobs (5, 5, 0, 5), 9, false, -18.8088 },
        { "bass 10", knobs (5, 5, 10, 5), 9, false, 11.6948 },
        { "treble 7.5", knobs (5, 5, 5, 7.5f), 10, true, 3.72484 },
        { "treble 10", knobs (5, 5, 5, 10), 10, true, 17.6405 },
    };
    for (const auto& c : cases)
    {
        const auto chain = preparedChain<AmpChain> (c.settings);
        EXPECT_NEAR (sectionLimitDb (chain.sections[c.section], c.nyquist), c.expectedDb, 1e-4) << c.what;
    }

    // the neutral sections are flat across the band, not only at their plateau
    const auto neutral = preparedChain<AmpChain> (knobs (5, 5, 5, 5));
    for (const int index : { 4, 9, 10, 11 })
        for (const double f : { 40.0, 480.0, 2000.0, 6000.0, 20000.0 })
        {
            EXPECT_NEAR (sectionResponseDb (neutral.sections[index], f), 0.0, 1e-4)
                << "section " << index << " at " << f << " Hz";
        }
}

TEST (AmpChain, SectionsFollowTheVoicingAtFourTimesTheRate)
{
    // presence 0, bass 10, treble 0: every tone section away from 0 dB, so its frequency and slope show
    const auto chain = preparedChain<AmpChain> (knobs (0.0f, 0.0f, 10.0f, 0.0f));
    using S = SectionShape;
    // The order must match chain.sections, since both are read with the same index. Gains of the
    // knob-driven rows 4, 9 and 11 repeat plateau values from the previous test, so a changed knob
    // law affects both tables.
    const SectionDesign voicing[12] = {
        { S::highPass, 18.0, 0.707, 0.0 },
        { S::lowShelf, 18.6984, 0.926218, -22.128 },
        { S::peak, 724.074, 2.69931, -32.5699 },
        { S::peak, 1829.68, 0.141794, 23.9993 },
        { S::highShelf, 479.44, 0.617193, -15.7188 },
        { S::lowShelf, 205.943, 1.14313, 27.1534 },
        { S::peak, 2489.56, 0.0965992, 23.9999 },
        { S::lowPass, 4815.53, 0.719942, 0.0 },
        { S::lowPass, 4815.53, 0.719505, 0.0 },
        { S::lowShelf, 171.793, 0.399486, 11.6948 },
        { S::highShelf, 1938.72, 0.482857, -20.6369 },
        { S::highShelf, 5928.98, 0.30217, 0.460476 },
    };
    for (int i = 0; i < 12; ++i)
        for (const double f : { 25.0, 180.0, 724.0, 1830.0, 4815.53, 12000.0, 40000.0 })
        {
            EXPECT_NEAR (sectionResponseDb (chain.sections[i], f), prototypeDb (voicing[i], rate, f), 2e-4)
                << "section " << i << " at " << f << " Hz";
        }
}

TEST (AmpChain, MixAndOutputGain)
{
    const auto in = noise (2000, 0.5f);
    // This local run hides the helper of the same name used by other tests. It prepares a new
    // chain per call, so results differ only through blend and output.
    auto run = [&] (float blend, float output)
    {
        auto settings = knobs (3.0f, 5.0f, 6.0f, 5.0f);
        settings.blend = blend;
        settings.output = output;
        auto chain = preparedChain<AmpChain> (settings);
        return process (in, [&] (float x) { return chain.processSample (x); });
    };

    // fully dry: the input scaled by the output gain, -20 dB at 0, +20 dB at 10
    const auto dryQuiet = run (0.0f, 0.0f);
    const auto dryLoud = run (0.0f, 10.0f);
    for (size_t n = 0; n < in.size(); ++n)
    {
        EXPECT_NEAR (dryQuiet[n], 0.1f * in[n], 1e-6f);
        // The tolerance is ten times wider than for the quiet case because the expected samples
        // are a hundred times larger.
        EXPECT_NEAR (dryLoud[n], 10.0f * in[n], 1e-5f);
    }

    // half way: the mean of dry and wet
    const auto wet = run (10.0f, 5.0f);
    // Comparing sample by sample also requires dry and wet to stay aligned: a delay in one path
    // alone would break the mean.
    const auto half = run (5.0f, 5.0f);
    for (size_t n = 0; n < in.size(); ++n)
        EXPECT_NEAR (half[n], 0.5f * (in[n] + wet[n]), 1e-6f);

    const auto wetLouder = run (10.0f, 7.5f);
    // Output moves 4 dB per knob unit, so 2.5 units give 10 dB. The exact step on a clipped signal
    // needs this gain to act after the clipper.
    EXPECT_NEAR (levelDb (wetLouder, 0) - levelDb (wet, 0), 10.0, 1e-3);
}

TEST (AmpChain, ResetRestoresAFreshChain)
{
    const auto settings = knobs (7.0f, 6.0f, 8.8f, 4.0f);
    const auto probe = pluck (55.0, rate, 8000);
    auto fresh = preparedChain<AmpChain> (settings);
    auto used = preparedChain<AmpChain> (settings);
    // Fills the filters with leftover state before the reset. The chain is not prepared again, so
    // reset must clear that state yet keep the settings in force.
    run (used, noise (5000));
    used.reset();
    // Exact equality, without tolerance, so even a tiny remainder of the noise that changes one
    // output sample fails.
    EXPECT_EQ (run (used, probe), run (fresh, probe));
}
