// The Equalize dialog: the target's histogram with the black and white points as markers under it
// (item 3, dragged with the pointer), the gamma slider (4), the points as percentages (5 and 6) and
// the entire-image box (7). The document shows the result through the transfer tables meanwhile.
#include <algorithm>
#include <cairo.h>
#include <cstdio>
#include <memory>
#include <string>

#include "effects/tonal/Equalize.h"
#include "app/effects/EffectDialogKit.h"
#include "app/effects/EffectDialogs.h"
#include "app/effects/EffectDialogsState.h"
#include "effects/tonal/TonalRun.h"
#include "effects/core/TransferTables.h"
#include "effects/core/EffectsState.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "platform/dialogs/Dialog.h"
#include "selection/SelectionEffect.h"

namespace {

constexpr int kOk = 1, kCancel = 2, kHistogramItem = 3, kGammaItem = 4, kBlackText = 5, kWhiteText = 6,
              kEntireItem = 7;
constexpr short kGammaTitle = 34;
constexpr int kMarkerStrip = 9;  // the markers' strip under the histogram

// These references are bound once, at start-up. Assigning a fresh record to the shared state
// changes the values behind them but not their address, so they stay valid.
slider*& sl_gamma = effect_dialogs_state().equalize.gamma;
short& drawn_marker1 = effect_dialogs_state().equalize.drawn_marker1;
short& drawn_marker2 = effect_dialogs_state().equalize.drawn_marker2;

// The histogram's bars in the item's rectangle (its bottom strip left to the markers).
void draw_histo(cairo_t* cr, const Rect& item) {
  // The box stops 8 pixels above the item's bottom, which leaves the markers their strip.
  const double left = item.left, top = item.top, right = item.right,
               bottom = item.bottom - (kMarkerStrip - 1);
  cairo_save(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_rectangle(cr, left, top, right - left, bottom - top);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  const long most = *std::max_element(popularity.begin(), popularity.end());
  // The 2 allows for the frame and the 5 keeps headroom over the tallest bar. A box 101 high gives
  // 94, so a level with half the peak count draws a bar 47 high.
  const double inner = bottom - top - 2 - 5;
  // An empty histogram has a peak of 0; testing it here keeps the division below from running and
  // leaves the box blank.
  for (int i = 0; i < 256 && most > 0; ++i) {
    const double h = double(popularity[size_t(i)]) / double(most) * inner;
    if (h < 1) continue;
    // Level i stands at left + 1 + i, the mapping the markers use and the drag in eq_dialog
    // undoes; the added 0.5 centres the one-pixel line on its column.
    cairo_move_to(cr, left + 1 + i + 0.5, bottom - 1);
    cairo_line_to(cr, left + 1 + i + 0.5, bottom - 1 - h);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

// The two pointers standing on the item's bottom edge: black filled black, white outlined.
void draw_markers(cairo_t* cr, const Rect& item) {
  cairo_save(cr);
  cairo_set_line_width(cr, 1);
  for (int which = 0; which < 2; ++which) {
    const double x = item.left + 1 + (which ? marker2 : marker1), b = item.bottom;
    cairo_move_to(cr, x - 2.5, b - 0.5);
    cairo_line_to(cr, x + 3.5, b - 0.5);
    cairo_line_to(cr, x + 0.5, b - kMarkerStrip + 0.5);
    cairo_close_path(cr);
    // The loop index serves as the grey value: 0 fills the first pointer black, 1 fills the second
    // white.
    cairo_set_source_rgb(cr, which, which, which);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// Percent text of a point: tenths of a percent of the way down from white.
std::string gamma_to_string(short marker) {
  // Whole-number arithmetic, cut off and not rounded: marker 0 gives 1000 and reads 100.0%, 255
  // reads 0.0%, and 128 gives 498 and reads 49.8%.
  const int v = (255 - marker) * 1000 / 255;
  char text[16];
  std::snprintf(text, sizeof text, "%3d.%d%%", v / 10, v % 10);
  return text;
}

// Sets a text only when its marker has moved since it was last written, so dragging one point
// leaves the other's text alone.
void ShowPercentages(platform::Dialog& d) {
  if (marker1 != drawn_marker1) {
    d.setItemText(kBlackText, gamma_to_string(marker1));
    drawn_marker1 = marker1;
  }
  if (marker2 != drawn_marker2) {
    d.setItemText(kWhiteText, gamma_to_string(marker2));
    drawn_marker2 = marker2;
  }
}

// Brings the tables and the document's display into line with the markers and the gamma slider. It
// has to be called after a change to one of them, or to the entire flag, which picks how much of
// the document is redrawn.
void eq_changeproc(bool entire) {
  // Turns the 16.16 slider value into a position along the slider, rounded to nearest: 0x4000 over
  // a width of 120 gives 30.
  gammaval = short((fixed_gamma * gammawidth + 0x8000) >> 16);
  compute_equalize_table(transfer_table_red);
  std::copy_n(transfer_table_red, 256, transfer_table_green);
  std::copy_n(transfer_table_red, 256, transfer_table_blue);
  std::copy_n(transfer_table_red, 256, transfer_table_alpha);
  // True just for the settings that change nothing: both points at their ends and the gamma in the
  // middle.
  unity_transfer = marker1 == 0 && marker2 == 255 && fixed_gamma == 0x8000;
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  Rect r{0, 0, doc->height, doc->width};
  if (!entire) {
    bool plain = false, layer = false;
    is_selection_effect(doc, &plain, &layer, nullptr, nullptr, true);
    r = doc->effect_rect;
  }
  inval_picture_rect(doc, &r);
}

void InvalDocument() {
  if (canvas* doc = canvas::main_buffer) {
    Rect whole{0, 0, doc->height, doc->width};
    inval_picture_rect(doc, &whole);
  }
}

}  // namespace

bool eq_dialog(bool layer, bool* entire_io) {
  canvas* doc = canvas::main_buffer;
  EffectDialogKit& host = effect_dialog_kit();
  if (!doc || !entire_io || !host.load_dialog || !host.modal_dialog) return false;
  const unsigned char hadSelection = doc->selection_active;
  bool entire = *entire_io;
  // No marker position is -1, so the first ShowPercentages fills in both texts.
  drawn_marker1 = drawn_marker2 = -1;

  std::unique_ptr<platform::Dialog> dialog(host.load_dialog(kEqualizeDialog));
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  const Rect histo_rect = legacy_rect(d.itemRect(kHistogramItem));
  d.setUserItemDraw(kHistogramItem, [histo_rect](platform::Dialog&, int, cairo_t* cr) {
    draw_histo(cr, histo_rect);
    draw_markers(cr, histo_rect);
  });
  d.setUserItemDraw(kGammaItem, [](platform::Dialog&, int, cairo_t*) {
    if (sl_gamma && effect_dialog_kit().draw_slider) effect_dialog_kit().draw_slider(sl_gamma);
  });
  ::Rect bounds = effect_slider_bounds(d, kGammaItem, kGammaTitle, "100%");
  const std::string title = effect_slider_title(kGammaTitle);
  fixed_gamma = 0x8000;  // every opening starts the gamma in the middle
  sl_gamma = host.make_slider_readout
                 ? host.make_slider_readout(&bounds, 0, 0x10000, &fixed_gamma, &d, nullptr, title.c_str(),
                                            0x100, kReadoutPercent)
                 : nullptr;
  // Nothing in the document or its tables has been touched yet, so leaving here needs no
  // restoring.
  if (!sl_gamma) {
    host_stop_alert(kAlertEffectOutOfMemory);
    return false;
  }
  // Must be set before the first eq_changeproc, which scales by it; the floor of 2 keeps that
  // scale from falling to zero or below.
  gammawidth = short(std::max(bounds.right - bounds.left, 2));
  auto close = [&] {
    if (host.dispose_slider) host.dispose_slider(sl_gamma);
    // The item's draw procedure tests this pointer, so clearing it stops a late redraw from using
    // the disposed slider.
    sl_gamma = nullptr;
    if (host.modal_menu_state) host.modal_menu_state(false);
  };

  eq_changeproc(entire);
  ShowPercentages(d);
  d.setItemValue(kEntireItem, entire && !layer ? 1 : 0);
  // The box can be used only if the dialog opened with neither flag set; when it opened on the
  // entire image or for a layer, its state is fixed.
  d.setItemEnabled(kEntireItem, !(entire || layer));
  d.show();
  if (host.modal_menu_state) host.modal_menu_state(true);
  for (;;) {
    const int item = host.modal_dialog(&d);
    if (item == 0 || item == kCancel) {
      close();
      // The tables go back to unity before the document is invalidated, so the redraw shows the
      // picture without the preview. The whole document is redrawn because the entire-image box
      // may have widened the preview beyond the selection.
      set_unity_transfer();
      InvalDocument();
      host_menu_update();
      return false;
    }
    if (item == kOk) {
      // OK leaves the markers and the transfer tables as last set; only Cancel resets the tables
      // here.
      gammaval = short((fixed_gamma * gammawidth + 0x8000) >> 16);
      close();
      *entire_io = entire;
      return true;
    }
    if (item == kHistogramItem && host.track_press) {
      // The nearer marker follows the pointer; at equal distances the white point.
      bool white = true;
      bool first = true;
      host.track_press(&d, [&](Point where) {
        const int x = where.h - (histo_rect.left + 1);
        // The marker is chosen at the first point and kept for the whole drag, even if the pointer
        // then passes nearer the other. With markers at 100 and 200, a press at 140 is 40 from
        // black and 60 from white, so black moves.
        if (first) {
          white = std::abs(x - marker2) <= std::abs(x - marker1);
          first = false;
        }
        // The clamps keep marker1 below marker2: with black at 100, white stops at 101. They also
        // rely on that order, since std::clamp needs its lower bound not above its upper one.
        if (white) marker2 = short(std::clamp(x, marker1 + 1, 255));
        else marker1 = short(std::clamp(x, 0, marker2 - 1));
        ShowPercentages(d);
        d.drawItem(kHistogramItem);
      });
      // While tracking, just the percentages and the histogram item are refreshed; the tables and
      // the document follow once track_press returns.
      eq_changeproc(entire);
    } else if (item == kGammaItem) {
      // The slider has no change procedure, so the tables are worked out after tracking ends.
      if (host.track_slider) host.track_slider(sl_gamma, nullptr);
      eq_changeproc(entire);
    } else if (item == kEntireItem) {
      entire = !entire;
      // Ticking the box clears the document's own selection flag, and unticking puts back the
      // value it had at opening. It is changed before eq_changeproc, which looks at the selection
      // when the box is off.
      doc->selection_active = entire ? 0 : hadSelection;
      d.setItemValue(kEntireItem, entire ? 1 : 0);
      eq_changeproc(entire);
    }
  }
}
