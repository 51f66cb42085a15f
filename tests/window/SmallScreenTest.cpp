#include "engine/KeldorBassProcessor.h"
#include "tests/ui/UiTestHelpers.h"
#include "tests/window/WindowTests.h"
#include "ui/KeldorBassEditor.h"
#include "ui/ScreenFit.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Runs on any test display; tests/window/screen-size.sh runs it on 1280 x 800 and 1920 x 1080 screens, where a stored
// 200 % would open a 1380 x 1192 editor partly off the screen.
TEST (SmallScreen, AStoredScaleTooLargeForTheScreenOpensAtTheLargestThatFits)
{
    REQUIRE_TEST_DISPLAY();
    const auto area = usableDisplayArea();
    if (const char* expected = std::getenv ("DRAVOK_SCREEN_SIZE"))
        ASSERT_EQ (juce::String (area.getWidth()) + "x" + juce::String (area.getHeight()), juce::String (expected));
    else if (area.getWidth() >= 1380 && area.getHeight() >= 1192)
        GTEST_SKIP() << "this display takes the editor at 200 %";

    KeldorBassProcessor processor;
    processor.uiScale = 2.0f;
    auto editor = std::make_unique<KeldorBassEditor> (processor);
    editor->setTopLeftPosition (area.getPosition());
    editor->addToDesktop (0);
    editor->setVisible (true);
    ASSERT_TRUE (uitest::pumpUntil ([&] { return editor->isShowing(); }, 2000));

    const float fits = juce::jmin (2.0f, (float) area.getWidth() / 690.0f, (float) area.getHeight() / 596.0f);
    EXPECT_EQ (editor->getWidth(), juce::roundToInt (690.0f * fits));
    EXPECT_EQ (editor->getHeight(), juce::roundToInt (596.0f * fits));
    // The whole editor, its corner resizer too, lies on the screen.
    EXPECT_TRUE (area.contains (editor->getScreenBounds())) << editor->getScreenBounds().toString();
    EXPECT_TRUE (area.contains (editor->resizer->getScreenBounds()));
    // The stored scale stays until the user resizes; the faceplate is rendered for the scale shown.
    uitest::pumpMessages (400);
    EXPECT_FLOAT_EQ (processor.uiScale, 2.0f);
    EXPECT_FLOAT_EQ (editor->view.renderScale, KeldorBassView::renderScaleFor (fits));

    editor->setBoundsConstrained (editor->getBounds().withSize (828, 715));
    EXPECT_FLOAT_EQ (processor.uiScale, 1.2f);
    editor->removeFromDesktop();
}
