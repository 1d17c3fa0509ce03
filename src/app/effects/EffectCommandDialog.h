// The dialog of the effect command frame: a preview pane (item 3) that runs the effect's worker on
// its rows, and the sliders and pop-ups the effect's row binds to its settings.
#pragma once

#include "effects/core/EffectCommand.h"

namespace platform {
class Dialog;
}

namespace effects {

// True on OK with the settings as the sliders and pop-ups left them; false on Cancel, when the
// dialog or its pane cannot be had, or when a slider cannot be made (alert 11), with every
// setting as it was when the dialog opened.
bool effect_dialog(const EffectCommand& effect, picture* target, const Rect& rect);

// What the open dialog is made of: the user item drawing (the pane, item 3, runs the worker
// into the preview; a slider item draws its slider), a slider's change procedure (every slider's
// working copy into its setting, then the pane again) and the sliders' disposal.
void effect_useritemproc(platform::Dialog* dialog, short item);
void effect_change();
void effect_slider_cleanup();

}  // namespace effects
