// Six brushes that change the colour already under the dab: towards the current colour's hue,
// shifting the hue, and adding to or taking from saturation and value. Each is a vector procedure
// the engine calls for every span of every dab.
#pragma once

#include <cstdint>

#include "brushengine/core/PenProcedures.h"
#include "plugins/PluginRecords.h"

struct BrushStateRec;

namespace HueBrush {

// Hue in bits 24..31, saturation 16..23, value 8..15, the pixel's mask byte in 0..7.
uint32_t rgb_hsv(uint32_t pixel);
// Back to a pixel; the word's low byte becomes the mask byte.
uint32_t hsv_rgb(uint32_t hsv);

void hue_vector(VectorBrushMessage* m, BrushStateRec* s);
void hue_add_vector(VectorBrushMessage* m, BrushStateRec* s);
void hue_sat_vector(VectorBrushMessage* m, BrushStateRec* s);
void sat_add_vector(VectorBrushMessage* m, BrushStateRec* s);
void val_add_vector(VectorBrushMessage* m, BrushStateRec* s);
void val_add_sat_sub_vector(VectorBrushMessage* m, BrushStateRec* s);

constexpr int kBrushCount = 6;

int32_t LockBrush(AIPluginMessage* message);
// The plug-in's one entry: start-up registers the six brushes, a lock installs one.
int32_t Entry(const char* selector, void* message);

// The globals block the start-up fills.
struct Globals {
  void* block_suite;
  void* brush_suite;
  int32_t seed;
  uint8_t going;
};

}  // namespace HueBrush
