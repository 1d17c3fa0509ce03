// The attribute dialogs of the Channels card: a channel's name, opacity, colour and sense (dialog
// 523, a double click on its row or Channel Attributes…) and the current layer's layer mask's
// opacity and colour (dialog 524, Layer Mask Attributes). OK makes one undo step.
#pragma once

#include <string>

#include "app/commands/CommandsTypes.h"

namespace platform {
class DialogHost;
}
class layer_mask;
struct mask_entry;
struct user_mask;

// A channel's name has 1 to 31 characters.
bool mask_name_acceptable(const std::string& name);

// Dialog 523 for `channel`; OK stores its values and writes the edited name into `name`
// (length-prefixed, 64 bytes). False when cancelled or the dialog cannot be made.
bool do_mask_attr_dialog(platform::DialogHost& host, unsigned char* name, user_mask* channel);
bool do_layer_mask_attr_dialog(platform::DialogHost& host, layer_mask* mask);

// The channel dialog for a channel row (the image row, a layer's transparency and a layer mask
// row have none); the list follows the new name.
void do_this_mask_options(platform::DialogHost& host, mask_entry* row);
// The selected row's dialog.
void do_mask_options(platform::DialogHost& host);
// The current layer's layer mask's dialog.
void layer_mask_options(platform::DialogHost& host);

void CMDMaskAttributes(const CMDParams& params);
void CMDFloaterLayerMaskAttr(const CMDParams& params);
