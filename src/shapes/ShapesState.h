// The shape engine's shared state: the template new shapes copy and the plug-in touches waiting
// to be processed. Tests restore it with ScopedRestore.
#pragma once

#include <cstddef>

#include "shapes/ShapePrefs.h"

class shape;

// A shape a plug-in changed, with what it still owes: new bounds, a redraw.
struct plugin_touch {
  shape* s = nullptr;
  bool bounds_changed = false;
  bool needs_inval = false;
};

constexpr int kTouchCacheSize = 3;

// The Blend settings: kept while the program runs.
struct tween_settings {
  short count = 10;           // in-between copies, 1 to 100
  double slope_factor = 1.0;  // perspective, 0.01 to 100
  short ramp_kind = 1;        // tween/TweenMath.h
  short color_space = 1;
  bool arc_length = true;          // equalise both outlines by length first
  bool align_start_points = true;  // with it, start closed outlines at their lowest point
};

// Which coordinates Average Points sets.
struct average_settings {
  bool x = true, y = true;
};

struct ShapesState {
  // The template of new shapes (init_shape_defaults); none before start-up.
  shape* shape_defaults = nullptr;
  plugin_touch touchCache[kTouchCacheSize];
  short touch_count = 0;
  // Refuses an allocation of the shape engine's work stores (outline buffers, path records, bezier
  // blocks, fit samples, the run buffer, conversion layers) when it answers true; tests put a
  // failing source here. None: every allocation is tried.
  bool (*deny_memory)(std::size_t bytes) = nullptr;
  // The shape preferences as loaded from the settings file (app/core/Prefs.cpp) or changed since.
  shapes_prefs shapes_preferences;
  // Shape outlines are drawn over the document (Shapes > Show Shape Marquee).
  bool display_shape_marquee = true;
  // The defaults are being handed to the colour palette: its change goes nowhere else.
  bool palette_from_defaults = false;
  tween_settings tween;
  average_settings average;
};

extern ShapesState shapes_state;

inline shape*& shape_defaults = shapes_state.shape_defaults;
inline shapes_prefs& shapes_preferences = shapes_state.shapes_preferences;
inline bool& display_shape_marquee = shapes_state.display_shape_marquee;
inline tween_settings& tween_state = shapes_state.tween;
inline average_settings& average_state = shapes_state.average;
