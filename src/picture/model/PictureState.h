// The picture model's shared state: the current document, and where strokes paint and clone from.
// The brush engine reads and writes these through its host context; the stroke machinery and the
// tools set them by name. Each picture pointer is cleared when the picture it names is destroyed.
#pragma once

#include <cstddef>

class canvas;
class picture;
struct mask_entry;

struct PictureState {
  canvas* main_buffer = nullptr;            // the current document (canvas::main_buffer)
  canvas* main_drawing_buffer = nullptr;    // the document strokes paint in
  picture* main_drawing_picture = nullptr;  // the picture strokes paint into
  picture* clone_source = nullptr;          // the current clone source
  // A clone source that is a movie follows the frames of the stack being painted, this many
  // frames apart; the distance is taken at the first frame change after it was chosen.
  bool clone_movie = false;
  bool awaiting_movie_offset = false;
  short clone_source_cur_frame = 0;
  short clone_movie_offset = 0;
  // The mask list row a stroke paints into (its mask is a channel of the document or of the layer,
  // or the layer mask), or none; set by the stroke machinery while a stroke is drawn.
  mask_entry* main_drawing_mask = nullptr;
  // Where shapes and their point records take memory (take_shape_memory); none: the system's.
  // Tests put a failing source here.
  void* (*shape_memory)(std::size_t bytes) = nullptr;
  // The shared temporary pic buffer (quick_make_new_pic): its block, its size in bytes, whether
  // a caller holds it. Tests shrink the capacity to refuse a size.
  char** quick_pic = nullptr;
  long quick_pic_capacity = 4L << 20;
  bool quick_pic_in_use = false;
};

extern PictureState picture_state;

inline canvas*& main_drawing_buffer = picture_state.main_drawing_buffer;
inline picture*& main_drawing_picture = picture_state.main_drawing_picture;
inline picture*& clone_source = picture_state.clone_source;
inline mask_entry*& main_drawing_mask = picture_state.main_drawing_mask;
