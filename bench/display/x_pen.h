// The pointer of a virtual X display, moved and pressed through XTest as a mouse would be, and
// the display's pixels read back as the server shows them: the benchmark's own connection,
// for a thread of its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct _XDisplay;

class XPen {
 public:
  XPen() = default;
  ~XPen();
  XPen(XPen const&) = delete;
  XPen& operator=(XPen const&) = delete;

  // Connects to DISPLAY; false (with the reason) when it or its XTest extension cannot be had.
  bool open(std::string& error);
  // Where the largest shown top-level window lies on the display (the program's, on a display
  // without a window manager); false when none shows.
  bool topWindowOrigin(int& x, int& y);

  void move(int x, int y);
  void press();
  void release();
  // The display's pixels (0xRRGGBB) of a w x h rectangle at x, y, row after row.
  std::vector<std::uint32_t> read(int x, int y, int w, int h);

 private:
  _XDisplay* display_ = nullptr;
};
