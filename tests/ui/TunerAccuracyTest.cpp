// The tuner through the whole path: tones into processBlock in host blocks, the view's timer ticking every
// 33 ms of audio time as the message thread would, the reading taken from the view's tuner members.

#include "engine/KeldorBassProcessor.h"
#include "tests/TestSignals.h"
#include "ui/KeldorBassView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>

using namespace testsignals;

namespace
{
/** Runs a signal through a prepared processor with its view's tuner on and ticks the view every 33 ms of
    audio; calls onTick after every tick with the time of the tick in seconds. */
struct TunerPath
{
    TunerPath (double rateToUse, int blockToUse)
        : rate (rateToUse)
        , block (blockToUse)
    {
        processor.prepareToPlay (rate, block);
        // dontSendNotification keeps the button's handler from running, so the processor's flag is
        // set by hand on the next line.
        view.tunerButton.setToggleState (true, juce::dontSendNotification);
        processor.tunerEnabled = true;
    }

    // The sample count and the next tick time carry over between calls, so a second signal
    // continues the same clock: after one second of sine, the next call reports times from about 1
    // s on.
    void play (const std::vector<float>& signal, const std::function<void (double)>& onTick = {})
    {
        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer midi;
        for (size_t pos = 0; pos < signal.size(); pos += (size_t) block)
        {
            // The last block may be shorter: 2.2 s at 44.1 kHz is 97020 samples, which makes 23
            // blocks of 4096 and one of 2812.
            const int n = (int) std::min ((size_t) block, signal.size() - pos);
            buffer.setSize (2, n, false, false, true);
            // processBlock() works in place, so the previous output is cleared from both channels
            // before the next block; the signal goes into the first channel and the second enters
            // silent.
            buffer.clear();
            buffer.copyFrom (0, 0, signal.data() + pos, n);
            processor.processBlock (buffer, midi);
            samplesPlayed += n;

            // One block can span several ticks: 4096 samples at 44.1 kHz last about 93 ms, so two
            // or three ticks follow at once. A block of 32 lasts 0.7 ms and mostly brings none.
            while ((double) samplesPlayed / rate >= nextTick)
            {
                view.timerCallback();
                if (onTick)
                    onTick (nextTick);
                nextTick += 0.033;
            }
        }
    }

    const double rate;
    const int block;
    KeldorBassProcessor processor;
    KeldorBassView view{ processor };
    juce::int64 samplesPlayed = 0;
    double nextTick = 0.033;
};

struct Note
{
    const char* name;
    int octave;
    double frequency;
};

const Note openStrings[] = { { "B", 0, 30.8677 }, { "E", 1, 41.2034 }, { "A", 1, 55.0 },
                             { "D", 2, 73.4162 }, { "G", 2, 97.9989 }, { "C", 3, 130.8128 } };

// above the open strings: the harmonics bassists tune with, up to the top of the lag range
const Note upperNotes[] = { { "A", 3, 220.0 },    { "C", 4, 261.6256 }, { "D", 4, 293.6648 }, { "E", 4, 329.6276 },
                            { "G", 4, 391.9954 }, { "B", 4, 493.8833 }, { "C", 5, 523.2511 } };

/** Plays each detuning of a note (a sine or a plucked string) at both host rates, in turn through the block
    sizes, and checks that the last second of every tone shows the note within the tolerance in cents; prints
    the worst error. */
void expectNoteReadsWithin (const Note& note, bool plucked, double tolerance, int& caseIndex)
{
    constexpr double toneSeconds = 2.2;
    const int blocks[] = { 32, 64, 441, 480, 512, 1024, 2048, 4096 };
    const double detunes[] = { -30, -10, 0, 10, 30 };

    for (const double rate : { 44100.0, 48000.0 })
    {
        double worst = 0.0;
        for (const double detune : detunes)
        {
            const int block = blocks[caseIndex++ % 8];
            const double f = note.frequency * std::pow (2.0, detune / 1200.0);
            const int length = (int) (toneSeconds * rate);
            const auto tone = plucked ? tunedPluck (f, rate, length, 0.7, 0.5f, 0x1234u + (uint32_t) caseIndex)
                                      : sine (f, rate, length, 0.3f);

            TunerPath path (rate, block);
            double worstOfTone = 0.0;
            int ticksMeasured = 0;
            SCOPED_TRACE (testing::Message() << rate << (plucked ? " pluck " : " sine ") << note.name << note.octave
                                             << " " << detune << " cents, block " << block);
            path.play (tone,
                       [&] (double t)
                       {
                           if (t < toneSeconds - 1.0)
                               return;
                           ++ticksMeasured;
                           const auto& v = path.view;
                           EXPECT_GT (v.tunerHoldTicks, 0);
                           EXPECT_EQ (v.tunerNoteName, note.name);
                           EXPECT_EQ (v.tunerOctave, note.octave);
                           worstOfTone = std::max (worstOfTone, std::abs ((double) v.tunerCents - detune));
                       });
            EXPECT_GE (ticksMeasured, 29);
            EXPECT_LE (worstOfTone, tolerance);
            worst = std::max (worst, worstOfTone);
        }
        std::printf ("%5.0f  %-6s  %s%d  %.3f\n", rate, plucked ? "pluck" : "sine", note.name, note.octave, worst);
    }
}
} // namespace

TEST (TunerAccuracy, OpenStringsAndDetunedOnesReadWithinOneCentThroughTheWholePath)
{
    int caseIndex = 0;
    std::printf ("rate   signal  note  worst error of -30..+30 cents (cents)\n");
    for (const bool plucked : { false, true })
        for (const auto& note : openStrings)
            expectNoteReadsWithin (note, plucked, 1.0, caseIndex);
}

TEST (TunerAccuracy, NotesAboveTheOpenStringsReadWithinOneCentAsSinesAndTwoAndAHalfAtMostAsPlucks)
{
    int caseIndex = 0;
    std::printf ("rate   signal  note  worst error of -30..+30 cents (cents)\n");
    for (const bool plucked : { false, true })
        for (const auto& note : upperNotes)
        {
            // A plucked string's harmonics bend the difference function away from a parabola around its dip, the
            // more the fewer lags a period spans; as they fade the reading settles.
            const double tolerance = !plucked ? 1.0 : note.frequency < 300.0 ? 1.25 : 2.5;
            expectNoteReadsWithin (note, plucked, tolerance, caseIndex);
        }
}

TEST (TunerAccuracy, SilenceAndADyingStringFallBackToIdleAfterTheHold)
{
    for (const double rate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (rate);
        TunerPath path (rate, 512);
        // a string that has died away below the level gate after about two seconds
        const auto dying = tunedPluck (73.4162, rate, (int) (4.0 * rate), 0.01, 0.5f, 77u);
        double lastHeld = 0.0, firstHeld = -1.0;
        path.play (dying,
                   [&] (double t)
                   {
                       if (path.view.tunerHoldTicks > 0)
                       {
                           if (firstHeld < 0.0)
                               firstHeld = t;
                           lastHeld = t;
                           EXPECT_EQ (path.view.tunerNoteName, "D");
                           EXPECT_EQ (path.view.tunerOctave, 2);
                       }
                   });
        EXPECT_GE (firstHeld, 0.0);
        EXPECT_LT (firstHeld, 0.5);
        // the reading outlasts the last estimate by the 30-tick hold, then the tuner is idle
        EXPECT_LT (lastHeld, 3.5);
        EXPECT_EQ (path.view.tunerHoldTicks, 0);
        EXPECT_EQ (path.view.numRecentPitches, 0);

        // a held sine cut to silence: idle within the history's length plus the hold
        TunerPath cut (rate, 1024);
        cut.play (sine (41.2034, rate, (int) rate, 0.3f));
        // A full hold shows that the last tick still produced an estimate; ticks without one count
        // it down.
        ASSERT_EQ (cut.view.tunerHoldTicks, 30);
        double idleAt = -1.0;
        cut.play (std::vector<float> ((size_t) (2.0 * rate), 0.0f),
                  [&] (double t)
                  {
                      if (idleAt < 0.0 && cut.view.tunerHoldTicks == 0)
                          idleAt = t;
                  });
        EXPECT_GT (idleAt, 1.0 + 30 * 0.033);
        // The silence starts at 1 s. At 48 kHz the tuner rate is 6000 Hz, so 2048 samples of
        // history take 0.341 s to flush the sine out; 31 ticks add 1.023 s and 0.1 s is slack,
        // 2.464 s in all. At 44.1 kHz the tuner rate is 6300 Hz and the history shorter, so the
        // bound covers both.
        EXPECT_LT (idleAt, 1.0 + 2048.0 / 6000.0 + 31 * 0.033 + 0.1);
        EXPECT_EQ (cut.view.tunerHoldTicks, 0);
    }
}

TEST (TunerAccuracy, AHistoryShorterThan2048GivesNoEstimateHoweverLoud)
{
    // 2047 tuner samples at 48 kHz (decimation 8), in blocks of 512 with the timer ticking, and a last tick
    TunerPath path (48000.0, 512);
    path.play (square (55.0, 48000.0, 2047 * 8, 0.95f));
    // The signal ends at 16376 / 48000 = 0.341 s and the last tick came at 0.33 s, so this one
    // drains the samples that arrived since.
    path.view.timerCallback();
    EXPECT_EQ (path.processor.tunerFeed.historyCount, 2047);
    EXPECT_EQ (path.view.tunerHoldTicks, 0);
    EXPECT_EQ (path.view.numRecentPitches, 0);

    // Eight more input samples complete one more tuner sample, which fills the history to 2048 and
    // allows the first estimate.
    path.play (square (55.0, 48000.0, 8, 0.95f));
    path.view.timerCallback();
    EXPECT_EQ (path.processor.tunerFeed.historyCount, 2048);
    EXPECT_EQ (path.view.tunerHoldTicks, 30);
    EXPECT_EQ (path.view.tunerNoteName, "A");
}
