// Numbering of new layer names: a base name holding "%d" gets one more than the highest number
// any item of the document carries in that place.
#pragma once

#include "kvcore/strings/KVStringUTF8.h"
#include "picture/model/Cruiser.h"

void set_cruiser_name_to_highest_number(cruiser_group* root, unsigned char const* base, TKVStringUTF8& out);
void find_largest_name2_proc(cruiser* item);
// Names an item of the current document from its kind's base name (image, watercolour and
// liquid-ink layers have one).
void name_this_layer(cruiser* item);
