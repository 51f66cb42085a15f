#include "tests/ui/PresetSelectorSupport.h"
#include "tests/window/EditorWindow.h"
#include "tests/window/TestDisplay.h"
#include "tests/window/WindowTests.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <memory>

namespace
{
juce::Point<int> screenCentreOf (juce::Component& c)
{
    return c.localPointToGlobal (c.getLocalBounds().getCentre().toFloat()).roundToInt();
}

/** A click of the real pointer at a screen position. */
void clickAt (juce::Point<int> screen)
{
    EXPECT_TRUE (testdisplay::movePointer (screen.x, screen.y));
    uitest::pumpMessages (40);
    EXPECT_TRUE (testdisplay::pressLeftButton (true));
    uitest::pumpMessages (40);
    EXPECT_TRUE (testdisplay::pressLeftButton (false));
    uitest::pumpMessages (60);
}

/** The popup menu's window, when one is showing. */
juce::Component* findMenuWindow()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c->getName() == "menu" && c->isShowing())
            return c;
    return nullptr;
}

/** The menu's item components as the accessibility tree names them. */
std::vector<juce::Component*> menuItemsOf (juce::Component& menu)
{
    std::vector<juce::Component*> items;
    for (auto* child : menu.getChildren())
        if (auto* handler = child->getAccessibilityHandler();
            handler != nullptr && handler->getRole() == juce::AccessibilityRole::menuItem)
            items.push_back (child);
    return items;
}

juce::Component* menuItemNamed (juce::Component& menu, const juce::String& text)
{
    for (auto* item : menuItemsOf (menu))
        if (item->getAccessibilityHandler()->getTitle() == text)
            return item;
    return nullptr;
}

struct PresetWindow : testing::Test
{
    void SetUp() override
    {
        if (!windowtests::haveDisplay)
            GTEST_SKIP() << "DRAVOK_TEST_DISPLAY is not set";
    }

    void open (float scale = 1.0f)
    {
        window = nullptr;
        processor.uiScale = scale;
        window = std::make_unique<EditorWindow> (processor);
        ASSERT_NE (window->window.getPeer(), nullptr);
        ASSERT_TRUE (testdisplay::focusWindow (window->window.getPeer()->getNativeHandle()));
        uitest::pumpMessages (50);
    }

    KeldorBassView& view() { return window->editor->view; }

    /** Opens the popup with the real pointer. */
    juce::Component* clickBox()
    {
        clickAt (screenCentreOf (view().presetBox));
        juce::Component* menu = nullptr;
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
        auto* item = menuItemNamed (*menu, text);
        ASSERT_NE (item, nullptr) << text;
        clickAt (screenCentreOf (*item));
        EXPECT_TRUE (uitest::pumpUntil ([] { return findMenuWindow() == nullptr; }, 2000));
    }

    juce::TextEditor* nameEditor() { return view().saveDialog->getTextEditor ("name"); }

    /** Opens the save dialog as the menu item does and waits until its name field has the keyboard. */
    void openDialog()
    {
        view().showSavePresetDialog();
        ASSERT_NE (view().saveDialog, nullptr);
        ASSERT_TRUE (uitest::pumpUntil ([this] { return nameEditor()->hasKeyboardFocus (true); }, 2000));
    }

    bool dialogClosed()
    {
        return uitest::pumpUntil ([this] { return view().saveDialog == nullptr; }, 2000);
    }

    juce::File presetFile (const juce::String& name) const
    {
        return appData.presetFolder().getChildFile (name + ".dravok");
    }

    TemporaryAppData appData;
    KeldorBassProcessor processor;
    std::unique_ptr<EditorWindow> window;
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
        view().syncPresetSelection();

        for (int attempt = 0; attempt < 2; ++attempt)
        {
            auto* menu = clickBox();
            ASSERT_NE (menu, nullptr) << "attempt " << attempt;
            const auto boxOnScreen = box.getScreenBounds();
            const auto menuOnScreen = menu->getScreenBounds();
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
                EXPECT_NEAR (item->getScreenBounds().getHeight(), box.getScreenBounds().getHeight(), 1);
            }
            EXPECT_EQ (ticked, juce::StringArray ({ "Big Grind" }));
            EXPECT_EQ (items.size(), 8);
            EXPECT_TRUE (box.isPopupActive());

            // Dismissed by a click beside it.
            clickAt (view().localPointToGlobal (juce::Point<int> (10, 300)));
            EXPECT_TRUE (uitest::pumpUntil ([] { return findMenuWindow() == nullptr; }, 2000));
            EXPECT_FALSE (box.isPopupActive());
            EXPECT_EQ (box.getSelectedId(), 3);
            EXPECT_EQ (processor.getCurrentProgram(), 2);
        }
    }
}

TEST_F (PresetWindow, ChoosingAndSteppingWithThePointer)
{
    presettest::writeUserPreset (appData, "Mine", { { "comp", 2.5 } });
    open();
    auto& box = view().presetBox;

    pick ("Big Grind");
    EXPECT_EQ (processor.getCurrentProgram(), 2);
    EXPECT_FLOAT_EQ (plainValue (processor, "scoop"), 10.0f);
    EXPECT_EQ (box.getText(), "Big Grind");

    clickAt (screenCentreOf (view().nextButton));
    EXPECT_EQ (processor.getCurrentProgram(), 3);
    EXPECT_EQ (box.getText(), "2000s Pop Punk");

    pick ("Mine");
    EXPECT_EQ (processor.userPresetName, "Mine");
    EXPECT_FLOAT_EQ (plainValue (processor, "comp"), 2.5f);

    clickAt (screenCentreOf (view().nextButton));
    EXPECT_EQ (box.getText(), "Default");
    clickAt (screenCentreOf (view().prevButton));
    EXPECT_EQ (box.getText(), "Mine");
    clickAt (screenCentreOf (view().prevButton));
    EXPECT_EQ (box.getText(), "Scooper");
    EXPECT_EQ (processor.getCurrentProgram(), 5);
    EXPECT_TRUE (processor.userPresetName.isEmpty());
}
