// The tablet as the shell keeps it: the foundation library's tablet object,
// made through the platform's factory. A tablet that cannot be had leaves the
// program running with mouse input.
#pragma once

#include "app/base/ShellGlobals.h"

inline TKVTablet*& tablet = shell_state().tablet;
inline bool& wacom_available = shell_state().wacom_available;

// Creates the tablet object; without one the program goes on without a tablet.
void test_wacom();
// Deletes the tablet object.
void close_wacom();
