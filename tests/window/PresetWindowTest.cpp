/*
 * Works the preset box, its popup menu, the save dialog and the replace question in a real window,
 * with the pointer and keys of the X server. The fixture keeps one processor and one temporary
 * data folder per test, while open() can replace the window several times over them, so presets
 * and parameters outlive a window. Input is handled asynchronously, so the helpers pump messages
 * after each event and the tests wait for a condition before going on. Menus and questions are
 * found by searching the desktop. Results are checked in the box, in the processor and in the
 * preset files, and the last two tests also compare rendered pixels.
 */
#include "tests/ui/DrawingTestHelpers.h"
#include "tests/ui/PresetSelectorSupport.h"
#include "tests/window/EditorWindow.h"
#include "tests/window/TestDisplay.h"
#include "tests/window/WindowTests.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

namespace
{
// The conversion goes through the transforms of the parents, so the point is right at every scale
// of the view.
juce::Point<int> screenCentreOf (juce::Component& c)
{
    return c.localPointToGlobal (c.getLocalBounds().getCentre().toFloat()).roundToInt();
}

/** A click of the real pointer at a screen position. */
void clickAt (juce::Point<int> screen)
{
    // The move is pumped before the press, so that the component under the pointer is known by the
    // time the button goes down.
    EXPECT_TRUE (testdisplay::movePointer (screen.x, screen.y));
    uitest::pumpMessages (40);
    EXPECT_TRUE (testdisplay::pressLeftButton (true));
    uitest::pumpMessages (40);
    EXPECT_TRUE (testdisplay::pressLeftButton (false));
    uitest::pumpMessages (60);
}

// The key goes to whichever window holds the keyboard, so that has to be settled first; openDialog
// does it for the name field.
void pressKey (unsigned long keysym)
{
    EXPECT_TRUE (testdisplay::pressKey (keysym));
    uitest::pumpMessages (40);
}

void type (const char* text)
{
    EXPECT_TRUE (testdisplay::typeText (text));
    uitest::pumpMessages (60);
}

/** The showing alert window of that title, on the desktop or inside one of its windows. */
juce::AlertWindow* findAlert (const juce::String& title)
{
    // A std::function rather than a plain lambda, because the search calls itself for the
    // children.
    const std::function<juce::AlertWindow*(juce::Component&)> search = [&] (juce::Component& c) -> juce::AlertWindow*
    {
        // An alert window's name is its title. isShowing also takes hidden parents into account,
        // so an alert inside a hidden window is not found.
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (&c);
            alert != nullptr && alert->getName() == title && alert->isShowing())
            return alert;
        for (auto* child : c.getChildren())
            if (auto* found = search (*child))
                return found;
        return nullptr;
    };
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* found = search (*desktop.getComponent (i)))
            return found;
    return nullptr;
}

// Looks at direct children only and gives null when no button has exactly this text, so callers
// check the result before they use it.
juce::TextButton* buttonOf (juce::AlertWindow& alert, const juce::String& text)
{
    for (auto* child : alert.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child);
            button != nullptr && button->getButtonText() == text)
            return button;
    return nullptr;
}

/** The component painted at a whole multiple of its size, so that glyph stems fill pixels with their colour. */
juce::Image renderZoomed (juce::Component& c, int zoom)
{
    // Starts out transparent. A point of the component lies at its own coordinates times the zoom,
    // and the tests scale their sample positions to match.
    juce::Image image (juce::Image::ARGB, c.getWidth() * zoom, c.getHeight() * zoom, true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale ((float) zoom));
    // The true ignores the component's own alpha, so the colours come out at full strength.
    c.paintEntireComponent (g, true);
    return image;
}

/** The colour that most pixels of the area have. */
juce::Colour commonColour (const juce::Image& image, juce::Rectangle<int> area)
{
    // The area has to contain at least one pixel, because the largest entry is read without a
    // check for an empty map.
    std::map<juce::uint32, int> counts;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            ++counts[image.getPixelAt (x, y).getARGB()];
    // When two colours are equally frequent, the first in the map's order wins, which is the lower
    // ARGB value.
    const auto most = std::max_element (counts.begin(), counts.end(),
                                        [] (const auto& a, const auto& b) { return a.second < b.second; });
    return juce::Colour (most->first);
}

/** The pixel of the area that contrasts most with the colour. */
juce::Colour strongestAgainst (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background)
{
    // Starting from the background itself gives a contrast of 1, so an area without any other
    // colour returns the background and fails a contrast check.
    auto strongest = background;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (const auto c = image.getPixelAt (x, y);
                drawtest::contrastRatio (c, background) > drawtest::contrastRatio (strongest, background))
                strongest = c;
    return strongest;
}

/** The popup menu's window, when one is showing. */
juce::Component* findMenuWindow()
{
    auto& desktop = juce::Desktop::getInstance();
    // The framework names its popup windows "menu", and nothing else tells them apart from other
    // desktop windows here.
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c->getName() == "menu" && c->isShowing())
            return c;
    return nullptr;
}

/** The menu's item components as the accessibility tree names them. */
std::vector<juce::Component*> menuItemsOf (juce::Component& menu)
{
    std::vector<juce::Component*> items;
    // Children without an accessibility handler, or with another role, are passed over, so the
    // result can be counted as entries.
    for (auto* child : menu.getChildren())
        if (auto* handler = child->getAccessibilityHandler();
            handler != nullptr && handler->getRole() == juce::AccessibilityRole::menuItem)
            items.push_back (child);
    return items;
}

juce::Component* menuItemNamed (juce::Component& menu, const juce::String& text)
{
    // The handler needs no null check, since menuItemsOf lists only children that have one. The
    // title has to match exactly.
    for (auto* item : menuItemsOf (menu))
        if (item->getAccessibilityHandler()->getTitle() == text)
            return item;
    return nullptr;
}

// Holds what the preset tests share. A test calls open() before anything that reaches the view,
// and may call it again for a new window on the same processor.
struct PresetWindow : testing::Test
{
    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running, but TearDown still runs.
        if (!windowtests::haveDisplay)
            GTEST_SKIP() << "DRAVOK_TEST_DISPLAY is not set";
        pointerAtStart = juce::Desktop::getMousePosition();
    }

    // The real pointer stays where a test leaves it, under the windows of the tests that follow; it goes back.
    void TearDown() override
    {
        // The theme flag belongs to the process, not to a view, so a light theme left on would
        // reach the tests that follow.
        lightMode = false;
        // Checked again because TearDown also runs after a skipped SetUp, when no pointer position
        // was recorded.
        if (windowtests::haveDisplay)
            testdisplay::movePointer (pointerAtStart.x, pointerAtStart.y);
    }

    void open (float scale = 1.0f)
    {
        // The old editor goes first. Assigning the new window directly would build the second
        // editor while the first was still attached to the processor.
        window = nullptr;
        // Set before the editor is built, because a new editor opens at the scale the processor
        // holds.
        processor.uiScale = scale;
        window = std::make_unique<EditorWindow> (processor);
        ASSERT_NE (window->window.getPeer(), nullptr);
        // No window manager hands out the keyboard here, so the window has to be given it
        // explicitly.
        ASSERT_TRUE (testdisplay::focusWindow (window->window.getPeer()->getNativeHandle()));
        uitest::pumpMessages (50);
    }

    // Valid only while a window is open; the reference ends with the window, so it must not be
    // kept across another open().
    KeldorBassView& view() { return window->editor->view; }

    void useTheme (bool light)
    {
        // The flag comes first because applyTheme colours the view from it. Going through
        // onThemeChanged would also save the choice in the settings file.
        lightMode = light;
        view().applyTheme();
        uitest::pumpMessages (50);
    }

    /** Takes the pointer off every button, so that none is drawn lit. */
    void movePointerAside()
    {
        // Four pixels inside the editor's top left corner, in screen coordinates.
        const auto corner = window->editor->getScreenBounds().getTopLeft() + juce::Point<int> (4, 4);
        EXPECT_TRUE (testdisplay::movePointer (corner.x, corner.y));
        uitest::pumpMessages (100);
    }

    /** When a window of its own (a menu, a question) closes, a window manager hands the keyboard back; X has none
        here. The pointer moves on as a user's does, which makes the framework read the focus events queued. */
    void giveTheKeyboardBack()
    {
        EXPECT_TRUE (testdisplay::focusWindow (window->window.getPeer()->getNativeHandle()));
        // A point 100 pixels below the view's centre. Any real movement does, as long as the
        // framework gets an event to handle.
        const auto rest = screenCentreOf (view()) + juce::Point<int> (0, 100);
        EXPECT_TRUE (testdisplay::movePointer (rest.x, rest.y));
        uitest::pumpMessages (100);
    }

    /** Opens the popup with the real pointer. */
    juce::Component* clickBox()
    {
        clickAt (screenCentreOf (view().presetBox));
        juce::Component* menu = nullptr;
        // The condition also stores what it finds, so menu stays null when no popup appears within
        // two seconds, and the callers test for that.
        uitest::pumpUntil ([&] { return (menu = findMenuWindow()) != nullptr; }, 2000);
        // The menu takes no click in its first quarter of a second.
        uitest::pumpMessages (300);
        return menu;
    }

    /** Opens the popup and picks an item with the real pointer. */
    void pick (const juce::String& text)
    {
        auto* menu = clickBox();
        ASSERT_NE (menu, nullptr);
        // Found in the popup that is open now; the item components go with it, so the pointer is
        // of no use after the click.
        auto* item = menuItemNamed (*menu, text);
        ASSERT_NE (item, nullptr) << text;
        clickAt (screenCentreOf (*item));
        EXPECT_TRUE (uitest::pumpUntil ([] { return findMenuWindow() == nullptr; }, 2000));
        // The click gave the keyboard to the menu's window.
        giveTheKeyboardBack();
    }

    // Needs an open dialog: saveDialog is used without a check.
    juce::TextEditor* nameEditor() { return view().saveDialog->getTextEditor ("name"); }

    /** Opens the save dialog as the menu item does and waits until its name field has the keyboard. */
    void openDialog()
    {
        // The name field can only take the keyboard once its window has it, so this comes before
        // the dialog is shown.
        giveTheKeyboardBack();
        view().showSavePresetDialog();
        ASSERT_NE (view().saveDialog, nullptr);
        ASSERT_TRUE (uitest::pumpUntil ([this] { return nameEditor()->hasKeyboardFocus (true); }, 2000));
    }

    bool dialogClosed()
    {
        // The view clears saveDialog when the dialog is done, so a null pointer is the sign. The
        // result is false if it is still open after two seconds.
        return uitest::pumpUntil ([this] { return view().saveDialog == nullptr; }, 2000);
    }

    // Only builds the path. The name has to be the one finally written, so "Warm/Tone?" is looked
    // up as "WarmTone".
    juce::File presetFile (const juce::String& name) const
    {
        return appData.presetFolder().getChildFile (name + ".dravok");
    }

    // The order of these members matters: the data folder is in place before the processor is
    // built and is removed after it.
    TemporaryAppData appData;
    KeldorBassProcessor processor;
    // Declared after the processor so that it is destroyed first, since the editor refers to the
    // processor.
    std::unique_ptr<EditorWindow> window;
    juce::Point<int> pointerAtStart;
};
} // namespace

TEST_F (PresetWindow, PopupOpensBelowTheBoxAtEveryScaleTickedAndAgainAfterDismissal)
{
    for (const float scale : { 0.7f, 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        open (scale);
        auto& box = view().presetBox;
        processor.setCurrentProgram (2);
        // The program was changed on the processor directly, so the box is brought into line
        // before the popup opens and shows its tick.
        view().syncPresetSelection();

        // The second round shows that a dismissed popup leaves the box ready to open again.
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            auto* menu = clickBox();
            ASSERT_NE (menu, nullptr) << "attempt " << attempt;
            const auto boxOnScreen = box.getScreenBounds();
            const auto menuOnScreen = menu->getScreenBounds();
            // The gap is 6 units of the view: about 4 pixels at 0.7 and 12 at 2.0, with one pixel
            // allowed for rounding.
            EXPECT_NEAR (menuOnScreen.getY() - boxOnScreen.getBottom(), 6.0f * scale, 1.0f);
            EXPECT_GE (menuOnScreen.getWidth(), boxOnScreen.getWidth());
            EXPECT_NEAR (menuOnScreen.getX(), boxOnScreen.getX(), 1);

            juce::StringArray ticked, items;
            for (auto* item : menuItemsOf (*menu))
            {
                const auto* handler = item->getAccessibilityHandler();
                items.add (handler->getTitle());
                if (handler->getCurrentState().isChecked())
                    ticked.add (handler->getTitle());
                // Both heights are measured on screen, so the items have to grow with the view
                // just as the box does.
                EXPECT_NEAR (item->getScreenBounds().getHeight(), box.getScreenBounds().getHeight(), 1);
            }
            EXPECT_EQ (ticked, juce::StringArray ({ "Big Grind" }));
            EXPECT_EQ (items.size(), 8);
            EXPECT_TRUE (box.isPopupActive());

            // Dismissed by a click beside it.
            clickAt (view().localPointToGlobal (juce::Point<int> (10, 300)));
            EXPECT_TRUE (uitest::pumpUntil ([] { return findMenuWindow() == nullptr; }, 2000));
            EXPECT_FALSE (box.isPopupActive());
            // The box ids of the programs start at 1, so program 2 has id 3. Dismissing the popup
            // must leave both as they were.
            EXPECT_EQ (box.getSelectedId(), 3);
            EXPECT_EQ (processor.getCurrentProgram(), 2);
        }
    }
}

TEST_F (PresetWindow, ChoosingAndSteppingWithThePointer)
{
    // Written before the window opens, so that the first popup can already list it.
    presettest::writeUserPreset (appData, "Mine", { { "comp", 2.5 } });
    open();
    auto& box = view().presetBox;

    pick ("Big Grind");
    EXPECT_EQ (processor.getCurrentProgram(), 2);
    // Checks that the preset's values reached the parameters, not just that its name is shown.
    EXPECT_FLOAT_EQ (plainValue (processor, "scoop"), 10.0f);
    EXPECT_EQ (box.getText(), "Big Grind");

    clickAt (screenCentreOf (view().nextButton));
    EXPECT_EQ (processor.getCurrentProgram(), 3);
    EXPECT_EQ (box.getText(), "2000s Pop Punk");

    pick ("Mine");
    EXPECT_EQ (processor.getUserPresetName(), "Mine");
    EXPECT_FLOAT_EQ (plainValue (processor, "comp"), 2.5f);

    // The user preset comes after the programs and is the last entry here, so next wraps round to
    // "Default". Going back twice passes "Mine" again and then reaches "Scooper", program 5.
    clickAt (screenCentreOf (view().nextButton));
    EXPECT_EQ (box.getText(), "Default");
    clickAt (screenCentreOf (view().prevButton));
    EXPECT_EQ (box.getText(), "Mine");
    clickAt (screenCentreOf (view().prevButton));
    EXPECT_EQ (box.getText(), "Scooper");
    EXPECT_EQ (processor.getCurrentProgram(), 5);
    // Stepping from a user preset to a program also has to clear the user preset's name.
    EXPECT_TRUE (processor.getUserPresetName().isEmpty());
}

TEST_F (PresetWindow, SaveDialogProposesSavesCancelsAndAsksBeforeReplacing)
{
    open();
    pick ("Save preset...");
    ASSERT_NE (view().saveDialog, nullptr);
    // The save item is an action and not a preset, so picking it leaves the box on the current
    // name.
    EXPECT_EQ (view().presetBox.getText(), "Default");
    // The middle of the unscaled view, which is 690 by 596.
    EXPECT_EQ (view().saveDialog->getBounds().getCentre(), juce::Point<int> (345, 298));
    // The window, given the keyboard back, hands it to the box that had it before the menu; the field takes it.
    ASSERT_TRUE (uitest::pumpUntil ([this] { return nameEditor()->hasKeyboardFocus (true); }, 2000));
    EXPECT_EQ (nameEditor()->getText(), "My preset");
    // All nine characters of "My preset" are selected, so the first key typed replaces them.
    EXPECT_EQ (nameEditor()->getHighlightedRegion(), juce::Range<int> (0, 9));

    // Typing replaces the proposal; blanks at the ends and characters illegal in file names go.
    type ("  Warm/Tone?  ");
    pressKey (XK_Return);
    ASSERT_TRUE (dialogClosed());
    ASSERT_TRUE (presetFile ("WarmTone").existsAsFile());
    EXPECT_EQ (processor.getUserPresetName(), "WarmTone");
    EXPECT_EQ (view().presetBox.getText(), "WarmTone");
    // User presets have an id range apart from the programs; the first one gets 1001.
    EXPECT_EQ (view().presetBox.getSelectedId(), 1001);
    EXPECT_FALSE (processor.isPresetModified());

    // Escape saves nothing.
    setPlainValue (processor, "ampBass", 3.0f);
    // The parameter now differs from the saved preset, so a save that should not happen would show
    // up as a change in this text.
    const auto saved = presetFile ("WarmTone").loadFileAsString();
    openDialog();
    // With a user preset current, its own name is proposed instead of "My preset".
    EXPECT_EQ (nameEditor()->getText(), "WarmTone");
    pressKey (XK_Escape);
    ASSERT_TRUE (dialogClosed());
    EXPECT_EQ (presetFile ("WarmTone").loadFileAsString(), saved);
    EXPECT_TRUE (processor.isPresetModified());

    // The same name asks first; Cancel leaves the file as it was.
    const juce::String question = "Replace \"WarmTone\"?";
    openDialog();
    pressKey (XK_Return);
    ASSERT_TRUE (uitest::pumpUntil ([&] { return findAlert (question) != nullptr; }, 2000));
    // The dialog is gone once the question is up, so Cancel there ends the whole save and does not
    // return to the dialog.
    EXPECT_TRUE (dialogClosed());
    pressKey (XK_Escape);
    EXPECT_TRUE (uitest::pumpUntil ([&] { return findAlert (question) == nullptr; }, 2000));
    EXPECT_EQ (presetFile ("WarmTone").loadFileAsString(), saved);

    // Replace overwrites and keeps the preset current.
    openDialog();
    pressKey (XK_Return);
    ASSERT_TRUE (uitest::pumpUntil ([&] { return findAlert (question) != nullptr; }, 2000));
    // Return answers with Replace, as Escape did with Cancel.
    pressKey (XK_Return);
    EXPECT_TRUE (uitest::pumpUntil ([&] { return findAlert (question) == nullptr; }, 2000));
    // The value of 3.0 set before the two cancelled saves is still in the processor and reaches
    // the file only now.
    EXPECT_TRUE (presetFile ("WarmTone").loadFileAsString().contains ("<PARAM id=\"ampBass\" value=\"3.0\"/>"));
    EXPECT_EQ (processor.getUserPresetName(), "WarmTone");
    EXPECT_FALSE (processor.isPresetModified());
    // The same id as before: replacing a preset adds no second entry.
    EXPECT_EQ (view().presetBox.getSelectedId(), 1001);

    // Blanks only save nothing and ask nothing.
    openDialog();
    type ("   ");
    pressKey (XK_Return);
    EXPECT_TRUE (dialogClosed());
    // Leaves time for a question to appear, so that finding none means none was asked.
    uitest::pumpMessages (100);
    EXPECT_EQ (findAlert (question), nullptr);
    EXPECT_EQ (appData.presetFolder().getNumberOfChildFiles (juce::File::findFiles), 1);
}

TEST_F (PresetWindow, TheQuestionIsAboutTheNameThatWillBeWritten)
{
    // Cut to 128 characters the typed name ends in a blank; the file it replaces has none.
    const auto stored = juce::String::repeatedString ("A", 127);
    const auto file = presettest::writeUserPreset (appData, stored, { { "comp", 4.0 } });
    const auto before = file.loadFileAsString();
    open();

    openDialog();
    // 127 letters and " BBB" make 131 characters. Cut to 128 they end in the blank, and without it
    // the stored name of 127 letters remains, so the question has to name that one.
    nameEditor()->setText (stored + " BBB");
    pressKey (XK_Return);
    const auto question = "Replace \"" + stored + "\"?";
    ASSERT_TRUE (uitest::pumpUntil ([&] { return findAlert (question) != nullptr; }, 2000));
    pressKey (XK_Escape);
    EXPECT_TRUE (uitest::pumpUntil ([&] { return findAlert (question) == nullptr; }, 2000));
    EXPECT_EQ (file.loadFileAsString(), before);
    // Still one file: no second preset under a longer name was written beside it.
    EXPECT_EQ (appData.presetFolder().getNumberOfChildFiles (juce::File::findFiles), 1);
}

TEST_F (PresetWindow, AFailedSaveShowsNothingAsCurrent)
{
    // A plain file where the preset folder's parent belongs: the folder cannot be created.
    TemporaryAppData::write (appData.user.getChildFile ("Audio/Presets/Quenmire"), "in the way");
    open();
    // Moves away from the starting preset, so that the checks below can tell an unchanged state
    // from a reset one.
    pick ("Big Grind");

    openDialog();
    type ("Lost");
    pressKey (XK_Return);
    // The dialog closes although nothing could be written, so the failure has to be read from the
    // state below.
    ASSERT_TRUE (dialogClosed());
    uitest::pumpMessages (100);
    EXPECT_FALSE (presetFile ("Lost").exists());
    EXPECT_TRUE (processor.getUserPresetName().isEmpty());
    EXPECT_EQ (processor.getCurrentProgram(), 2);
    EXPECT_EQ (view().presetBox.getText(), "Big Grind");
    EXPECT_TRUE (view().userPresetNames.isEmpty());
}

TEST_F (PresetWindow, DeletingTheViewWithTheDialogOrTheQuestionOpenSavesNothing)
{
    open();
    openDialog();
    type ("Gone");
    // Deletes the view while its dialog is open with a name typed but not confirmed.
    window = nullptr;
    // Lets callbacks still queued by the dialog run after the view has gone.
    uitest::pumpMessages (200);
    EXPECT_FALSE (presetFile ("Gone").exists());

    const auto file = presettest::writeUserPreset (appData, "Kept", { { "comp", 4.0 } });
    const auto before = file.loadFileAsString();
    open();
    openDialog();
    type ("Kept");
    pressKey (XK_Return);
    const juce::String question = "Replace \"Kept\"?";
    ASSERT_TRUE (uitest::pumpUntil ([&] { return findAlert (question) != nullptr; }, 2000));
    window = nullptr;
    // The question has to go away with the view it belongs to, without being answered.
    EXPECT_TRUE (uitest::pumpUntil ([&] { return findAlert (question) == nullptr; }, 2000));
    // Return would mean Replace if the question were still there to receive it, so the file below
    // has to stay unchanged.
    pressKey (XK_Return);
    uitest::pumpMessages (200);
    EXPECT_EQ (file.loadFileAsString(), before);
    EXPECT_TRUE (processor.getUserPresetName().isEmpty());
}

TEST_F (PresetWindow, TheProposedNameReadsOnItsHighlightInBothThemes)
{
    for (const bool light : { false, true })
    {
        SCOPED_TRACE (light ? "light" : "dark");
        open();
        useTheme (light);
        openDialog();
        auto* editor = nameEditor();
        // The sampled area is taken from the highlighted range, so the whole proposal has to be
        // selected for it to cover the text.
        ASSERT_EQ (editor->getHighlightedRegion(), juce::Range<int> (0, 9));

        constexpr int zoom = 3;
        const auto image = renderZoomed (*view().saveDialog, zoom);
        // The text bounds are moved from the field's coordinates to the dialog's, then multiplied
        // by the zoom. Trimming 3 pixels from each side, one unit of the dialog, keeps blended
        // edges out of the sample.
        const auto selection =
            ((editor->getTextBounds (editor->getHighlightedRegion()).getBounds() + editor->getPosition()) * zoom)
                .reduced (zoom);
        // The glyphs cover less of the selection than the ground behind them, so the commonest
        // colour is the highlight as drawn.
        const auto highlight = commonColour (image, selection);
        const auto& look = view().lookAndFeel;
        // The highlight colour may be translucent, so it is laid over the field's background to
        // get the colour expected on screen.
        const auto tinted = look.findColour (juce::TextEditor::backgroundColourId)
                                .overlaidWith (look.findColour (juce::TextEditor::highlightColourId));
        EXPECT_TRUE (drawtest::close (highlight, tinted, 2)) << highlight.toString() << " not " << tinted.toString();

        const auto text = strongestAgainst (image, selection, highlight);
        // Text drawn in the highlight's own colour would give a ratio of 1 and fail here.
        EXPECT_GE (drawtest::contrastRatio (text, highlight), 4.5f)
            << text.toString() << " on " << highlight.toString();
    }
}

TEST_F (PresetWindow, TheReplaceQuestionTakesTheViewsLookAndScale)
{
    const auto file = presettest::writeUserPreset (appData, "Slap Tone", { { "comp", 4.0 } });
    const juce::String question = "Replace \"Slap Tone\"?";

    struct Case
    {
        bool light;
        float scale;
        bool replace;
    };
    // Each theme meets each scale once, and each answer is given once in each theme and once at
    // each scale.
    const Case cases[] = { { false, 0.7f, true }, { false, 2.0f, false }, { true, 0.7f, false }, { true, 2.0f, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.light ? "light " : "dark ") + juce::String (c.scale));
        open (c.scale);
        useTheme (c.light);
        // Gives 2 and 3 in the dark cases and 6 and 7 in the light ones. No two cases share a
        // value, so the file shows which case wrote it last.
        const auto comp = (c.light ? 6.0f : 2.0f) + (c.scale > 1.0f ? 1.0f : 0.0f);
        setPlainValue (processor, "comp", comp);
        // Read anew for each case, because a case that replaces changes the file for the next.
        const auto before = file.loadFileAsString();

        openDialog();
        movePointerAside();
        auto& dialog = *view().saveDialog;
        constexpr int zoom = 3;
        // The dialog closes before the question can be examined, so its picture, position and
        // button are recorded now. The reference to it must not be used after Return is pressed.
        const auto dialogImage = renderZoomed (dialog, zoom);
        // A point 6 units in from the left edge at half height, where the plain face shows. The
        // question is sampled at the same place.
        const auto dialogFace = dialogImage.getPixelAt (6 * zoom, dialog.getHeight() * zoom / 2);
        const auto dialogCentre = dialog.getScreenBounds().getCentre();
        auto* dialogCancel = buttonOf (dialog, "Cancel");
        ASSERT_NE (dialogCancel, nullptr);
        const auto cancelImage = uitest::render (*dialogCancel);
        const auto buttonHeight = dialogCancel->getHeight();

        type ("Slap Tone");
        pressKey (XK_Return);
        juce::AlertWindow* alert = nullptr;
        ASSERT_TRUE (uitest::pumpUntil ([&] { return (alert = findAlert (question)) != nullptr; }, 2000));
        ASSERT_TRUE (dialogClosed());
        movePointerAside();

        // Placed and scaled with the window, where the dialog was.
        const auto onScreen = alert->getScreenBounds();
        // The question may be a window of the desktop, so nothing but its own placement keeps it
        // inside the editor.
        EXPECT_TRUE (window->editor->getScreenBounds().contains (onScreen))
            << onScreen.toString() << " outside " << window->editor->getScreenBounds().toString();
        // The alert's own size is unscaled, so its size on screen has to be that size times the
        // view's scale.
        EXPECT_NEAR (onScreen.getWidth(), alert->getWidth() * c.scale, 2.0f);
        EXPECT_NEAR (onScreen.getHeight(), alert->getHeight() * c.scale, 2.0f);
        EXPECT_LE (onScreen.getCentre().getDistanceFrom (dialogCentre), 2);

        // The view's typeface.
        auto& look = alert->getLookAndFeel();
        EXPECT_EQ (look.getAlertWindowTitleFont().getTypefacePtr()->getName(), "Jost");
        EXPECT_EQ (look.getAlertWindowMessageFont().getTypefacePtr()->getName(), "Jost");

        // The dialog's face, its text colour and its buttons.
        const auto image = renderZoomed (*alert, zoom);
        const auto face = image.getPixelAt (6 * zoom, alert->getHeight() * zoom / 2);
        EXPECT_EQ (face, dialogFace) << face.toString() << " not " << dialogFace.toString();
        // Only the top 40 units are searched, which keeps the message and the buttons out of the
        // title's sample.
        const auto title = strongestAgainst (image, { 0, 0, image.getWidth(), 40 * zoom }, face);
        const auto ink = view().lookAndFeel.findColour (juce::AlertWindow::textColourId);
        EXPECT_TRUE (drawtest::close (title, ink, 3)) << title.toString() << " not " << ink.toString();
        auto* cancel = buttonOf (*alert, "Cancel");
        auto* replace = buttonOf (*alert, "Replace");
        ASSERT_NE (cancel, nullptr);
        ASSERT_NE (replace, nullptr);
        EXPECT_TRUE (drawtest::samePixels (uitest::render (*cancel), cancelImage));
        // Replace carries other text than Cancel, so it is compared by height and not by pixels.
        EXPECT_EQ (replace->getHeight(), buttonHeight);

        // The buttons answer where they are drawn.
        clickAt (screenCentreOf (c.replace ? *replace : *cancel));
        EXPECT_TRUE (uitest::pumpUntil ([&] { return findAlert (question) == nullptr; }, 2000));
        // The file tells which button took the click: Replace has to write this case's value,
        // Cancel has to leave the text as it was.
        if (c.replace)
            EXPECT_TRUE (
                file.loadFileAsString().contains ("<PARAM id=\"comp\" value=\"" + juce::String (comp, 1) + "\"/>"));
        else
            EXPECT_EQ (file.loadFileAsString(), before);
    }
}
