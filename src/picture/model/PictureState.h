// The picture model's shared state: the current document, and where strokes paint and clone from.
// The brush engine reads and writes these through its host context; the stroke machinery and the
// tools set them by name. Each picture pointer is cleared when the picture it names is destroyed.
#pragma once

class canvas;
class picture;
struct user_mask;

struct PictureState {
  canvas* main_buffer = nullptr;            // the current document (canvas::main_buffer)
  canvas* main_drawing_buffer = nullptr;    // the document strokes paint in
  picture* main_drawing_picture = nullptr;  // the picture strokes paint into
  picture* clone_source = nullptr;          // the current clone source
  // The mask entry a stroke paints into (a mask channel, a floater mask or a layer mask), or none;
  // set by the stroke machinery while a stroke is drawn.
  user_mask* main_drawing_mask = nullptr;
};

extern PictureState picture_state;

inline canvas*& main_drawing_buffer = picture_state.main_drawing_buffer;
inline picture*& main_drawing_picture = picture_state.main_drawing_picture;
inline picture*& clone_source = picture_state.clone_source;
inline user_mask*& main_drawing_mask = picture_state.main_drawing_mask;
