// The view's timer runs 30 times a second for as long as the window is open: what it does on every tick to the
// meters' read-out and the tuner must not cost a heap allocation each time.

#include "engine/KeldorBassProcessor.h"
#include "tests/TestSignals.h"
#include "tests/realtime/CallCounter.h"
#include "ui/KeldorBassView.h"
#include "ui/controls/GainReductionReadout.h"

#include <gtest/gtest.h>

TEST (ViewTickAllocations, TheReadOutAllocatesOnlyWhenItsTextChanges)
{
    juce::Label label;
    label.setText ("0 dB", juce::dontSendNotification);
    float held = 0.0f;
    updateGainReductionReadout (label, held, 6.0f);
    ASSERT_EQ (label.getText(), "6 dB");

    CallCounter counter;
    for (const float gainReduction : { 6.2f, 5.9f, 6.4f, 0.0f }) // 6.2, 6.2, 6.4, 6.0 held: "6 dB" throughout
        updateGainReductionReadout (label, held, gainReduction);
    EXPECT_EQ (counter.allocations(), 0);
    EXPECT_EQ (label.getText(), "6 dB");
}

TEST (ViewTickAllocations, TheTunerAddsNoAllocationToATick)
{
    constexpr double rate = 48000.0;
    constexpr int perTick = 1584; // 33 ms
    KeldorBassProcessor processor;
    processor.prepareToPlay (rate, 512);
    KeldorBassView view (processor);
    const auto tone = testsignals::sine (55.0, rate, (int) rate, 0.4f);
    size_t position = 0;

    // allocations of one tick, with one tick's samples of the tone waiting in the feed
    const auto tick = [&]
    {
        for (int i = 0; i < perTick; ++i, position = (position + 1) % tone.size())
            processor.tunerFeed.pushSample (tone[position]);
        CallCounter counter;
        view.timerCallback();
        return counter.allocations();
    };

    view.tunerButton.setToggleState (false, juce::dontSendNotification);
    tick();
    const long withTunerOff = tick();

    view.tunerButton.setToggleState (true, juce::dontSendNotification);
    for (int i = 0; i < 20; ++i)
        tick();
    ASSERT_EQ (view.tunerHoldTicks, 30);
    ASSERT_EQ (view.tunerNoteName, "A");

    // drain, analysis, median, note and smoothing
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (tick(), withTunerOff) << i;
    EXPECT_EQ (view.tunerHoldTicks, 30);
}
