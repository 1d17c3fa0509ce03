// A new brush category made from the picture: its 30 × 30 icon cut from the selected part of the
// current document, then its folder in the user's copy of the current library.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class canvas;

class IPictureDatabase;

constexpr short kCategoryIconSide = 30;

// What the capture asks of the interface; the application installs it. Without it an existing
// icon is replaced without asking.
struct BrushStyleHooks {
  // Asked before an existing icon is replaced: true to go on.
  bool (*replace_icon_question)() = nullptr;
};
BrushStyleHooks& brush_style_hooks();

// The resampler's reader over a document's colour store and its writer into the icon block.
struct SelScanState {
  IPictureDatabase* store = nullptr;
  Rect area{0, 0, 0, 0};
  short next_row = 0;  // relative to area.top
};
struct IconScanState {
  uint32_t* icon = nullptr;
  short next_row = 0;
};
short get_sel_scan(void* state, uint32_t* row);
short put_icon_scan(void* state, uint32_t* row);

// Makes category `category` (a length-prefixed key) of the current library in the user domain,
// with an icon of the current document's selected area (the whole picture without a selection).
// Nothing happens without a document, an area, a valid key, or when the user keeps the old icon.
// False when the icon or the folder could not be made.
bool save_brush_style(unsigned char const* category);
// What the capture squeezes: the area an effect would act on, within the picture (empty: nothing).
Rect selection_capture_area(canvas* doc);
