/*
 * Keeps one gradient library file open and moves gradients between it and gradient_state, the
 * current gradient. Reading goes through read_ramp, which checks each record before load_ramp or
 * set_ramp makes it current; saving writes the current record, drops one it replaces and then
 * rebuilds icons. Capturing pixels makes a new record current and saves it the same way. The rest
 * maps pixel rows through the gradient's table and translates library and gradient names for
 * scripts.
 */
#include "materials/gradients/GradientLibrary.h"
#include "materials/gradients/GradientLibraryTokens.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/ResourceStore.h"
#include "materials/gradients/Gradient.h"
#include "materials/MaterialFiles.h"
#include "materials/MaterialHooks.h"
#include "materials/MaterialSelectorHooks.h"
#include "materials/MaterialStrings.h"
#include "materials/papers/PaperLibrary.h"
#include "materials/gradients/RampScan.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/pixels/PicBuffers.h"

GradientLibraryState gradient_library;

namespace {

namespace fs = std::filesystem;
using platform::ResourceHandle;
using platform::ResourceStore;

ResourceStore& Store() { return ResourceStore::Instance(); }

// The gradient's 30 x 30 icon: the gradient drawn over the square by its own type.
std::vector<std::uint8_t> GradientIcon() {
  // The buffer starts zeroed and only the bounds are written into the header; the pixels follow
  // directly after it, 30 to a row.
  std::vector<std::uint8_t> icon(size_t(kPicHeaderBytes) + kGradientIconSize * kGradientIconSize * 4, 0);
  const std::int16_t bounds[4] = {0, 0, kGradientIconSize, kGradientIconSize};
  std::memcpy(icon.data(), bounds, sizeof bounds);
  // Drawing the icon uses the same global scan state as other gradient drawing, so it is saved
  // here and put back afterwards.
  const RampScanState keptScan = ramp_scan_state;
  set_ramp_fill_area(Rect{0, 0, kGradientIconSize, kGradientIconSize}, kGradientIconSize / 2,
                     kGradientIconSize / 2);
  // Has to follow set_ramp_fill_area, whose area and centre it works from, and come before the
  // first ramp_scan.
  rectextents();
  auto* pixels = reinterpret_cast<uint32_t*>(icon.data() + kPicHeaderBytes);
  for (short y = 0; y < kGradientIconSize; ++y)
    ramp_scan(pixels + y * kGradientIconSize, 0, y, kGradientIconSize);
  ramp_scan_state = keptScan;
  return icon;
}

void AfterChoice() {
  palette_update_void(205, true);
  init_grads();  // the type and order pop-ups show the chosen gradient's
  for (short category : {207, 140, 181, 138}) palette_update_void(category, true);
}

}  // namespace

// While this is set, set_ramp still makes the choice but does not report it to
// rec_gradation_change.
bool ramp_choice_quiet = false;

bool open_ramp_file(const std::string& path) {
  ResourceStore& store = Store();
  platform::CurrentResourceFileScope keep;
  // Opening the library already in use succeeds without touching it.
  if (gradient_library.file != -1 && same_library_path(path, gradient_library.path)) return true;
  std::int16_t file = store.OpenFile(path, platform::kResPermReadWrite);
  // A file that cannot be opened for writing is still usable for choosing gradients.
  if (file == -1) file = store.OpenFile(path, platform::kResPermRead);
  if (file == -1) {
    material_stop_alert(kAlertGradientLibraryNotOpened, fs::path(path).filename().string());
    return false;
  }
  // The old library is closed only after the new one is open, so a failure above leaves it in use.
  // The numbers are compared because the store may hand back the file that is already open.
  const std::int16_t previous = gradient_library.file;
  gradient_library.file = file;
  gradient_library.path = store.FilePath(file);
  if (previous != -1 && previous != file) store.CloseFile(previous);
  return true;
}

std::int16_t GetRampRsrcid() { return gradient_library.file; }

std::string GetRampFileName() { return fs::path(gradient_library.path).filename().string(); }

// An empty result stands for no library, no such name or a failed check. Only the failed check
// fills in why, so a caller can tell a bad record from a missing one.
std::vector<std::uint8_t> read_ramp(const std::string& name, std::string* why) {
  platform::CurrentResourceFileScope use(gradient_library.file);
  if (!use.ok()) return {};
  ResourceHandle res = Store().GetOneNamed(kGradientItemType, name);
  if (!res) return {};
  // The data is copied out before the release, so the record does not depend on the handle.
  std::vector<std::uint8_t> record = res->data;
  Store().Release(res);
  std::string reason;
  if (!gradient_record_check(record.data(), long(record.size()), reason)) {
    if (why) *why = reason;
    return {};
  }
  return record;
}

bool load_ramp(const std::string& name) {
  std::vector<std::uint8_t> record = read_ramp(name);
  if (record.empty()) return false;
  // Saved because set_current_gradient replaces them with the record's own values.
  const int32_t angle = gradient_state.ramp_angle, spirality = gradient_state.ramp_spirality;
  const int16_t type = gradient_state.ramp_type_index;
  set_current_gradient(std::move(record), name);
  // Only set_ramp takes the record's painting values.
  gradient_state.ramp_angle = angle;
  gradient_state.ramp_spirality = spirality;
  gradient_state.ramp_type_index = type;
  return true;
}

bool set_ramp(const std::string& name) {
  std::vector<std::uint8_t> record = read_ramp(name);
  // A failed read returns before anything is changed, so the current gradient, the palettes and
  // the script record stay as they were.
  if (record.empty()) return false;
  set_current_gradient(std::move(record), name);
  AfterChoice();
  if (!ramp_choice_quiet) rec_gradation_change(GetRampFileName(), name);
  return true;
}

std::vector<std::string> ramp_names() {
  std::vector<std::string> names;
  platform::CurrentResourceFileScope use(gradient_library.file);
  if (!use.ok()) return names;
  // The store counts from 1 and an empty handle marks the end. The names come out in the store's
  // order, with the item at store index 1 first.
  for (int i = 1;; ++i) {
    ResourceHandle res = Store().GetOneIndexed(kGradientItemType, i);
    if (!res) break;
    names.push_back(res->name());
  }
  return names;
}

void set_ramp_by_index(int index) {
  std::string key;
  const MaterialSelectorHooks& selectors = material_selector_hooks();
  // When a selector supplies keys, it decides what a cell stands for; if it gives none, nothing is
  // chosen. Only without that hook does the index count from 0 in ramp_names().
  if (selectors.cell_key) {
    if (selectors.cell_key(MaterialKind::Gradient, index, key)) set_ramp(key);
    return;
  }
  const std::vector<std::string> names = ramp_names();
  if (index >= 0 && index < int(names.size())) set_ramp(names[size_t(index)]);
}

void goto_ramp_by_name(const std::string& name) {
  if (name.empty()) return;
  const MaterialSelectorHooks& selectors = material_selector_hooks();
  // Both hooks are needed, since selecting the cell is followed by an explicit notice of the
  // change. The choice is then left to the selector, and set_ramp is not called here.
  if (selectors.select_by_key && selectors.on_selection_changed) {
    selectors.select_by_key(MaterialKind::Gradient, name);
    selectors.on_selection_changed(MaterialKind::Gradient);
    return;
  }
  set_ramp(name);
}

void update_grad_selector() { reload_material_selector(MaterialKind::Gradient); }

bool choose_first_gradient() {
  const std::vector<std::string> names = ramp_names();
  return !names.empty() && set_ramp(names.front());
}

void build_ramp_icons() {
  ResourceStore& store = Store();
  platform::CurrentResourceFileScope use(gradient_library.file);
  if (!use.ok()) return;
  // Each icon is drawn from the current gradient, so every gradient needing one is made current in
  // turn and the user's is put back at the end.
  const GradientState kept = gradient_state;
  for (int i = 1;; ++i) {
    ResourceHandle item = store.GetOneIndexed(kGradientItemType, i);
    if (!item) break;
    const std::string name = item->name();
    const std::int16_t id = item->id();
    std::vector<std::uint8_t> record = item->data;
    store.Release(item);
    // An icon belongs to its gradient by having the same id, so items that already have one are
    // skipped. Adding icons does not disturb the loop, which counts only gradient items.
    if (store.GetOne(kGradientIconType, id)) continue;
    std::string why;
    if (!gradient_record_check(record.data(), long(record.size()), why)) continue;
    set_current_gradient(std::move(record), name);
    test_update_ramp();
    store.Add(GradientIcon(), kGradientIconType, id, name);
  }
  remove_icons_without_items(kGradientIconType, kGradientItemType);
  store.UpdateFile(gradient_library.file);
  gradient_state = kept;
  // The last table may have been built for an icon, so the mark has the next test_update_ramp
  // build it for the restored gradient.
  gradient_state.ramp_changed = true;
}

bool save_gradient_as(const std::string& name, bool interactive) {
  if (gradient_state.global_ramp.empty() || gradient_library.file == -1 || name.empty()) return false;
  // The limit itself is already too long; the alert names the longest length allowed, one less.
  if (name.size() >= size_t(kGradientNameLimit)) {
    material_stop_alert(kAlertGradientNameTooLong, std::to_string(kGradientNameLimit - 1));
    return false;
  }
  ResourceStore& store = Store();
  platform::CurrentResourceFileScope use(gradient_library.file);
  if (!use.ok()) return false;
  // Fetched before the new item is added, because for a while both carry the same name and only
  // this handle tells which one to remove.
  ResourceHandle old = store.GetOneNamed(kGradientItemType, name);
  // An answer of 2 declines the replacement. Without interactive, the existing gradient is
  // replaced unasked.
  if (old && interactive && material_caution_alert(kAlertGradientExists, name) == 2) return false;
  const std::int16_t id = store.UniqueOneID(kGradientItemType);
  ResourceHandle added = store.Add(gradient_state.global_ramp, kGradientItemType, id, name);
  // The new item is written before the old one is removed, so a failed write costs only the new
  // item and the old gradient survives.
  if (!added || store.Write(added) != platform::kResOK) {
    if (added) store.Remove(added);
    return false;
  }
  if (old) {
    // The new gradient has a new id, so the icon under the old id goes as well. build_ramp_icons
    // below makes one for the new id.
    if (ResourceHandle oldIcon = store.GetOne(kGradientIconType, old->id())) store.Remove(oldIcon);
    store.Remove(old);
  }
  store.UpdateFile(gradient_library.file);
  gradient_state.global_ramp_name = name;
  gradient_state.ramp_changed = true;
  build_ramp_icons();
  return true;
}

bool capture_ramp_from(const uint32_t* pixels, long rowWords, const Rect& area, const std::string& name,
                       bool interactive) {
  const int width = area.right - area.left, height = area.bottom - area.top;
  if (!pixels || width < 1 || height < 1) return false;
  GradientRecord record;
  record.kind = kGradientColourTable;
  if (!gradient_state.global_ramp.empty()) {
    std::string why;
    const std::vector<std::uint8_t>& current = gradient_state.global_ramp;
    // The captured colours take over the current gradient's type, order, angle and spirality. If
    // the current record fails the check, the new record keeps its defaults.
    if (gradient_record_check(current.data(), long(current.size()), why)) {
      const GradientRecord previous = gradient_record_parse(current.data(), long(current.size()));
      record.type = previous.type;
      record.order = previous.order;
      record.angle = previous.angle;
      record.spirality = previous.spirality;
    }
  }
  // Only one line of pixels is read: the top row of a wide area, else the left column. A 200 x 3
  // area gives 200 colours from its top row; a square uses its left column. The top byte of each
  // pixel is dropped.
  if (width > height)
    for (int x = 0; x < width; ++x)
      record.colors.push_back(pixels[area.top * rowWords + area.left + x] & 0xFFFFFF);
  else
    for (int y = 0; y < height; ++y)
      record.colors.push_back(pixels[(area.top + y) * rowWords + area.left] & 0xFFFFFF);
  // save_gradient_as stores whatever is current, so the capture has to become current first. If
  // saving fails or is declined, the whole previous state returns.
  const GradientState kept = gradient_state;
  set_current_gradient(gradient_record_bytes(record), name);
  if (!save_gradient_as(name, interactive)) {
    gradient_state = kept;
    return false;
  }
  return true;
}

void grad_express_row(uint32_t* row, int count, double bias) {
  test_update_ramp();
  const uint32_t* table = ramp_table();
  if (!table) return;
  // The bias as a 16.16 offset, rounded to nearest. It must not be negative, as % keeps the sign
  // and the table index would fall below 0.
  const int32_t offset = int32_t(std::floor(bias * 65536 + 0.5));
  for (int i = 0; i < count; ++i) {
    const uint32_t p = row[i];
    // The weights add up to 100, so white gives 25500 and u runs from 0 to 65536 inclusive. Grey
    // 128 gives 12800, u = 32896 and entry 2056.
    const int64_t luminance = 30 * ((p >> 16) & 255) + 59 * ((p >> 8) & 255) + 11 * (p & 255);
    int64_t u = luminance * 65536 / 25500;
    // The offset wraps the gradient round: with a bias of 0.5 white becomes 98304 % 65536 = 32768,
    // entry 2048. Without an offset the wrap is skipped, because it would send white to entry 0
    // instead of the last one, 4096.
    if (offset != 0) u = (u + offset) % 65536;
    // The pixel's top byte is kept; only its colour comes from the table.
    row[i] = (p & 0xFF000000u) | (table[u >> 4] & 0xFFFFFF);
  }
}

void grad_express_row_plain(uint32_t* row, int count) {
  test_update_ramp();
  const uint32_t* table = ramp_table();
  if (!table) return;
  for (int i = 0; i < count; ++i) {
    const uint32_t p = row[i];
    const int64_t luminance = 30 * ((p >> 16) & 255) + 59 * ((p >> 8) & 255) + 11 * (p & 255);
    // Scales straight to the table's 0 .. 4096 with no bias or wrap, so white takes entry 4096.
    // The table therefore needs 4097 entries.
    row[i] = (p & 0xFF000000u) | (table[luminance * 4096 / 25500] & 0xFFFFFF);
  }
}

void Preprocess_ramp_library(std::string& name) {
  if (name == material_string(3, 1, "Brushes") || name == "Presets.prs")
    name = material_string(1003, 3, "Gradients");
}

void Mac2Common_ramp_library(std::string& name) {
  // The first test leaves the name alone if both strings read the same, so the main library is
  // never renamed.
  if (name != material_string(1003, 3, "Gradients") && name == material_string(3, 32, "More Gradients"))
    name = material_string(3, 33, "More Gradients.grd");
}

void Common2Mac_ramp_library(std::string& name) {
  // Undoes only the renaming in Mac2Common_ramp_library; names changed by Preprocess_ramp_library
  // stay changed.
  if (name == material_string(3, 33, "More Gradients.grd")) name = material_string(3, 32, "More Gradients");
}

bool is_legacy_gradation(std::string& name) {
  std::string key;
  // The name is replaced only when a key that is not empty was found; otherwise the caller's name
  // stays as it was.
  if (!material_legacy_key(kLegacyGradientGroup, name, key) || key.empty()) return false;
  name = key;
  return true;
}

bool assure_gradation(bool checkOnly, const std::string& library, const std::string& folder,
                      const std::string& name, const std::vector<std::uint8_t>& record) {
  std::string common = library;
  Preprocess_ramp_library(common);
  Mac2Common_ramp_library(common);
  // The name as given goes into the path and is tested along with its translated form; either one
  // failing ends the call before a file is touched.
  if (!library_name_is_safe(library) || !library_name_is_safe(common) || name.empty()) return false;
  platform::CurrentResourceFileScope keep;
  const std::string path = folder + "/" + library;
  // If the wanted library is the one in use, its open file is passed on; -1 says that it is not
  // open here.
  const std::int16_t file = same_library_path(path, gradient_library.path) ? gradient_library.file : -1;
  // A record that does not check as loading checks it is not added (its file may be made first).
  auto may_add = [&] {
    std::string why;
    return !checkOnly && gradient_record_check(record.data(), long(record.size()), why);
  };
  // The legacy test is passed in, so an old name can be turned into its key during the lookup, and
  // the selector update is handed over as a callback.
  return assure_library_item(
      path, file, [checkOnly] { return !checkOnly; }, kGradientItemType, name, is_legacy_gradation, may_add,
      record, kFirstScriptItemId, update_grad_selector);
}
