#include "engine/KeldorBassProcessor.h"
#include "tests/TestSignals.h"
#include "ui/KeldorBassView.h"

#include <gtest/gtest.h>

using namespace testsignals;

namespace
{
constexpr double rate = 48000.0;
// samples of the base rate per 33 ms tick
constexpr int perTick = 1584;

/** A prepared processor and its view with the tuner on; the test plays the audio thread's part through the
    tuner feed and the message thread's through timerCallback. */
struct TunerRig
{
    TunerRig()
    {
        processor.prepareToPlay (rate, 512);
        view.tunerButton.setToggleState (true, juce::dontSendNotification);
        processor.tunerEnabled = true;
    }

    /** Pushes the signal into the feed, one tick's worth at a time, ticking after each. */
    void play (const std::vector<float>& signal)
    {
        for (size_t pos = 0; pos < signal.size(); pos += perTick)
        {
            for (size_t i = pos; i < std::min (signal.size(), pos + perTick); ++i)
                processor.tunerFeed.pushSample (signal[i]);
            view.timerCallback();
        }
    }

    void tick (int ticks)
    {
        for (int i = 0; i < ticks; ++i)
            view.timerCallback();
    }

    KeldorBassProcessor processor;
    KeldorBassView view{ processor };
};
} // namespace

TEST (ViewTimer, MarksThePresetBoxOnlyWhenTheModifiedStateChanges)
{
    KeldorBassProcessor processor;
    KeldorBassView view (processor);
    auto& props = view.presetBox.getProperties();

    view.timerCallback();
    EXPECT_FALSE (props.contains ("modified")); // unmodified and never marked: nothing set

    auto* drive = processor.apvts.getParameter ("ampDrive");
    drive->setValueNotifyingHost (drive->getValue() + 0.1f);
    view.timerCallback();
    EXPECT_TRUE ((bool) props["modified"]);

    drive->setValueNotifyingHost (drive->getValue() - 0.1f);
    view.timerCallback();
    EXPECT_TRUE (props.contains ("modified"));
    EXPECT_FALSE ((bool) props["modified"]);
}

TEST (ViewTimer, FeedsTheMetersAndTheReadOutOnEveryTickWithTheTunerOnOrOff)
{
    KeldorBassProcessor processor;
    KeldorBassView view (processor);
    for (const bool tunerOn : { false, true })
    {
        view.tunerButton.setToggleState (tunerOn, juce::dontSendNotification);
        processor.meterInput = 0.5f;  // 0.7496
        processor.meterOutput = 0.1f; // 0.4583
        processor.meterGainReduction = 12.0f;
        view.timerCallback();
        EXPECT_NEAR (view.inMeter.level, 0.7496f, 1.0e-4f);
        EXPECT_NEAR (view.outMeter.level, 0.4583f, 1.0e-4f);
        EXPECT_NEAR (view.grMeter.level, 0.925f, 1.0e-4f);
        EXPECT_EQ (view.grValueLabel.getText(), "12 dB");

        processor.meterInput = 0.0f;
        processor.meterOutput = 0.0f;
        processor.meterGainReduction = 0.0f;
        view.timerCallback();
        EXPECT_NEAR (view.inMeter.level, 0.86f * 0.7496f, 1.0e-4f);
        EXPECT_NEAR (view.inMeter.peak, 0.7496f, 1.0e-4f);
        EXPECT_NEAR (view.grMeter.level, 0.86f * 0.925f, 1.0e-4f);
        EXPECT_EQ (view.grValueLabel.getText(), "12 dB"); // 11.6 held

        for (int i = 0; i < 40; ++i)
            view.timerCallback();
        EXPECT_EQ (view.grValueLabel.getText(), "0 dB");
    }
}

TEST (ViewTimer, WithTheTunerOffNeitherTheFifoNorAnyTunerMemberIsTouched)
{
    TunerRig rig;
    rig.play (sine (110.0, rate, 48000, 0.4f));
    ASSERT_GT (rig.view.tunerHoldTicks, 0);

    rig.view.tunerButton.setToggleState (false, juce::dontSendNotification);
    auto& v = rig.view;
    v.tunerFrequency = 123.0f;
    v.tunerCents = 4.5f;
    v.tunerNoteName = "G#";
    v.tunerOctave = 7;
    v.tunerHoldTicks = 17;
    v.numRecentPitches = 3;
    const std::vector<float> ring (std::begin (v.recentPitches), std::end (v.recentPitches));
    const auto history = rig.processor.tunerFeed.history;

    for (int i = 0; i < perTick * 3; ++i)
        rig.processor.tunerFeed.pushSample (0.3f * (float) std::sin (0.01 * i));
    const int ready = rig.processor.tunerFeed.fifo.getNumReady();
    ASSERT_EQ (ready, perTick * 3 / 8);

    rig.tick (40);
    EXPECT_EQ (rig.processor.tunerFeed.fifo.getNumReady(), ready);
    EXPECT_EQ (rig.processor.tunerFeed.history, history);
    EXPECT_EQ (v.tunerFrequency, 123.0f);
    EXPECT_EQ (v.tunerCents, 4.5f);
    EXPECT_EQ (v.tunerNoteName, "G#");
    EXPECT_EQ (v.tunerOctave, 7);
    EXPECT_EQ (v.tunerHoldTicks, 17);
    EXPECT_EQ (v.numRecentPitches, 3);
    EXPECT_EQ (std::vector<float> (std::begin (v.recentPitches), std::end (v.recentPitches)), ring);

    // switched on again, the next tick takes everything that waited
    v.tunerButton.setToggleState (true, juce::dontSendNotification);
    rig.tick (1);
    EXPECT_EQ (rig.processor.tunerFeed.fifo.getNumReady(), 0);
}

TEST (ViewTimer, ATickWithoutNewSamplesIsATickWithoutAnEstimate)
{
    // The audio stops (transport halted, device stopped) in the middle of a held tone: the note must not stay
    // on show from the same history analysed again and again.
    TunerRig rig;
    rig.play (sine (82.41, rate, 48000, 0.4f));
    ASSERT_EQ (rig.view.tunerHoldTicks, 30);
    ASSERT_EQ (rig.view.tunerNoteName, "E");
    const float shown = rig.view.tunerFrequency;

    for (int i = 1; i <= 29; ++i)
    {
        rig.tick (1);
        EXPECT_EQ (rig.view.tunerHoldTicks, 30 - i);
    }
    EXPECT_EQ (rig.view.tunerFrequency, shown);
    EXPECT_GT (rig.view.numRecentPitches, 0);
    rig.tick (1);
    EXPECT_EQ (rig.view.tunerHoldTicks, 0);
    EXPECT_EQ (rig.view.numRecentPitches, 0);
    rig.tick (10);
    EXPECT_EQ (rig.view.tunerHoldTicks, 0);
}

TEST (ViewTimer, SilenceFallsBackToIdleAfterTheHoldAndEmptiesTheRing)
{
    TunerRig rig;
    rig.play (sine (55.0, rate, 48000, 0.4f));
    ASSERT_EQ (rig.view.tunerHoldTicks, 30);
    ASSERT_EQ (rig.view.tunerNoteName, "A");
    ASSERT_EQ (rig.view.tunerOctave, 1);

    // the silence takes about a third of a second to fill the history, then no estimate comes
    int ticks = 0;
    while (rig.view.tunerHoldTicks > 0 && ticks < 100)
    {
        rig.play (std::vector<float> (perTick, 0.0f));
        ++ticks;
    }
    EXPECT_GE (ticks, 30);
    EXPECT_LE (ticks, 30 + 12);
    EXPECT_EQ (rig.view.numRecentPitches, 0);
    EXPECT_EQ (rig.view.tunerNoteName, "A"); // left as it was; the display shows idle from the hold alone

    // the next tone starts a fresh median, unsmoothed
    rig.play (sine (98.0, rate, 24000, 0.4f));
    EXPECT_EQ (rig.view.tunerNoteName, "G");
    EXPECT_EQ (rig.view.tunerOctave, 2);
}

TEST (ViewTimer, ANewNoteIsShownAtOnceAndAHeldOneSmoothly)
{
    TunerRig rig;
    rig.play (sine (110.0, rate, 48000, 0.4f));
    EXPECT_NEAR (rig.view.tunerFrequency, 110.0f, 0.02f);
    EXPECT_EQ (rig.view.tunerNoteName, "A");

    // a step of 20 cents within the note: the shown frequency approaches it over several ticks
    const float target = 110.0f * std::pow (2.0f, 20.0f / 1200.0f);
    TunerRig fresh;
    fresh.play (sine (110.0, rate, 48000, 0.4f));
    std::vector<float> shown;
    const auto step = sine (target, rate, 48000, 0.4f);
    for (size_t pos = 0; pos < step.size(); pos += perTick)
    {
        fresh.play (std::vector<float> (step.begin() + (long) pos,
                                        step.begin() + (long) std::min (step.size(), pos + perTick)));
        shown.push_back (fresh.view.tunerFrequency);
    }
    int between = 0;
    for (const float f : shown)
        between += f > 110.1f && f < target - 0.05f;
    EXPECT_GE (between, 3); // the 0.6 / 0.4 smoothing shows values on the way
    EXPECT_NEAR (shown.back(), target, 0.02f);

    // the held reading is A at 110 Hz when the estimates turn to B: B is shown at once, unsmoothed
    TunerRig jump;
    jump.play (sine (123.47, rate, 48000, 0.4f));
    auto& v = jump.view;
    v.tunerFrequency = 110.0f;
    v.tunerNoteName = "A";
    v.tunerOctave = 2;
    v.tunerHoldTicks = 30;
    jump.play (sine (123.47, rate, perTick, 0.4f));
    EXPECT_EQ (v.tunerNoteName, "B");
    EXPECT_NEAR (v.tunerFrequency, 123.47f, 0.03f);

    // held as B at 123: smoothed towards the median
    v.tunerFrequency = 123.0f;
    jump.play (sine (123.47, rate, perTick, 0.4f));
    EXPECT_NEAR (v.tunerFrequency, 0.6f * 123.0f + 0.4f * 123.47f, 0.02f);
}
