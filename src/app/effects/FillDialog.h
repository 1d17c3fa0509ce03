// Dialog 222 of the Fill effect: the source as four radio buttons, the opacity slider and the
// preview pane that follows both.
#pragma once

namespace platform {
class Dialog;
}

// run_fill_dialog (app/effects/EffectDialogs.h) runs it over pb_picture and totrect. True on OK
// (fill_with and fill_opacity then hold the choice); false on Cancel, or when the dialog, its pane
// or its slider cannot be had, with fill_with and fill_opacity as they were on entry.

// Draws the preview pane (item 8): the fill over the part of the target it shows.
void fw_useritemproc(platform::Dialog* dialog, int item);
// The slider moved: the fill's opacity follows it and the pane is drawn again.
void fw_preview_update();
