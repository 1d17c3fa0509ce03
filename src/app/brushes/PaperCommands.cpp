/*
 * Captures part of the current picture as a new entry of the paper library, and holds small
 * commands for the grain, the previews flag and the palette's sliders. A capture checks the
 * document and the library file, asks for a name and crossfade, reads the pixels, builds the
 * paper, saves it and chooses it; a step that fails ends the run there. The dialog's draw
 * procedure and its mouse filter share the crossfade through one integer of the brushes state,
 * which the dialog sets before it shows and reads back on OK.
 */
#include "app/brushes/PaperCommands.h"

#include <unistd.h>

#include <algorithm>
#include <cairo.h>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/core/FunctionDispatcherFunctions.h"
#include "app/dialogs/DialogServices.h"
#include "framework/DataSource.h"
#include "framework/DataSourceNames.h"
#include "materials/MaterialHooks.h"
#include "materials/MaterialStrings.h"
#include "materials/papers/PaperCapture.h"
#include "materials/papers/PaperChoice.h"
#include "materials/papers/PaperGrain.h"
#include "materials/papers/PaperLibrary.h"
#include "materials_selectors/MaterialSelectors.h"
#include "materials_selectors/PaperPalette.h"
#include "picture/model/Canvas.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/surfaces/Font.h"
#include "platform/windows/Frame.h"
#include "raster/tiles/PictureDatabase.h"
#include "selection/SelectionEffect.h"

namespace {

constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kNameField = 3;
constexpr int kCrossfade = 4;
constexpr int kMostCrossfade = 100;
// The track ends where the value, as wide as "100.00", still fits inside the item.
constexpr int kTrackLeft = 90, kTrackRight = 270, kTrackTop = 14;
constexpr short kAlertNoMemory = 11;

// The working value while the dialog is up. It is separate from capture_crossfade, so a cancelled
// dialog leaves the kept crossfade as it was.
int& slider_value = brushes_state().slider_value;

// The crossfade slider: its label, the track and thumb, and the value.
void GT_draw_item_proc(platform::Dialog& dialog, int item, cairo_t* cr) {
  const platform::Rect r = dialog.itemRect(item);
  cairo_set_source_rgb(cr, 0.925, 0.925, 0.925);
  cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  cairo_fill(cr);
  platform::setUiFont(cr, platform::FontSpec{11.0});
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_move_to(cr, r.x, r.y + kTrackTop + 4);
  cairo_show_text(cr, "Crossfade");
  cairo_set_source_rgb(cr, 0.55, 0.55, 0.55);
  cairo_rectangle(cr, r.x + kTrackLeft, r.y + kTrackTop, kTrackRight - kTrackLeft, 4);
  cairo_fill(cr);
  // Maps 0 to 100 onto the 180 units of the track: 50 gives 90 + 50 * 180 / 100 = 180, the middle.
  // The thumb is 7 wide and drawn from 3 to the left, which centres it on that point.
  const int thumb = kTrackLeft + slider_value * (kTrackRight - kTrackLeft) / kMostCrossfade;
  cairo_set_source_rgb(cr, 0.22, 0.46, 0.84);
  cairo_rectangle(cr, r.x + thumb - 3, r.y + kTrackTop - 4, 7, 12);
  cairo_fill(cr);
  char text[16];
  // The value is a whole number; the two decimals are fixed text.
  std::snprintf(text, sizeof text, "%d.00", slider_value);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_move_to(cr, r.x + kTrackRight + 8, r.y + kTrackTop + 4);
  cairo_show_text(cr, text);
}

// Takes only presses inside the slider's item. Other events return false and are left to the
// dialog, so typing and the buttons still work.
bool crossfade_filter(platform::Dialog& dialog, platform::Event& event, int& itemHit) {
  if (event.type != platform::EventType::MouseDown) return false;
  const platform::Rect content = dialog.contentBounds(), r = dialog.itemRect(kCrossfade);
  auto local = [&](platform::Point at) {
    // Takes off the content's origin and then the item's, because itemRect is relative to the
    // content while the event's point is not.
    return platform::Point{at.x - content.x - r.x, at.y - content.y - r.y};
  };
  const platform::Point p = local(event.where);
  if (p.x < 0 || p.y < 0 || p.x >= r.width || p.y >= r.height) return false;
  auto set = [&](platform::Point at) {
    // A drag may leave the item, so x is held to the track and the value stays within 0 to 100.
    // For example x = 135 gives 45 * 100 / 180 = 25, and x = 400 is held to 270, which gives 100.
    const int x = std::clamp(local(at).x, kTrackLeft, kTrackRight);
    slider_value = (x - kTrackLeft) * kMostCrossfade / (kTrackRight - kTrackLeft);
    dialog.drawItem(kCrossfade);
  };
  set(event.where);
  // The press has already set the value once, so a click without a drag moves the thumb too; the
  // same lambda then serves the drag.
  platform::trackMouse(dialog.host().backend(), event.where, set);
  // Item 0 is neither OK nor Cancel, so the loop in get_texture_name goes round again with the
  // dialog still open.
  itemHit = 0;
  return true;
}

// The library's folder can take a new paper.
bool library_writable() {
  const std::filesystem::path folder = std::filesystem::path(paper_library.path).parent_path();
  // Both the folder and the file must be writable. A library path without a folder part gives an
  // empty folder, for which access fails, so it counts as not writable.
  return !paper_library.path.empty() && ::access(folder.c_str(), W_OK) == 0 &&
         ::access(paper_library.path.c_str(), W_OK) == 0;
}

}  // namespace

// Writes `name` only when the text is accepted; after a false result the caller's string is
// unchanged.
bool paper_name_accepted(const platform::Dialog& dialog, int field, std::string& name) {
  const std::string chosen = dialog.itemText(field);
  if (chosen.empty()) return false;
  // size() counts bytes, so a character stored in several bytes uses up more of the limit. The
  // alert is given the longest length that passes, one less than the limit.
  if (chosen.size() >= size_t(kPaperNameLimit)) {
    material_stop_alert(kAlertPaperNameTooLong, std::to_string(kPaperNameLimit - 1));
    return false;
  }
  name = chosen;
  return true;
}

// `name` goes in as the field's first text and comes out as the accepted one, while `crossfade` is
// only written. Both are left alone unless OK is accepted, and the unique_ptr destroys the dialog
// on every way out.
bool get_texture_name(std::string& name, int& crossfade) {
  platform::DialogHost* host = platform::DialogHost::current();
  if (!host) return false;
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(*host, kCapturePaperDialog);
  if (!dialog) {
    material_stop_alert(kAlertNoMemory);
    return false;
  }
  // The kept value is clamped before it is drawn: 150 would put the thumb at 90 + 270 = 360, well
  // past the track's end at 270.
  slider_value = std::clamp(capture_crossfade, 0, kMostCrossfade);
  dialog->setItemText(kNameField, name);
  dialog->setFocus(kNameField);
  dialog->setUserItemDraw(kCrossfade, GT_draw_item_proc);
  dialog->show();
  for (;;) {
    // Set again on each pass, so OK follows the name field as it stands whenever modal returns.
    dialog->setItemEnabled(kOk, !dialog->itemText(kNameField).empty());
    const int hit = dialog->modal(crossfade_filter);
    // A negative result ends the dialog as Cancel does, without storing the crossfade.
    if (hit == kCancel || hit < 0) return false;
    if (hit != kOk) continue;
    if (!paper_name_accepted(*dialog, kNameField, name)) continue;
    crossfade = capture_crossfade = slider_value;
    return true;
  }
}

void do_capture_texture() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  bool rectangleOnly = false, onFloater = false, onMask = false, whole = false;
  is_selection_effect(doc, &rectangleOnly, &onFloater, &onMask, &whole, false);
  // A selection on a floater ends the capture without an alert. Of the four flags filled above,
  // this is the only one that decides anything here.
  if (onFloater) return;
  Rect area = doc->effect_rect;
  // An empty or inverted rectangle means the whole picture. Rect takes top, left, bottom, right,
  // which is why height stands before width.
  if (area.right <= area.left || area.bottom <= area.top) area = Rect{0, 0, doc->height, doc->width};
  // Tested before the dialog opens, so no name is asked for when the library cannot take the
  // paper.
  if (!library_writable()) {
    material_stop_alert(kAlertPaperVolumeFull, GetGrainFileName());
    return;
  }
  std::string name = material_string(1, 6, "New Paper");
  int crossfade = capture_crossfade;
  if (!get_texture_name(name, crossfade)) return;
  const int width = area.right - area.left, height = area.bottom - area.top;
  // Each factor is widened before the multiplication, so the pixel count is not worked out in int.
  std::vector<std::uint32_t> pixels(size_t(width) * size_t(height));
  if (!pb_get_rect(doc->color_db, &area, pixels.data())) {
    material_stop_alert(kAlertNoMemory);
    return;
  }
  // The buffer starts at the area's own corner, so the rectangle handed on starts at 0, 0: an area
  // 200 wide and 100 high becomes {0, 0, 100, 200}, wherever it lay in the picture.
  const Rect local{0, 0, short(height), short(width)};
  const std::vector<std::uint8_t> item = capture_texture(pixels.data(), width, local, crossfade);
  if (item.empty()) {
    material_stop_alert(kAlertNoMemory);
    return;
  }
  // The selector is touched only after a successful save, because the paper is then chosen by the
  // name it was saved under.
  if (!save_texture(item, name, true, true)) return;
  update_paper_selector();
  goto_texture_by_key(name);
  reload_selector<CPaperSelector>(true);
}

void CMDCaptureTexture(const CMDParams&) { do_capture_texture(); }

void CMDToggleInvertPaperGrain(const CMDParams&) { toggle_invert_grain(); }

namespace {
// Null when the registry has no such source or holds one of another type, since dynamic_cast gives
// null in both cases. The two callers test for that.
Vonti::Tessary::Framework::DataSource<bool>* paper_previews_source() {
  return dynamic_cast<Vonti::Tessary::Framework::DataSource<bool>*>(
      Vonti::Tessary::Framework::DataSourceRegistry::instance().find(
          Vonti::Tessary::Framework::DataSourceNames::kPaperPreviewsVisible));
}
}  // namespace

void CMDTogglePaperPreviews(const CMDParams&) {
  if (auto* shown = paper_previews_source()) shown->setValue(!shown->getValue());
}

// Without a source the item counts as unchecked, and the toggle above does nothing.
int paper_previews_checked() {
  const auto* shown = paper_previews_source();
  return shown && shown->getValue() ? 1 : 0;
}

namespace {
// The setters take the control's 16.16 value as the legacy operations hand it.
void set_scale_value(long value) { set_paper_scale(std::int32_t(value)); }
// A 16.16 value fits in 32 bits, so the cast keeps it whole where long is wider: 1.5 arrives as
// 1.5 * 65536 = 98304.
void set_contrast_value(long value) { set_paper_contrast(std::int32_t(value)); }
void set_brightness_value(long value) { set_paper_brightness(std::int32_t(value)); }
}  // namespace

// The strings are the lookup keys, so a name changed here alone would no longer match the legacy
// operation that asks for it.
void bind_paper_palette_functions(DispatcherFunctions& functions) {
  functions.bind("set_paper_scale", &set_scale_value);
  functions.bind("set_paper_contrast", &set_contrast_value);
  functions.bind("set_paper_brightness", &set_brightness_value);
  functions.bind("pp_scale_respond", &pp_scale_respond);
  functions.bind("pp_contrast_respond", &pp_contrast_respond);
  functions.bind("pp_brightness_respond", &pp_brightness_respond);
  functions.bind("toggle_directional_paper_grain", &toggle_directional_paper_grain);
}
