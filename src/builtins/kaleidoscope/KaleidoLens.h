// The kaleidoscope lens layer: a square layer showing the wedge of its top-left quarter on and
// above the diagonal of the image beneath it, reflected into the eight positions of a
// kaleidoscope. It carries no record: its size is its only setting.
#pragma once

#include <cstdint>
#include <string_view>

namespace KaleidoLens {

constexpr std::string_view kIdentifier = "KDW QPX Kaleidoscope Floater";
constexpr short kMinSide = 8;

// The layer computed from what lies beneath its wedge; '!MEM' when no row buffer can be had.
int32_t fill_floater(void* layer);
// Where the pixel at (y, x) of a square of `side` takes its source (row, column) of the wedge.
void source_of(int side, int y, int x, int& row, int& column);
// The layer grown or shrunk at its bottom and right to `size`, as one undoable size change;
// 'PARM' without a layer or size, and for the size it has.
int32_t goResize(void* layer, short size);
// The sizes a layer may have in a canvas: 8 to its smaller side.
bool size_allowed(short size, short canvas_height, short canvas_width);

int32_t ENTRYPOINT(const char* selector, void* message);

}  // namespace KaleidoLens
