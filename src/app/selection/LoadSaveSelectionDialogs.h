// Select ▸ Load Selection… (dialog 157: what to load, from the current layer's opacity or a mask
// channel, and how to combine it) and Select ▸ Save Selection… (dialog 525: a new channel with its
// name, or an existing channel and how to combine into it).
#pragma once

#include "app/commands/CommandsTypes.h"

class canvas;
namespace platform {
class DialogHost;
}

constexpr short kLoadSelectionDialog = 157;
constexpr short kSaveSelectionDialog = 525;
constexpr short kLoadSelectionMenu = 188;
constexpr short kSaveSelectionMenu = 183;
// Entry 196 of string list 400: the load menu's layer item, "%s" the layer's name.
constexpr short kLayerOpacityItemString = 196;
// A channel name of 32 characters or more.
constexpr short kAlertNameTooLong = 335;

// False when there was nothing to offer, the dialog was cancelled or nothing was loaded or saved.
bool do_load_selection(platform::DialogHost& host, canvas* doc);
bool do_save_selection(platform::DialogHost& host, canvas* doc);

void CMDLoadSelection(const CMDParams& params);
void CMDSaveSelection(const CMDParams& params);
