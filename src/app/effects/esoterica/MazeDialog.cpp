// Dialog 404 of the Maze: the pattern check box and its number (shown only while patterned), the
// solution check box, the seed and the thickness fields, and the two colour swatches that open the
// colour picker. OK checks the pattern number, the seed and the thickness in that order; a field
// that fails keeps the dialog open with its text selected. Cancel keeps the colours as they were.
#include <cairo.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/effects/DialogSwatch.h"
#include "app/effects/EffectDialogKit.h"
#include "app/effects/EffectDialogs.h"
#include "colour/ColourHooks.h"
#include "effects/esoterica/Maze.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/hooks/PictureHooks.h"
#include "platform/dialogs/Dialog.h"

namespace {

constexpr int kOk = 1, kCancel = 2;
constexpr int kPatternedBox = 3, kPatternItem = 4, kSolutionBox = 5, kSeedItem = 6, kThicknessItem = 7;
constexpr int kSeedLabel = 8, kThicknessLabel = 9, kMazeSwatch = 10, kBackgroundSwatch = 11;
constexpr short kPrompts = 400, kBackgroundPrompt = 87, kMazePrompt = 88;

std::string Prompt(short index) {
  TKVStringUTF8 text;
  GetIndexString(text, kPrompts, index);
  return text.ToUTF8();
}

// A whole number of the field; false (with the reader's alert) when it is none.
bool Whole(EffectDialogKit& host, platform::Dialog& d, int item, double min, double max, double* out) {
  // The order matters: the floor test reads the number only after the reader has accepted it. 2.5
  // is a valid number within range and is refused here.
  return host.get_double_text(&d, item, out, min, max, false) && *out == std::floor(*out);
}

}  // namespace

// Edits a copy of the settings and writes it back on an accepted OK, so each false return leaves
// the caller's settings untouched.
bool maze_dialog(MazeSettings* settings) {
  EffectDialogKit& host = effect_dialog_kit();
  if (!host.load_dialog || !host.modal_dialog || !host.get_double_text || !host.put_double_text || !settings)
    return false;
  std::unique_ptr<platform::Dialog> dialog(host.load_dialog(kMazeDialog));
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  MazeSettings chosen = *settings;
  // Captures the copy by reference, so a redraw after picking shows the new colour.
  d.setUserItemDraw(kMazeSwatch, [&chosen](platform::Dialog& dd, int it, cairo_t* cr) {
    draw_dialog_swatch(dd, it, cr, chosen.maze_color);
  });
  d.setUserItemDraw(kBackgroundSwatch, [&chosen](platform::Dialog& dd, int it, cairo_t* cr) {
    draw_dialog_swatch(dd, it, cr, chosen.maze_bg_color);
  });
  d.setItemValue(kPatternedBox, chosen.patterned ? 1 : 0);
  // Patterns are stored from 0 and shown from 1: a stored 2 appears as 3.
  host.put_double_text(&d, kPatternItem, chosen.patnum + 1, 0);
  d.setItemHidden(kPatternItem, !chosen.patterned);
  d.setItemValue(kSolutionBox, chosen.display_solution ? 1 : 0);
  host.put_double_text(&d, kSeedItem, double(chosen.dlog_seed), 0);
  host.put_double_text(&d, kThicknessItem, chosen.repl_factor, 0);
  d.setFocus(kSeedItem);
  d.show();
  if (host.modal_menu_state) host.modal_menu_state(true);
  bool accepted = false;
  for (;;) {
    const int item = host.modal_dialog(&d);
    if (item == 0 || item == kCancel) break;
    switch (item) {
      case kPatternedBox:
        chosen.patterned = !chosen.patterned;
        d.setItemValue(kPatternedBox, chosen.patterned ? 1 : 0);
        // The field is refilled from the stored pattern, so text typed before the box was switched
        // off does not come back.
        if (chosen.patterned) host.put_double_text(&d, kPatternItem, chosen.patnum + 1, 0);
        d.setItemHidden(kPatternItem, !chosen.patterned);
        break;
      case kSolutionBox:
        chosen.display_solution = !chosen.display_solution;
        d.setItemValue(kSolutionBox, chosen.display_solution ? 1 : 0);
        break;
      case kSeedLabel:
        d.setFocus(kSeedItem);
        break;
      case kThicknessLabel:
        d.setFocus(kThicknessItem);
        break;
      case kMazeSwatch:
      case kBackgroundSwatch: {
        // The reference selects which of the two colours is read and later replaced, so both
        // swatches share one path.
        uint32_t& colour = item == kMazeSwatch ? chosen.maze_color : chosen.maze_bg_color;
        uint32_t picked = 0;
        std::string const prompt = Prompt(item == kMazeSwatch ? kMazePrompt : kBackgroundPrompt);
        // Without a chooser, or when it returns false, the colour stays and the click merely moves
        // the focus.
        if (auto choose = colour_hooks().choose_local_color;
            choose && choose(colour & 0xFFFFFF, &picked, prompt.c_str())) {
          // Keeps the 24 colour bits and clears the top byte.
          colour = picked & 0x00FFFFFFu;
          d.drawItem(item);
        }
        d.setFocus(kThicknessItem);
        break;
      }
      case kOk: {
        double pattern = 0, seed = 0, thickness = 0;
        // While unpatterned the hidden number is not read, so bad text in it cannot block OK. The
        // reader gets a wide range on purpose: a 4 passes it and fails the 1 to 3 test here, which
        // brings the pattern alert.
        if (chosen.patterned &&
            (!Whole(host, d, kPatternItem, -1e9, 1e9, &pattern) || pattern < 1 || pattern > 3)) {
          host_stop_alert(kAlertMazePattern);
          d.setFocus(kPatternItem);
          // Leaves the switch and not the loop; accepted is still false, so the dialog goes on.
          break;
        }
        // The limits are those of a 32-bit signed integer, so the later cast to int32_t loses
        // nothing. The refusal test runs only on a number that was read.
        if (!Whole(host, d, kSeedItem, -2147483648.0, 2147483647.0, &seed) ||
            maze_seed_refused(int64_t(seed))) {
          host_stop_alert(kAlertMazeSeed);
          d.setFocus(kSeedItem);
          break;
        }
        if (!Whole(host, d, kThicknessItem, -1e9, 1e9, &thickness) || thickness < kMazeMinThickness ||
            thickness > kMazeMaxThickness) {
          host_stop_alert(kAlertMazeThickness);
          d.setFocus(kThicknessItem);
          break;
        }
        // Nothing typed is stored before all three checks pass. The pattern goes back to counting
        // from 0, and an unpatterned maze keeps its former number for the next time.
        if (chosen.patterned) chosen.patnum = short(pattern - 1);
        chosen.dlog_seed = int32_t(seed);
        chosen.repl_factor = short(thickness);
        *settings = chosen;
        accepted = true;
        break;
      }
      default:
        break;
    }
    // A break inside the switch cannot end the loop, hence the flag.
    if (accepted) break;
  }
  // Both ways out of the loop pass here, pairing the call made after the dialog was shown.
  if (host.modal_menu_state) host.modal_menu_state(false);
  return accepted;
}
