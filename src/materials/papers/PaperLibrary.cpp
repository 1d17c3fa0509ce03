/*
 * Keeps one resource file open as the paper library and works on it: opening or replacing it,
 * loading and adding papers, drawing their icons and translating library names. paper_library
 * holds the open file and its path, while flags in materials_state say whether its items are
 * old-style and whether it was changed; open_grain_file sets both together. Loading and listing
 * choose the item type from the old-style flag, so they depend on it matching the open file. A
 * paper added by save_texture reaches the icons, the marker and the selector through
 * change_paper_lib.
 */
#include "materials/papers/PaperLibrary.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/ResourceStore.h"
#include "materials/MaterialFiles.h"
#include "materials/MaterialHooks.h"
#include "materials/MaterialStrings.h"
#include "materials/papers/PaperChoice.h"
#include "materials/papers/PaperGrain.h"
#include "materials/papers/PaperItem.h"
#include "picture/pixels/PicBuffers.h"
#include "raster/MemoryHelpers.h"
#include "raster/RIP.h"

PaperLibraryState paper_library;

namespace {

namespace fs = std::filesystem;
using platform::ResourceHandle;
using platform::ResourceStore;

ResourceStore& Store() { return ResourceStore::Instance(); }

std::string FileName(const std::string& path) { return fs::path(path).filename().string(); }

// Whether the open file holds papers, and whether only old-style ones.
bool HoldsPapers(std::int16_t file, bool& oldStyle) {
  platform::CurrentResourceFileScope use(file);
  const int current = Store().CountOne(kPaperItemType);
  const int old = Store().CountOne(kOldPaperItemType);
  // One current item is enough to make the file a current one: with 1 current and 5 old items the
  // flag is false, and ItemType then passes over the old ones.
  oldStyle = current == 0 && old > 0;
  return current > 0 || old > 0;
}

platform::ResType ItemType() { return materials_state.grain_old_style ? kOldPaperItemType : kPaperItemType; }

bool HasMarker(std::int16_t file) {
  platform::CurrentResourceFileScope use(file);
  return Store().CountOne(kModifiedMarkType) > 0;
}

// Copies `from` over `to` through a temporary beside `to`: `to` is replaced only by a whole copy.
bool CopyOver(const std::string& from, const std::string& to) {
  // Being in the same folder keeps the rename on one file system, where it replaces `to` in one
  // step; the process id keeps two running programs from sharing a temporary.
  const std::string temporary = to + ".copy-" + std::to_string(::getpid());
  std::error_code ec;
  fs::remove(temporary, ec);
  if (!fs::copy_file(from, temporary, fs::copy_options::overwrite_existing, ec)) {
    fs::remove(temporary, ec);
    return false;
  }
  fs::rename(temporary, to, ec);
  if (ec) {
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

// The pairs of library file names, (here, common), as the string list ships them.
struct NamePair {
  const char* here;
  const char* common;
};
constexpr NamePair kLibraryNamePairs[13] = {{"Papers", "Papers.pap"}};

std::string PairEntry(int pair, bool common) {
  const NamePair& p = kLibraryNamePairs[pair];
  const char* shipped = common ? p.common : p.here;
  // Each pair takes two neighbouring string numbers: pair 0 uses 80 and 81, pair 12 uses 104 and
  // 105.
  return material_string(3, short(80 + 2 * pair + (common ? 1 : 0)), shipped ? shipped : "");
}

}  // namespace

void set_paper_working_copy(const std::string& folder, const std::string& defaultName) {
  paper_library.defaultName = defaultName;
  // Without a folder there is no working copy, and open_grain_file then keeps a chosen file itself
  // open instead of copying it.
  paper_library.workingCopy = folder.empty() ? std::string() : folder + "/" + defaultName;
}

std::int16_t GetGrainRsrcid() { return paper_library.file; }

void SetGrainRsrcid(std::int16_t file) {
  paper_library.file = file;
  paper_library.path = file == -1 ? std::string() : Store().FilePath(file);
}

bool open_grain_file(const std::string& path) {
  PaperLibraryState& lib = paper_library;
  ResourceStore& store = Store();
  platform::CurrentResourceFileScope keep;
  // Choosing the library that is already open reuses its file, which the failure and closing paths
  // below must then leave open; only its flags and name are set again.
  const bool isCurrent = lib.file != -1 && same_library_path(path, lib.path);
  const bool isWorkingCopy = same_library_path(path, lib.workingCopy);
  std::int16_t file =
      isCurrent ? lib.file
                : store.OpenFile(path, isWorkingCopy ? platform::kResPermReadWrite : platform::kResPermRead);
  if (file == -1) {
    material_stop_alert(kAlertPaperFileNotOpened, FileName(path));
    return false;
  }
  bool oldStyle = false;
  if (!HoldsPapers(file, oldStyle)) {
    if (!isCurrent) store.CloseFile(file);
    material_stop_alert(kAlertNoPapersInFile, FileName(path));
    return false;
  }
  if (!isCurrent && !isWorkingCopy && !lib.workingCopy.empty()) {
    // The chosen file becomes the user's working copy; until the copy is whole the old one stays.
    if (!CopyOver(path, lib.workingCopy)) {
      store.CloseFile(file);
      material_stop_alert(kAlertPaperFileNotOpened, FileName(path));
      return false;
    }
    store.CloseFile(file);
    if (lib.file != -1) store.CloseFile(lib.file);
    // Cleared before the reopening, so that a failure there leaves no id of a closed file behind.
    lib.file = -1;
    lib.path.clear();
    file = store.OpenFile(lib.workingCopy, platform::kResPermReadWrite);
    if (file == -1) return false;
  } else if (!isCurrent && lib.file != -1) {
    store.CloseFile(lib.file);
  }
  lib.file = file;
  // After a copy this is the working copy's path, whereas grain_file_name below keeps the name of
  // the file that was chosen, such as Rough.pap.
  lib.path = store.FilePath(file);
  materials_state.grain_old_style = oldStyle;
  materials_state.grain_modified = HasMarker(file);
  materials_state.grain_file_name = FileName(path);
  return true;
}

char** get_paper_handle_by_name(const std::string& name) {
  ResourceStore& store = Store();
  platform::CurrentResourceFileScope use(paper_library.file);
  ResourceHandle res = use.ok() ? store.GetOneNamed(ItemType(), name) : nullptr;
  if (!res) {
    material_message_box("Error Messages", "Paper Resource Not Found", name);
    return nullptr;
  }
  RIP_memory_prep(128 * 1024 + res->data.size());
  char** copy = FullNewHandle(long(res->data.size()));
  if (!copy) return nullptr;
  std::copy(res->data.begin(), res->data.end(), *copy);
  store.Release(res);
  return copy;
}

bool load_fill_pattern(const std::string& name) {
  // The grain is built from the library's bytes as they are, not from a copy of them.
  ResourceStore& store = Store();
  ResourceHandle res;
  {
    platform::CurrentResourceFileScope use(paper_library.file);
    res = use.ok() ? store.GetOneNamed(ItemType(), name) : nullptr;
  }
  if (!res) {
    material_message_box("Error Messages", "Paper Resource Not Found", name);
    return false;
  }
  RIP_memory_prep(128 * 1024 + res->data.size());
  static const std::uint8_t kNoBytes = 0;  // an empty item is damaged, as any short one is
  const bool loaded =
      load_paper_from_bytes(res->data.empty() ? &kNoBytes : res->data.data(), long(res->data.size()));
  // Released only now, because the loader was given a pointer straight into res->data.
  store.Release(res);
  return loaded;
}

std::vector<std::string> paper_names() {
  std::vector<std::string> names;
  platform::CurrentResourceFileScope use(paper_library.file);
  if (!use.ok()) return names;
  for (int i = 1;; ++i) {
    ResourceHandle res = Store().GetOneIndexed(ItemType(), i);
    if (!res) break;
    names.push_back(res->name());
  }
  return names;
}

std::optional<std::string> first_paper_name() {
  platform::CurrentResourceFileScope use(paper_library.file);
  if (!use.ok()) return std::nullopt;
  ResourceHandle res = Store().GetOneIndexed(ItemType(), 1);
  if (!res) return std::nullopt;
  return res->name();
}

bool save_texture(const std::vector<std::uint8_t>& item, const std::string& name, bool rebuildIcons,
                  bool interactive) {
  if (item.empty() || paper_library.file == -1) return false;
  ResourceStore& store = Store();
  {
    platform::CurrentResourceFileScope use(paper_library.file);
    if (!use.ok()) return false;
    // Fetched before the add, while the name can only mean an older paper; afterwards two items
    // carry it.
    ResourceHandle old = store.GetOneNamed(kPaperItemType, name);
    if (old && interactive && material_caution_alert(kAlertPaperExists, name) == 2) return false;
    // The new paper goes in before the old one leaves, so that a failure keeps the old one.
    ResourceHandle added = store.Add(item, kPaperItemType, store.UniqueOneID(kPaperItemType), name);
    if (!added || store.LastError() != platform::kResOK || store.Write(added) != platform::kResOK) {
      // An item that was added but could not be written is taken out again, so the older paper
      // keeps the name to itself.
      if (added) store.Remove(added);
      if (interactive) material_stop_alert(kAlertPaperNotAdded, name);
      return false;
    }
    if (old) store.Remove(old);
    // This is the flag in memory; build_paper_icons writes the marker item from it.
    materials_state.grain_modified = true;
    store.UpdateFile(paper_library.file);
  }
  if (rebuildIcons) change_paper_lib();
  return true;
}

std::vector<std::uint8_t> build_one_paper_icon(const std::string& name, int width, int height) {
  std::vector<std::uint8_t> icon;
  if (!load_fill_pattern(name)) return icon;
  // A picture header, then 4 bytes a pixel: 30 x 30 takes 3600 bytes after the header. The result
  // stays empty when the paper cannot be loaded.
  icon.resize(size_t(kPicHeaderBytes) + size_t(width) * size_t(height) * 4);
  // In the order top, left, bottom, right, so height comes before width.
  const std::int16_t bounds[4] = {0, 0, std::int16_t(height), std::int16_t(width)};
  std::memcpy(icon.data(), bounds, sizeof bounds);
  auto* pixels = reinterpret_cast<std::uint32_t*>(icon.data() + kPicHeaderBytes);
  for (int y = 0; y < height; ++y) grain_get_expanded(short(y), 0, short(width), pixels + size_t(y) * width);
  return icon;
}

void build_paper_icons() {
  ResourceStore& store = Store();
  platform::CurrentResourceFileScope use(paper_library.file);
  if (!use.ok()) return;
  // Drawing an icon loads its paper into the shared grain state, so the state is put aside here
  // and put back at the end; a return added in between would leave the last drawn paper's state in
  // place.
  const MaterialsState kept = materials_state;
  for (int i = 1;; ++i) {
    ResourceHandle paper = store.GetOneIndexed(kPaperItemType, i);
    if (!paper) break;
    const std::string name = paper->name();
    const std::int16_t id = paper->id();
    store.Release(paper);
    ResourceHandle icon = store.GetOne(kPaperIconType, id);
    // An icon is kept only when both id and name match its paper. A paper replaced under the same
    // name has a new id, so it gets a new icon.
    if (icon && icon->name() == name) continue;
    if (icon) store.Remove(icon);
    std::vector<std::uint8_t> picture = build_one_paper_icon(name, kPaperIconSize, kPaperIconSize);
    if (!picture.empty()) store.Add(std::move(picture), kPaperIconType, id, name);
  }
  // Icons whose paper went, last first.
  remove_icons_without_items(kPaperIconType, kPaperItemType);
  // Asked of the kept state, and added only when the file has no marker yet, so repeated rebuilds
  // leave a single one.
  if (kept.grain_modified && store.CountOne(kModifiedMarkType) == 0)
    store.Add(std::vector<std::uint8_t>(4, 0), kModifiedMarkType, 1, std::string());
  store.UpdateFile(paper_library.file);
  // The current paper's grain comes back as it was.
  materials_state = kept;
}

void change_paper_lib() {
  build_paper_icons();
  update_paper_selector();
}

// The name is joined to a folder as its last part, so it must be one plain component: "a/b" would
// lead into another folder and ".." to the parent.
bool library_name_is_safe(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// `name` changes only on success, so a caller may ignore the result and go on with the name either
// way.
bool is_legacy_paper(std::string& name) {
  std::string key;
  if (!material_legacy_key(kLegacyPaperGroup, name, key) || key.empty()) return false;
  name = key;
  return true;
}

void Mac2Common_grain_library(std::string& name) {
  for (int pair = 0; pair < 13; ++pair) {
    const std::string here = PairEntry(pair, false);
    if (!here.empty() && here == name) {
      name = PairEntry(pair, true);
      return;
    }
  }
}

void Common2Mac_grain_library(std::string& name) {
  std::string found;
  for (int pair = 0; pair < 13; ++pair) {
    const std::string common = PairEntry(pair, true);
    // No early return here: when several pairs share a common name, the last one wins, whereas
    // Mac2Common_grain_library takes the first.
    if (!common.empty() && common == name) found = PairEntry(pair, false);
  }
  if (!found.empty()) name = found;
}

bool assure_paper(bool checkOnly, const std::string& library, const std::string& folder,
                  const std::string& paperName, const std::vector<std::uint8_t>& item) {
  std::string name = library;
  Mac2Common_grain_library(name);
  if (!library_name_is_safe(library) || !library_name_is_safe(name) || paperName.empty()) return false;
  PaperItemView view;
  // Checked as a current, native-order item. A check-only call may pass an empty one, since
  // addable refuses before it looks at this result.
  const bool itemIsSound = paper_item_view(item.data(), long(item.size()), false, view);
  platform::CurrentResourceFileScope keep;
  std::string common = paper_library.defaultName;
  Mac2Common_grain_library(common);
  const std::string path = folder + "/" + library;
  // The open library is recognised by its path or, in its own folder, by the default library's
  // name in common form, so "Papers" and "Papers.pap" can both lead to the file that is already
  // open.
  const bool openLibrary =
      paper_library.file != -1 &&
      ((name == common && same_library_path(folder, fs::path(paper_library.path).parent_path().string())) ||
       same_library_path(path, paper_library.path));
  // A damaged item is refused with an alert, before a file is made for it.
  auto addable = [&] {
    if (checkOnly) return false;
    if (!itemIsSound) material_stop_alert(kAlertPaperItemDamaged);
    return itemIsSound;
  };
  return assure_library_item(path, openLibrary ? paper_library.file : std::int16_t(-1), addable,
                             kPaperItemType, paperName, is_legacy_paper, addable, item, kFirstScriptItemId,
                             change_paper_lib);
}
