// The tablet as the shell keeps it. The foundation library's tablet object
// plugs in through the factory; a tablet that cannot be had leaves the
// program running with mouse input.
#pragma once

class TabletObject {
 public:
  virtual ~TabletObject() = default;
  virtual bool HasTablet() const = 0;
};

// Makes the tablet object, or returns null.
using TabletFactory = TabletObject* (*)();

extern TabletObject* tablet;
extern bool wacom_available;

// Creates the tablet object; without one the program goes on without a tablet.
void test_wacom(TabletFactory create);
// Deletes the tablet object.
void close_wacom();
