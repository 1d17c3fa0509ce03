// What the document display needs of the subsystems above the picture model, and the display
// preferences the shell pushes down. Without the hooks a document is drawn without tracing-paper
// conditions from the brush (clone type 0, no offset), without output preview and always shown.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class DisplayArea;
class TsryEditArea;
class picture;

struct DisplayHooks {
  // The display side of a document's edit area (the canvas form of draw_picture goes through it).
  DisplayArea* (*display_area)(TsryEditArea* area) = nullptr;
  // A script is playing back: redraws are not shown.
  bool (*script_playing)() = nullptr;
  // The current brush's clone type (0 no offset, 1 normal, 2 and above transformed) and the clone
  // offset in document pixels.
  int (*clone_type)() = nullptr;
  void (*clone_offset)(int32_t* h, int32_t* v) = nullptr;
  // The current pattern of the pattern library, or null.
  picture* (*current_pattern)() = nullptr;
  // Its scale, 16.16 (65536 the pattern's own size).
  int32_t (*pattern_scale)() = nullptr;
  // The output preview of `rect` (at the origin) of rows of `width` host-ordered pixels, in place;
  // a non-zero status when it converted nothing.
  int32_t (*output_preview)(uint32_t* pixels, int width, Rect const& rect) = nullptr;
  // What lies over the picture (the grid, the guides): whether a redraw of the area has any, and
  // drawing it over window pixels: `pixels` is window pixel (rect.left, rect.top), rows `stride`
  // pixels apart, and only `rect` is written (a band before it reaches the window, or the
  // window's own pixels after a straight redraw).
  bool (*overlays_shown)(DisplayArea const& area) = nullptr;
  void (*draw_overlays)(DisplayArea const& area, uint32_t* pixels, long stride, Rect const& rect) = nullptr;
};

// The one table of the process.
DisplayHooks& display_hooks();

// The preferences the display reads, pushed by the shell whenever they are read or changed (the
// area averaging goes to the rasterizer's own settings).
struct DisplaySettings {
  bool colour_managed_preview = false;  // show the output preview through the colour profiles
  float tracing_opacity = 0.5f;         // of the tracing paper, 0 to 1
};

DisplaySettings& display_settings();
