// What the selection commands need of the document window above them: the selection's hot spots,
// the current tool, the menu check of the marquee and the visible part of a document. The window
// code installs them at start-up; until then none of these shows or answers anything (no tool is
// current, nothing of the document is visible).
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class canvas;
class picture;
struct annotation_record;

struct SelectionViewHooks {
  void (*set_frisket_hotspot_display)(canvas* doc, bool show) = nullptr;
  short (*current_tool)() = nullptr;
  void (*set_tool)(short tool) = nullptr;
  void (*update_menu_category)(short category, bool value) = nullptr;
  // The part of the document's window that shows the picture, as a picture rectangle: its
  // top-left and bottom-right corners converted; false when the document has no window.
  bool (*visible_picture_rect)(canvas* doc, Rect* out) = nullptr;
  // The amount dialog of Widen, Contract and Border (kind 0, 1, 2): whole pixels in 1..`most`,
  // shown first as `*amount`; false when cancelled.
  bool (*ask_widen_amount)(short kind, long* amount, long most) = nullptr;
  // Names a colour label of `target` (the document or one of its layers) anew after `colour`,
  // in the document's window.
  void (*back_annotate)(canvas* doc, picture* target, annotation_record* a, std::uint32_t colour) = nullptr;
};

// The one record of the process.
SelectionViewHooks& selection_view_hooks();

// Senders: each does nothing, or answers 0 and false, while its hook is missing.
void view_set_frisket_hotspot_display(canvas* doc, bool show);
short view_current_tool();
void view_set_tool(short tool);
void view_update_menu_category(short category, bool value);
