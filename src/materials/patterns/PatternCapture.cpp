/*
 * Copies a rectangle of a document or of one layer, row by row, into a new picture, then names it
 * and gives it the wrap settings kept in pattern_capture_state. Storing builds on making: the
 * finished picture is saved into the portfolio and then disposed of. Document rows come from the
 * compositor, which is started before the first one is read.
 */
#include "materials/patterns/PatternCapture.h"

#include <cmath>
#include <memory>
#include <new>

#include "materials/portfolios/FloatingItems.h"
#include "materials/MaterialHooks.h"
#include "materials/MaterialStrings.h"
#include "picture/model/Canvas.h"
#include "picture/model/Compositor.h"
#include "picture/model/Picture.h"
#include "picture/model/PictureWrap.h"

PatternCaptureState pattern_capture_state;

namespace {

constexpr std::uint32_t kBlack = 0xFF000000;

// Lets unique_ptr dispose of a half-made picture on every early return.
struct Disposer {
  void operator()(cruiser* item) const { dispose_cruiser(item); }
};

}  // namespace

std::string default_pattern_name() { return material_string(1, 6, "New Pattern"); }

short pattern_pixel_offset(short type, double fraction, short width, short height) {
  if (type != 2 && type != 3) return 0;
  // Type 2 measures along the width, type 3 along the height. Half of a width of 101 is 50.5,
  // which rounds to 51.
  return short(std::floor(fraction * (type == 2 ? width : height) + 0.5));
}

// A layer is read directly and needs no start; with neither layer nor document it returns false.
bool pattern_source_rows_start(const PatternCaptureSource& source) {
  if (source.layer) return true;
  if (!source.document) return false;
  composite_start();
  return true;
}

// `y` counts from the rectangle's top, and `row` must have room for the rectangle's full width.
void read_pattern_source_row(const PatternCaptureSource& source, short y, std::uint32_t* row) {
  const Rect& r = source.rect;
  const short width = short(r.right - r.left);
  if (source.layer) source.layer->plane(kColourPlane)->pb_get(r.top + y, r.left, width, row);
  else pb_get_composited(source.document, short(r.top + y), r.left, width, row, false);
}

picture* make_captured_pattern(const PatternCaptureSource& source) {
  const Rect& r = source.rect;
  const short width = short(r.right - r.left), height = short(r.bottom - r.top);
  if (width < 1 || height < 1 || (!source.document && !source.layer)) return nullptr;
  std::unique_ptr<std::uint32_t[]> row(new (std::nothrow) std::uint32_t[std::size_t(width)]);
  if (!row) {
    material_stop_alert(kAlertPatternNoMemory);
    return nullptr;
  }
  std::unique_ptr<layer, Disposer> made(make_picture_scrap(height, width, kBlack));
  if (!made) {
    material_stop_alert(kAlertPatternNoPicture);
    return nullptr;
  }
  if (!source.layer) composite_start();
  for (short y = 0; y < height; ++y) {
    if (source.layer) source.layer->plane(kColourPlane)->pb_get(r.top + y, r.left, width, row.get());
    else pb_get_composited(source.document, short(r.top + y), r.left, width, row.get(), false);
    made->plane(kColourPlane)->pb_put(y, 0, width, row.get());
  }
  const PatternCaptureState& cp = pattern_capture_state;
  made->name = TKVStringUTF8(cp.cp_name_string);
  picture_wrap wrap;
  wrap.enabled = true;
  wrap.mode = cp.cp_wrap_around_type;
  wrap.shift = pattern_pixel_offset(cp.cp_wrap_around_type, cp.cp_half_drop_offset, width, height);
  set_wrap(made.get(), wrap);
  // Ownership passes to the caller, who must dispose of the picture.
  return made.release();
}

bool store_captured_pattern(portfolio_port* port, const PatternCaptureSource& source) {
  if (!port) return false;
  std::unique_ptr<picture, Disposer> made(make_captured_pattern(source));
  if (!made) return false;
  attr_pointer at;
  // The picture is disposed of on return whether or not the save succeeded, and the item's
  // position in `at` is dropped.
  return save_floating_item(port, made.get(), pattern_capture_state.cp_name_string, true, 0, 0, at);
}
