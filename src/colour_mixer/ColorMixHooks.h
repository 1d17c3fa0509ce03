// What the colour mixer reaches above its library: the window system's pointer and events and the
// palette toolkit's drawing. The shell installs them at start-up; tests install their own. Without
// them the pointer never moves, tracking ends at once and nothing is drawn.
#pragma once

#include "colour_mixer/ColorMixView.h"
#include "raster/RasterTypes.h"

// What waiting for the next mouse event reports.
enum ColorMixTrack : int { kTrackFailed = 0, kTrackMoved = 1, kTrackReleased = 2 };

struct ColorMixHooks {
  // Makes the view's window the current drawing port.
  void (*set_port)(const ColorMixView& view) = nullptr;
  // The pointer in the window's local coordinates.
  Point (*mouse_location)(const ColorMixView& view) = nullptr;
  // Waits at most `timeout` seconds for the next mouse event; `where` gets the pointer (local).
  ColorMixTrack (*track_mouse)(const ColorMixView& view, double timeout, Point* where) = nullptr;
  // Draws the palette within `area` (window coordinates).
  void (*draw_palette)(const ColorMixView& view, Rect area) = nullptr;
  // Drops the key-down, key-up and auto-key events waiting.
  void (*flush_key_events)() = nullptr;
  // The tick counter, 60 a second.
  long (*ticks)() = nullptr;
};

// The one record of the process.
ColorMixHooks& color_mix_hooks();
