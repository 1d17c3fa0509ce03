/*
 * Turns the rectangle selection of the current document into a grey dab and makes it the brush's
 * dab. The capture checks the selection and the colour plane before it frees the old picture,
 * fills a handle of its own, and sets the shared penpic globals only when every row is read. The
 * dab type, brush rebuild and recording follow in that order. Script playback runs the same
 * capture, so it records again too.
 */
#include "strokes/CaptureState.h"

#include <algorithm>

#include "brushengine/core/HostRecords.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/settings/BrushBuildTest.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "raster/MemoryHelpers.h"
#include "scripting/Recorders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/SelectionQueries.h"
#include "selection/floaters/FloaterSelection.h"

namespace {

constexpr short kCatDabType = 155;
// The bristle controls, enabled only for the static bristle dab.
constexpr short kBristleCategories[] = {5, 6, 8, 9};
// Bit of the built definition's dab flags: clearing it makes the definitions differ, so the next
// build test builds the captured picture.
constexpr unsigned kBuiltDabFlag = 0x04;
constexpr short kAlertOutOfMemory = 11;

// The selected rectangle within the document; false when there is none to capture.
bool capture_rect(canvas* doc, Rect& r) {
  bool rectangular = false;
  if (!is_selection(doc, &rectangular) || !rectangular || is_floating(doc)) return false;
  r = doc->effect_rect;
  r.top = std::max<short>(r.top, 0);
  r.left = std::max<short>(r.left, 0);
  r.bottom = std::min<short>(r.bottom, doc->height);
  r.right = std::min<short>(r.right, doc->width);
  return r.bottom > r.top && r.right > r.left;
}

void out_of_memory() {
  zap_penpic();
  host_stop_alert(kAlertOutOfMemory);
}

// Call this once the penpic globals describe the new picture, since the build test here works from
// them. The built flag has to be cleared before that test.
void dab_type_captured() {
  bdef.dab_type = kCapturedDabType;
  palette_update_short(kCatDabType, kCapturedDabType, false);
  for (short c : kBristleCategories) palette_enable_category(false, c, false);
  draw_brush_preview(false);
  built_bdef.dab_flags &= ~kBuiltDabFlag;
  standard_build_test(true);
  if (auto cache = variant_switch_hooks().update_brush_cache) cache();
}

}  // namespace

void zap_penpic() {
  if (penpic_body) FullDisposeHandle(penpic_body);
  penpic_body = nullptr;
  penpic_nrows = 0;
  penpic_ncols = 0;
}

// 21846 / 65536 is just over a third, so the shift divides by 3 without losing the top value.
// White sums to 765, which gives 255 and a result of 0; with 21845 it would give 254 and leave a
// faint 1. Mid grey 128 sums to 384, gives 128 and returns 127.
unsigned char capture_dab_value(unsigned long pixel) {
  const unsigned long sum = ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF);
  return static_cast<unsigned char>(255 - ((sum * 21846) >> 16));
}

void capture_penpic() {
  canvas* doc = canvas::main_buffer;
  Rect r;
  if (!capture_rect(doc, r)) return;
  IPictureDatabase* colour = doc->plane(kColourPlane);
  if (!colour) return;
  const short rows = short(r.bottom - r.top), columns = short(r.right - r.left);
  zap_penpic();
  char** body = FullNewHandle(long(rows) * columns);
  if (!body) return out_of_memory();
  auto* line = reinterpret_cast<uint32_t*>(SMmalloc(4L * columns));
  if (!line) {
    // The new handle is not yet in penpic_body, so zap_penpic would not free it.
    FullDisposeHandle(body);
    return out_of_memory();
  }
  auto* out = reinterpret_cast<unsigned char*>(*body);
  for (short v = 0; v < rows; ++v) {
    colour->pb_get(r.top + v, r.left, columns, line);
    // Rows are packed without padding: the byte of row v, column h lies at v * columns + h.
    for (short h = 0; h < columns; ++h) *out++ = capture_dab_value(line[h]);
  }
  SMmfree(reinterpret_cast<char*>(line));
  penpic_body = body;
  penpic_nrows = rows;
  penpic_ncols = columns;
  dab_type_captured();
  rec_capture_brush();
}

void rec_capture_brush() { rec_token(kTokenCaptureBrush); }

bool proc_capture_brush(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenCaptureBrush, proc_capture_brush);
      return true;
    case kHandlerParseText:
      if (!assure_eol(text)) return false;
      rec_token_direct(channel, kTokenCaptureBrush);
      return true;
    case kHandlerPrintText:
      if (skip_token(channel, header) != kReadOk) return false;
      script_output("capture_brush\n");
      return true;
    case kHandlerPlayBack:
      // The token is consumed before the capture, and true means only that it was read: a capture
      // that finds no rectangle still lets the script go on.
      if (skip_token(channel, header) != kReadOk) return false;
      capture_penpic();
      return true;
    default:
      return skip_token(channel, header) == kReadOk;
  }
}

void build_brush_notify_change() {
  if (glbFunc.build_brush_notify_change) glbFunc.build_brush_notify_change();
}
