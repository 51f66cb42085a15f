/*
 * Drives the X server's pointer, keyboard and input focus and counts this process's windows, all
 * over one Xlib connection separate from the framework's. That connection opens on first use from
 * DISPLAY, so useTestDisplay has to run before the other calls. Input requests end in XSync, which
 * waits until the server has handled them; the resulting events reach the framework on its own
 * connection, so a test still has to pump messages to see them.
 */
#include "tests/window/TestDisplay.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace
{
int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}

int ignoreXIOError (Display*)
{
    return 0;
}

// A window without the property leaves data null and counts as foreign.
bool belongsToThisProcess (Display* display, Window window, Atom pidAtom)
{
    Atom type = 0;
    int format = 0;
    unsigned long numItems = 0, bytesAfter = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty (display, window, pidAtom, 0, 1, False, AnyPropertyType, &type, &format, &numItems,
                            &bytesAfter, &data) != Success ||
        data == nullptr)
        return false;

    // Xlib hands back format 32 items as longs, 8 bytes each on 64-bit Linux, hence the cast to
    // unsigned long rather than to a 32-bit type.
    const bool ours =
        format == 32 && numItems == 1 && *reinterpret_cast<unsigned long*> (data) == (unsigned long) getpid();
    XFree (data);
    return ours;
}

// Counts descendants only, not the window passed in. A window may vanish during the walk: its
// query then fails and adds 0, provided ignoreXErrors has replaced Xlib's default handler, which
// would exit.
int countBelow (Display* display, Window window, Atom pidAtom)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int numChildren = 0;
    if (XQueryTree (display, window, &root, &parent, &children, &numChildren) == 0)
        return 0;

    int count = 0;
    for (unsigned int i = 0; i < numChildren; ++i)
        count +=
            (belongsToThisProcess (display, children[i], pidAtom) ? 1 : 0) + countBelow (display, children[i], pidAtom);
    if (children != nullptr)
        XFree (children);
    return count;
}

/** A connection of the test's own, apart from JUCE's, for the fake input and the window census. */
Display* inputConnection()
{
    // Opened once and kept for the process; a failed open is kept too, so later calls see null and
    // do not retry.
    static Display* display = XOpenDisplay (nullptr);
    return display;
}

bool pressKeyCode (Display* display, unsigned long keysym)
{
    const auto code = XKeysymToKeycode (display, (KeySym) keysym);
    if (code == 0)
        return false;

    // The key's second level holds the keysym when the layout puts it under Shift.
    const bool shifted = XkbKeycodeToKeysym (display, code, 0, 0) != (KeySym) keysym &&
                         XkbKeycodeToKeysym (display, code, 0, 1) == (KeySym) keysym;
    // On a US layout "A" and "a" share a keycode: "a" sits at level 0 and needs no Shift, "A" only
    // at level 1, so Shift is held around the key.
    const auto shift = XKeysymToKeycode (display, XK_Shift_L);
    if (shifted)
        XTestFakeKeyEvent (display, shift, True, 0);
    XTestFakeKeyEvent (display, code, True, 0);
    XTestFakeKeyEvent (display, code, False, 0);
    if (shifted)
        XTestFakeKeyEvent (display, shift, False, 0);
    XSync (display, False);
    return true;
}
} // namespace

namespace testdisplay
{
bool useTestDisplay()
{
    const char* display = std::getenv ("DRAVOK_TEST_DISPLAY");
    if (display == nullptr || *display == 0)
        return false;

    setenv ("DISPLAY", display, 1);
    ignoreXErrors();
    return true;
}

void ignoreXErrors()
{
    XSetErrorHandler (ignoreXError);
    XSetIOErrorHandler (ignoreXIOError);
}

bool movePointer (int screenX, int screenY)
{
    // Screen -1 means the one the pointer is on.
    auto* display = inputConnection();
    if (display == nullptr || XTestFakeMotionEvent (display, -1, screenX, screenY, 0) == 0)
        return false;
    XSync (display, False);
    return true;
}

bool pressLeftButton (bool down)
{
    auto* display = inputConnection();
    if (display == nullptr || XTestFakeButtonEvent (display, 1, down ? True : False, 0) == 0)
        return false;
    XSync (display, False);
    return true;
}

bool focusWindow (void* nativeWindowHandle)
{
    auto* display = inputConnection();
    if (display == nullptr || nativeWindowHandle == nullptr)
        return false;
    // True means the request was sent, not that focus moved: a window not yet viewable causes an X
    // error, which goes to the handler.
    XSetInputFocus (display, (Window) (uintptr_t) nativeWindowHandle, RevertToParent, CurrentTime);
    XSync (display, False);
    return true;
}

bool pressKey (unsigned long keysym)
{
    auto* display = inputConnection();
    return display != nullptr && pressKeyCode (display, keysym);
}

// Stops at the first character the layout has no key for; those before it are already typed. Empty
// text succeeds.
bool typeText (const char* text)
{
    auto* display = inputConnection();
    if (display == nullptr)
        return false;

    // Printable ASCII characters are their own keysyms.
    for (const char* c = text; *c != 0; ++c)
        if (!pressKeyCode (display, (unsigned long) (unsigned char) *c))
            return false;
    return true;
}

int countWindowsOfThisProcess()
{
    auto* display = inputConnection();
    if (display == nullptr)
        return -1;
    XSync (display, False);
    // True asks for an existing atom only: if no client ever created it, no window can carry the
    // property and the count is 0.
    const auto pidAtom = XInternAtom (display, "_NET_WM_PID", True);
    return pidAtom == 0 ? 0 : countBelow (display, DefaultRootWindow (display), pidAtom);
}
} // namespace testdisplay
