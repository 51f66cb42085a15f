#include "tests/window/TestDisplay.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

/** Whether the editor tests have a display to open windows on. */
bool hostTestHasDisplay = false;

int main (int argc, char** argv)
{
    hostTestHasDisplay = testdisplay::useTestDisplay();
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
