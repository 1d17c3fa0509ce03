// How the point tools follow a press: the pointer in picture coordinates, snapped when asked,
// shown in the Info palette, and held back until the drag counts as one.
#pragma once

#include <cstdint>
#include <functional>

struct DocEvent;
struct Point;

// Point drags start after 30 ticks or once the pointer has moved 7 window pixels in x or y.
constexpr uint64_t kDragDelayTicks = 30;
constexpr int kDragSlopPixels = 7;
bool point_drag_started(uint64_t ticks_held, int dh, int dv);

// The pointer as a step sees it: 16.16 picture point, window point and the keys now held.
struct PointerStep {
  int32_t fixed[2];
  short h, v;
  uint32_t modifiers;
};

struct TrackOptions {
  bool snap = false;       // to the grid when it snaps, else to the guides when they pull
  bool threshold = false;  // wait for the drag to count
  bool show_info = false;  // the Info palette follows
  int cursor = 0;          // shown during the drag; 0 leaves it
};

// Follows the press to the release, calling `step` for every move to a new window point (once the
// drag counts). Answers the last picture point a step saw (the press point when none did).
void track_point_drag(DocEvent const& event, TrackOptions const& options,
                      std::function<void(PointerStep const&)> const& step, int32_t* last = nullptr);

// The press point of the event in 16.16 picture coordinates.
void press_point(DocEvent const& event, int32_t* out);
// The same, snapped to the grid when grid snapping is on, else to the guides when they pull.
void snapped_press_point(DocEvent const& event, int32_t* out);
// A window point of the event's window in 16.16 picture coordinates, snapped as the press point.
void snap_window_point(DocEvent const& event, Point window, int32_t* out);
// Shows the overlay changes now.
void show_overlay_now();
