// Writes of new pixels that obey the selection, for effects, fills, cloners and plug-ins that
// compute a row or a column at a time: where the selection protects a pixel, the new pixel is
// blended back toward the old one by the selection mask (the top byte of the document's colour
// plane: 0 inside the selection, 255 outside). Also the read of a run as it was before the newest
// undo frame, for previews of partial undo.
//
// Runs are (row, column, count) in the coordinates of the picture written; the document pixel
// under a layer pixel lies at (row + origin_v, column + origin_h). The document is
// canvas::main_buffer.
#pragma once

#include <cstdint>

class canvas;
class picture;

// The blends belong to the mask code above the picture model, which installs them at start-up.
// Each moves the red, green and blue of count new pixels toward the old ones by a weight w·257
// (w a mask byte: 255 brings the old pixel back, 0 keeps the new one).
struct SelectionWriteHooks {
  // The weight is each old pixel's own top byte; the result keeps the old top byte.
  void (*mask_restore)(uint32_t* fresh, uint32_t const* old, int count) = nullptr;
  // The weight is the frisket pixel's top byte; the result keeps the old top byte.
  void (*mask_restore_frisket)(uint32_t* fresh, uint32_t const* old, uint32_t const* frisket,
                               int count) = nullptr;
  // The weight is the frisket pixel's top byte; the top byte moves too.
  void (*mask_restore_alpha)(uint32_t* fresh, uint32_t const* old, uint32_t const* frisket,
                             int count) = nullptr;
};
// The one record of the process. Until it is filled, a write that has to blend writes nothing.
SelectionWriteHooks& selection_write_hooks();

// Writes the row run `fresh` into the picture's colour plane. Without a selection limiting
// drawing only the low 24 bits are written (the top bytes stay); otherwise each pixel is blended
// toward the old one by the selection mask and written whole. `old` is what the run held before
// the caller's change; none: read from the picture first. A null picture does nothing; so does a
// run whose scratch room cannot be had.
void pic_put_obey_frisket(picture* p, short row, short column, short count, uint32_t const* fresh,
                          uint32_t const* old);
// The same for a column run, downward from (row, column).
void pic_put_column_obey_frisket(picture* p, short row, short column, short count, uint32_t const* fresh,
                                 uint32_t const* old);
// Blends `fresh` in place toward `old` by the selection, writing nothing to the picture: for the
// document, or without an active selection, by the old pixels' own top bytes; for a layer by the
// document's mask under it (edge pixels beyond the document), with `alpha` moving the layer's
// transparency too.
void restore_frisket_mask(picture* p, short row, short column, short count, uint32_t* fresh,
                          uint32_t const* old, bool alpha);
// The row run of the target of the document's newest undo frame as it was before that frame: the
// frame's saved tiles where it saved them, the live plane elsewhere. Without a frame, or a frame
// without a target or saved plane, the live plane of the document itself. False when a tile could
// not be had.
bool pb_get_xundo(canvas* doc, short row, short column, short count, uint32_t* out);
