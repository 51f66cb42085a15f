/*
 * Starts the window tests: the test home and display are settled before JUCE initialises, and the
 * display result decides whether tests skip.
 */
#include "tests/TestHome.h"
#include "tests/window/TestDisplay.h"
#include "tests/window/WindowTests.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

bool windowtests::haveDisplay = false;

int main (int argc, char** argv)
{
    const ScopedTestHome home;
    windowtests::haveDisplay = testdisplay::useTestDisplay();
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
