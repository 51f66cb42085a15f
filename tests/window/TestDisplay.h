#pragma once

namespace testdisplay
{
/** For test programs that open real windows; call first in main, before JUCE starts. Takes the display from
    DRAVOK_TEST_DISPLAY and makes X errors harmless, as the standalone wrapper does (a test binary is not a
    standalone app, so JUCE installs no handler and Xlib's default one would end the process). Returns true
    when a test display is set. */
bool useTestDisplay();

/** Makes X errors on the current display harmless; useTestDisplay does this too. */
void ignoreXErrors();

/** Moves the X server's real pointer to a screen position (XTEST), as a user's mouse does. */
bool movePointer (int screenX, int screenY);

/** Presses or releases the real pointer's left button (XTEST). */
bool pressLeftButton (bool down);

/** Gives a window the keyboard, as a window manager does when the user clicks it; X has none of its own here. */
bool focusWindow (void* nativeWindowHandle);

/** Presses and releases one key of the real keyboard (XTEST), given as an X keysym such as XK_Return. */
bool pressKey (unsigned long keysym);

/** Types printable ASCII text on the real keyboard (XTEST), with Shift where the layout needs it. */
bool typeText (const char* text);

/** The number of windows on the X server, at any depth, that this process's framework created (they carry its
    pid in _NET_WM_PID); other programs on the same server are not counted. -1 without a display. */
int countWindowsOfThisProcess();
} // namespace testdisplay
