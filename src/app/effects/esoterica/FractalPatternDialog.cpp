// Dialog 64 of Make Fractal Pattern: the power, feature size, softness, angle and thinness
// sliders over a 128 x 128 preview drawn anew with every change, the size of the new document
// (the sizes the memory cannot hold dimmed) and what is written. Cancel puts every setting back.
#include <cairo.h>

#include <array>
#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

#include "app/effects/EffectDialogKit.h"
#include "app/effects/EffectDialogs.h"
#include "effects/esoterica/FractalPattern.h"
#include "picture/hooks/PictureHooks.h"
#include "platform/dialogs/Dialog.h"
#include "platform/menus/Menu.h"
#include "raster/RIP.h"

namespace {

constexpr int kOk = 1, kCancel = 2, kPreviewItem = 3, kFirstSize = 9, kLastSize = 13, kOutputItem = 15;
constexpr short kBusyCursor = 4, kArrowCursor = -1;

struct SliderRow {
  int item;
  long min, max, step;
  short label;  // of the slider labels list
  short readout;
};
// Rows stand in the order of Open::local, and the row's index ties slider and value together. The
// angle is in radians: 411776 / 65536 is about 6.283, a full turn, and a step of 1143 is about one
// degree. The power alone can be negative, from -3 to 1.
constexpr SliderRow kSliders[] = {
    {4, -3 * 65536, 65536, 256, 113, kReadoutPercent}, {5, 65536 / 1000, 65536, 256, 114, kReadoutPercent},
    {6, 0, 65536, 256, 115, kReadoutPercent},          {7, 0, 411776, 1143, 8, kReadoutDegrees},
    {8, 1310, 65536, 65536 / 100, 9, kReadoutPercent},
};

int32_t ToFixed(double v) { return int32_t(std::trunc(v * 65536.0 + 0.5)); }

// State shared by the dialog, its slider callback and its draw procedures. The sliders hold
// pointers into local, so it has static lifetime.
struct Open {
  std::array<long, 5> local{};  // power, feature size, softness, angle, thinness (16.16)
  std::array<slider*, 5> sliders{};
  short output = kFractalGrey;
  // One pixel per preview point, row by row; fractal_dialog sizes it before anything can draw into
  // it.
  std::vector<uint32_t> preview;
  platform::Dialog* dialog = nullptr;
};
Open& opened() {
  static Open state;
  return state;
}

double At(int i) { return double(opened().local[size_t(i)]) / 65536.0; }

// Each redraw draws new phases; feature size and thinness are kept from the tiniest values.
void DrawPreview(platform::Dialog& d, cairo_t* cr) {
  Open& o = opened();
  int const n = kFractalPreviewSize;
  host_set_cursor(kBusyCursor);
  // The arguments do not follow the slider order: angle (3) and thinness (4) come before softness
  // (2). The feature size slider goes down to 65 / 65536, about 0.001, which is raised here to
  // 1/64, about 0.0156; the stored setting is not raised.
  bool const made = make_fractal(float(At(0)), float(std::max(At(1), 1.0 / 64)), float(At(3)),
                                 float(std::max(At(4), 1.0 / 64)), float(At(2)), short(n), nullptr, true,
                                 o.preview.data(), o.output);
  host_set_cursor(kArrowCursor);
  // A failed fractal paints nothing, so a half-filled buffer never reaches the pane.
  if (!made) return;
  platform::Rect const r = d.itemRect(kPreviewItem);
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, n, n);
  unsigned char* data = cairo_image_surface_get_data(image);
  int const stride = cairo_image_surface_get_stride(image);
  for (int y = 0; y < n; ++y) {
    // The stride counts bytes and is cairo's to choose, so each row is found by byte offset before
    // it is treated as pixels.
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < n; ++x) row[x] = o.preview[size_t(y * n + x)] & 0x00FFFFFFu;
  }
  // Cairo has to be told that the pixels were written directly, or it may paint from stale
  // contents.
  cairo_surface_mark_dirty(image);
  cairo_set_source_surface(cr, image, r.x, r.y);
  cairo_paint(cr);
  cairo_surface_destroy(image);
}

// A slider moved: the preview follows at once.
void RedrawPreview() {
  // The pointer is null whenever no dialog is open, which makes a call outside its lifetime
  // harmless.
  if (opened().dialog) opened().dialog->drawItem(kPreviewItem);
}

}  // namespace

bool fractal_dialog() {
  EffectDialogKit& host = effect_dialog_kit();
  if (!host.load_dialog || !host.modal_dialog) return false;
  Open& o = opened();
  o.preview.assign(size_t(kFractalPreviewSize) * kFractalPreviewSize, 0);
  platform::MenuList::instance().load(kFractalOutputMenu, platform::MenuList::Placement::Off);
  std::unique_ptr<platform::Dialog> dialog(host.load_dialog(kFractalDialog));
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  FractalSettings& s = fractal_settings();
  // The sliders move only o.local, and the settings are written on OK; this copy is what Cancel
  // puts back.
  FractalSettings const entered = s;
  o.local = {ToFixed(s.fr_coeff), ToFixed(s.fr_feature_size), ToFixed(s.fr_softness), ToFixed(s.fr_angle),
             ToFixed(s.fr_thinness)};
  o.output = s.fr_outchan;
  o.dialog = &d;
  // Used by each exit once the sliders are being made. Clearing the dialog pointer stops
  // RedrawPreview from touching a dialog about to be destroyed.
  auto endDialog = [&] {
    dispose_sliders(o.sliders);
    o.dialog = nullptr;
    if (host.modal_menu_state) host.modal_menu_state(false);
  };
  for (size_t i = 0; i < std::size(kSliders); ++i) {
    SliderRow const& row = kSliders[i];
    ::Rect bounds = effect_slider_bounds(d, row.item, row.label, "99.00");
    std::string const title = effect_slider_title(row.label);
    if (host.make_slider_readout)
      o.sliders[i] = host.make_slider_readout(&bounds, row.min, row.max, &o.local[i], &d, RedrawPreview,
                                              title.c_str(), row.step, row.readout);
    // One missing slider abandons the whole dialog; endDialog gets rid of those already made.
    if (!o.sliders[i]) {
      endDialog();
      return false;
    }
  }
  d.setUserItemDraw(kPreviewItem, [](platform::Dialog& dd, int, cairo_t* cr) { DrawPreview(dd, cr); });
  for (size_t i = 0; i < std::size(kSliders); ++i)
    d.setUserItemDraw(kSliders[i].item, [i](platform::Dialog&, int, cairo_t*) {
      if (opened().sliders[i] && effect_dialog_kit().draw_slider)
        effect_dialog_kit().draw_slider(opened().sliders[i]);
    });
  // The sizes the memory cannot hold are dimmed; a remembered one of them becomes 256.
  bool enabled[5] = {};
  // Without a RIP the memory counts as 0 when the sizes are worked out.
  uint64_t const memory = RIP_instance() ? RIP_instance()->GetTotalMemForApp() : 0;
  short edge = fractal_sizes(memory, s.fr_edge, enabled);
  for (int item = kFirstSize; item <= kLastSize; ++item) {
    d.setItemEnabled(item, enabled[item - kFirstSize]);
    // An item stands for the edge 1 << (item - 2): item 9 is 128, item 10 is 256 and item 13 is
    // 2048. The choice is read back below with the same formula.
    d.setItemValue(item, (1 << (item - 2)) == edge ? 1 : 0);
  }
  d.setItemValue(kOutputItem, o.output);
  d.show();
  if (host.modal_menu_state) host.modal_menu_state(true);
  for (;;) {
    int const item = host.modal_dialog(&d);
    if (item == 0 || item == kCancel) {
      endDialog();
      s = entered;
      return false;
    }
    if (item == kOk) {
      // The indices follow kSliders, so moving a row there means changing these lines and the
      // filling of o.local as well.
      s.fr_coeff = At(0);
      s.fr_feature_size = At(1);
      s.fr_softness = At(2);
      s.fr_angle = At(3);
      s.fr_thinness = At(4);
      s.fr_edge = edge;
      s.fr_outchan = o.output;
      endDialog();
      return true;
    }
    bool changed = false;
    for (size_t i = 0; i < std::size(kSliders); ++i)
      if (item == kSliders[i].item) {
        if (host.track_slider) host.track_slider(o.sliders[i], nullptr);
        changed = true;
      }
    if (item >= kFirstSize && item <= kLastSize) {
      // The size buttons act as a radio group, set by hand. The preview has a fixed size, so
      // changed stays false and no new fractal is drawn.
      edge = short(1 << (item - 2));
      for (int other = kFirstSize; other <= kLastSize; ++other) d.setItemValue(other, other == item ? 1 : 0);
    }
    if (item == kOutputItem) {
      // The output kind goes into the preview too, hence the redraw.
      o.output = short(d.itemValue(kOutputItem));
      changed = true;
    }
    if (changed) RedrawPreview();
  }
}
