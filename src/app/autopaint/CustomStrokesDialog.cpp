/*
 * Runs the modal dialog that edits the stroke and random-stroke settings on a local copy. Two
 * tables tie the dialog's items to fields of the settings record: one for the sliders, one for the
 * check boxes. Sliders move longs in a local array, which are copied into the working record after
 * each drag and again at OK. Cancel leaves before the engine's settings are assigned. OK assigns
 * them, and the engine then decides whether a custom style has to be made or updated.
 */
#include "app/autopaint/CustomStrokesDialog.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "app/commands/CommandMenus.h"
#include "app/core/DialogPopups.h"
#include "app/core/FunctionDispatcherFunctions.h"
#include "app/dialogs/DialogServices.h"
#include "autopaint/AutoPainting.h"
#include "autopaint/AutoPaintingHooks.h"
#include "palettes/UpdateTable.h"
#include "palettes/sliders/LegacySlider.h"
#include "palettes/sliders/SliderProcedures.h"
#include "picture/hooks/PictureHooks.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "workspace/WorkspaceHost.h"

namespace app {
namespace {

constexpr int kOk = 1, kCancel = 2, kStrokePopup = 4, kStrokeLabel = 3;
constexpr int kPressureRandom = 7, kLengthRandom = 9, kDirectionRandom = 11;
constexpr short kArrowCursor = -1;
constexpr const char* kSavedStrokesMenuKey = "MenuBrushPalette|Strokes";

// Turns a 16.16 fixed-point angle in radians into whole degrees, written as a Pascal string with
// its length in the first byte. The rotation slider's maximum, 411776, is 6.2832 radians, so the
// text is 3 followed by "360".
void AngleReport(long value, unsigned char* text, bool) {
  char line[16];
  const int n = std::snprintf(line, sizeof line, "%ld", std::lround(double(value) / 65536.0 * 180.0 / M_PI));
  text[0] = static_cast<unsigned char>(std::max(n, 0));
  std::copy_n(line, text[0], text + 1);
}

struct SliderRow {
  int item;
  long min, max, step;
  std::int32_t AutoPaintingSettingsRecord::*field;
  palettes::slider_report_proc report;
};
// In 16.16 fixed point 65536 is 100% and the step 655 about 1%. Brush size and number of strokes
// start at 655, so they cannot be dragged to zero. The rotation step, 1143, is about one degree.
const SliderRow kSliders[] = {
    {6, 0, 65536, 655, &AutoPaintingSettingsRecord::randomness, palettes::percent_report_proc},
    {8, 0, 65536, 655, &AutoPaintingSettingsRecord::pressure, palettes::percent_report_proc},
    {10, 0, 65536, 655, &AutoPaintingSettingsRecord::length, palettes::percent_report_proc},
    {12, 0, 411776, 1143, &AutoPaintingSettingsRecord::rotation, AngleReport},
    {14, 655, 65536, 655, &AutoPaintingSettingsRecord::brushSize, palettes::percent_report_proc},
    {16, 655, 65536, 655, &AutoPaintingSettingsRecord::numberOfStrokes, palettes::percent_report_proc},
};
struct CheckRow {
  int item;
  bool AutoPaintingSettingsRecord::*field;
};
constexpr CheckRow kChecks[] = {
    {kPressureRandom, &AutoPaintingSettingsRecord::randomPressure},
    {kLengthRandom, &AutoPaintingSettingsRecord::randomLength},
    {kDirectionRandom, &AutoPaintingSettingsRecord::randomRotation},
};

void ModalMenus(bool on) {
  if (auto f = workspace_host_hooks().modal_menu_state) f(on);
}

bool Photopainting() {
  // With no hook installed the answer is that nothing is being photopainted.
  auto f = autopainting_hooks().currently_photopainting;
  return f && f();
}

::Rect LegacyRect(const platform::Rect& r) {
  // The older rectangle is ordered top, left, bottom, right, so y comes before x.
  return ::Rect{short(r.y), short(r.x), short(r.y + r.height), short(r.x + r.width)};
}

}  // namespace

void CustomStrokesDialog() {
  // The random-strokes switch waits while the dialog is open.
  palettes::enable_disable_objects_in_updt_cat(false, kCategoryRandomStrokesUpdate, true);
  // A destructor does the re-enabling, so the switch comes back on every way out, including the
  // early returns when there is no host or the dialog fails to load.
  struct Reenable {
    ~Reenable() { palettes::enable_disable_objects_in_updt_cat(true, kCategoryRandomStrokesUpdate, true); }
  } reenable;
  AutoPaintingSettings working;
  host_set_cursor(kArrowCursor);
  platform::DialogHost* host = platform::DialogHost::current();
  if (!host) return;
  std::string error;
  std::unique_ptr<platform::Dialog> dialog =
      platform::Dialog::load(*host, kCustomStrokesDialog, error, platform::Dialog::Showing::Hidden);
  if (!dialog) return;
  platform::Dialog& d = *dialog;

  AutoPainting& ap = AutoPainting::instance();
  // The style's random-stroke values are loaded before the copy below is taken. During a run this
  // is skipped, and the dialog opens on the settings as they stand.
  if (!Photopainting()) ap.LoadStyleRandomStrokes();
  static_cast<AutoPaintingSettingsRecord&>(working) = ap.GetSettings();
  working.shape = ap.StrokeItem();

  dialog_popup::popup_initialize(&d);
  popup_record strokePopup;
  // The pop-up writes its choice here, and it reaches the working copy only when popup_respond
  // reports a change.
  short localShape = working.shape;
  const auto found = g_menuMap.find(kSavedStrokesMenuKey);
  platform::Menu* strokes = found == g_menuMap.end() ? nullptr : found->second.menu;
  dialog_popup::popup_install(&strokePopup, &d, kStrokePopup, kStrokeLabel, dialog_popup::kNoMenu, strokes,
                              &localShape, nullptr, true);

  // The sliders point at longs while the record's fields are 32 bits wide, hence this separate
  // array. It has to outlive the sliders, which keep pointers into it.
  std::array<long, std::size(kSliders)> values{};
  std::array<slider*, std::size(kSliders)> sliders{};
  unsigned char widest[] =
      "\x05"
      "99.00";
  // The width of the widest readout is taken off each slider's right edge below, leaving room for
  // its number.
  const short readout = palettes::slider_space_string(widest, 4, 9);
  for (std::size_t i = 0; i < std::size(kSliders); ++i) {
    const SliderRow& row = kSliders[i];
    values[i] = working.*row.field;
    ::Rect bounds = LegacyRect(d.itemRect(row.item));
    bounds.top = short(bounds.top + 1);
    bounds.bottom = short(bounds.bottom - 1);
    bounds.right = short(bounds.right - readout);
    sliders[i] =
        palettes::make_slider(&bounds, row.min, row.max, &values[i], &d, nullptr, "", row.report, row.step);
    const int index = int(i);
    // The slider array is captured by reference and the index by value, because the loop variable
    // is gone by the time the item is drawn. The null test covers items whose slider was not made
    // or has been disposed.
    d.setUserItemDraw(row.item, [&sliders, index](platform::Dialog&, int, cairo_t*) {
      if (sliders[std::size_t(index)]) palettes::draw_slider(sliders[std::size_t(index)]);
    });
  }
  for (const CheckRow& c : kChecks) d.setItemValue(c.item, working.*c.field ? 1 : 0);
  // Both ways out of the loop call this before the dialog is destroyed. Clearing each pointer
  // makes a late redraw skip the slider.
  auto dispose = [&] {
    for (slider*& s : sliders)
      if (s) {
        palettes::dispose_slider(s);
        s = nullptr;
      }
    dialog_popup::popup_terminate(&d);
    ModalMenus(false);
  };

  d.show();
  ModalMenus(true);
  Point pressed{0, 0};
  const platform::ModalFilter keys = StandardModalFilter();
  for (;;) {
    const int item = d.modal([&](platform::Dialog& dd, platform::Event& e, int& hit) {
      if (e.type == platform::EventType::MouseDown) {
        const platform::Rect content = dd.contentBounds();
        // Kept relative to the content area, vertical first, for track_slider below: a press 30
        // across and 12 down becomes {12, 30}.
        pressed = Point{short(e.where.y - content.y), short(e.where.x - content.x)};
      }
      return keys(dd, e, hit);
    });
    if (item == 0 || item == kCancel) {
      dispose();
      return;
    }
    if (item == kOk) break;
    if (item == kStrokePopup) {
      if (dialog_popup::popup_respond(&strokePopup)) working.shape = localShape;
      continue;
    }
    for (const CheckRow& c : kChecks)
      if (item == c.item) {
        working.*c.field = !(working.*c.field);
        d.setItemValue(c.item, working.*c.field ? 1 : 0);
      }
    for (std::size_t i = 0; i < std::size(kSliders); ++i)
      if (item == kSliders[i].item && sliders[i]) {
        palettes::track_slider(sliders[i], &pressed);
        working.*kSliders[i].field = std::int32_t(values[i]);
      }
  }
  for (std::size_t i = 0; i < std::size(kSliders); ++i) working.*kSliders[i].field = std::int32_t(values[i]);
  dispose();
  AutoPaintingSettings& settings = ap.GetSettings();
  // The cast assigns the record part alone. The stroke item is handed over separately through
  // SetStrokeItem.
  static_cast<AutoPaintingSettingsRecord&>(settings) = working;
  ap.SetStrokeItem(working.shape);
  // Asked after the new values are in the engine's settings. A custom style must exist before it
  // can be updated, so one is made first if none is in use.
  if (ap.RandomStrokesDlgIsUpdated()) {
    if (!ap.IsCustomAPStyle()) ap.CreateCustomAPStyle(true);
    ap.UpdateRandomStrokeCustomAPStyle();
  }
  if (auto f = autopainting_hooks().update_ui) f(true);
}

void bind_custom_strokes_function(DispatcherFunctions& functions) {
  functions.bind("AutoPainting::CustomStrokesDialog", &CustomStrokesDialog);
}

}  // namespace app
