// Eleven brushes that push the picture's own pixels about under the dab: along the stroke,
// magnified or shrunk about the dab centre, stretched along one axis, twirled or scattered. Each
// is a store procedure: it samples the whole dab from the picture as it was, then writes it back.
#pragma once

#include <cstdint>

#include "builtins/brushes/BrushPluginFrame.h"

namespace LiquidBrush {

constexpr int kBrushCount = 11;

// The span context of these brushes.
struct SpanContext : builtin_brushes::SpanFrame {
  int32_t row_centre = 0;
  uint32_t write_bits = 0;
  int32_t push_x = 0, push_y = 0;
  int32_t centre_x = 0, centre_y = 0;
  int32_t radius = 0;
};

void bulge_store(void* pen, Point where, void* position, void* target, BrushStateRec* state);
void deep_well_store(void* pen, Point where, void* position, void* target, BrushStateRec* state);
void diffuse_motion_store(void* pen, Point where, void* position, void* target, BrushStateRec* state);
void diffuse_pull_store(void* pen, Point where, void* position, void* target, BrushStateRec* state);
void horizontal_crease_store(void* pen, Point where, void* position, void* target, BrushStateRec* state);
void left_twirl_store(void* pen, Point where, void* position, void* target, BrushStateRec* state);
void liquid_store(void* pen, Point where, void* position, void* target, BrushStateRec* state);
void pinch_store(void* pen, Point where, void* position, void* target, BrushStateRec* state);
void right_twirl_store(void* pen, Point where, void* position, void* target, BrushStateRec* state);
void simple_diffuse_store(void* pen, Point where, void* position, void* target, BrushStateRec* state);
void vertical_crease_store(void* pen, Point where, void* position, void* target, BrushStateRec* state);

// a moved towards b by t (0 to 65535); the result's mask byte is 0.
uint32_t mix_colors(uint32_t a, uint32_t b, uint32_t t);

int32_t LockBrush(AIPluginMessage* message);
int32_t Entry(const char* selector, void* message);

struct Globals {
  void* block_suite;
  void* brush_suite;
  void* picture_suite;
  int32_t seed;
  uint8_t going;
};

}  // namespace LiquidBrush
