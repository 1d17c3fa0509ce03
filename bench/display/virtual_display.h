// A virtual X display of the benchmark's own, as tests/xvfb/on_virtual_display.sh starts one: Xvfb
// picks a free number itself, and the display goes when the process ends.
#pragma once

#include <sys/types.h>

#include <string>

struct VirtualDisplay {
  std::string name;  // ":<number>", in DISPLAY once started
  pid_t server = -1;
};

// Starts Xvfb with one screen of width x height x 24 and sets DISPLAY to it; false (with the
// reason) when it cannot start.
bool startVirtualDisplay(int width, int height, VirtualDisplay& display, std::string& error);
// The processor time the server has spent so far, in milliseconds (0 when it cannot be read).
double serverCpuMs(VirtualDisplay const& display);
