// What the display asks the mask code about shown masks: which mask a picture shows in place of
// its pixels, whether a layer mask is shown, and how a mask channel's overlay looks. Installed
// into the band imaging's hooks at start-up.
#pragma once

#include <cstdint>

class picture;
struct user_mask;

// The mask shown for `p`: its own layer mask's entry when that mask is visible, else for the
// document the current layer's when visible, else the first visible mask channel of `p`; none.
user_mask* get_visible_user_mask(picture* p);
// Its layer mask, or for the document the current layer's, is visible.
bool is_layer_mask_visible(picture* p);
// A visible mask channel's overlay colour and opacity; false for a hidden one.
bool mask_overlay(user_mask* m, uint32_t* colour, uint16_t* opacity);
