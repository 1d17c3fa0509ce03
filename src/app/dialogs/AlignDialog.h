// The Align command: its dialog (308), whose user item shows a preview icon of the chosen
// alignment ('PNGI' 133 + 4 x horizontal code + vertical code), and the command's handler.
// The alignment itself is the picture model's align_proc.
#pragma once

#include <cairo.h>

#include "app/commands/CommandsTypes.h"
#include "resources/ResourceIds.h"

namespace platform {
class Dialog;
class DialogHost;
}  // namespace platform

constexpr short kAlignDialog = resources::kDlogAlign;
constexpr short kAlignPreviewIcons = resources::kPngiAlignPreview;
constexpr int kAlignFirstHorizontal = 3;
constexpr int kAlignFirstVertical = 7;
constexpr int kAlignPreviewItem = 11;

// The choice the dialog opens with: the last one confirmed in this run (at first left edges,
// vertically unchanged).
short align_last_hjust();
short align_last_vjust();
// Forgets the confirmed choice (tests).
void reset_align_choice();

// The dialog: true with both codes set when the user confirms; false when the user cancels or
// the dialog cannot be shown.
bool get_align(platform::DialogHost& host, short* h_just, short* v_just);
// Plots the preview icon of the shown choice into item 11; nothing when it cannot be loaded.
void align_draw_item_proc(platform::Dialog& dialog, int item, cairo_t* cr);
// Asks, then aligns the selected items and records token 172.
void align(platform::DialogHost& host);
void align();
