// Dialog 41 of Growth: eight sliders (ring and width ratios, randomness, thickness, branches,
// levels, fork angle and its ratio), hard edges and fractal branches, and a pane that shows the
// figure from a fixed seed. While it is open a press in the document's window and its drag give
// a circle whose radius is the figure's; the release grows one there. OK keeps every figure as one
// undo step, Cancel takes them all back.
#include <array>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>

#include "app/effects/EffectDialogKit.h"
#include "app/effects/EffectDialogs.h"
#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsHooks.h"
#include "effects/paint/Growth.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "platform/dialogs/Dialog.h"
#include "raster/math/FixedMath.h"

namespace {

constexpr int kOk = 1, kCancel = 2, kPane = 3, kFirstSlider = 4, kHardEdges = 12, kFractal = 13;
constexpr size_t kSliderCount = 8;

struct SliderRow {
  long min, max, step;
  short readout;
};
// Items 4 to 11, labels 105 to 112 of the slider labels.
const std::array<SliderRow, kSliderCount>& Rows() {
  // Values are 16.16 fixed point: 98304 is 150%, and the fork angle ends at 205888 / 65536, about
  // 3.14 radians. The row order is that of local, and StoreSliders relies on it.
  static const std::array<SliderRow, kSliderCount> rows{{
      {0, 98304, FixRatio(1, 100), kReadoutPercent},
      {0, 98304, FixRatio(1, 100), kReadoutPercent},
      {0, 65536, FixRatio(1, 100), kReadoutPercent},
      {FixRatio(1, 1000), FixRatio(1, 3), FixRatio(1, 1000), kReadoutPercent},
      {65536, 20 * 65536, 65536, kReadoutWhole},
      {65536, 11 * 65536, 65536, kReadoutWhole},
      {0, 205888, 65536, kReadoutTwoDecimals},
      {0, 98304, 65536, kReadoutPercent},
  }};
  return rows;
}
constexpr short kFirstLabel = 105;

// The open dialog's slider values (16.16), its sliders and the press being followed.
struct GrowthDialogState {
  std::array<long, kSliderCount> local{};
  std::array<slider*, kSliderCount> sliders{};
  // Branches and levels survive here between openings, apart from the generator's whole numbers,
  // so a slider returns to its exact position. The first opening starts at 3 branches and 8
  // levels.
  long local_nbranch = 3 * 65536, local_maxlevel = 8 * 65536;
  platform::Dialog* dialog = nullptr;
  // Borrowed from the caller for as long as the dialog is open, and null again after it closes.
  canvas* doc = nullptr;
  picture* target = nullptr;
  bool down = false;
  Point from{0, 0};  // window content coordinates
  int circle = -1;   // the radius shown, -1 none
};
GrowthDialogState& state() {
  static GrowthDialogState s;
  return s;
}

// Rounds 16.16 to the nearest whole number, halves upwards: 2.5 is 163840, plus 32768 gives
// 196608, which shifts down to 3.
short Whole(long v) { return short((v + 32768) >> 16); }

// The sliders' values into the generator's parameters.
void StoreSliders() {
  GrowthSettings& g = growth_settings();
  const auto& v = state().local;
  g.ringdist_ratio = int32_t(v[0]);
  g.halfwidth_ratio = int32_t(v[1]);
  g.angle_allotment_deviation_amount = int32_t(v[2]);
  g.halfwidth_fraction = int32_t(v[3]);
  // The unrounded values are remembered for the next opening, while the generator below gets
  // rounded ones. Only the first entry of nbranch is set.
  state().local_nbranch = v[4];
  state().local_maxlevel = v[5];
  g.nbranch[0] = Whole(v[4]);
  g.maxlevel = Whole(v[5]);
  g.fork_angle = int32_t(v[6]);
  g.angle_ratio = int32_t(v[7]);
}

// Slider callback, also called after tracking. The parameters are stored first because the pane's
// figure is grown from them.
void gr_preview_update() {
  StoreSliders();
  if (effect_dialog_kit().preview_inval) effect_dialog_kit().preview_inval();
}

// The pane: the figure on white across the pane's image.
void DrawPane(cairo_t* cr) {
  EffectDialogKit& host = effect_dialog_kit();
  platform::Dialog* d = state().dialog;
  if (d && host.preview_write_start && host.preview_write_next_scan && host.preview_write_end) {
    host_set_cursor(4);
    // With no rows to write to, the figure is skipped and the pane is still drawn below.
    if (uint32_t* rows = host.preview_write_start()) {
      // Called with no row, only for the column count it returns.
      const short cols = host.preview_write_next_scan(nullptr, 0);
      const short height = short(d->itemRect(kPane).height);
      growth_rect(rows, height, cols);
      host.preview_write_end(rows, height);
    }
    host_set_cursor(-1);
  }
  if (host.draw_preview) host.draw_preview(cr);
}

void cleanup_growth_sliders() { dispose_sliders(state().sliders); }

// Drawing the same circle twice with xor erases it, so the old radius is drawn again before the
// new one. Going from 10 to 12 draws 10, which vanishes, then 12; -1 only erases. The centre must
// not move while a circle is showing.
void ShowCircle(int radius) {
  GrowthDialogState& s = state();
  auto circle = effects_hooks().xor_circle;
  if (!circle) return;
  if (s.circle >= 0) circle(s.from, s.circle);
  s.circle = radius;
  if (radius >= 0) circle(s.from, radius);
}

// A press in the document's window: the circle follows the drag, the release grows the figure.
void FollowPress(DocumentPress what, platform::Point at) {
  GrowthDialogState& s = state();
  // Point takes the vertical coordinate first, hence y before x.
  const Point here{short(at.y), short(at.x)};
  if (what == DocumentPress::Down) {
    s.down = true;
    s.from = here;
    // Forgets any earlier circle without drawing it, since from has already moved and the xor
    // would leave a mark at the new centre.
    s.circle = -1;
    ShowCircle(0);
    return;
  }
  // A move or release counts only after a press that was seen here.
  if (!s.down) return;
  const double d = std::hypot(double(here.h - s.from.h), double(here.v - s.from.v));
  if (what == DocumentPress::Moved) {
    const int r = int(std::trunc(d + 0.5));
    // Small moves that round to the same radius are skipped, which saves erasing and redrawing the
    // same circle.
    if (r != s.circle) ShowCircle(r);
    return;
  }
  s.down = false;
  // The circle is erased before the figure is rendered: the xor restores the pixels only while
  // they are as it left them.
  ShowCircle(-1);
  // The size comes from the exact distance, not from the rounded radius of the circle. A size of 0
  // grows nothing.
  const int32_t size = growth_size(d, document_one_pixel());
  Point root{0, 0};
  if (!size || !s.doc || !s.target || !document_window_to_picture(platform::Point{s.from.h, s.from.v}, &root))
    return;
  if (s.target != s.doc) {
    // A target other than the document has its own origin, so the root is moved into its
    // coordinates: 300 across with an origin at 120 becomes 180.
    root.h = short(root.h - s.target->origin_h);
    root.v = short(root.v - s.target->origin_v);
  }
  render_tree(s.doc, s.target, root, size);
}

}  // namespace

// Runs the dialog until OK or Cancel, while FollowPress grows figures in the document between its
// events. Both endings return true, as Cancel has already taken its figures back; false means the
// dialog could not be opened.
bool growth_dialog(canvas* doc, picture* target) {
  EffectDialogKit& host = effect_dialog_kit();
  if (!host.load_dialog || !host.modal_dialog || !doc || !target) return false;
  std::unique_ptr<platform::Dialog> dialog(host.load_dialog(kGrowthDialog));
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  GrowthDialogState& s = state();
  GrowthSettings& g = growth_settings();
  s.dialog = &d;
  s.doc = doc;
  s.target = target;
  s.down = false;
  s.circle = -1;
  // Same order as Rows(). Branches and levels come from the dialog's own fixed-point values, not
  // from the rounded ones in the settings.
  s.local = {g.ringdist_ratio,     g.halfwidth_ratio, g.angle_allotment_deviation_amount,
             g.halfwidth_fraction, s.local_nbranch,   s.local_maxlevel,
             g.fork_angle,         g.angle_ratio};
  // Runs on every exit after this point, including a failed start when some slots may hold no
  // slider. With doc and target null, FollowPress renders nothing.
  auto close = [&] {
    if (host.preview_term) host.preview_term();
    cleanup_growth_sliders();
    if (host.modal_menu_state) host.modal_menu_state(false);
    s.dialog = nullptr;
    s.doc = nullptr;
    s.target = nullptr;
  };
  d.setUserItemDraw(kPane, [](platform::Dialog&, int, cairo_t* cr) { DrawPane(cr); });
  const Rect pane = legacy_rect(d.itemRect(kPane));
  // The document and a separate target keep their effect rectangle in different fields, the latter
  // in local coordinates.
  Rect area = target == doc ? doc->effect_rect : doc->effect_rect_local;
  if (host.preview_init && !host.preview_init(&d, target, &area, &pane, false, false, false)) {
    close();
    return false;
  }
  for (size_t i = 0; i < kSliderCount; ++i) {
    const SliderRow& row = Rows()[i];
    const int item = kFirstSlider + int(i);
    ::Rect bounds = effect_slider_bounds(d, item, short(kFirstLabel + i), "99.00");
    const std::string title = effect_slider_title(short(kFirstLabel + i));
    if (host.make_slider_readout)
      s.sliders[i] = host.make_slider_readout(&bounds, row.min, row.max, &s.local[i], &d, gr_preview_update,
                                              title.c_str(), row.step, row.readout);
    if (!s.sliders[i]) {
      close();
      return false;
    }
    d.setUserItemDraw(item, [i](platform::Dialog&, int, cairo_t*) {
      if (state().sliders[i] && effect_dialog_kit().draw_slider)
        effect_dialog_kit().draw_slider(state().sliders[i]);
    });
  }
  d.setItemValue(kHardEdges, g.hard_edges ? 1 : 0);
  d.setItemValue(kFractal, g.fractal_branches ? 1 : 0);
  // Brings the generator's parameters into line with the sliders before the pane is first drawn.
  StoreSliders();
  d.show();
  if (host.modal_menu_state) host.modal_menu_state(true);
  // Lives until the function returns, so presses in the document reach FollowPress throughout the
  // loop.
  DocumentPressing pressing(FollowPress);
  for (;;) {
    const int item = host.modal_dialog(&d);
    if (item == kOk) {
      StoreSliders();
      close();
      // The undo step is closed only if a figure was grown; otherwise there is nothing to keep.
      if (g.any_growth_yet) done_with_undo();
      return true;
    }
    if (item == 0 || item == kCancel) {
      if (g.any_growth_yet) {
        // One undo removes all the figures, as they share a single step. The flag is then cleared,
        // because no growth is left to undo.
        undo(true);
        g.any_growth_yet = false;
      }
      Rect whole{0, 0, doc->height, doc->width};
      inval_picture_rect(doc, &whole);
      close();
      return true;
    }
    // Items 4 to 11 map to slider indices 0 to 7.
    if (item >= kFirstSlider && item < kFirstSlider + int(kSliderCount)) {
      if (host.track_slider) host.track_slider(s.sliders[size_t(item - kFirstSlider)], nullptr);
      gr_preview_update();
    } else if (item == kHardEdges || item == kFractal) {
      // Bound by reference, so the flip changes the chosen setting itself, and the box is then set
      // to match.
      bool& flag = item == kHardEdges ? g.hard_edges : g.fractal_branches;
      flag = !flag;
      d.setItemValue(item, flag ? 1 : 0);
      if (host.preview_inval) host.preview_inval();
    }
  }
}
