/*
 * Opens a brush library in stages: the name becomes a directory name, the host's check runs on it,
 * and the categories are loaded, with each stage reached only if the one before it succeeded. A
 * failure travels as an enum value plus one text, and the alert table decides which alert
 * parameter that text fills. The host is reached through variant_switch_hooks(), and a hook that
 * is not set skips its stage. The drawer commands stand apart: they look their data source up in
 * the registry on each call.
 */
#include "brushlibrary/variants/BrushLibraryOpen.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/settings/BrushDrawerSources.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "framework/DataSource.h"

namespace {

namespace fs = std::filesystem;

// Accepts 1 to 255 bytes, the range a length byte can state without meaning "empty". On false,
// `out` is left untouched, so callers must test the result before using it. No terminator is
// written.
bool to_name(std::string const& text, unsigned char* out /* 256 */) {
  if (text.empty() || text.size() > 255) return false;
  out[0] = static_cast<unsigned char>(text.size());
  std::copy(text.begin(), text.end(), out + 1);
  return true;
}

// The error_code form keeps a path that cannot be examined from throwing; it simply counts as no
// folder.
bool is_folder(std::string const& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

std::string library_name() {
  return std::string(reinterpret_cast<char const*>(brush_library_name + 1), brush_library_name[0]);
}

}  // namespace

std::string library_directory_name(std::string const& name) {
  unsigned char file[256], directory[256] = {};
  // A name that does not fit a length byte is handed back unchanged, which leaves the later folder
  // checks to judge it.
  if (!to_name(name, file)) return name;
  convert_library_file_name_to_directory_name(file, directory);
  return std::string(reinterpret_cast<char const*>(directory + 1), directory[0]);
}

LibraryOpenAlertRow const* library_open_alert(LibraryOpenFailure failure) {
  for (LibraryOpenAlertRow const& row : kLibraryOpenAlerts)
    if (row.failure == failure) return &row;
  return nullptr;
}

void show_library_open_alert(LibraryOpenFailure failure, std::string const& text) {
  LibraryOpenAlertRow const* row = library_open_alert(failure);
  auto alert = variant_switch_hooks().stop_alert;
  if (!row || !alert) return;
  // The text goes to one of the three parameters and the others stay empty: the
  // empty_first_category row has parameter 3, so its folder name arrives third.
  alert(row->alert, row->parameter == 1 ? text : std::string(), row->parameter == 2 ? text : std::string(),
        row->parameter == 3 ? text : std::string());
}

LibraryOpenFailure check_library_folders(std::string const& directory, std::string& text) {
  std::string app_brushes, user_brushes;
  std::error_code made;
  // The user's side is made as it is needed (a first run has none yet); the shipped one must be.
  if (compute_brushes_path(user_brushes, kUserDomain) && !is_folder(user_brushes))
    fs::create_directories(user_brushes, made);
  // The outcome of create_directories is not looked at; testing the folders themselves here covers
  // a failed creation as well as a path that could not be computed.
  if (!compute_brushes_path(app_brushes, kApplicationDomain) || user_brushes.empty() ||
      !is_folder(app_brushes) || !is_folder(user_brushes)) {
    auto folder_name = brush_disk_hooks().brushes_folder_name;
    text = folder_name ? folder_name() : std::string();
    return LibraryOpenFailure::no_brushes_folder;
  }
  unsigned char name[256];
  std::string app_library, user_library;
  if (!to_name(directory, name) || !compute_library_path(name, app_library, kApplicationDomain) ||
      !compute_library_path(name, user_library, kUserDomain)) {
    text = directory;
    return LibraryOpenFailure::library_missing;
  }
  const bool in_app = is_folder(app_library), in_user = is_folder(user_library);
  // One domain is enough: a library the user made has no shipped folder, and a shipped one may
  // have no user folder yet.
  if (!in_app && !in_user) {
    text = directory;
    return LibraryOpenFailure::library_missing;
  }
  std::error_code ec;
  // After this line the user's library folder exists, which the category calls below rely on.
  if (!in_user && !fs::create_directory(user_library, ec)) return LibraryOpenFailure::user_folders;
  std::string app_first, user_first;
  const bool app_has = in_app && HasCategories(app_library, app_first);
  const bool user_has = HasCategories(user_library, user_first);
  if (!app_has && !user_has) return LibraryOpenFailure::no_categories;
  if (in_app && !CreateUserCategoryFolders(app_library, user_library))
    return LibraryOpenFailure::user_folders;
  // A variant in the first category of either domain is enough. If the shipped first category is
  // empty but the user's first one holds a variant, the library opens. Each name is used only when
  // its HasCategories call succeeded.
  if (!(app_has && HasVariant(app_first)) && !(user_has && HasVariant(user_first))) {
    text = fs::path(user_has ? user_first : app_first).filename().string();
    return LibraryOpenFailure::empty_first_category;
  }
  return LibraryOpenFailure::none;
}

bool open_brush_library(std::string const& name, bool refresh, bool alerts) {
  std::string const directory = library_directory_name(name);
  std::string text;
  VariantSwitchHooks const& host = variant_switch_hooks();
  auto failure =
      host.check_library ? LibraryOpenFailure(host.check_library(directory, text)) : LibraryOpenFailure::none;
  // When loading is what fails, `text` may be empty; that does no harm because the no_categories
  // row takes no parameter.
  if (failure == LibraryOpenFailure::none && !load_library_categories(directory))
    failure = LibraryOpenFailure::no_categories;
  if (failure != LibraryOpenFailure::none) {
    if (alerts) show_library_open_alert(failure, text);
    return false;
  }
  // The host hears of the new library before the selectors are rebuilt, and neither call is made
  // after a failure.
  if (host.library_opened) host.library_opened(directory);
  if (refresh && host.refresh_selectors) host.refresh_selectors();
  return true;
}

bool assure_tessary6_brush_file() {
  auto preferred = variant_switch_hooks().preferred_library;
  // Without the hook the wanted name is the current one, so the function returns true and opens
  // nothing.
  std::string const wanted = preferred ? preferred() : library_name();
  if (wanted == library_name()) return true;
  return open_brush_library(wanted, true, true);
}

std::vector<std::uint8_t> encode_MRUB(std::string const& key) {
  // "abc" becomes the four bytes 3, a, b, c. A 300-byte key becomes 256 bytes: the length 255 and
  // the first 255 bytes of the key.
  const std::size_t length = std::min<std::size_t>(key.size(), 255);
  std::vector<std::uint8_t> bytes(length + 1);
  bytes[0] = static_cast<std::uint8_t>(length);
  std::copy_n(key.begin(), length, bytes.begin() + 1);
  return bytes;
}

std::string decode_MRUB(std::vector<std::uint8_t> const& bytes) {
  // The length byte must be covered by what follows: 3, a, b has three bytes where four are needed
  // and gives "". Bytes beyond the stated length are ignored.
  if (bytes.empty() || bytes.size() < std::size_t(bytes[0]) + 1) return {};
  return std::string(reinterpret_cast<char const*>(bytes.data() + 1), bytes[0]);
}

namespace {

// Null when the source is not registered or holds another type than bool; both drawer commands
// then do nothing.
Vonti::Tessary::Framework::DataSource<bool>* drawer_state() {
  return dynamic_cast<Vonti::Tessary::Framework::DataSource<bool>*>(
      Vonti::Tessary::Framework::DataSourceRegistry::instance().find(kDrawerStateSource));
}

}  // namespace

void CMDOpenBrushDrawer() {
  if (auto* state = drawer_state()) state->setValue(true);
}

void toggle_brush_drawer() {
  if (auto* state = drawer_state()) state->setValue(!state->getValue());
}
