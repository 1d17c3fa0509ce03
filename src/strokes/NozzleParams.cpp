/*
 * Copies the nozzle's layout by value but hands over addresses of its buffer pointers, width and
 * rank counters, so the result may be used only while the state it came from is alive.
 */
#include "strokes/NozzleParams.h"

StructuredCloneParams structured_clone_params(NozzleState& state) {
  StructuredCloneParams p;
  p.cols = state.cols;
  p.item_width = state.item_width;
  p.item_height = state.item_height;
  p.rank_1_items = state.rank_items[0];
  p.rank_2_items = state.rank_items[1];
  p.rank_3_items = state.rank_items[2];
  p.index_rank = state.index_rank;
  p.grid = state.grid ? 1 : 0;
  p.buffer_width = &state.buffer_width;
  p.buf = &state.buf;
  p.buf_2 = &state.buf_2;
  p.buf_3 = &state.buf_3;
  p.last_rank1 = &state.last_rank[0];
  p.last_rank2 = &state.last_rank[1];
  p.last_rank3 = &state.last_rank[2];
  p.source = state.nozzle;
  return p;
}
