/*
 * Tests how the processor decides that the current settings differ from the chosen preset. It
 * keeps a reference of parameter values, rebuilt when the preset changes, and isPresetModified
 * compares the live parameters with it within a small tolerance. The tests write preset files by
 * hand into a temporary folder, load them, and look at both the answer and the stored reference.
 * The folder object has to outlive the loads and saves in a test, since presets are found through
 * it.
 */
#include "tests/engine/PresetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
const char* const knobs[] = { "comp", "ampDrive", "ampPresence", "ampBass", "ampTreble", "grind", "scoop" };

// Wraps raw PARAM markup in the root element of a preset file; the text is inserted unescaped, so
// it must already be valid XML.
juce::String presetOf (const juce::String& params)
{
    return "<DRAVOK_PRESET name=\"x\">" + params + "</DRAVOK_PRESET>";
}

/** Moves every knob one step and back and flips both switches, checking the answer each time. */
void expectOneStepCounts (KeldorBassProcessor& processor)
{
    // The checks below need an unmodified start. In a helper, ASSERT leaves just the helper, and
    // the calling test carries on.
    ASSERT_FALSE (processor.isPresetModified());
    for (const auto* id : knobs)
    {
        SCOPED_TRACE (id);
        const auto value = plainValue (processor, id);
        // Steps down near the top of the range, where a step up from 10.0 would be clamped back to
        // 10.0 and change nothing.
        const auto step = value < 9.99f ? 0.01f : -0.01f;
        setPlainValue (processor, id, value + step);
        EXPECT_TRUE (processor.isPresetModified());
        setPlainValue (processor, id, value);
        EXPECT_FALSE (processor.isPresetModified());
    }
    for (const auto* id : { "cab", "grindOn" })
    {
        SCOPED_TRACE (id);
        const auto value = plainValue (processor, id);
        setPlainValue (processor, id, 1.0f - value);
        EXPECT_TRUE (processor.isPresetModified());
        setPlainValue (processor, id, value);
        EXPECT_FALSE (processor.isPresetModified());
    }
    // The gains never count.
    setPlainValue (processor, "input", -24.0f);
    setPlainValue (processor, "output", 12.0f);
    EXPECT_FALSE (processor.isPresetModified());
}
} // namespace

TEST (PresetReference, OneStepOfAnyKnobOrSwitchCountsAfterEveryKindOfPresetChange)
{
    TemporaryAppData appData;
    {
        SCOPED_TRACE ("fresh");
        KeldorBassProcessor processor;
        expectOneStepCounts (processor);
    }
    // A new processor for each factory program keeps the extreme gains set by the helper out of
    // the next round.
    for (int program = 0; program < 6; ++program)
    {
        SCOPED_TRACE (program);
        KeldorBassProcessor processor;
        processor.setCurrentProgram (program);
        expectOneStepCounts (processor);
    }
    {
        SCOPED_TRACE ("saved");
        KeldorBassProcessor processor;
        processor.setCurrentProgram (4);
        setPlainValue (processor, "scoop", 3.33f);
        // Saving makes the current settings the new reference, so the helper starts unmodified
        // even though scoop was just moved.
        ASSERT_TRUE (processor.saveUserPreset ("Saved"));
        expectOneStepCounts (processor);
    }
    {
        SCOPED_TRACE ("loaded");
        KeldorBassProcessor processor;
        // Reads the file written by the block above, so the order of these two blocks matters.
        // This processor knows the values from disk alone.
        ASSERT_TRUE (processor.loadUserPreset ("Saved"));
        expectOneStepCounts (processor);
    }
}

TEST (PresetReference, ReadFromTheFileAsWritten)
{
    TemporaryAppData appData;
    struct Case
    {
        const char* what;
        const char* params;
        bool modifiedAfterLoad;
        // Size of presetReference after loading, counting entries for IDs that no parameter has.
        int entries;
    };
    // The reference keeps the number in the file, not the value the parameter ends up with. A comp
    // of 12 loads as 10, 2 away from its reference, and counts as modified at once; 5.555 lands on
    // a step about 0.005 away, which is within the tolerance. Of the gains and "nothing", just the
    // latter is kept.
    const Case cases[] = {
        { "a value above the range loads clamped", "<PARAM id=\"comp\" value=\"12\"/>", true, 1 },
        { "a value off the grid loads snapped", "<PARAM id=\"comp\" value=\"5.555\"/>", false, 1 },
        { "no PARAM elements", "<OTHER id=\"comp\" value=\"1.0\"/>", false, 0 },
        { "gains and unknown IDs",
          "<PARAM id=\"input\" value=\"5\"/><PARAM id=\"output\" value=\"5\"/>"
          "<PARAM id=\"nothing\" value=\"5\"/>",
          false, 1 },
        { "values that are no numbers", "<PARAM id=\"comp\" value=\"nan\"/><PARAM id=\"grind\" value=\"inf\"/>", false,
          0 },
        { "a missing value is referenced as 0, as it loads", "<PARAM id=\"comp\"/>", false, 1 },
        { "tag names in any case", "<param id=\"comp\" value=\"3.0\"/>", false, 1 },
        // Kept, though no parameter has these IDs: the gains are told apart exactly.
        { "IDs compared exactly", "<PARAM id=\"Input\" value=\"5\"/><PARAM id=\"COMP\" value=\"5\"/>", false, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TemporaryAppData::write (appData.presetFolder().getChildFile ("Case.dravok"), presetOf (c.params));
        KeldorBassProcessor processor;
        // Loading succeeds in all these cases, even when the file yields no usable entry.
        ASSERT_TRUE (processor.loadUserPreset ("Case"));
        EXPECT_EQ (processor.isPresetModified(), c.modifiedAfterLoad);
        EXPECT_EQ (processor.presetReference.size(), c.entries);
    }

    // Without entries nothing ever counts as modified.
    KeldorBassProcessor processor;
    TemporaryAppData::write (appData.presetFolder().getChildFile ("Empty.dravok"), presetOf (""));
    ASSERT_TRUE (processor.loadUserPreset ("Empty"));
    // Both values differ from the defaults of 8.0 and 0, so the answer comes from the missing
    // entries and not from matching values.
    setPlainValue (processor, "comp", 0.0f);
    setPlainValue (processor, "cab", 1.0f);
    EXPECT_FALSE (processor.isPresetModified());
}

TEST (PresetReference, MoreThanSixThousandthsCounts)
{
    TemporaryAppData appData;
    struct Case
    {
        const char* fileValue; // loads as 5.0
        float moveTo;
        bool modified;
    };
    // Snapping to the 0.01 grid moves a value within the range by at most 0.005, so a tolerance
    // just above that does not flag a preset merely for being loaded. The cost is that one step
    // towards an off-grid reference can go unnoticed, as from 5.00 to 5.01 with 5.0045 in the
    // file.
    const Case cases[] = {
        { "5.0045", 5.01f, false }, // 0.0055 away
        { "5.0035", 5.01f, true },  // 0.0065 away
        { "4.9955", 4.99f, false }, // 0.0055 away
        { "4.9965", 4.99f, true },  // 0.0065 away
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fileValue);
        TemporaryAppData::write (appData.presetFolder().getChildFile ("Near.dravok"),
                                 presetOf ("<PARAM id=\"comp\" value=\"" + juce::String (c.fileValue) + "\"/>"));
        KeldorBassProcessor processor;
        ASSERT_TRUE (processor.loadUserPreset ("Near"));
        // All four files must load as exactly 5.0, so that the cases differ only in the distance
        // from their reference.
        ASSERT_EQ (plainValue (processor, "comp"), 5.0f);
        EXPECT_FALSE (processor.isPresetModified());
        setPlainValue (processor, "comp", c.moveTo);
        EXPECT_EQ (processor.isPresetModified(), c.modified);
    }
}

TEST (PresetReference, ALaterValueReplacesAnEarlierOneInItsPlace)
{
    TemporaryAppData appData;
    TemporaryAppData::write (appData.presetFolder().getChildFile ("Twice.dravok"),
                             presetOf ("<PARAM id=\"comp\" value=\"1.0\"/><PARAM id=\"grind\" value=\"2.0\"/>"
                                       "<PARAM id=\"comp\" value=\"3.0\"/>"));
    KeldorBassProcessor processor;
    ASSERT_TRUE (processor.loadUserPreset ("Twice"));
    // Stops here on a wrong size, because the entries are read by position below. The repeated
    // comp keeps slot 0 but takes the value 3.0, matching what the parameter loads.
    ASSERT_EQ (processor.presetReference.size(), 2);
    EXPECT_EQ (processor.presetReference.getName (0).toString(), "comp");
    EXPECT_EQ ((double) *processor.presetReference.getVarPointerAt (0), 3.0);
    EXPECT_EQ (processor.presetReference.getName (1).toString(), "grind");
    EXPECT_NEAR (plainValue (processor, "comp"), 3.0f, 1.0e-5f);
    EXPECT_FALSE (processor.isPresetModified());
}

TEST (PresetReference, TheFileIsReadOnlyWhenThePresetChanges)
{
    TemporaryAppData appData;
    const auto file = appData.presetFolder().getChildFile ("Warm.dravok");
    KeldorBassProcessor processor;
    ASSERT_TRUE (processor.saveUserPreset ("Warm"));

    // A file changed on disk does not count until the next rebuild.
    TemporaryAppData::write (file, presetOf ("<PARAM id=\"comp\" value=\"1.0\"/>"));
    EXPECT_FALSE (processor.isPresetModified());
    // Replaces the reference without touching the parameters: comp stays at its default of 8.0
    // while the reference now says 1.0.
    processor.rebuildPresetReference();
    EXPECT_TRUE (processor.isPresetModified());

    // Once the file is gone, the reference is empty.
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    ASSERT_TRUE (file.deleteFile());
    // The state carries the preset's name, and restoring it rebuilds the reference from the file
    // of that name. With the file gone the name is kept, but there is nothing to compare with, so
    // the preset counts as unmodified.
    processor.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (processor.userPresetName, "Warm");
    EXPECT_EQ (processor.presetReference.size(), 0);
    EXPECT_FALSE (processor.isPresetModified());
}
