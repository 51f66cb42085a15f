#pragma once

namespace windowtests
{
/** Whether main found a test display; without one the window tests skip. */
extern bool haveDisplay;
} // namespace windowtests

#define REQUIRE_TEST_DISPLAY()                                                                                         \
    if (!windowtests::haveDisplay)                                                                                     \
    GTEST_SKIP() << "DRAVOK_TEST_DISPLAY is not set"
