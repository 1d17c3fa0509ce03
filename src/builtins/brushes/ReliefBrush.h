// Five brushes that filter the picture under the dab: an emboss, a blur, a comb that strengthens
// detail along the stroke and weakens it across, a sharpen (store procedures that filter the dab's
// rectangle and blend it in by coverage) and a grain noise that presses the paper grain into the
// colours (a vector procedure).
#pragma once

#include <cstdint>

#include "builtins/brushes/BrushPluginFrame.h"

namespace ReliefBrush {

constexpr int kBrushCount = 5;

struct SpanContext : builtin_brushes::SpanFrame {
  uint32_t* read_row = nullptr;
};

void grain_noise_vector(VectorBrushMessage* m, BrushStateRec* s);
void blur_store(void* pen, Point where, void* position, void* target, BrushStateRec* state);
void comb_store(void* pen, Point where, void* position, void* target, BrushStateRec* state);
void relief_store(void* pen, Point where, void* position, void* target, BrushStateRec* state);
void sharpen_store(void* pen, Point where, void* position, void* target, BrushStateRec* state);

// A row segment with the picture's edges repeated outwards (layer kind 0 always).
void xget_picture(picture* p, short kind, short height, short width, short row, short column, short count,
                  uint32_t* pixels);

// The comb's sector: the stroke direction rounded to a sixteenth of a turn.
int comb_sector(int32_t theta);

int32_t LockBrush(AIPluginMessage* message);
// Start-up, lock, and the unlock that gives the row buffers back.
int32_t Entry(const char* selector, void* message);

struct Globals {
  void* block_suite;
  void* brush_suite;
  void* picture_suite;
  int32_t seed;
  uint32_t* row1;
  uint32_t* row2;
  uint32_t* row3;
  uint8_t going;
};

// Pixels each row buffer holds now (0 when none is allocated).
int row_capacity();

}  // namespace ReliefBrush
