/*
 * Recolours an area of a picture through the current gradient's table, one row at a time. Both
 * entry points share one loop that fetches a row, maps it, optionally blends it with its old
 * pixels through the selection and writes it back, and they differ in the row function they pass.
 */
#include "materials/gradients/GradientExpress.h"

#include <new>
#include <vector>

#include "materials/gradients/Gradient.h"
#include "materials/gradients/GradientLibrary.h"
#include "materials/MaterialHooks.h"
#include "materials/MaterialStrings.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Picture.h"
#include "picture/pixels/SelectionWrites.h"
#include "raster/tiles/PictureDatabase.h"

double ei_thresh1 = 0;

namespace {

template <class RowFn>
bool express_rows(picture* p, const Rect& area, bool useMask, bool progress, RowFn express) {
  const int width = area.right - area.left;
  if (!p || width <= 0 || area.bottom <= area.top) return false;
  // The table is brought up to date before it is tested, so a missing one is found before the
  // progress window opens or a pixel changes.
  test_update_ramp();
  if (!ramp_table()) return false;
  std::vector<uint32_t> row, old;
  // Both buffers are allocated before progress starts, so this early return has no window to
  // close.
  try {
    row.resize(size_t(width));
    if (useMask) old.resize(size_t(width));
  } catch (const std::bad_alloc&) {
    material_stop_alert(kAlertGradientNoMemory);
    return false;
  }
  PictureHooks& hooks = picture_hooks();
  if (progress && hooks.progress_start)
    hooks.progress_start(material_string(1, 112, "Expressing the gradient…").c_str());
  bool finished = true;
  const int rows = area.bottom - area.top;
  for (short y = area.top; y < area.bottom; ++y) {
    const Rect line{y, area.left, short(y + 1), area.right};
    // A row that cannot be fetched is left as it is and the work goes on.
    if (!pb_get_rect(p->color_db, &line, row.data())) continue;
    // The row is mapped in place, so its old pixels must be saved first for the blend.
    if (useMask) old = row;
    express(row.data(), width);
    if (useMask) restore_frisket_mask(p, y, area.left, short(width), row.data(), old.data(), false);
    pb_put_rect(p->color_db, &line, row.data());
    // Asked after the row is written, so a cancel keeps this row too. The fraction counts finished
    // rows: the first of four reports 0.25, the last 1.0.
    if (progress && hooks.progress_fraction &&
        hooks.progress_fraction(float(y - area.top + 1) / float(rows))) {
      finished = false;
      break;
    }
  }
  if (progress && hooks.progress_done) hooks.progress_done();
  return finished;
}

}  // namespace

bool grad_express(picture* p, const Rect& area, bool useMask, double bias, bool progress) {
  return express_rows(p, area, useMask, progress,
                      [bias](uint32_t* row, int count) { grad_express_row(row, count, bias); });
}

bool grad_express_plain(picture* p, const Rect& area, bool useMask) {
  return express_rows(p, area, useMask, true, grad_express_row_plain);
}
