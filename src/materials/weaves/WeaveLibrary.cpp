/*
 * Keeps track of the one current weave library and does the reading, saving, naming and selecting
 * of weaves in it. The state is reached through weave_library(), which first runs an opening that
 * was put off until needed, so even a plain query may open a file. A file number of -1 means no
 * library. The shared flag records that the file was adopted from elsewhere and must not be closed
 * here. Scripts reach libraries by name through assure_weaving, which converts old and platform
 * names first.
 */
#include "materials/weaves/WeaveLibrary.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "base/ResourceStore.h"
#include "materials/MaterialFiles.h"
#include "materials/MaterialHooks.h"
#include "materials/MaterialSelectorHooks.h"
#include "materials/MaterialStrings.h"
#include "materials/papers/PaperLibrary.h"
#include "materials/weaves/WeaveChoice.h"
#include "materials/weaves/WeaveStore.h"
#include "materials/weaves/Weaving.h"

namespace {

namespace fs = std::filesystem;
using platform::ResourceHandle;
using platform::ResourceStore;

ResourceStore& Store() { return ResourceStore::Instance(); }

std::string SettingsFileName() { return material_string(3, 7, "Settings.rsrc"); }
std::string OtherPresetsFileName() { return material_string(3, 76, "Presets.prs"); }

}  // namespace

namespace {

// Returns a reference to the stored function pointer, so callers can both read and replace it.
void (*&WaitingOpen())() {
  static void (*open)() = nullptr;
  return open;
}

}  // namespace

WeaveLibraryState& weave_library() {
  // The pointer is emptied before the function runs. Were it cleared afterwards, the opening's own
  // call to weave_library() would start it again without end.
  static WeaveLibraryState state;
  // The first to ask opens the start's library; the opening asks again and finds nothing waiting.
  if (WaitingOpen()) std::exchange(WaitingOpen(), nullptr)();
  return state;
}

// Only stores the function; a second call before first use replaces the first.
void open_weave_library_at_first_use(void (*open)()) { WaitingOpen() = open; }

void open_waiting_weave_library() { weave_library(); }

// Asks without going through weave_library(), which would trigger the very opening it asks about.
bool weave_library_opening_waits() { return WaitingOpen() != nullptr; }

std::string DefaultWeaveLibraryName() { return material_string(1003, 5, "Weaves"); }

// Makes the file at `path` the current library, trying for write access and falling back to
// reading only. The new file is opened before the old one is closed, so a failure leaves the
// previous library current.
bool open_weaving_file(const std::string& path) {
  WeaveLibraryState& library = weave_library();
  ResourceStore& store = Store();
  platform::CurrentResourceFileScope keep;
  if (library.file != -1 && same_library_path(path, library.path)) return true;
  std::int16_t file = store.OpenFile(path, platform::kResPermReadWrite);
  if (file == -1) file = store.OpenFile(path, platform::kResPermRead);
  if (file == -1) {
    material_stop_alert(kAlertWeaveLibraryNotOpened, fs::path(path).filename().string());
    return false;
  }
  const WeaveLibraryState previous = library;
  library.file = file;
  library.path = store.FilePath(file);
  library.shared = false;
  // The old file is closed only if this code owns it and the store did not hand back the same
  // number, which would close the library just opened.
  if (previous.file != -1 && previous.file != file && !previous.shared) store.CloseFile(previous.file);
  return true;
}

// Takes over a file that someone else opened and will close; a library owned here before it is
// closed, unless it is that same file.
void adopt_weaving_file(std::int16_t file, const std::string& path) {
  WeaveLibraryState& library = weave_library();
  if (library.file != -1 && library.file != file && !library.shared) Store().CloseFile(library.file);
  library.file = file;
  library.path = path;
  library.shared = true;
}

std::string GetWeavingFileName() { return fs::path(weave_library().path).filename().string(); }

std::string GetWeavingFolder() {
  const std::string& path = weave_library().path;
  return path.empty() ? std::string() : fs::path(path).parent_path().string();
}

std::int16_t GetWeavingRsrcid() { return weave_library().file; }

std::vector<std::uint8_t> read_weaving_record(const std::string& name) {
  if (weave_library().file == -1 || name.empty()) return {};
  return read_weaving_resource(weave_library().file, name);
}

std::vector<std::string> current_weaving_names() {
  if (weave_library().file == -1) return {};
  return weaving_names(weave_library().file);
}

// Saves under `name` in the current library. Without `ask`, an existing weave of that name goes to
// write_weaving with no question; with it, answer 2 to the alert keeps the old one.
SaveWeaveResult save_weaving_as(const weaving& w, const std::string& name, bool ask) {
  const std::int16_t file = weave_library().file;
  if (file == -1 || name.empty()) return SaveWeaveResult::Failed;
  bool taken = false;
  {
    // The inner block ends this use of the file before the alert is shown or anything is written.
    platform::CurrentResourceFileScope use(file);
    if (!use.ok()) return SaveWeaveResult::Failed;
    taken = Store().GetOneNamed(kWeaveItemType, name) != nullptr;
  }
  if (taken && ask && material_caution_alert(kAlertWeaveExists, name) == 2) return SaveWeaveResult::Kept;
  return write_weaving(file, w, name) ? SaveWeaveResult::Saved : SaveWeaveResult::Failed;
}

void Preprocess_weaving_library(std::string& name) {
  // Weaves that old scripts kept in the settings or presets files live in the weave library now.
  if (name == SettingsFileName() || name == OtherPresetsFileName()) name = DefaultWeaveLibraryName();
}

void Mac2Common_weaving_library(std::string& name) {
  // The default library has the same name in both forms, so it is returned before the other names
  // are compared.
  if (name == DefaultWeaveLibraryName()) return;
  if (name == material_string(3, 34, "More Weaves")) name = material_string(3, 35, "More Weaves.wvs");
  else if (name == material_string(3, 36, "Tartans")) name = material_string(3, 37, "Tartans.wvs");
}

// The reverse of Mac2Common_weaving_library for the same two names; any other name passes through
// unchanged.
void Common2Mac_weaving_library(std::string& name) {
  if (name == material_string(3, 35, "More Weaves.wvs")) name = material_string(3, 34, "More Weaves");
  else if (name == material_string(3, 37, "Tartans.wvs")) name = material_string(3, 36, "Tartans");
}

// Replaces `name` only when a non-empty legacy key is found; otherwise it stays untouched and the
// result is false.
bool is_legacy_weaving(std::string& name) {
  std::string key;
  if (!material_legacy_key(kLegacyWeaveGroup, name, key) || key.empty()) return false;
  name = key;
  return true;
}

bool assure_weaving(bool checkOnly, const std::string& library, const std::string& folder,
                    const std::string& name, const std::vector<std::uint8_t>& record) {
  std::string common = library;
  // The order matters: an old settings or presets name first becomes the default library's, which
  // the second step then leaves alone.
  Preprocess_weaving_library(common);
  Mac2Common_weaving_library(common);
  // The name is tested as given and again after conversion, because it is the converted one that
  // goes into the path below.
  if (!library_name_is_safe(library) || !library_name_is_safe(common) || name.empty() ||
      name.size() > size_t(kWeaveNameLimit))
    return false;
  platform::CurrentResourceFileScope keep;
  WeaveLibraryState& current = weave_library();
  const std::string path = folder + "/" + common;
  std::int16_t file = -1;
  // Uses the already open file when the path is the current library's, or when the default library
  // is asked for while a shared file is current, whatever folder was given. Otherwise `file` stays
  // -1.
  if (current.file != -1 &&
      (same_library_path(path, current.path) || (current.shared && common == DefaultWeaveLibraryName())))
    file = current.file;
  // Only a whole weaving is added, and no file is made for anything else.
  const bool whole = long(record.size()) == kPackedWeavingSize;
  auto addable = [&] { return !checkOnly && whole; };
  return assure_library_item(path, file, addable, kWeaveItemType, name, is_legacy_weaving, addable, record,
                             kFirstScriptItemId, update_weave_selector);
}

void update_weave_selector() { reload_material_selector(MaterialKind::Weave); }

void goto_weaving_by_key(const std::string& key) {
  if (key.empty()) return;
  const MaterialSelectorHooks& selectors = material_selector_hooks();
  // Both hooks are needed, one to move the selection and one to act on it. With either missing,
  // the weave is set directly and the selector is bypassed.
  if (selectors.select_by_key && selectors.on_selection_changed) {
    selectors.select_by_key(MaterialKind::Weave, key);
    selectors.on_selection_changed(MaterialKind::Weave);
    return;
  }
  set_weaving(key);
}

void set_weave_by_index(int index) {
  std::string key;
  const MaterialSelectorHooks& selectors = material_selector_hooks();
  // When the selector can name its cells, it alone decides what an index means, and an index it
  // rejects changes nothing. The library's own list of names serves only without that hook, and an
  // index outside it is ignored.
  if (selectors.cell_key) {
    if (selectors.cell_key(MaterialKind::Weave, index, key)) set_weaving(key);
    return;
  }
  const std::vector<std::string> names = current_weaving_names();
  if (index >= 0 && index < int(names.size())) set_weaving(names[size_t(index)]);
}
