/*
 * Splits a base name at its "%d" marker into a prefix and a suffix, walks the items for the
 * highest number between them, and writes the next number in place of the marker. The visitor
 * receives just an item, so the prefix, the suffix and the running maximum pass through file-level
 * variables. They must be set before the walk, and one numbering has to end before another begins.
 */
#include "picture/tree/LayerNaming.h"

#include "framework/IndexString.h"
#include "picture/tree/LayerVisitors.h"
#include "picture/model/Picture.h"

namespace {
// The naming state of the call under way.
TKVStringUTF8 pre_num_str;
TKVStringUTF8 post_num_str;
int32_t largest_name_index = -1;

bool starts_with(TKVStringUTF8 const& s, TKVStringUTF8 const& prefix) {
  if (prefix.Length() > s.Length()) return false;
  TKVStringUTF8 head(s);
  head.SetLength(prefix.Length());
  return head == prefix;
}

bool ends_with(TKVStringUTF8 const& s, TKVStringUTF8 const& suffix) {
  if (suffix.Length() > s.Length()) return false;
  TKVStringUTF8 tail(s);
  tail.EraseStr(0, s.Length() - suffix.Length());
  return tail == suffix;
}
}  // namespace

void find_largest_name2_proc(cruiser* item) {
  TKVStringUTF8 const& name = item->name;
  if (pre_num_str.Length() > 0 && !starts_with(name, pre_num_str)) return;
  if (post_num_str.Length() > 0 && !ends_with(name, post_num_str)) return;
  // With prefix "ab" and suffix "ba", the name "aba" passes both tests because the two overlap.
  // Its middle is 3 - 2 - 2 = -1, so it is skipped.
  long middle = long(name.Length()) - long(pre_num_str.Length()) - long(post_num_str.Length());
  if (middle < 0) return;
  TKVStringUTF8 number(name);
  number.SubString(pre_num_str.Length(), (unsigned long)middle);
  int32_t value = int32_t(number.ToInt32());
  if (value > largest_name_index) largest_name_index = value;
}

void set_cruiser_name_to_highest_number(cruiser_group* root, unsigned char const* base, TKVStringUTF8& out) {
  TKVStringUTF8 name(base);
  TKVStringUTF8 const marker("%d");
  long number = 1;
  long at = name.SearchStr(marker, 0);
  if (root) {
    if (at < 0) return;
    pre_num_str = name;
    pre_num_str.SetLength((unsigned long)at);
    post_num_str = name;
    post_num_str.EraseStr(0, (unsigned long)at + 2);
    largest_name_index = -1;
    for_all_floaters_including_group(root, find_largest_name2_proc);
    // Numbers 3 and 7 in use give 8. With no match the maximum stays at -1, which gives 0 and is
    // raised to 1.
    number = largest_name_index + 1;
    if (number < 1) number = 1;
  }
  if (at >= 0) {
    TKVStringUTF8 digits;
    digits.FromInt32(number);
    name.EraseStr((unsigned long)at, 2);
    name.InsertStr(digits, (unsigned long)at);
  }
  out = name;
}

void name_this_layer(cruiser* item) {
  canvas* doc = canvas::main_buffer;
  if (!item || !doc) return;
  short entry = kind_of(item).base_name;
  if (!entry) return;
  unsigned char base[256];
  GetIndexString(base, 1, entry);
  set_cruiser_name_to_highest_number(doc, base, item->name);
}
