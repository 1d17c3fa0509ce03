// The least of the document's mask channels that the format readers need: making a channel of a
// picture's size and its row in the document's mask list. The mask-channel commands grow this.
#pragma once

#include "kvcore/KVStringUTF8.h"

class canvas;
class picture;
struct mask_entry;
struct user_mask;

// A picture holds at most this many mask channels.
constexpr int kMaxMaskChannels = 32;
// The note alert shown when a picture already holds that many.
constexpr short kAlertTooManyMaskChannels = 569;

// A new mask channel of `p`'s size (every sample 0, default display settings, named `name`),
// appended to its list; none when it already holds kMaxMaskChannels (after note alert 569) or
// memory runs out. With a document, its mask list gets the channel's row.
user_mask* new_user_mask(canvas* doc, picture* p, TKVStringUTF8 const& name);
// The row of a document's mask list that stands for a mask channel (kind 2), appended to the list.
mask_entry* new_mask(canvas* doc, user_mask* channel, TKVStringUTF8 const& name);
// Frees every mask channel of `p` (and the document's rows that stand for them).
void free_user_masks(canvas* doc, picture* p);
