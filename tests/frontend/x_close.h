// Asks an X window to close, as a window manager does when the user clicks
// its close button. Kept apart because Xlib's macros (None, Display, ...)
// collide with ordinary names.
#pragma once

bool askWindowToClose(unsigned long window);
