// The Layers menu's layer mask commands on the current layer: a new mask (all 255), a mask made
// from the layer's transparency, applying the mask into the pixels, enabling and disabling it, and
// deleting it, with their script steps. Each but enabling is one undo step.
#pragma once

#include "app/commands/CommandsTypes.h"
#include "scripting/tokens/ScriptHandler.h"

class cruiser;

constexpr short kTokenNewLayerMask = 329;
constexpr short kTokenDeleteLayerMask = 330;
constexpr short kTokenApplyLayerMask = 331;
constexpr short kTokenNewLayerMaskFromTrans = 332;

void new_layer_mask();
// `layer` an image layer; none: the current layer, which must be one. Nothing for a layer that has
// a layer mask already.
void new_layer_mask_from_trans(cruiser* layer);
void layer_mask_enable();
// A layer that is not a plain image layer is committed first, after asking.
void layer_mask_apply();
void layer_mask_delete();

void CMDNewFloaterLayerMask(const CMDParams& params);
void CMDNewFloaterLayerMaskFromTrans(const CMDParams& params);
void CMDFloaterLayerMaskEnable(const CMDParams& params);
void CMDFloaterLayerMaskApply(const CMDParams& params);
void CMDFloaterLayerMaskDelete(const CMDParams& params);

bool proc_new_layer_mask(short mode, session_channel* channel, token_header* header, char** text,
                         bool alternate);
bool proc_delete_layer_mask(short mode, session_channel* channel, token_header* header, char** text,
                            bool alternate);
bool proc_apply_layer_mask(short mode, session_channel* channel, token_header* header, char** text,
                           bool alternate);
bool proc_new_layer_mask_from_trans(short mode, session_channel* channel, token_header* header, char** text,
                                    bool alternate);
