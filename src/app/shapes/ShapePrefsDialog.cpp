/*
 * Runs a modal panel over the caller's preferences record and reports how it ended. The record
 * fills the dialog items once; then a loop takes one hit at a time and writes flags and colours
 * straight back, while the swatch drawing reads its colours from the same record. The event filter
 * comes ahead of the loop: it notes mouse presses, so the loop can ask whether a swatch hit was a
 * double click, and it turns arrow keys into steps of the distance. The distance and the pick
 * choice are read from the dialog after the loop, whichever way it ended.
 */
#include "app/shapes/ShapePrefsDialog.h"

#include <cairo.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "app/commands/CommandsLabels.h"
#include "app/commands/CommandsMenuState.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/DialogServices.h"
#include "app/dialogs/NumericFields.h"
#include "app/shapes/SwatchPresses.h"
#include "colour/ColourHooks.h"
#include "palettes/sliders/PaletteControls.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/menus/Menu.h"
#include "shapes/ShapePrefs.h"

namespace {

constexpr int kOk = 1, kCancel = 2, kFirstFlag = 3, kArtwork = 7, kSelectedPoint = 8, kWing = 9,
              kLargeHandlesBox = 10, kPanels = 21, kDistance = 25, kPickHidden = 26;
constexpr short kPanelsMenu = 189, kShapesPanel = 6, kOutlinePrompt = 537;
// Indexed by item number less kFirstFlag, so the order must follow dialog items 3 to 6: item 5
// takes entry 2, kClosingFills.
constexpr std::uint32_t kFlagOfItem[4] = {kPenShapesFill, kPenShapesStroke, kClosingFills, kClosingStrokes};
constexpr double kFocusOrange[3] = {1.0, 46260 / 65535.0, 0.0};
constexpr long kFewestPixels = 1, kMostPixels = 999;

// An item that is neither of the first two swatches gives the wing colour, so pass swatch items
// here. The result refers into the record, which lets a chosen colour be stored through it.
std::uint32_t& ColourOf(shapes_prefs& p, int item) {
  return item == kArtwork ? p.artwork_color : item == kSelectedPoint ? p.selected_point_color : p.wing_color;
}

void DrawSwatch(cairo_t* cr, platform::Rect r, std::uint32_t colour, bool focused) {
  cairo_save(cr);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgb(cr, 0, 0, 0);
  // The half-pixel offset sets the one-pixel black line on whole pixels instead of blurring it
  // over two. In a swatch 20 wide the line's path runs from 3.5 to 16.5 and the fill from 4 to 16,
  // which leaves the outer two pixels to the focus ring.
  cairo_rectangle(cr, r.x + 3.5, r.y + 3.5, r.width - 7, r.height - 7);
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, ((colour >> 16) & 255) / 255.0, ((colour >> 8) & 255) / 255.0,
                       (colour & 255) / 255.0);
  cairo_rectangle(cr, r.x + 4, r.y + 4, r.width - 8, r.height - 8);
  cairo_fill(cr);
  cairo_set_line_width(cr, 2);
  if (focused) {
    double const dash[] = {2, 2};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_source_rgb(cr, kFocusOrange[0], kFocusOrange[1], kFocusOrange[2]);
  } else {
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.93);
  }
  cairo_rectangle(cr, r.x + 1, r.y + 1, r.width - 2, r.height - 2);
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace

short shape_prefs_dialog(shapes_prefs& prefs) {
  platform::DialogHost* host = platform::DialogHost::current();
  if (!host) return kShapePrefsCancel;
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(*host, kShapePrefsDialog);
  if (!dialog) return kShapePrefsCancel;
  platform::Dialog& d = *dialog;
  for (int i = 0; i < 4; ++i) d.setItemValue(kFirstFlag + i, (prefs.tool_flags & kFlagOfItem[i]) ? 1 : 0);
  d.setItemValue(kLargeHandlesBox, (prefs.tool_flags & kLargeHandles) ? 1 : 0);
  d.setItemValue(kPickHidden, prefs.pick_hidden ? 1 : 0);
  int focus = kArtwork;
  try {
    for (int item : {kArtwork, kSelectedPoint, kWing})
      d.setUserItemDraw(item, [&prefs, &focus](platform::Dialog& dd, int it, cairo_t* cr) {
        DrawSwatch(cr, dd.itemRect(it), ColourOf(prefs, it), focus == it);
      });
  } catch (std::bad_alloc const&) {
    // Without its swatches' drawing the panel would show blanks: it is not run.
    stop_alert(11);
    return kShapePrefsCancel;
  }
  std::unique_ptr<platform::Menu> panels =
      palettes::load_popup_menu(kPanelsMenu, UIItemResourceMap::strings());
  if (panels) {
    d.setItemMenu(kPanels, panels.get(), kPanelsMenu);
    d.setItemMaximum(kPanels, panels->itemCount());
    d.setItemValue(kPanels, kShapesPanel);
  }
  DialogEditText distance(d, kDistance);
  // The distance is 16.16 fixed point; adding half before the shift rounds to whole pixels, so
  // 0x28000 (2.5) shows as 3.
  PutLongIText(distance, long((prefs.pick_distance + 0x8000) >> 16));
  d.setFocus(kDistance);
  d.show();
  modal_menu_state(true);
  short result = kShapePrefsCancel;
  SwatchPresses presses;
  platform::ModalFilter const keys = StandardModalFilter();
  auto const filter = [&](platform::Dialog& dd, platform::Event& e, int& hit) {
    // Noted before the standard filter can take the event, since the loop asks about this press
    // once the swatch is reported.
    presses.see(e);
    // The arrow keys step the pick distance by one pixel, into its range; a text that is no number
    // is left to the field (min above max: no range check and no alert).
    bool const arrow = e.keyCode == platform::kKeyArrowUp || e.keyCode == platform::kKeyArrowDown;
    long pixels = 0;
    if ((e.type == platform::EventType::KeyDown || e.type == platform::EventType::AutoKey) && arrow &&
        dd.focusedItem() == kDistance && GetLongIText(distance, &pixels, 1, 0)) {
      pixels += e.keyCode == platform::kKeyArrowUp ? 1 : -1;
      PutLongIText(distance, std::clamp(pixels, kFewestPixels, kMostPixels));
      distance.selectAll();
      hit = 0;
      return true;
    }
    return keys(dd, e, hit);
  };
  for (;;) {
    int const item = d.modal(filter);
    // Cancel leaves by the same path as OK: flags and colours already changed stay, and the code
    // after the loop still stores the distance. The result is what differs.
    if (item == 0 || item == kCancel) break;
    if (item == kOk) {
      result = kShapePrefsOk;
      break;
    }
    if (item == kPanels) {
      if (d.itemValue(kPanels) == kShapesPanel) continue;
      result = kShapePrefsOtherPanel;
      break;
    }
    // The boxes have toggled themselves; the record follows at once.
    if (item >= kFirstFlag && item < kFirstFlag + 4) {
      std::uint32_t const bit = kFlagOfItem[item - kFirstFlag];
      prefs.tool_flags = d.itemValue(item) ? prefs.tool_flags | bit : prefs.tool_flags & ~bit;
    } else if (item == kLargeHandlesBox) {
      prefs.tool_flags =
          d.itemValue(item) ? prefs.tool_flags | kLargeHandles : prefs.tool_flags & ~kLargeHandles;
    } else if (item == kArtwork || item == kSelectedPoint || item == kWing) {
      int const was = focus;
      // Moved before the redraws, because the drawing compares it with the item: the old swatch
      // has to lose its orange ring as the new one gains it.
      focus = item;
      if (was != item) d.drawItem(was);
      // One press focuses the swatch; the chooser waits for a double click on it.
      if (was != item || !presses.doubled()) {
        d.drawItem(item);
        continue;
      }
      std::uint32_t& colour = ColourOf(prefs, item);
      std::uint32_t chosen = colour;
      // Entries 537 to 539 of string list 1 ask for the outline, selected-point and wing colours.
      std::string const prompt = EntryText(1, short(kOutlinePrompt + (item - kArtwork)));
      if (auto choose = colour_hooks().choose_local_color; choose && choose(colour, &chosen, prompt.c_str()))
        colour = chosen & 0x00FFFFFFu;
      d.drawItem(item);
    }
  }
  modal_menu_state(false);
  long pixels = 0;
  // Text that is no number from 1 to 999 keeps the earlier distance; 12 is stored as 0xC0000.
  if (GetLongIText(distance, &pixels, kFewestPixels, kMostPixels))
    prefs.pick_distance = std::uint32_t(pixels) << 16;
  prefs.pick_hidden = d.itemValue(kPickHidden) ? 1 : 0;
  // The menu was created after the dialog and so is destroyed before it; detaching it keeps the
  // dialog from pointing at a destroyed menu.
  d.setItemMenu(kPanels, nullptr, 0);
  return result;
}
