#include "picture/pixels/SelectionWrites.h"

#include <algorithm>

#include "picture/display/BandImaging.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoFrame.h"
#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(SelectionWriteHooks, selection_write_hooks)

namespace {

canvas* current_document() { return canvas::main_buffer; }

bool limits_drawing(canvas* doc) { return doc && doc->selection_limits_drawing; }

bool is_the_document(picture* p, canvas* doc) { return !doc || p == doc; }

// The shared scratch holds count pixels per quarter and the blends are installed.
bool ready_to_blend(int count, bool frisket) {
  SelectionWriteHooks const& h = selection_write_hooks();
  if (frisket ? !h.mask_restore_frisket : !h.mask_restore) return false;
  return ensure_ppof_buffer(count);
}

// The old pixels of the run: the caller's, or read from the plane into ppof_buf.
uint32_t const* old_pixels(IPictureDatabase* plane, bool column, int row, int col, int count,
                           uint32_t const* given) {
  if (given) return given;
  if (column) plane->pb_get_column(row, col, count, ppof_buf);
  else plane->pb_get(row, col, count, ppof_buf);
  return ppof_buf;
}

// A row or column run of the document with edge extension: positions outside it take the
// nearest edge pixel, so that a layer reaching past the document is weighed by the edge's mask.
void get_edge_extended(canvas* doc, bool column, int row, int col, int count, uint32_t* out) {
  IPictureDatabase* plane = doc->color_db;
  int const along = column ? row : col, length = column ? doc->height : doc->width;
  int const across = std::clamp(column ? col : row, 0, (column ? doc->width : doc->height) - 1);
  int const lo = std::clamp(-along, 0, count), hi = std::clamp(length - along, 0, count);
  if (lo < hi) {
    if (column) plane->pb_get_column(along + lo, across, hi - lo, out + lo);
    else plane->pb_get(across, along + lo, hi - lo, out + lo);
  }
  auto pixel = [&](int at) { return column ? plane->GetPixel(at, across) : plane->GetPixel(across, at); };
  std::fill(out, out + lo, pixel(0));
  std::fill(out + hi, out + count, pixel(length - 1));
}

void put_obeying(picture* p, bool column, short row, short col, short count, uint32_t const* fresh,
                 uint32_t const* old) {
  if (!p || count <= 0 || !p->plane_valid(kColourPlane)) return;
  IPictureDatabase* plane = p->plane(kColourPlane);
  canvas* doc = current_document();
  bool on_document = is_the_document(p, doc);

  if (!limits_drawing(doc)) {
    if (!column) {
      plane->pb_put_nomask(row, col, count, fresh);
      return;
    }
    // A column has no put that keeps the top bytes: merge them in the scratch buffer.
    if (!ensure_ppof_buffer(count)) return;
    plane->pb_get_column(row, col, count, ppof_buf);
    for (int i = 0; i < count; ++i) ppof_buf[i] = (ppof_buf[i] & 0xFF000000u) | (fresh[i] & 0x00FFFFFFu);
    plane->pb_put_column(row, col, count, ppof_buf);
    return;
  }

  if (!ready_to_blend(count, !on_document)) return;
  uint32_t const* before = old_pixels(plane, column, row, col, count, old);
  // The blend works in the fourth quarter so that neither the caller's pixels nor the old ones
  // (possibly in ppof_buf) are overwritten.
  uint32_t* out = ppof_buf4;
  std::copy_n(fresh, count, out);
  SelectionWriteHooks const& h = selection_write_hooks();
  if (on_document) {
    h.mask_restore(out, before, count);
  } else {
    get_edge_extended(doc, column, row + p->origin_v, col + p->origin_h, count, ppof_buf2);
    h.mask_restore_frisket(out, before, ppof_buf2, count);
  }
  if (column) plane->pb_put_column(row, col, count, out);
  else plane->pb_put(row, col, count, out);
}

}  // namespace

void pic_put_obey_frisket(picture* p, short row, short column, short count, uint32_t const* fresh,
                          uint32_t const* old) {
  put_obeying(p, false, row, column, count, fresh, old);
}

void pic_put_column_obey_frisket(picture* p, short row, short column, short count, uint32_t const* fresh,
                                 uint32_t const* old) {
  put_obeying(p, true, row, column, count, fresh, old);
}

void restore_frisket_mask(picture* p, short row, short column, short count, uint32_t* fresh,
                          uint32_t const* old, bool alpha) {
  if (!p || count <= 0 || !p->plane_valid(kColourPlane)) return;
  canvas* doc = current_document();
  SelectionWriteHooks const& h = selection_write_hooks();
  bool by_own_mask = is_the_document(p, doc) || !doc->selection_active;
  auto blend = alpha ? h.mask_restore_alpha : h.mask_restore_frisket;
  if ((by_own_mask ? !h.mask_restore : !blend) || !ensure_ppof_buffer(count)) return;
  // The old pixels, when read here, go to the third quarter: the first takes the frisket.
  if (!old) {
    p->color_db->pb_get(row, column, count, ppof_buf3);
    old = ppof_buf3;
  }
  if (by_own_mask) {
    h.mask_restore(fresh, old, count);
    return;
  }
  if (!doc->plane_valid(kColourPlane)) return;
  get_edge_extended(doc, false, row + p->origin_v, column + p->origin_h, count, ppof_buf);
  blend(fresh, old, ppof_buf, count);
}

bool pb_get_xundo(canvas* doc, short row, short column, short count, uint32_t* out) {
  if (!doc || count <= 0) return false;
  auto* frame = emptyqueue(&doc->undo_list) ? nullptr : static_cast<undo_stack_entry*>(doc->undo_list.next);
  picture* target = frame && frame->target ? frame->target : doc;
  bool watercolour = kind_of(target).medium == LayerMedium::kWatercolour;
  IPictureDatabase* live = target->plane(watercolour ? kMaskPlane : kColourPlane);
  if (!live) return false;
  IPictureDatabase* saved =
      frame && frame->target && frame->ud.valid() ? static_cast<IPictureDatabase*>(frame->ud) : nullptr;
  if (!saved) return live->pb_get(row, column, count, out);
  return saved->pb_get_combined(live, row, column, count, out);
}
