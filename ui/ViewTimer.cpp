#include "engine/KeldorBassProcessor.h"
#include "ui/KeldorBassView.h"
#include "ui/controls/GainReductionReadout.h"
#include "ui/tuner/NoteReading.h"
#include "ui/tuner/PitchEstimator.h"
#include "ui/tuner/PitchMedian.h"
#include "ui/tuner/TunerDisplay.h"
#include "ui/tuner/TunerHistory.h"

#include <mutex>
#include <optional>

namespace
{
constexpr int holdTicks = 30;

/** Drains the tuner feed and analyses its history when new samples arrived and it is full; the feed's
    consumer state is shared with prepareToPlay, which may run on another thread. */
std::optional<float> drainAndEstimate (TunerFeed& feed)
{
    const std::scoped_lock lock (feed.consumerLock);
    // Without new samples the history is the one analysed last time: no fresh estimate to show.
    if (drainTunerFeed (feed) == 0 || feed.historyCount < 2048)
        return std::nullopt;
    return estimatePitch (feed.history, feed.sampleRate, feed.scratch);
}
} // namespace

void KeldorBassView::timerCallback()
{
    const bool modified = processor.isPresetModified();
    if (modified != (bool) presetBox.getProperties().getWithDefault ("modified", false))
    {
        presetBox.getProperties().set ("modified", modified);
        presetBox.repaint();
        for (auto* child : presetBox.getChildren())
            child->repaint();
    }

    inMeter.setLevel (processor.meterInput.load());
    outMeter.setLevel (processor.meterOutput.load());
    const float gainReduction = processor.meterGainReduction.load();
    grMeter.setLevel (gainReduction);
    updateGainReductionReadout (grValueLabel, grDisplayPeak, gainReduction);

    if (tunerButton.getToggleState())
    {
        if (const auto estimate = drainAndEstimate (processor.tunerFeed))
        {
            const float median = pushPitchAndTakeMedian (recentPitches, numRecentPitches, *estimate);
            tunerFrequency =
                nextShownFrequency (tunerFrequency, tunerNoteName, tunerOctave, tunerHoldTicks > 0, median);
            const auto shown = frequencyToNote (tunerFrequency);
            tunerNoteName = shown.name;
            tunerOctave = shown.octave;
            tunerCents = shown.cents;
            tunerHoldTicks = holdTicks;
        }
        else if (tunerHoldTicks > 0 && --tunerHoldTicks == 0)
        {
            numRecentPitches = 0;
        }

        // Only the parts whose pixels change: with a steady tone, mostly the text line.
        const auto face = tunerFaceOf (tunerHoldTicks, tunerNoteName, tunerOctave, tunerCents, tunerFrequency);
        const auto changes = tunerChanges (tunerArea, shownTuner, face);
        for (int i = 0; i < changes.count; ++i)
            repaint (changes.areas[(size_t) i]);
        shownTuner = face;
    }

    syncPresetSelection();
}
