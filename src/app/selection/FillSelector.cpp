/*
 * Draws the bucket's fill-source swatch and passes drawing and presses on to the control that
 * belongs to the source. All three entry points switch on bucket_settings().fill_with, so they
 * agree on which source is meant. The gradient, weave and flat colour procedures are looked up by
 * name when needed, and a missing one leaves its case undone. The palettes reach these functions
 * through the slots filled at the end.
 */
#include "app/selection/FillSelector.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "colour/CurrentColors.h"
#include "materials/weaves/WeaveRender.h"
#include "palettes/ControlProcedures.h"
#include "palettes/PaletteObj.h"
#include "palettes/PaletteRecords.h"
#include "palettes/controls/ColorSelectors.h"
#include "palettes/windows/PaletteTheme.h"
#include "picture/model/Picture.h"
#include "picture/model/PictureState.h"
#include "picture/pixels/PicBuffers.h"
#include "raster/MemoryHelpers.h"
#include "selection/fills/PaintBucket.h"
#include "selection/fills/RegionFills.h"

namespace {

constexpr short kComputePass = 2;
constexpr short kGradientSquare = 64;

// A procedure name as the dispatchers take it (length-prefixed).
struct Name {
  unsigned char text[64] = {};
  explicit Name(std::string_view s) {
    // The length goes in the first byte and is capped at 63, so a longer name is cut to fit. "Flat
    // Color" gives text[0] = 10 with its characters in text[1] to text[10].
    text[0] = static_cast<unsigned char>(std::min<std::size_t>(s.size(), sizeof text - 1));
    std::memcpy(text + 1, s.data(), text[0]);
  }
};

// Renders the current gradient into a temporary 64 by 64 picture and copies its middle into the
// swatch, so a small swatch shows a cut-out and not a scaled-down gradient. Without the procedure
// or the memory the swatch stays as it was.
void copy_gradient(char** swatch) {
  palettes::ComputeProc square = palettes::compute_proc_dispatcher(Name("Current Grad").text);
  if (!square) return;
  char** big = make_new_pic(kGradientSquare, kGradientSquare);
  if (!big) return;
  Rect whole{0, 0, kGradientSquare, kGradientSquare};
  // Starts from a white ground, so pixels the gradient procedure does not write still have a
  // defined value.
  std::fill_n(pic_pixels(big), kGradientSquare * kGradientSquare, 0x00FFFFFFu);
  square(big, &whole, kComputePass);
  // The square's centre part, of the swatch's size.
  const short rows = std::min(pic_rows(swatch), kGradientSquare);
  // Both sizes are capped at 64, so a larger swatch gets the whole square in its top-left corner
  // and keeps its other pixels.
  const short columns = std::min(pic_columns(swatch), kGradientSquare);
  // A swatch of 20 rows and 40 columns gives top = 22 and left = 12: rows 22 to 41 and columns 12
  // to 51 of the square are copied.
  const int top = (kGradientSquare - rows) / 2, left = (kGradientSquare - columns) / 2;
  const std::uint32_t* in = pic_pixels(big);
  std::uint32_t* out = pic_pixels(swatch);
  // The two pictures have different row lengths: the source advances by 64 pixels a row, the
  // swatch by its own column count.
  for (int y = 0; y < rows; ++y)
    std::copy_n(in + std::size_t(top + y) * kGradientSquare + left, columns,
                out + std::size_t(y) * pic_columns(swatch));
  FullDisposeHandle(big);
}

// The clone source's top-left part, when it is at least as large as the swatch.
void copy_clone_source(char** swatch) {
  picture* source = clone_source;
  const short rows = pic_rows(swatch), columns = pic_columns(swatch);
  // Too small a source leaves the swatch untouched, which also keeps the pb_get calls below within
  // the source's width and height.
  if (!source || !source->color_db.valid() || source->width < columns || source->height < rows) return;
  std::uint32_t* out = pic_pixels(swatch);
  for (short y = 0; y < rows; ++y) source->color_db->pb_get(y, 0, columns, out + std::size_t(y) * columns);
}

}  // namespace

void compute_fill_with(char** picture, Rect* rect, short pass) {
  // The size test comes before any source is drawn, so the helpers can rely on a swatch with at
  // least one row and one column.
  if (pass != kComputePass || !picture || !*picture || pic_rows(picture) <= 0 || pic_columns(picture) <= 0)
    return;
  switch (bucket_settings().fill_with) {
    case kFillGradient:
      copy_gradient(picture);
      break;
    case kFillColour:
      if (palettes::ComputeProc flat = palettes::compute_proc_dispatcher(Name("Flat Color").text))
        flat(picture, rect, pass);
      break;
    case kFillClone:
      copy_clone_source(picture);
      break;
    case kFillWeave:
      // The weave preview takes its rectangle by value, so a null `rect` is replaced by an empty
      // one.
      compute_weaving_preview(picture, rect ? *rect : Rect{0, 0, 0, 0}, 2);
      break;
    default:
      break;
  }
}

void draw_fill_selector(palettes::palette_obj* object, Rect* area) {
  if (!object) return;
  switch (bucket_settings().fill_with) {
    case kFillGradient:
      if (palettes::DrawProc draw = palettes::draw_proc_dispatcher(Name("Current Grad").text))
        draw(object, area);
      break;
    case kFillWeave:
      if (palettes::DrawProc draw = palettes::draw_proc_dispatcher(Name("Current Weave").text))
        draw(object, area);
      break;
    case kFillColour:
      // The main colour selector over the current colour.
      if (platform::Window* window = palettes::window_of(object)) {
        palettes::CMainColorSelector* selector = palettes::GetMainColorSelector();
        if (!selector) break;
        // The top byte of the current colour is not part of its RGB value and is masked off.
        selector->SetColor(fore_rgb_color & 0x00FFFFFFu);
        static_cast<palettes::CBaseColorSelector*>(selector)->OnDraw(window, object->rect);
      }
      break;
    default:
      break;  // the clone source shows nothing here
  }
}

// The gradient and weave cases just pick a procedure, which is called once at the end. The colour
// case is complete in itself and returns early. For the clone source `hit` stays null and the
// press is ignored.
void fill_selector_hit(palettes::palette_obj* object, const platform::Event* event) {
  if (!object || !event) return;
  palettes::ObjectHitProc hit = nullptr;
  switch (bucket_settings().fill_with) {
    case kFillGradient:
      hit = palettes::qd_hit_proc_dispatcher(Name("Current Grad").text);
      break;
    case kFillWeave:
      hit = palettes::qd_hit_proc_dispatcher(Name("Current Weave").text);
      break;
    case kFillColour:
      // The main colour selector takes the press: a pick becomes the current colour.
      if (platform::Window* window = palettes::window_of(object)) {
        // Point takes the vertical coordinate first, hence y before x.
        if (palettes::CMainColorSelector* selector = palettes::GetMainColorSelector())
          selector->OnHit(window, object->rect, Point{short(event->where.y), short(event->where.x)},
                          long(event->when), event->modifiers);
      }
      return;
    default:
      break;
  }
  if (hit) hit(object, event);
}

void install_fill_selector_procedures() {
  using palettes::ProcSlot;
  palettes::register_control_procedure<ProcSlot::compute_fill_with>(compute_fill_with);
  palettes::register_control_procedure<ProcSlot::draw_fill_selector>(draw_fill_selector);
  palettes::register_control_procedure<ProcSlot::fill_selector_hit>(fill_selector_hit);
}
