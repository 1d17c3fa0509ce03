/*
 * Makes a paper from a generated halftone tile. The command first checks that the paper library's
 * folder can be written, then asks for a name, period, angle and spot in a modal dialog, builds
 * the tile from the answers, saves it and refreshes the paper selector. While the dialog is open
 * its sliders and pop-up change a local Preview record, from which the sample is drawn with the
 * same make_halftone() call that makes the final tile. The caller's settings are written on OK, so
 * Cancel leaves them alone.
 */
#include "app/brushes/MakePaperCommand.h"

#include <unistd.h>

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/core/Volumes.h"
#include "app/brushes/PaperCommands.h"
#include "app/dialogs/DialogServices.h"
#include "effects/surface/Halftone.h"
#include "materials/MaterialHooks.h"
#include "materials/MaterialStrings.h"
#include "materials/papers/PaperCapture.h"
#include "materials/papers/PaperChoice.h"
#include "materials/papers/PaperGrain.h"
#include "materials/papers/PaperLibrary.h"
#include "materials_selectors/MaterialSelectors.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/menus/Menu.h"
#include "platform/surfaces/Font.h"
#include "platform/windows/Frame.h"

namespace {

constexpr int kOk = 1, kCancel = 2, kNameField = 3, kWavelengthItem = 4, kAngleItem = 5, kSpotPopup = 7,
              kPreviewItem = 8;
constexpr double kPi = 3.14159265358979323846;
constexpr short kAlertNoMemory = 11;
// The track ends where a value as wide as "100.00" still fits inside the item.
constexpr int kTrackLeft = 110, kTrackRight = 270, kTrackTop = 14;

// One of the dialog's two sliders: its range, its step, its label and how its value reads.
struct Slider {
  int item;
  // Borrowed text: the string it points into must outlive the slider.
  const char* label;
  double min, max, step;
  double value;
  bool degrees;  // the value is an angle in radians, read in whole degrees
};

// The screen the preview shows while the dialog is open.
struct Preview {
  float wavelength = 5, angle = 0;
  short spot = 1;
};

// Paints the item's background first, which erases the thumb and the number from their old places.
void DrawSlider(platform::Dialog& dialog, const Slider& s, cairo_t* cr) {
  const platform::Rect r = dialog.itemRect(s.item);
  cairo_set_source_rgb(cr, 0.925, 0.925, 0.925);
  cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  cairo_fill(cr);
  platform::setUiFont(cr, platform::FontSpec{11.0});
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_move_to(cr, r.x, r.y + kTrackTop + 4);
  cairo_show_text(cr, s.label);
  cairo_set_source_rgb(cr, 0.55, 0.55, 0.55);
  cairo_rectangle(cr, r.x + kTrackLeft, r.y + kTrackTop, kTrackRight - kTrackLeft, 4);
  cairo_fill(cr);
  // Maps the value linearly onto the 160-pixel track. A period of 5 in the range 1 to 100 gives 4
  // * 160 / 99, rounded to 6, so the thumb is centred at 116; it is 7 pixels wide, 3 on either
  // side.
  const int thumb =
      kTrackLeft + int(std::lround((s.value - s.min) * (kTrackRight - kTrackLeft) / (s.max - s.min)));
  cairo_set_source_rgb(cr, 0.22, 0.46, 0.84);
  cairo_rectangle(cr, r.x + thumb - 3, r.y + kTrackTop - 4, 7, 12);
  cairo_fill(cr);
  char text[24];
  if (s.degrees) std::snprintf(text, sizeof text, "%ld\u00B0", std::lround(s.value * 180.0 / kPi));
  else std::snprintf(text, sizeof text, "%.2f", s.value);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_move_to(cr, r.x + kTrackRight + 8, r.y + kTrackTop + 4);
  cairo_show_text(cr, text);
}

// The preview: the screen's tile repeated over the item.
void DrawPreview(platform::Dialog& dialog, const Preview& p, cairo_t* cr) {
  const platform::Rect r = dialog.itemRect(kPreviewItem);
  std::vector<uint8_t> const tile = make_halftone(p.wavelength, p.angle, p.spot);
  int const side = halftone_side(tile);
  // A tile without a usable side draws nothing.
  if (side <= 0) return;
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, side, side);
  uint8_t* data = cairo_image_surface_get_data(image);
  int const stride = cairo_image_surface_get_stride(image);
  cairo_surface_flush(image);
  for (int y = 0; y < side; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < side; ++x) {
      // The grey samples start 22 bytes into the tile and follow row after row without padding,
      // whereas the image's rows are stride bytes apart.
      uint32_t const g = tile[22 + size_t(y) * size_t(side) + size_t(x)];
      // The same grey goes to all three channels: 0x80 becomes 0x808080.
      row[x] = g << 16 | g << 8 | g;
    }
  }
  cairo_surface_mark_dirty(image);
  cairo_save(cr);
  cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  // Limits the repeating pattern to the item. The restore below lifts the clip before the frame is
  // drawn.
  cairo_clip(cr);
  cairo_set_source_surface(cr, image, r.x, r.y);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
  // Samples the nearest pixel so that the dots are not blended with their neighbours.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(image);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_rectangle(cr, r.x + 0.5, r.y + 0.5, r.width - 1, r.height - 1);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

}  // namespace

MakePaperSettings& make_paper_settings() {
  static MakePaperSettings settings;
  return settings;
}

// Returns true just for OK with an accepted name. The starting values are clamped to what the
// controls can show, so kept settings outside the range open at its nearest end.
bool get_repeating_texture_name(std::string& name, float* wavelength, float* angle, short* spot) {
  platform::DialogHost* host = platform::DialogHost::current();
  if (!host) return false;
  platform::MenuList::instance().load(kSpotMenu, platform::MenuList::Placement::Off);
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(*host, kMakePaperDialog);
  if (!dialog) {
    material_stop_alert(kAlertNoMemory);
    return false;
  }
  std::string const period_label = material_string(2, 69, "Period");
  std::string const angle_label = material_string(2, 70, "Angle");
  // The angle's range ends a hair above pi, and its step is slightly under one degree. At the far
  // right the value snaps to 180 steps, about 3.1393 radians or 179.87 degrees, which reads as
  // 180.
  Slider sliders[2] = {
      {kWavelengthItem, period_label.c_str(), 1.0, 100.0, 1.0, std::clamp(double(*wavelength), 1.0, 100.0),
       false},
      {kAngleItem, angle_label.c_str(), 0.0, 205888 / 65536.0, 1143 / 65536.0,
       std::clamp(double(*angle), 0.0, kPi), true},
  };
  Preview preview{float(sliders[0].value), float(sliders[1].value), std::clamp<short>(*spot, 1, kSpotKinds)};
  dialog->setItemText(kNameField, name);
  dialog->setFocus(kNameField);
  dialog->setItemValue(kSpotPopup, preview.spot);
  for (Slider& s : sliders)
    dialog->setUserItemDraw(s.item, [&s](platform::Dialog& d, int, cairo_t* cr) { DrawSlider(d, s, cr); });
  dialog->setUserItemDraw(kPreviewItem,
                          [&preview](platform::Dialog& d, int, cairo_t* cr) { DrawPreview(d, preview, cr); });
  // A press on a slider moves its thumb to the pointer and follows the drag, in whole steps.
  auto filter = [&](platform::Dialog& d, platform::Event& event, int& itemHit) {
    // Runs for each event the filter sees, so OK follows the name as it is typed; the loop below
    // does the same before each modal call.
    d.setItemEnabled(kOk, !d.itemText(kNameField).empty());
    if (event.type != platform::EventType::MouseDown) return false;
    const platform::Rect content = d.contentBounds();
    for (Slider& s : sliders) {
      const platform::Rect r = d.itemRect(s.item);
      // Turns a screen position into one relative to the slider's item, the coordinates the track
      // limits use.
      auto local = [&](platform::Point at) {
        return platform::Point{at.x - content.x - r.x, at.y - content.y - r.y};
      };
      const platform::Point p = local(event.where);
      if (p.x < 0 || p.y < 0 || p.x >= r.width || p.y >= r.height) continue;
      auto set = [&](platform::Point at) {
        // Dragging past either end of the track holds the value at that end.
        const int x = std::clamp(local(at).x, kTrackLeft, kTrackRight);
        // For the period, x = 190 is halfway and gives 50.5; the offset 49.5 from the minimum
        // rounds to 50 steps, so the value becomes 51. Steps count from the minimum, and the last
        // clamp keeps rounding from passing the maximum.
        double const v = s.min + (s.max - s.min) * (x - kTrackLeft) / (kTrackRight - kTrackLeft);
        s.value = std::clamp(s.min + std::round((v - s.min) / s.step) * s.step, s.min, s.max);
        d.drawItem(s.item);
      };
      set(event.where);
      platform::trackMouse(d.host().backend(), event.where, set);
      // Updated after the tracking call, so a drag redraws the slider alone and the halftone is
      // built once at its end.
      preview.wavelength = float(sliders[0].value);
      preview.angle = float(sliders[1].value);
      d.drawItem(kPreviewItem);
      // Item 0 matches none of the loop's cases, so the dialog simply carries on.
      itemHit = 0;
      return true;
    }
    return false;
  };
  dialog->show();
  for (;;) {
    dialog->setItemEnabled(kOk, !dialog->itemText(kNameField).empty());
    const int hit = dialog->modal(filter);
    if (hit == kCancel || hit < 0) return false;
    if (hit == kSpotPopup) {
      preview.spot = short(std::clamp(dialog->itemValue(kSpotPopup), 1, int(kSpotKinds)));
      dialog->drawItem(kPreviewItem);
      continue;
    }
    if (hit != kOk) continue;
    // A refused name keeps the dialog open, with period, angle and spot not yet handed back.
    if (!paper_name_accepted(*dialog, kNameField, name)) continue;
    *wavelength = preview.wavelength;
    *angle = preview.angle;
    *spot = preview.spot;
    return true;
  }
}

void do_make_paper_texture() {
  // The new paper goes into the library file, so it is that file's folder which must accept
  // writing.
  std::string const folder = std::filesystem::path(paper_library.path).parent_path().string();
  // The folder must have room, be on a volume mounted for writing and itself be writable.
  if (paper_library.path.empty() || free_space(folder) <= 0 || is_locked_by_hw(folder) ||
      ::access(folder.c_str(), W_OK) != 0) {
    material_stop_alert(kAlertPaperVolumeFull, GetGrainFileName());
    return;
  }
  std::string name = material_string(1, 6, "New Paper");
  // A reference to the kept settings: the dialog writes accepted values straight into them, and
  // the next use starts from there.
  MakePaperSettings& s = make_paper_settings();
  if (!get_repeating_texture_name(name, &s.texture_wavelength, &s.texture_angle, &s.texture_spot_index))
    return;
  std::vector<uint8_t> const tile =
      make_halftone(s.texture_wavelength, s.texture_angle, s.texture_spot_index);
  // Without a tile nothing is saved and the selector is left as it is.
  if (tile.empty()) return;
  save_texture(tile, name, true, true);
  update_paper_selector();
  reload_selector<CPaperSelector>(true);
}

void CMDMakePaperTexture(const CMDParams&) { do_make_paper_texture(); }
