// What an effect's dialog adds to the frame's own controls: items it draws, presses it follows and
// controls it dims. Woodcut's palette of swatches, its dropper in the preview and the sliders of
// a switched-off output live here.
#pragma once

namespace platform {
class Dialog;
}

namespace effects {

struct EffectDialogExtras {
  short dialog;
  // Once the frame's controls are made, before the dialog shows.
  void (*opened)(platform::Dialog& d);
  // A hit on `item`: true when handled here, the frame then leaving it alone.
  bool (*hit)(platform::Dialog& d, int item);
  // After every hit the frame handled.
  void (*changed)(platform::Dialog& d, int item);
};

// The additions of dialog `dialog`; null for a dialog with none.
const EffectDialogExtras* effect_dialog_extras(short dialog);

// Woodcut's palette item and its selected swatch (-1 none) while the dialog is open.
constexpr int kWoodcutPaletteItem = 17;
short woodcut_selected_swatch();

}  // namespace effects
