/*
 * Drives the preset menu through a real view and processor, with a temporary folder standing in
 * for the user's preset files. A pick, an arrow click or a timer tick goes into the view, and the
 * checks then compare three things that have to agree: the id shown by the box, the program or
 * user preset name held by the processor, and the parameter values. User preset ids are positions
 * in the listing the view last made, so files written or deleted after openView() matter to the
 * outcome. HostListener records what reaches the host, which tells a real load from a mere change
 * of the display.
 */
#include "platform/ShellOpen.h"
#include "tests/ui/PresetSelectorSupport.h"
#include "tests/ui/UiTestHelpers.h"
#include "ui/KeldorBassView.h"
#include "ui/presets/PresetMenu.h"

#include <gtest/gtest.h>

#include <memory>

using presettest::menuOf;
using presettest::writeUserPreset;

namespace
{
using Menu = std::vector<std::pair<int, juce::String>>;

// A factory preset's menu id is its program index plus one, so id 3 is program 2. Id 0 is left to
// separators and headings.
const Menu factoryItems = { { 1, "Default" },        { 2, "Articulate Rock" }, { 3, "Big Grind" },
                            { 4, "2000s Pop Punk" }, { 5, "Grind God" },       { 6, "Scooper" } };

// Takes the menu by value, so factoryItems stays unchanged for the next test. The action ids 900
// and 901 lie between the factory ids and the user ids, which start at 1001.
Menu withActions (Menu menu)
{
    menu.insert (menu.end(), { { 0, "-" }, { 900, "Save preset..." }, { 901, "Show preset folder" } });
    return menu;
}

/** Every value change and gesture the processor reports to its host. */
struct HostListener : juce::AudioProcessorListener
{
    // Registers for as long as the object lives. Declared as a local in a test, it is removed
    // before the fixture destroys the processor.
    explicit HostListener (juce::AudioProcessor& p)
        : processor (p)
    {
        processor.addListener (this);
    }
    ~HostListener() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor* p, int index, float value) override
    {
        // The host gets the value normalised to 0..1. It is converted back to the parameter's own
        // range so that the tests can list plain values such as 7.01.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (p->getParameters()[index]);
        changes.emplace_back (parameter->getParameterID(), parameter->convertFrom0to1 (value));
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }
    // Begins and ends share one counter, because the tests only ask that it stays at zero.
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++gestures; }

    juce::AudioProcessor& processor;
    std::vector<std::pair<juce::String, float>> changes;
    int gestures = 0;
};

// Member order matters: the temporary folder exists before the processor and the view are built,
// and teardown runs the other way, so the view goes before the processor it was built on.
struct PresetSelector : testing::Test
{
    // Calling it again builds a fresh view, which lists the preset folder anew. The processor
    // keeps its current preset and values.
    void openView() { view = std::make_unique<KeldorBassView> (processor); }

    /** As the popup reports a picked item. */
    void choose (int id) { view->presetBox.onItemChosen (id); }

    void click (juce::Button& button)
    {
        // triggerClick() only posts the click, so nothing has happened until messages are pumped.
        button.triggerClick();
        uitest::pumpMessages (10);
    }

    int selectedId() const { return view->presetBox.getSelectedId(); }

    /** One tick of the view's timer. */
    void tick() { view->timerCallback(); }

    // The mark is a property of the box. While it is not set, the lookup yields an empty var,
    // which reads as false.
    bool markedModified() const { return view->presetBox.getProperties()["modified"]; }

    TemporaryAppData appData;
    KeldorBassProcessor processor;
    std::unique_ptr<KeldorBassView> view;
};
} // namespace

// Checks the id arithmetic without a view. An id belongs to one of three groups, or to none in the
// case of 0, and the index functions answer -1 for an id outside their group.
TEST (PresetMenuIds, MapBackToPresetsAndStepWithWrapAround)
{
    using namespace PresetMenu;
    struct IdCase
    {
        int id, factory, user;
        bool action;
    };
    for (const auto& c : { IdCase{ 1, 0, -1, false }, IdCase{ 6, 5, -1, false }, IdCase{ 0, -1, -1, false },
                           IdCase{ 900, -1, -1, true }, IdCase{ 901, -1, -1, true }, IdCase{ 1001, -1, 0, false },
                           IdCase{ 1003, -1, 2, false } })
    {
        EXPECT_EQ (factoryIndexOf (c.id), c.factory) << c.id;
        EXPECT_EQ (userIndexOf (c.id), c.user) << c.id;
        EXPECT_EQ (isActionId (c.id), c.action) << c.id;
    }

    const juce::StringArray listed{ "Alpha", "Beta" };
    // An empty or unlisted name falls back to the program index plus one: program 3 gives id 4,
    // and "Gone" with program 5 gives 6. A listed name wins over the program, so "Beta" at
    // position 1 gives 1002.
    EXPECT_EQ (currentPresetId ("", listed, 3), 4);
    EXPECT_EQ (currentPresetId ("Beta", listed, 0), 1002);
    EXPECT_EQ (currentPresetId ("beta", listed, 2), 3) << "the listing is compared exactly";
    EXPECT_EQ (currentPresetId ("Gone", listed, 5), 6);

    struct StepCase
    {
        int current, delta, numUser, expected;
    };
    // The steps treat both groups as one ring. With 6 factory and 2 user presets, 6 is followed by
    // 1001 and 1002 by 1, which jumps over the unused ids between 6 and 1001. Without user
    // presets, 6 wraps straight to 1.
    for (const auto& c :
         { StepCase{ 3, +1, 0, 4 }, StepCase{ 6, +1, 0, 1 }, StepCase{ 1, -1, 0, 6 }, StepCase{ 6, +1, 2, 1001 },
           StepCase{ 1001, -1, 2, 6 }, StepCase{ 1002, +1, 2, 1 }, StepCase{ 1, -1, 2, 1002 } })
        EXPECT_EQ (steppedPresetId (c.current, c.delta, 6, c.numUser), c.expected)
            << c.current << " by " << c.delta << " with " << c.numUser << " user presets";
}

TEST_F (PresetSelector, MenuListsFactoryPresetsThenUserPresetsThenTheActions)
{
    openView();
    EXPECT_EQ (menuOf (view->presetBox), withActions (factoryItems));
    EXPECT_EQ (selectedId(), 1);
    EXPECT_EQ (view->presetBox.getText(), "Default");

    // Written out of order and in mixed case. The listing ignores case and compares numbers by
    // value: "preset 2" comes before "Preset 10", where a plain character comparison would reverse
    // them.
    for (const auto* name : { "Preset 10", "preset 2", "Alpha" })
        writeUserPreset (appData, name, { { "comp", 1.0 } });
    openView();

    auto expected = factoryItems;
    // The separator and the heading come with the first user preset; the menu above, built from an
    // empty folder, has neither.
    expected.insert (
        expected.end(),
        { { 0, "-" }, { 0, "# MY PRESETS" }, { 1001, "Alpha" }, { 1002, "preset 2" }, { 1003, "Preset 10" } });
    EXPECT_EQ (menuOf (view->presetBox), withActions (expected));
    EXPECT_EQ (view->userPresetNames, juce::StringArray ({ "Alpha", "preset 2", "Preset 10" }));
}

TEST_F (PresetSelector, ChoosingLoadsAndChoosingTheCurrentPresetAgainReloads)
{
    writeUserPreset (appData, "Warm", { { "comp", 3.0 }, { "ampBass", 4.5 }, { "grindOn", 0.0 } });
    openView();

    choose (3);
    EXPECT_EQ (processor.getCurrentProgram(), 2);
    EXPECT_FLOAT_EQ (plainValue (processor, "ampBass"), 10.0f);
    EXPECT_FLOAT_EQ (plainValue (processor, "scoop"), 10.0f);
    EXPECT_EQ (selectedId(), 3);

    // An edit made behind the view's back. The box's mark follows at the next tick, which is why a
    // tick precedes both checks of it.
    setPlainValue (processor, "ampBass", 2.0f);
    tick();
    ASSERT_TRUE (markedModified());
    // The id is already selected, yet the pick has to load again: ampBass goes from the edited 2
    // back to the preset's 10.
    choose (3);
    EXPECT_FLOAT_EQ (plainValue (processor, "ampBass"), 10.0f);
    tick();
    EXPECT_FALSE (markedModified());

    choose (1001);
    EXPECT_EQ (processor.getUserPresetName(), "Warm");
    EXPECT_FLOAT_EQ (plainValue (processor, "comp"), 3.0f);
    EXPECT_FLOAT_EQ (plainValue (processor, "grindOn"), 0.0f);
    EXPECT_EQ (selectedId(), 1001);
    EXPECT_EQ (view->presetBox.getText(), "Warm");

    // The same for a user preset, asking the processor directly instead of the box's mark, so no
    // tick is needed.
    setPlainValue (processor, "comp", 7.0f);
    ASSERT_TRUE (processor.isPresetModified());
    choose (1001);
    EXPECT_FLOAT_EQ (plainValue (processor, "comp"), 3.0f);
    EXPECT_FALSE (processor.isPresetModified());
}

// Both the set of reported parameters and their order count. A factory preset reports nine, a user
// preset those in its file, and "input" is in neither, so its 6 survives both loads.
TEST_F (PresetSelector, TheHostHearsEveryParameterALoadSetsOneByOne)
{
    writeUserPreset (appData, "Low", { { "scoop", 9.0 }, { "comp", 1.5 } });
    setPlainValue (processor, "input", 6.0f);
    openView();
    // Attached after the setup, so that setting "input" and building the view are not recorded.
    HostListener host (processor);

    choose (6);
    const std::vector<std::pair<juce::String, float>> scooper = {
        { "comp", 10.0f },  { "ampDrive", 10.0f }, { "ampBass", 7.01f }, { "ampTreble", 0.0f }, { "ampPresence", 0.0f },
        { "grind", 10.0f }, { "scoop", 7.15f },    { "grindOn", 1.0f },  { "cab", 0.0f }
    };
    // Has to stop the test on a mismatch, since the loop below indexes both lists by the same
    // position.
    ASSERT_EQ (host.changes.size(), scooper.size());
    for (size_t i = 0; i < scooper.size(); ++i)
    {
        EXPECT_EQ (host.changes[i].first, scooper[i].first);
        // A tolerance is needed because values such as 7.01 pass through the 0..1 range and back
        // as floats.
        EXPECT_NEAR (host.changes[i].second, scooper[i].second, 1.0e-4f) << scooper[i].first;
    }

    host.changes.clear();
    choose (1001);
    // The order is that of the file, scoop before comp, while the factory preset above reports
    // comp first.
    const std::vector<std::pair<juce::String, float>> low = { { "scoop", 9.0f }, { "comp", 1.5f } };
    EXPECT_EQ (host.changes, low);
    EXPECT_EQ (host.gestures, 0);
    EXPECT_FLOAT_EQ (plainValue (processor, "input"), 6.0f);
}

TEST_F (PresetSelector, ArrowsStepThroughEveryPresetWithWrapAround)
{
    writeUserPreset (appData, "A", { { "comp", 1.0 } });
    writeUserPreset (appData, "B", { { "comp", 2.0 } });
    openView();

    struct Step
    {
        juce::Button& button;
        int id;
        const char* userPreset;
        int program;
        float comp;
    };
    auto& next = view->nextButton;
    auto& prev = view->prevButton;
    // The program keeps its last factory index while a user preset is current: going forward, "A"
    // and "B" show program 5, but coming back from id 1 they show 0. Successive rows differ in
    // comp, so a click that moved the box without loading would be noticed.
    const Step steps[] = {
        { next, 2, "", 1, 10.0f },    { next, 3, "", 2, 8.0f },  { next, 4, "", 3, 10.0f },
        { next, 5, "", 4, 8.0f },     { next, 6, "", 5, 10.0f }, { next, 1001, "A", 5, 1.0f },
        { next, 1002, "B", 5, 2.0f }, { next, 1, "", 0, 8.0f },  { prev, 1002, "B", 0, 2.0f },
        { prev, 1001, "A", 0, 1.0f }, { prev, 6, "", 5, 10.0f },
    };
    for (const auto& step : steps)
    {
        click (step.button);
        EXPECT_EQ (selectedId(), step.id);
        EXPECT_EQ (processor.getUserPresetName(), step.userPreset) << step.id;
        EXPECT_EQ (processor.getCurrentProgram(), step.program) << step.id;
        EXPECT_FLOAT_EQ (plainValue (processor, "comp"), step.comp) << step.id;
        EXPECT_FALSE (processor.isPresetModified()) << step.id;
    }
}

// The menu holds A, B and C as 1001 to 1003. Once B's file is gone, picking 1002 must load
// nothing, not even C, which takes over that id when the list is refreshed.
TEST_F (PresetSelector, AUserPresetDeletedAfterTheMenuWasBuiltChangesNothingAndDropsOut)
{
    const auto b = writeUserPreset (appData, "B", { { "comp", 2.0 } });
    writeUserPreset (appData, "A", { { "comp", 1.0 } });
    writeUserPreset (appData, "C", { { "comp", 3.0 } });
    openView();

    // Chosen from the menu while a factory preset is current.
    choose (3);
    // Leaves an edit on the current preset, so the snapshot also shows whether the failed pick
    // disturbs unsaved values.
    setPlainValue (processor, "ampDrive", 1.0f);
    ASSERT_TRUE (b.deleteFile());
    const ProcessorSnapshot before (processor);
    choose (1002);
    EXPECT_TRUE (ProcessorSnapshot (processor) == before);
    EXPECT_EQ (view->userPresetNames, juce::StringArray ({ "A", "C" }));
    EXPECT_EQ (selectedId(), 3);
    click (view->nextButton);
    EXPECT_EQ (selectedId(), 4);
    EXPECT_EQ (processor.getCurrentProgram(), 3);

    // Stepped onto from the user preset before it.
    const auto d = writeUserPreset (appData, "D", { { "comp", 4.0 } });
    writeUserPreset (appData, "E", { { "comp", 5.0 } });
    // The new view lists A, C, D and E, which makes C 1002 and D 1003.
    openView();
    choose (1002);
    ASSERT_EQ (processor.getUserPresetName(), "C");
    ASSERT_TRUE (d.deleteFile());
    const ProcessorSnapshot onC (processor);
    // The step aims at D, finds it gone and stays on C. The refreshed list moves E from 1004 to
    // 1003, so the next click reaches it.
    click (view->nextButton);
    EXPECT_TRUE (ProcessorSnapshot (processor) == onC);
    EXPECT_EQ (view->userPresetNames, juce::StringArray ({ "A", "C", "E" }));
    EXPECT_EQ (selectedId(), 1002);
    click (view->nextButton);
    EXPECT_EQ (processor.getUserPresetName(), "E");
    EXPECT_FLOAT_EQ (plainValue (processor, "comp"), 5.0f);
}

// The listing goes by file, not by content, so "Broken" takes id 1002. A direct pick of it leaves
// A loaded, whereas an arrow carries on in its direction and gets from A to C in one click, and
// back again. Unlike a deleted file, it stays in the list.
TEST_F (PresetSelector, AListedFileThatIsNoPresetIsSteppedOver)
{
    writeUserPreset (appData, "A", { { "comp", 1.0 } });
    TemporaryAppData::write (appData.presetFolder().getChildFile ("Broken.dravok"), "not a preset");
    writeUserPreset (appData, "C", { { "comp", 3.0 } });
    openView();

    choose (1001);
    const ProcessorSnapshot onA (processor);
    choose (1002);
    EXPECT_TRUE (ProcessorSnapshot (processor) == onA);
    EXPECT_EQ (selectedId(), 1001);

    click (view->nextButton);
    EXPECT_EQ (processor.getUserPresetName(), "C");
    EXPECT_FLOAT_EQ (plainValue (processor, "comp"), 3.0f);
    click (view->prevButton);
    EXPECT_EQ (processor.getUserPresetName(), "A");
    EXPECT_EQ (view->userPresetNames, juce::StringArray ({ "A", "Broken", "C" }));
}

TEST_F (PresetSelector, HostProgramChangesAndRestoredStateShowWithoutLoadingAgain)
{
    writeUserPreset (appData, "A", { { "comp", 1.0 } });
    openView();
    HostListener host (processor);

    processor.setCurrentProgram (4);
    ASSERT_EQ (host.changes.size(), 9u);
    host.changes.clear();
    tick();
    EXPECT_EQ (selectedId(), 5);
    EXPECT_EQ (view->presetBox.getText(), "Grind God");
    tick();
    uitest::pumpMessages (10);

    // A second processor supplies a state in which "A" is current, so the first one learns of the
    // user preset from the restored state alone.
    KeldorBassProcessor other;
    ASSERT_TRUE (other.loadUserPreset ("A"));
    juce::MemoryBlock state;
    other.getStateInformation (state);
    processor.setStateInformation (state.getData(), (int) state.getSize());
    // Counted after the restore, which may report changes of its own. Growth from here on would
    // mean that the tick loaded the preset again.
    const auto restoreChanges = host.changes.size();
    tick();
    uitest::pumpMessages (10);
    EXPECT_EQ (selectedId(), 1001);
    EXPECT_EQ (host.changes.size(), restoreChanges) << "the sync loaded something";
    EXPECT_EQ (host.gestures, 0);

    // An arrow pressed before the box caught up with a host change steps from the processor's program.
    choose (3);
    processor.setCurrentProgram (1);
    ASSERT_EQ (selectedId(), 3);
    // No tick has run, so the box still shows 3 while the processor is at program 1, which is id
    // 2. The step leads to id 3, program 2; counted from the box it would have ended at program 3.
    click (view->nextButton);
    EXPECT_EQ (processor.getCurrentProgram(), 2);
    EXPECT_FLOAT_EQ (plainValue (processor, "scoop"), 10.0f);
}

// "Ghost" has no file, and "warm" differs from the listed "Warm" in case, which the exact
// comparison treats as unlisted. Both fall back to program 3, shown as id 4, and the arrow steps
// on from there to 5.
TEST_F (PresetSelector, ACurrentUserPresetThatIsNotListedShowsTheCurrentProgram)
{
    writeUserPreset (appData, "Warm", { { "comp", 1.0 } });
    openView();

    for (const auto* restored : { "Ghost", "warm" })
    {
        juce::ValueTree tree = processor.apvts.copyState();
        tree.setProperty ("userPreset", restored, nullptr);
        tree.setProperty ("factoryPreset", 3, nullptr);
        juce::MemoryBlock state;
        processor.copyXmlToBinary (*tree.createXml(), state);
        processor.setStateInformation (state.getData(), (int) state.getSize());
        ASSERT_EQ (processor.getUserPresetName(), restored);

        tick();
        EXPECT_EQ (selectedId(), 4) << restored;
        click (view->nextButton);
        EXPECT_EQ (selectedId(), 5) << restored;
        EXPECT_EQ (processor.getCurrentProgram(), 4) << restored;
    }
}

TEST_F (PresetSelector, ShowPresetFolderCreatesTheFolderAndOpensIt)
{
    juce::Array<juce::File> opened;
    // Replaces the desktop's opening of files for the length of the test and records the requests.
    ShellOpen::ScopedHandlers shell (
        [&] (const juce::File& f)
        {
            opened.add (f);
            return true;
        },
        [] (const juce::URL&) { return false; });
    openView();
    choose (2);
    // Building the view and loading a factory preset must not create the folder; that is left to
    // the action below.
    ASSERT_FALSE (appData.presetFolder().exists());

    // An action id is no preset, so the box has to go on showing preset 2 and its name afterwards.
    choose (901);
    EXPECT_TRUE (appData.presetFolder().isDirectory());
    EXPECT_EQ (opened, juce::Array<juce::File> ({ appData.presetFolder() }));
    EXPECT_EQ (selectedId(), 2);
    EXPECT_EQ (view->presetBox.getText(), "Articulate Rock");

    // Without an application-data folder nothing is created or opened.
    SpecialFolders::ScopedOverride noFolders (std::nullopt, std::nullopt);
    choose (901);
    EXPECT_EQ (opened.size(), 1);
    EXPECT_EQ (selectedId(), 2);
}
