// How the brush engine and the brush settings reach the brush objects, which live in a library
// above both: the brush objects install these calls at start-up. Until then every entry is null
// and a computed variant has no brush object, so its strokes lay nothing.
#pragma once

#include <cstdint>

struct BrushTrackingState;

struct BrushObjectHooks {
  // Makes the object table and the shared globals; false when the program cannot start.
  bool (*init)() = nullptr;
  // Makes the object of a computed dab type current (none for an empty slot), charges the shared
  // colour with the foreground colour and sets the object up.
  void (*select)(int32_t dab_type) = nullptr;
  // Sets the current object up again after a setting changed; nothing without one.
  void (*set_up)() = nullptr;
  // The foreground colour changed: charges the shared colour and sets the current object up.
  void (*color_change)(uint32_t rgb) = nullptr;
  // The stroke steps as the engine hands them over (see BrushObjectCalls.h).
  void (*first_point)(BrushTrackingState* current, bool mirror) = nullptr;
  void (*next_point)(BrushTrackingState* previous, BrushTrackingState* current, bool mirror) = nullptr;
  void (*draw_end)() = nullptr;
  // The brush seed: the shared random generator's.
  long (*get_seed)() = nullptr;
  void (*set_seed)(long seed) = nullptr;
  // The brush previews into 32-bit pixels (`row_bytes` apart): the schematic dab of the current
  // brush at a radius and angle (16.16), with its pen picture, centred; and the built brush's
  // footprint at a zoom.
  void (*display_dab)(int32_t radius, int32_t angle, uint32_t* pixels, int rows, int cols,
                      int row_bytes) = nullptr;
  void (*footprint)(uint32_t* pixels, int rows, int cols, int row_bytes, float scale) = nullptr;
};

BrushObjectHooks& brush_object_hooks();
