/*
 * Keeps the key table and the last recorded menu choice in one static state that the header's
 * names refer to. Loading replaces an entry only when its resource passes the checks, so strings
 * set earlier survive where it does not.
 */
#include "palettes/dialogs/FunctionKeys.h"

#include <algorithm>

#include "base/ResourceStore.h"
#include "palettes/layouts/PaletteLayoutHooks.h"

namespace palettes {

// The state is built on the first call, so the header's references can bind to it during static
// initialisation, whichever source file starts first.
FunctionKeysState& function_keys_state() {
  static FunctionKeysState state;
  return state;
}

namespace {

// Four length-prefixed fields of 64 bytes each; a length past its field would run into the next.
bool entry_sound(const std::uint8_t* bytes) {
  for (int field = 0; field < 4; ++field)
    if (bytes[field * kFunctionKeyFieldSize] >= kFunctionKeyFieldSize) return false;
  return true;
}

}  // namespace

// The result points into the table, so a later load changes the text behind it.
const unsigned char* fkey_field(int key, FunctionKeyField field) {
  static const unsigned char kEmpty[1] = {0};
  if (key < 0 || key >= kFunctionKeyCount || field < 0 || field > 3) return kEmpty;
  return fkeys[key].data() + field * kFunctionKeyFieldSize;
}

void init_fkeys() {
  for (FunctionKeyEntry& entry : fkeys)
    for (int field = 0; field < 4; ++field) entry[field * kFunctionKeyFieldSize] = 0;
}

void load_fkey_settings() {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  auto settings = palette_layout_hooks().settings_file;
  const std::int16_t file = settings ? settings() : std::int16_t(-1);
  if (file < 0) return;
  platform::CurrentResourceFileScope keep(file, store);
  if (!keep.ok()) return;
  for (int key = 0; key < kFunctionKeyCount; ++key) {
    // Resource ids start at 1: id 1 fills entry 0 and id 12 entry 11.
    platform::ResourceHandle res = store.GetOne(kFunctionKeyType, static_cast<std::int16_t>(key + 1));
    if (!res) continue;
    const std::vector<std::uint8_t>& data = res->data;
    // The size comes first, since entry_sound reads as far as byte 192.
    if (data.size() >= kFunctionKeyEntrySize && entry_sound(data.data()))
      std::copy_n(data.begin(), kFunctionKeyEntrySize, fkeys[key].begin());
    store.Release(res);
  }
}

void set_new_fkey_mitem(short menu, short item) {
  new_menu_id = menu;
  new_menu_item_id = item;
}

}  // namespace palettes
