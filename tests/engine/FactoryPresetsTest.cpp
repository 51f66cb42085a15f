/*
 * Pins down the six factory programs of the processor: their names, their parameter values and
 * what switching between them does. The table of rows is the expected data, indexed by program
 * number, and expectRow compares a processor with one row. The tests first move the processor away
 * from the expected state, through other programs, moved knobs or a user preset name, so that a
 * switch that does nothing cannot pass. Indices outside 0 to 5 must have no effect at all.
 */
#include "tests/engine/PresetTestSupport.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
// One program's expected values. The input and output gains have no field here, since choosing a
// program leaves them alone.
struct ProgramRow
{
    const char* name;
    // The rows are filled by position, so a changed order here silently shifts the numbers in the
    // table.
    float comp, ampDrive, ampBass, ampTreble, ampPresence, grind, scoop, grindOn, cab;
};

// The position in the array is the program number, and the tests also take the expected name from
// it.
const ProgramRow programs[] = {
    { "Default", 8.0f, 5.0f, 8.5f, 5.0f, 5.0f, 5.0f, 2.0f, 1.0f, 0.0f },
    { "Articulate Rock", 10.0f, 5.84f, 8.55f, 6.92f, 6.99f, 5.37f, 6.2f, 1.0f, 0.0f },
    { "Big Grind", 8.0f, 5.0f, 10.0f, 6.92f, 5.0f, 7.05f, 10.0f, 1.0f, 0.0f },
    { "2000s Pop Punk", 10.0f, 5.84f, 8.55f, 6.92f, 6.99f, 3.13f, 6.2f, 0.0f, 0.0f },
    { "Grind God", 8.0f, 10.0f, 7.91f, 5.07f, 5.12f, 10.0f, 7.15f, 1.0f, 0.0f },
    { "Scooper", 10.0f, 10.0f, 7.01f, 0.0f, 0.0f, 10.0f, 7.15f, 1.0f, 0.0f },
};

void expectRow (const KeldorBassProcessor& processor, const ProgramRow& row)
{
    // One grid step is 0.01; the stored value is the grid's nearest float.
    EXPECT_NEAR (plainValue (processor, "comp"), row.comp, 1.0e-5f);
    EXPECT_NEAR (plainValue (processor, "ampDrive"), row.ampDrive, 1.0e-5f);
    EXPECT_NEAR (plainValue (processor, "ampBass"), row.ampBass, 1.0e-5f);
    EXPECT_NEAR (plainValue (processor, "ampTreble"), row.ampTreble, 1.0e-5f);
    EXPECT_NEAR (plainValue (processor, "ampPresence"), row.ampPresence, 1.0e-5f);
    EXPECT_NEAR (plainValue (processor, "grind"), row.grind, 1.0e-5f);
    EXPECT_NEAR (plainValue (processor, "scoop"), row.scoop, 1.0e-5f);
    // The two switches hold exactly 0 or 1, so they are compared without a tolerance.
    EXPECT_EQ (plainValue (processor, "grindOn"), row.grindOn);
    EXPECT_EQ (plainValue (processor, "cab"), row.cab);
}
} // namespace

TEST (FactoryPresets, SixNamedProgramsAndNothingOutside)
{
    KeldorBassProcessor processor;
    ASSERT_EQ (processor.getNumPrograms(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (processor.getProgramName (i), programs[i].name);

    // The extremes catch a check of one bound only and arithmetic on the index that would
    // overflow.
    for (const int outside : { -1, 6, 7, INT_MIN, INT_MAX })
        EXPECT_EQ (processor.getProgramName (outside), "") << outside;

    // Renaming is accepted as a call but has no effect on the factory name.
    processor.changeProgramName (3, "Renamed");
    EXPECT_EQ (processor.getProgramName (3), "2000s Pop Punk");
}

TEST (FactoryPresets, FreshProcessorHoldsTheDefaultProgram)
{
    KeldorBassProcessor processor;
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    expectRow (processor, programs[0]);
    EXPECT_FALSE (processor.isPresetModified());
}

TEST (FactoryPresets, EveryProgramSetsItsRowAndLeavesTheGains)
{
    // Any read of the user preset's file stays out of the home folder.
    TemporaryAppData appData;
    KeldorBassProcessor processor;
    // The starting program (i + 3) % 6 is never i itself: 0 starts from 3 and 5 from 2, so the
    // later call really changes the program.
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE (programs[i].name);
        // Start from elsewhere each time: another program, moved knobs, a user preset name, moved gains.
        processor.setCurrentProgram ((i + 3) % 6);
        // These come after the first switch, which would otherwise overwrite them. No row has comp
        // 1.23 or cab 1, so leftovers show up.
        setPlainValue (processor, "comp", 1.23f);
        setPlainValue (processor, "cab", 1.0f);
        setPlainValue (processor, "input", -7.5f);
        setPlainValue (processor, "output", 3.2f);
        processor.userPresetName = "Warm";

        processor.setCurrentProgram (i);
        EXPECT_EQ (processor.getCurrentProgram(), i);
        EXPECT_TRUE (processor.userPresetName.isEmpty());
        expectRow (processor, programs[i]);
        // The gains keep the values set before the switch, and moving them does not count as a
        // modified preset either.
        EXPECT_NEAR (plainValue (processor, "input"), -7.5f, 1.0e-5f);
        EXPECT_NEAR (plainValue (processor, "output"), 3.2f, 1.0e-5f);
        EXPECT_FALSE (processor.isPresetModified());
    }
}

TEST (FactoryPresets, ChoosingTheCurrentProgramAgainUndoesKnobChanges)
{
    // Any read of the user preset's file stays out of the home folder.
    TemporaryAppData appData;
    KeldorBassProcessor processor;
    processor.setCurrentProgram (4);
    // The index is already 4, so a setCurrentProgram that returned early on an equal index would
    // leave grind at 2 instead of 10.
    setPlainValue (processor, "grind", 2.0f);
    setPlainValue (processor, "grindOn", 0.0f);
    processor.userPresetName = "Warm";

    processor.setCurrentProgram (4);
    expectRow (processor, programs[4]);
    EXPECT_TRUE (processor.userPresetName.isEmpty());
}

TEST (FactoryPresets, ProgramsOutsideTheRangeChangeNothing)
{
    TemporaryAppData appData;
    KeldorBassProcessor processor;
    processor.setCurrentProgram (2);
    // The row of program 2 has ampBass 10, so reloading the current program would show, as would
    // clamping 6 to program 5.
    setPlainValue (processor, "ampBass", 3.3f);
    setPlainValue (processor, "output", -4.0f);
    processor.userPresetName = "Warm";

    // Taken after the changes above, as the snapshot is the state that has to survive each call.
    const ProcessorSnapshot before (processor);
    for (const int outside : { -1, 6, 100, INT_MIN, INT_MAX })
    {
        SCOPED_TRACE (outside);
        processor.setCurrentProgram (outside);
        EXPECT_TRUE (ProcessorSnapshot (processor) == before);
    }
}
