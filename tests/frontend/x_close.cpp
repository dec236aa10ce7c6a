#include "x_close.h"

#include <X11/Xlib.h>

bool askWindowToClose(unsigned long window) {
  ::Display* x = XOpenDisplay(nullptr);
  if (!x) return false;
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = window;
  close.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  close.xclient.data.l[1] = CurrentTime;
  const bool sent = XSendEvent(x, window, False, NoEventMask, &close) != 0;
  XCloseDisplay(x);
  return sent;
}
