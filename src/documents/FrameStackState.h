// The frame stacks' process-wide state (main thread only): the open stacks, the current
// document's stack, how frames are stored, and the colour cube's packing tables.
#pragma once

#include <cstdint>

#include "raster/Queue.h"

struct multiframe_file;

struct FrameStackState {
  queue movies{&movies, &movies};         // the open stacks
  multiframe_file* frame_chan = nullptr;  // the current document's stack, or none
  // Frames are stored composited with the canvas's layers and shapes, not from its pixels alone.
  std::uint8_t movie_auto_drop = 1;
  // The colour cube's levels of each channel value (36, 6 and 1 times the level), built once.
  std::uint8_t packred[256] = {};
  std::uint8_t packgreen[256] = {};
  std::uint8_t packblue[256] = {};
  int pack_tables_built = 0;
};

extern FrameStackState frame_stack_state;

inline queue& movies = frame_stack_state.movies;
inline multiframe_file*& frame_chan = frame_stack_state.frame_chan;
inline std::uint8_t& movie_auto_drop = frame_stack_state.movie_auto_drop;
