// New documents: a canvas of a size, resolution and paper colour, opened in its window; and the
// New document command, which asks for them first.
#pragma once

#include <cstdint>

#include "kvcore/strings/KVStringUTF8.h"

class canvas;

// The canvas alone, named by `path`; null when its picture cannot be made.
canvas* new_canvas(std::int16_t width, std::int16_t height, double resolution, std::int16_t widthUnit,
                   std::int16_t heightUnit, std::int16_t resolutionUnit, std::uint32_t paperColour,
                   TKVStringUTF8 const& path, bool flag);
// A document with its window, named `name` (the next untitled name when null) in the user's
// folder; false when it could not be made.
bool new_file(std::int16_t width, std::int16_t height, double resolution, std::int16_t widthUnit,
              std::int16_t heightUnit, std::int16_t resolutionUnit, std::uint32_t paperColour,
              int scratchPadMode, TKVStringUTF8 const* name);
// Kind 0: the New document command. The New dialog asks for the size, resolution and name over
// the new-document settings; cancelled, nothing happens; a document made is recorded as "new_3".
// Kind 1 or more: the Brush Creator's document (its window's size less the scroll bars, 72 pixels
// per inch, white), made without a dialog and not recorded.
void do_file_new(int kind);
// Window ▸ Brush Creator: its document brought forward when it is open, else made, with the
// controls of update category 406 disabled first.
void do_brush_lab();
