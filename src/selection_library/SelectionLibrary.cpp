/*
 * Keeps named selections as resources in a library file, each with a small preview picture under
 * the same id and name, and moves them between that file and documents. The open library's file
 * number lives in ContentsManager, while its name, folder and current item lie in one shared
 * state. Functions that read or write items first make a library file the current one, and
 * make_a_fspi relies on its caller having done so. Saving packs the document's selected paths into
 * an item; installing unpacks an item, shifts it and renders it.
 */
#include "selection_library/SelectionLibrary.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "base/ResourceStore.h"
#include "materials/MaterialFiles.h"
#include "materials/MaterialHooks.h"
#include "materials/MaterialNameDialog.h"
#include "materials/MaterialStrings.h"
#include "materials/papers/PaperLibrary.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoSave.h"
#include "picture/pixels/PicBuffers.h"
#include "picture/records/Frisket.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/SelectionCommands.h"
#include "selection/floaters/Drop.h"
#include "selection/floaters/FloatSelection.h"
#include "selection_library/SelectionPortfolio.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/FrisketRendering.h"
#include "selection/paths/FrisketSet.h"
#include "selection/paths/FrisketTransform.h"
#include "selection/paths/PackedFrisketUtils.h"
#include "selection/paths/PackedFriskets.h"
#include "workspace/ContentTypes.h"
#include "workspace/ContentsManager.h"
#include "workspace/StringSubstitution.h"

SelectionLibraryState& selection_library() {
  static SelectionLibraryState state;
  // Whoever asks where the library is or what is current in it finds it open, also when start-up
  // left its opening for later.
  ContentsManager::GetInstance().GetSelections();
  return state;
}

namespace {

namespace fs = std::filesystem;
using platform::ResourceHandle;
using platform::ResourceStore;

constexpr short kSelectionNameDialog = 24;
constexpr short kCancelAnswer = 2;
constexpr int kWaitCursor = 4, kArrowCursor = -1;
constexpr uint32_t kPreviewWhite = 0xFFFFFFFFu, kPreviewBlack = 0;
// An older item's point: x and y, 16.16 each.
constexpr std::size_t kBarePointBytes = 8;

ResourceStore& Store() { return ResourceStore::Instance(); }
ResourceFile& Library() { return ContentsManager::GetInstance().GetSelections(); }

// Reads the tag in host order, as packed blocks hold it in memory. An item under 4 bytes counts as
// untagged, which leads callers to the rules for older bare lists.
bool is_tagged(const std::vector<std::uint8_t>& item) {
  if (item.size() < 4) return false;
  std::uint32_t tag = 0;
  std::memcpy(&tag, item.data(), 4);
  return tag == kPackedFrisketTag;
}

// A handle holding a copy of `bytes`; none when memory runs out.
struct OwnedHandle {
  explicit OwnedHandle(const std::vector<std::uint8_t>& bytes) : h(FullNewHandle(long(bytes.size()))) {
    if (h && !bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
  }
  ~OwnedHandle() {
    if (h) FullDisposeHandle(h);
  }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  char** h;
};

// The library `library` (common form) in `folder` when it is the current one.
bool is_current_library(const std::string& library, const std::string& folder) {
  // `library` has to be in the common form already: the open library's name is brought to that
  // form before comparing, so either form of the default name matches.
  if (GetFrisketRsrcid() == -1) return false;
  std::string current = selection_library().frisket_file_name;
  Mac2Common_frisket_library(current);
  return current == library && same_library_path(folder, selection_library().folder);
}

// The shift is applied while the paths are still in their own queue, so paths already in the
// document do not move. `placed` ends up empty and the document's queue holds its paths.
void place_paths(canvas* doc, queue* placed, const std::int32_t position[2]) {
  offset_frisket_queue(placed, position[0], position[1]);
  while (!emptyqueue(placed)) {
    queue* e = placed->next;
    remqueue(e);
    insqueue(doc->friskets.prev, e);
  }
}

// An older item: one outline of n / 8 - 1 points and the closing repeat of the first.
frisket* bare_list_frisket(const std::vector<std::uint8_t>& item) {
  // 40 bytes hold 5 points, giving npoints 4 with the fifth as the closing repeat. Bytes beyond
  // the last whole point are dropped; above 32767 the 16-bit field could not hold the number.
  const long npoints = long(item.size() / kBarePointBytes) - 1;
  if (npoints < 0 || npoints > 32767) return nullptr;
  auto* f = new (std::nothrow) frisket();
  if (!f) return nullptr;
  const std::size_t bytes = std::size_t(npoints + 1) * kBarePointBytes;
  f->points = static_cast<std::int32_t*>(std::malloc(bytes));
  if (!f->points) {
    delete f;
    return nullptr;
  }
  std::memcpy(f->points, item.data(), bytes);
  f->npoints = std::int16_t(npoints);
  f->flags = kFrisketRendered | kFrisketSelected;
  return f;
}

void set_frisket_name(frisket* f, const std::string& name) {
  const std::size_t n = std::min<std::size_t>(name.size(), kFrisketNameMax);
  f->name[0] = static_cast<unsigned char>(n);
  std::memcpy(f->name + 1, name.data(), n);
}

std::string frisket_name(const frisket* f) {
  return std::string(reinterpret_cast<const char*>(f->name + 1), f->name[0]);
}

}  // namespace

std::int16_t GetFrisketRsrcid() { return Library().GetFRefNum(); }
std::string GetFrisketFileName() { return selection_library().frisket_file_name; }
std::string GetFrisketFileFolder() { return selection_library().folder; }

// Makes the library at `path` the current one. If it cannot be opened, the one before stays
// current, and the alert is shown only when there was none to fall back on.
bool open_frisket_file(const std::string& path) {
  ResourceStore& store = Store();
  platform::CurrentResourceFileScope keep;
  const std::int16_t current = GetFrisketRsrcid();
  if (current != -1 && same_library_path(path, Library().GetPath())) return true;
  std::int16_t file = store.OpenFile(path, platform::kResPermReadWrite);
  if (file == -1) file = store.OpenFile(path, platform::kResPermRead);
  if (file == -1) {
    if (current == -1)
      material_stop_alert(kAlertSelectionLibraryNotOpened, fs::path(path).filename().string());
    return false;
  }
  // Name and folder are taken from the path the store reports for the opened file, so they
  // describe what was really opened.
  const std::string opened = store.FilePath(file);
  Library().SetFRefNum(file, true, opened);
  selection_library().frisket_file_name = fs::path(opened).filename().string();
  selection_library().folder = fs::path(opened).parent_path().string();
  // The current item belonged to the library before; its id could name a different item in this
  // one.
  selection_library().cur_path_res = 0;
  selection_library().cur_path_name.clear();
  friskets_to_fspi_this();
  return true;
}

// An empty result means that the picture buffer could not be made. When the item cannot be drawn,
// the plain white picture is returned, so the item still gets a preview.
std::vector<std::uint8_t> selection_preview_bytes(const std::vector<std::uint8_t>& item) {
  char** pic = make_new_pic(kSelectionPreviewSize, kSelectionPreviewSize);
  if (!pic) return {};
  std::uint32_t* pixels = pic_pixels(pic);
  std::fill(pixels, pixels + kSelectionPreviewSize * kSelectionPreviewSize, kPreviewWhite);
  // An older bare list has no packed form to fit: its preview stays white.
  if (is_tagged(item)) {
    OwnedHandle handle(item);
    if (handle.h)
      render_frisket_bw(handle.h, Rect{0, 0, kSelectionPreviewSize, kSelectionPreviewSize}, pic,
                        kPreviewBlack);
  }
  std::vector<std::uint8_t> bytes(std::size_t(GetHandleSize(pic)));
  std::memcpy(bytes.data(), *pic, bytes.size());
  FullDisposeHandle(pic);
  return bytes;
}

// Works in whichever resource file is current and leaves updating that file to the caller.
void make_a_fspi(std::int16_t id, const std::string& name, const std::vector<std::uint8_t>& item) {
  ResourceStore& store = Store();
  std::vector<std::uint8_t> preview = selection_preview_bytes(item);
  if (preview.empty()) return;
  // The name and the id can belong to two different old previews, so both are looked up; otherwise
  // a stale one would remain beside the new.
  if (ResourceHandle old = store.GetOneNamed(kSelectionPreviewType, name)) store.Remove(old);
  if (ResourceHandle old = store.GetOne(kSelectionPreviewType, id)) store.Remove(old);
  ResourceHandle added = store.Add(std::move(preview), kSelectionPreviewType, id, name);
  if (!added) return;
  store.Write(added);
  store.Release(added);
}

// Brings previews into line with the items in two passes: the first makes those that are lacking
// or carry another name, the second removes those whose item is gone. The file is updated only
// when something changed.
void friskets_to_fspi_this() {
  ResourceStore& store = Store();
  platform::CurrentResourceFileScope use(GetFrisketRsrcid());
  if (!use.ok()) return;
  bool changed = false;
  const int count = store.CountOne(kStoredSelectionType);
  for (int i = 1; i <= count; ++i) {
    ResourceHandle item = store.GetOneIndexed(kStoredSelectionType, i);
    if (!item) continue;
    const std::int16_t id = item->id();
    const std::string name = item->name();
    if (ResourceHandle preview = store.GetOne(kSelectionPreviewType, id)) {
      // A preview counts as current by id and name alone; its pixels are not compared. Code that
      // rewrites an item under the same id and name has to call make_a_fspi itself.
      if (preview->name() == name) {
        store.Release(preview);
        store.Release(item);
        continue;
      }
      store.Remove(preview);
    }
    const std::vector<std::uint8_t> data = item->data;
    store.Release(item);
    make_a_fspi(id, name, data);
    changed = true;
  }
  // Counts down because removing a resource moves the later ones up: going upward, removing number
  // 3 would turn number 4 into 3 and the loop would pass it by.
  for (int i = store.CountOne(kSelectionPreviewType); i >= 1; --i) {
    ResourceHandle preview = store.GetOneIndexed(kSelectionPreviewType, i);
    if (!preview) continue;
    ResourceHandle item = store.GetOne(kStoredSelectionType, preview->id());
    if (item) {
      store.Release(item);
      store.Release(preview);
      continue;
    }
    store.Remove(preview);
    changed = true;
  }
  // A library opened read-only is repaired in memory only.
  if (changed) store.UpdateFile(use.file());
}

// An id that is not in the library leaves the current item as it was.
void set_path(std::int16_t id) {
  platform::CurrentResourceFileScope use(GetFrisketRsrcid());
  if (!use.ok()) return;
  ResourceHandle item = Store().GetOne(kStoredSelectionType, id);
  if (!item) return;
  selection_library().cur_path_res = id;
  selection_library().cur_path_name = item->name();
  Store().Release(item);
}

std::vector<std::string> stored_selection_names() {
  std::vector<std::string> names;
  platform::CurrentResourceFileScope use(GetFrisketRsrcid());
  if (!use.ok()) return names;
  const int count = Store().CountOne(kStoredSelectionType);
  for (int i = 1; i <= count; ++i)
    if (ResourceHandle item = Store().GetOneIndexed(kStoredSelectionType, i)) {
      names.push_back(item->name());
      Store().Release(item);
    }
  return names;
}

std::int16_t stored_selection_id(const std::string& name) {
  platform::CurrentResourceFileScope use(GetFrisketRsrcid());
  if (!use.ok()) return -1;
  ResourceHandle item = Store().GetOneNamed(kStoredSelectionType, name);
  if (!item) return -1;
  const std::int16_t id = item->id();
  Store().Release(item);
  return id;
}

// The data is copied out before the resource is released, so the caller owns it. Empty means no
// library, no such item or an item without bytes.
std::vector<std::uint8_t> read_stored_selection(const std::string& name) {
  platform::CurrentResourceFileScope use(GetFrisketRsrcid());
  if (!use.ok()) return {};
  ResourceHandle item = Store().GetOneNamed(kStoredSelectionType, name);
  if (!item) return {};
  std::vector<std::uint8_t> data = item->data;
  Store().Release(item);
  return data;
}

bool stored_selection_bounds(std::int16_t id, Bounds* out) {
  std::vector<std::uint8_t> item;
  {
    platform::CurrentResourceFileScope use(GetFrisketRsrcid());
    if (!use.ok()) return false;
    ResourceHandle res = Store().GetOne(kStoredSelectionType, id);
    if (!res) return false;
    item = res->data;
    Store().Release(res);
  }
  if (!is_tagged(item) && item.size() < kBarePointBytes) return false;
  OwnedHandle handle(item);
  Bounds b{};
  // Inverted bounds, with a maximum below its minimum, are refused, while zero width or height
  // passes. `out` is written only after this test.
  if (!handle.h || !frisket_handle_bounds(handle.h, &b) || b.max_a < b.min_a || b.max_b < b.min_b)
    return false;
  *out = b;
  return true;
}

// Works in three stages: copy the item out of the library, build its paths in a private queue,
// then change the document. Failures can come only in the first two, so a false answer leaves the
// document alone.
bool install_frisket(canvas* doc, const std::int32_t position[2], std::int16_t id) {
  if (!doc) return false;
  std::vector<std::uint8_t> item;
  std::string name;
  {
    platform::CurrentResourceFileScope use(GetFrisketRsrcid());
    if (!use.ok()) return false;
    ResourceHandle res = Store().GetOne(kStoredSelectionType, id);
    if (!res) return false;
    item = res->data;
    name = res->name();
    Store().Release(res);
  }
  const bool tagged = is_tagged(item);
  // An older item of less than one point places nothing, and leaves the selection as it was.
  if (!tagged && item.size() < kBarePointBytes) return false;
  // The paths are made first: a damaged item (the unpacking beeps) or one memory cannot hold
  // leaves the selection and the undo list as they were.
  queue placed;
  initqueue(&placed);
  if (tagged) {
    OwnedHandle handle(item);
    unsigned char counted[256];
    counted[0] = static_cast<unsigned char>(std::min<std::size_t>(name.size(), 255));
    std::memcpy(counted + 1, name.data(), counted[0]);
    if (!handle.h) {
      host_stop_alert(kAlertSelectionNoMemory);
      return false;
    }
    if (unpack_frisket_queue(&placed, handle.h, true, counted) != 1) return false;
  } else if (frisket* f = bare_list_frisket(item)) {
    set_frisket_name(f, name);
    insqueue(&placed, f);
  } else {
    host_stop_alert(kAlertSelectionNoMemory);
    return false;
  }
  // Saved while the old selection is still in place, after the last step that can fail.
  save_frisket_only_undo(doc, kPlaceSelectionUndoText);
  // No return lies between this and the resume below, so broadcasting comes back. `previous`
  // restores the state found here, which keeps an outer suspension in force.
  const bool previous = temp_suspend_broadcasting();
  do_selection_none(doc);
  clear_selection(doc);
  // Runs before the new paths join the document, so their rendered flag is left alone.
  derender_all_friskets(doc);
  place_paths(doc, &placed, position);
  frisket_bounds_queue(&doc->friskets, false);
  host_set_cursor(kWaitCursor);
  render_frisket_queue(doc, &doc->friskets, nullptr);
  doc->selection_rendered = 1;
  doc->mask_selection = 0;
  doc->changed = true;
  const Rect& b = doc->selection_bounds;
  // Redraws 4 pixels beyond the bounds on each side: a top of 100 becomes 96 and a bottom of 200
  // becomes 204.
  doc->Invalidate(Rect{short(b.top - 4), short(b.left - 4), short(b.bottom + 4), short(b.right + 4)});
  host_set_cursor(kArrowCursor);
  inval_frisket_commands();
  temp_resume_broadcasting(previous);
  return true;
}

// Takes the first selected path with a name, in queue order. `from_path` tells save_frisket
// whether the name came from a path, which it then renames, or is just the default.
std::string proposed_selection_name(canvas* doc, bool* from_path) {
  if (from_path) *from_path = false;
  if (doc)
    for (queue* e = doc->friskets.next; e && e != &doc->friskets; e = e->next) {
      const auto* f = static_cast<const frisket*>(e);
      if ((f->flags & kFrisketSelected) && f->name[0] > 0) {
        if (from_path) *from_path = true;
        return frisket_name(f);
      }
    }
  return material_string(1, 6, "Untitled");
}

bool store_selection(canvas* doc, const std::string& name, bool confirm) {
  if (!doc || name.empty()) return false;
  ResourceStore& store = Store();
  platform::CurrentResourceFileScope use(GetFrisketRsrcid());
  if (!use.ok()) return false;
  ResourceHandle old = store.GetOneNamed(kStoredSelectionType, name);
  if (old && confirm && material_caution_alert(kAlertSelectionExists, name) == kCancelAnswer) return false;
  char** packed = pack_frisket_queue(&doc->friskets, kFrisketSelected, false);
  if (!packed) {
    host_stop_alert(kAlertSelectionNoMemory);
    return false;
  }
  std::vector<std::uint8_t> data(std::size_t(GetHandleSize(packed)));
  std::memcpy(data.data(), *packed, data.size());
  FullDisposeHandle(packed);
  // The word after the tag is the number of top-level paths. With nothing selected the packer
  // still returns a block of 8 bytes with count 0, so the count has to be tested and not just the
  // handle.
  std::uint32_t count = 0;
  if (data.size() >= 8) std::memcpy(&count, data.data() + 4, 4);
  if (count == 0) return false;  // no selected path to keep
  // The new item is written before the old one goes: a failed write keeps the old one.
  const std::int16_t id = store.UniqueOneID(kStoredSelectionType);
  ResourceHandle added = store.Add(data, kStoredSelectionType, id, name);
  if (!added || store.Write(added) != platform::kResOK) {
    if (added) store.Remove(added);
    return false;
  }
  store.Release(added);
  if (old) {
    if (ResourceHandle preview = store.GetOne(kSelectionPreviewType, old->id())) store.Remove(preview);
    store.Remove(old);
  }
  make_a_fspi(id, name, data);
  store.UpdateFile(use.file());
  redo_friskets();
  return true;
}

bool save_frisket(canvas* doc) {
  if (!doc || !platform::DialogHost::current()) return false;
  bool fromPath = false;
  std::string name = proposed_selection_name(doc, &fromPath);
  if (!ask_material_name(kSelectionNameDialog, name, kSelectionNameLimit, kAlertSelectionNameTooLong))
    return false;
  // Must pick the same path as proposed_selection_name: the first selected one with a name. It is
  // renamed before packing, so the stored path carries the name from the dialog.
  if (fromPath)
    for (queue* e = doc->friskets.next; e && e != &doc->friskets; e = e->next) {
      auto* f = static_cast<frisket*>(e);
      if ((f->flags & kFrisketSelected) && f->name[0] > 0) {
        set_frisket_name(f, name);
        break;
      }
    }
  return store_selection(doc, name, true);
}

bool is_legacy_frisket(std::string& name) {
  std::string key;
  if (!CStringSubstitution::getInstance().getKeyFromLegacyString(name, kLegacySelectionList, key) ||
      key.empty())
    return false;
  name = key;
  return true;
}

// Only the platform's default library name is translated; other names pass through unchanged.
// Common2Mac_frisket_library is the reverse.
void Mac2Common_frisket_library(std::string& name) {
  std::string platformName, common;
  ContentsManager::GetDefaultFileName(platformName, kContentSelections, 0);
  ContentsManager::GetDefaultFileName(common, kContentSelections, 1);
  if (name == platformName) name = common;
}

void Common2Mac_frisket_library(std::string& name) {
  std::string platformName, common;
  ContentsManager::GetDefaultFileName(platformName, kContentSelections, 0);
  ContentsManager::GetDefaultFileName(common, kContentSelections, 1);
  if (name == common) name = platformName;
}

// Makes sure that the given library holds an item `name`, adding `data` under it if not. With
// check_only nothing is created or added. `name` is also an output: a legacy name may be replaced
// by its key.
bool assure_frisket(bool check_only, const std::string& library, const std::string& folder, std::string& name,
                    const std::vector<std::uint8_t>& data) {
  ResourceStore& store = Store();
  platform::CurrentResourceFileScope keep;
  // The first round tries the name as given. If it is missing and is a legacy name, the second
  // round searches for its key and, as the legacy test is made only in round 0, finishes either
  // way.
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::string common = library;
    Mac2Common_frisket_library(common);
    std::string fileName = library;
    Common2Mac_frisket_library(fileName);
    if (!library_name_is_safe(common) || !library_name_is_safe(fileName) || name.empty()) return false;
    const bool current = is_current_library(common, folder);
    // The current library is already open, so its file number is used again and finish leaves it
    // open; a file opened here is closed on the way out.
    std::int16_t file = current ? GetFrisketRsrcid() : -1;
    if (!current) {
      // The file may carry either form of the default name.
      for (const std::string& candidate : {fileName, common}) {
        std::error_code ec;
        const std::string path = folder + "/" + candidate;
        if (fs::is_regular_file(path, ec)) file = store.OpenFile(path, platform::kResPermReadWrite);
        if (file != -1) break;
      }
      if (file == -1) {
        if (check_only) return false;
        const std::string path = folder + "/" + fileName;
        std::error_code ec;
        // A file that is there but cannot be read is never made anew over it.
        if (fs::exists(fs::symlink_status(path, ec))) return false;
        if (material_caution_alert(kAlertSelectionLibraryMissing, fileName) == kCancelAnswer) return false;
        if (store.CreateFile(path) != platform::kResOK) return false;
        file = store.OpenFile(path, platform::kResPermReadWrite);
        if (file == -1) return false;
      }
    }
    auto finish = [&](bool result) {
      if (!current) store.CloseFile(file);
      return result;
    };
    // The lookups below and make_a_fspi work on the current resource file, so this has to come
    // before them.
    store.UseFile(file);
    if (ResourceHandle found = store.GetOneNamed(kStoredSelectionType, name)) {
      store.Release(found);
      return finish(true);
    }
    if (attempt == 0 && is_legacy_frisket(name)) {
      // Called only to close a file opened in this round; the second round opens it again.
      finish(false);
      continue;
    }
    if (check_only) return finish(false);
    // An id of -1 means that none is free and leads to the same failure path as a refused add.
    std::int16_t id = first_free_item_id(kStoredSelectionType, kFirstPlayedSelectionId);
    ResourceHandle added = id == -1 ? nullptr : store.Add(data, kStoredSelectionType, id, name);
    if (!added || store.Write(added) != platform::kResOK) {
      if (added) store.Remove(added);
      return finish(false);
    }
    store.Release(added);
    make_a_fspi(id, name, data);
    store.UpdateFile(file);
    if (current) redo_friskets();
    return finish(true);
  }
  return false;
}
