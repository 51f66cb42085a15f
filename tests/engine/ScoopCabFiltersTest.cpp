/*
 * Runs test signals through the scoop and cabinet sections of a filter pair at 48 kHz and compares
 * the measured gains in dB with fixed figures. The tests start from a freshly prepared pair and
 * measure its sections before or after an update with the two control values. The last-value
 * fields are read, and in one test overwritten, to tell when a filter is designed anew.
 */
#include "engine/dsp/ScoopCabFilters.h"
#include "tests/TestSignals.h"

#include <gtest/gtest.h>

using namespace testsignals;

namespace
{
constexpr double rate = 48000.0;

// The section comes by value: the tone runs through a copy, so several readings of one filter do
// not affect each other.
double gainDb (Biquad section, double frequency)
{
    return responseDb ([&] (float x) { return section.processSample (x); }, frequency, rate);
}

// Settled gain at Nyquist (alternating signs), where a high shelf reaches its plateau exactly.
double nyquistGainDb (Biquad section)
{
    float y = 0.0f;
    // The settled output alternates like the input, so the size of the last sample is the gain.
    // 20000 samples, about 0.4 s, let the start-up transient die away first.
    for (int n = 0; n < 20000; ++n)
        y = section.processSample (n % 2 == 0 ? 1.0f : -1.0f);
    return toDb (std::abs (y));
}

ScoopCabFilters prepared()
{
    ScoopCabFilters f;
    f.prepare (rate);
    return f;
}
} // namespace

TEST (ScoopCabFilters, PreparationDesignsBothFlat)
{
    auto f = prepared();
    EXPECT_EQ (f.lastScoop, 0.0f);
    EXPECT_EQ (f.lastCab, 0.0f);
    for (const double hz : { 50.0, 480.0, 6000.0, 20000.0 })
    {
        EXPECT_NEAR (gainDb (f.scoop, hz), 0.0, 1e-4) << hz << " Hz";
        EXPECT_NEAR (gainDb (f.cab, hz), 0.0, 1e-4) << hz << " Hz";
    }

    // preparing again clears what the sections held
    f.update (10.0f, 1.0f);
    const auto probe = pluck (110.0, rate, 4000);
    // The lambda owns a second, untouched pair as the reference. The comparison below is exact, so
    // a remnant of the noise or of the 10 dB cut would show.
    const auto fresh = process (probe, [g = prepared()] (float x) mutable { return g.scoop.processSample (x); });
    process (noise (1000), [&] (float x) { return f.scoop.processSample (x); });
    f.prepare (rate);
    EXPECT_EQ (process (probe, [&] (float x) { return f.scoop.processSample (x); }), fresh);
}

TEST (ScoopCabFilters, ScoopCutsAt480Hz)
{
    // an octave either side the cut has fallen to about a third of its depth (Q 1)
    struct Case
    {
        float scoop;
        double at240Db, at480Db, at960Db;
    };
    // The depth in dB is the scoop value limited to 0..10: 15 gives the figures of 10, and -3
    // stays flat.
    const Case cases[] = {
        { 0.0f, 0.0, 0.0, 0.0 },
        { 2.5f, -0.7716, -2.5, -0.7703 },
        { 5.0f, -1.5597, -5.0, -1.5571 },
        { 10.0f, -3.2392, -10.0, -3.2343 },
        { 15.0f, -3.2392, -10.0, -3.2343 },
        { -3.0f, 0.0, 0.0, 0.0 },
    };
    for (const auto& c : cases)
    {
        auto f = prepared();
        f.update (c.scoop, 0.0f);
        EXPECT_EQ (f.lastScoop, c.scoop) << "kept unclamped";
        EXPECT_NEAR (gainDb (f.scoop, 240.0), c.at240Db, 1e-3) << "scoop " << c.scoop;
        EXPECT_NEAR (gainDb (f.scoop, 480.0), c.at480Db, 1e-3) << "scoop " << c.scoop;
        EXPECT_NEAR (gainDb (f.scoop, 960.0), c.at960Db, 1e-3) << "scoop " << c.scoop;
        EXPECT_NEAR (gainDb (f.scoop, 20.0), 0.0, 0.05) << "scoop " << c.scoop;
    }
}

TEST (ScoopCabFilters, CabinetCutsAbove6kHz)
{
    // the octaves either side of 6 kHz show the slope 1 of the shelf
    struct Case
    {
        float cab;
        double at3kDb, at6kDb, at12kDb, plateauDb;
    };
    // The plateau is -15 dB times cab, limited at 1, and 6 kHz lies halfway down: 0.5 gives -7.5
    // and -3.75.
    const Case cases[] = {
        { 0.0f, 0.0, 0.0, 0.0, 0.0 },
        { 0.5f, -0.4195, -3.75, -7.2605, -7.5 },
        { 1.0f, -1.0954, -7.5, -14.3574, -15.0 },
        { 2.0f, -1.0954, -7.5, -14.3574, -15.0 },
    };
    for (const auto& c : cases)
    {
        auto f = prepared();
        f.update (0.0f, c.cab);
        EXPECT_NEAR (gainDb (f.cab, 3000.0), c.at3kDb, 1e-3) << "cab " << c.cab;
        EXPECT_NEAR (gainDb (f.cab, 6000.0), c.at6kDb, 1e-3) << "cab " << c.cab;
        EXPECT_NEAR (gainDb (f.cab, 12000.0), c.at12kDb, 1e-3) << "cab " << c.cab;
        EXPECT_NEAR (nyquistGainDb (f.cab), c.plateauDb, 1e-3) << "cab " << c.cab;
        EXPECT_NEAR (gainDb (f.cab, 100.0), 0.0, 0.01) << "cab " << c.cab;
    }
}

TEST (ScoopCabFilters, RedesignsOnlyOnAChangeAbove1e6)
{
    // Both filters are designed at their full cut; the last values are then set by hand, so whether an
    // update redesigns shows in the response: an unchanged filter keeps its full cut.
    struct Case
    {
        float lastValue, newScoop, newCab;
        bool scoopRedesigned, cabRedesigned;
    };
    // A change of exactly 1e-6 does not count. From 0.5, 0.5000009 is 9e-7 away and skipped, while
    // 0.500002 is 2e-6 away and redesigns. The rows that change one value show that the two
    // filters decide separately.
    const Case cases[] = {
        { 0.0f, 1e-6f, 1e-6f, false, false },
        { 0.0f, 2e-6f, 0.0f, true, false },
        { 0.0f, 0.0f, 2e-6f, false, true },
        { 0.5f, 0.5f, 0.5f, false, false },
        { 0.5f, 0.5000009f, 0.5000009f, false, false },
        { 0.5f, 0.500002f, 0.500002f, true, true },
        { -1.0f, 0.0f, 0.0f, true, true },
    };
    for (const auto& c : cases)
    {
        auto f = prepared();
        f.update (10.0f, 1.0f);
        f.lastScoop = c.lastValue;
        f.lastCab = c.lastValue;
        f.update (c.newScoop, c.newCab);

        // A redesigned scoop follows the new value, 0.500002 giving about -0.5 dB; a skipped one
        // still measures -10.
        const double scoopDb = c.scoopRedesigned ? -c.newScoop : -10.0;
        const double cabDb = c.cabRedesigned ? -7.5 * c.newCab : -7.5;
        EXPECT_NEAR (gainDb (f.scoop, 480.0), scoopDb, 1e-3) << "last " << c.lastValue << ", scoop " << c.newScoop;
        EXPECT_NEAR (gainDb (f.cab, 6000.0), cabDb, 1e-3) << "last " << c.lastValue << ", cab " << c.newCab;
    }
}
