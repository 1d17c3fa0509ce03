/*
 * Chooses and creates library files through dialogs the application installs as hooks, and asks
 * about items a script names but the library lacks. library_browser hands the dialog a callback
 * that passes the selected file to a LibraryPreview and draws it. When the dialog ends, the result
 * is the chosen path, a call to new_library, a web address opened, or nothing. The preview records
 * whether it opened a file itself, since libraries held open elsewhere must survive it.
 */
#include "materials/LibraryBrowser.h"

#include <filesystem>
#include <system_error>

#include "base/ResourceStore.h"
#include "documents/files/SavedSFState.h"
#include "materials/MaterialFiles.h"
#include "materials/MaterialHooks.h"
#include "materials/MaterialStrings.h"
#include "materials/libraries/GlobalLibraries.h"
#include "materials/portfolios/PortfolioFiles.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "scripting/sessions/ScriptDataFile.h"

namespace {

namespace fs = std::filesystem;

// Anything that is not an existing directory yields its parent, so "/a/b/x.lib" gives "/a/b"
// whether or not the file is there.
std::string folder_of(const std::string& path) {
  std::error_code ec;
  if (path.empty()) return {};
  if (fs::is_directory(path, ec)) return path;
  return fs::path(path).parent_path().string();
}

// Where the kind's dialogs start: the folder its libraries were last chosen from while that is
// still there, else the folder of `path`.
std::string start_folder(short kind, const std::string& path) {
  std::error_code ec;
  if (const SFDirectory* kept = SavedSFState::GetDefaultFolder(kind))
    if (!kept->path.empty() && fs::is_directory(kept->path, ec))
      return fs::path(kept->path).parent_path().string();
  return folder_of(path);
}

// The closing slash matters because start_folder takes the parent of what is kept: "/a/b/x.lib" is
// kept as "/a/b/" and comes back as "/a/b". Without the slash it would come back as "/a".
void keep_folder(short kind, const std::string& chosen) {
  if (SFDirectory* kept = SavedSFState::GetDefaultFolder(kind))
    kept->path = fs::path(chosen).parent_path().string() + "/";
}

}  // namespace

void LibraryPreview::take(const std::string& path) {
  if (path == path_) return;
  close();
  // Set after close(), which clears it, and before the checks below, so a file that cannot be
  // opened is not tried again at each redraw while it stays selected.
  path_ = path;
  const LibraryKindRow* row = library_kind_row(kind_);
  std::error_code ec;
  if (!row || path.empty() || !fs::is_regular_file(path, ec)) return;
  if (row->storage == LibraryStorage::Portfolio) {
    // A port the program keeps open is only borrowed: ownsFile_ stays false, so close() leaves it
    // open.
    if (portfolio_port* global = global_port_for(path)) {
      source_.portA = global;
      return;
    }
    source_.portA = open_port_file(path);
    ownsFile_ = source_.portA != nullptr;
    opens_ += ownsFile_ ? 1 : 0;
    return;
  }
  // A file of a script data kind that is not itself a script data file falls through to the
  // resource branch at the end.
  if (row->storage == LibraryStorage::ScriptData && is_script_data_file(path)) {
    // A script file open already (the current one) is shared, its use counted.
    for (scr_file* open : script_files())
      if (same_library_path(open->path, path)) {
        source_.script = open;
        ++open->use_count;
        return;
      }
    source_.script = open_script_file(path, kScriptFileRead);
    ownsFile_ = source_.script != nullptr;
    // Counted like a shared file, so close() can lower the count in both cases.
    if (ownsFile_) ++source_.script->use_count;
    opens_ += ownsFile_ ? 1 : 0;
    return;
  }
  bool wasOpen = false;
  source_.file = open_library_rsrc_file(path, wasOpen);
  // A file that was open before belongs to someone else and must not be closed here; -1 means that
  // nothing was opened.
  ownsFile_ = source_.file != -1 && !wasOpen;
  opens_ += ownsFile_ ? 1 : 0;
}

// Undoes take(). A script's count is lowered whether the file was shared or opened here, but the
// file is closed only if it was opened here and nobody else counts on it. Everything is reset at
// the end, so the destructor's call after an explicit one finds nothing to do.
void LibraryPreview::close() {
  if (source_.script) {
    if (source_.script->use_count > 0) --source_.script->use_count;
    if (ownsFile_ && source_.script->use_count == 0) close_script_file(source_.script);
    source_.script = nullptr;
  }
  if (ownsFile_) {
    if (source_.portA) close_port_file(source_.portA);
    if (source_.file != -1) platform::ResourceStore::Instance().CloseFile(source_.file);
  }
  source_ = {};
  ownsFile_ = false;
  path_.clear();
}

void LibraryPreview::draw(cairo_t* cr, const platform::Rect& pane) {
  // The grid is laid out afresh at each draw and so follows the pane's size: a pane of 101 by 115
  // leaves 100 by 100 for the list. The white fill covers the whole pane, margins included.
  const platform::Rect listRect{pane.x, pane.y, pane.width - 1, pane.height - 15};
  const LibraryGrid grid = redo_list_display(source_, get_library_item_icon_ostype(kind_), listRect, false);
  cairo_save(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_rectangle(cr, pane.x, pane.y, pane.width, pane.height);
  cairo_fill(cr);
  draw_library_grid(cr, kind_, source_, grid, -1, false);
  cairo_restore(cr);
}

bool library_browser(short kind, std::string& path) {
  const LibraryKindRow* row = library_kind_row(kind);
  auto dialog = material_hooks().open_library_dialog;
  if (!row || !dialog) return false;
  LibraryDialogRequest request;
  request.title = library_text(row->title);
  request.folder = start_folder(kind, path);
  std::uint32_t types[2];
  // Only as many entries as library_browser_types reports are copied; the array is not
  // initialised, so the rest must not be read.
  request.types.assign(types, types + library_browser_types(kind, types));
  request.buttons = {{material_string(1, 7, "New Library"), row->newLibrary},
                     {material_string(1, 8, "More Libraries\u2026"), true}};
  LibraryPreview preview(kind);
  // The callback refers to the local preview, so the dialog must not keep or call it after
  // returning.
  request.preview = [&preview](cairo_t* cr, const platform::Rect& pane, const std::string& file) {
    preview.take(file);
    preview.draw(cr, pane);
  };
  request.previewWidth = kBrowserPreviewWidth;
  std::string chosen;
  // Stays -1 on a plain cancel, which then matches neither button below.
  int pressed = -1;
  const bool picked = dialog(request, chosen, pressed);
  // Releases the previewed file before new_library can run, as the user may name that same file
  // there and have it replaced.
  preview.close();
  if (!picked) {
    if (pressed == kBrowserWeb) {
      if (auto web = material_hooks().open_web_address)
        web(material_string(400, 155, "https://jotterine.example.org/libraries"));
      return false;
    }
    // The new file's folder is not remembered: keep_folder runs only for a library picked in the
    // dialog.
    if (pressed == kBrowserNewLibrary && row->newLibrary) return new_library(kind, path);
    return false;
  }
  path = chosen;
  keep_folder(kind, chosen);
  return true;
}

// Writes path only after the file has been made, so a cancelled or failed attempt leaves the
// caller's path alone.
bool new_library(short kind, std::string& path) {
  const LibraryKindRow* row = library_kind_row(kind);
  auto save = material_hooks().save_library_dialog;
  if (!row || !save) return false;
  std::string chosen;
  if (!save(library_text(row->prompt), material_string(1, 6, "Untitled Library"), row->fileType,
            start_folder(kind, path), chosen))
    return false;
  if (row->storage == LibraryStorage::Portfolio) {
    if (!create_port_file(chosen, row->fileType)) return false;
  } else if (row->storage == LibraryStorage::Resources) {
    std::error_code ec;
    // An error from the removal is not looked at; the result of CreateFile decides.
    fs::remove(chosen, ec);
    if (platform::ResourceStore::Instance().CreateFile(chosen) != 0) {
      material_stop_alert(kAlertLibraryNotOpened, fs::path(chosen).filename().string());
      return false;
    }
  } else {
    return false;  // script data files are made by the scripts' own library
  }
  path = chosen;
  return true;
}

namespace {

// The texts of each mode: message format, first button, second button.
struct LostItemTexts {
  // Numbers in string group 400; shipped holds the text passed along with each, in the same order.
  short message, go_on, stop;
  const char* shipped[3];
};
constexpr LostItemTexts kLostItemTexts[] = {
    {30,
     32,
     33,
     {"The script uses the %s \u201C%s\u201D, which the current library does not hold. Go on with the "
      "current %s?",
      "Go On", "Stop Script"}},
    {31,
     34,
     35,
     {"The %s \u201C%s\u201D cannot be found. Go on without it, keeping the current %s?", "Skip It",
      "Stop Script"}},
};

// Item numbers within the dialog, used both to set the texts and to tell which item was hit.
constexpr int kGoOn = 1;
constexpr int kStop = 2;
constexpr int kMessage = 3;

}  // namespace

std::string lost_item_message(const std::string& format, const std::string& kindName,
                              const std::string& item) {
  // Only "%s" is taken from the format, so that a string table cannot reach other conversions.
  const std::string fill[3] = {kindName, item, kindName};
  std::string out;
  int next = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    // Filled-in text is not scanned again, so an item named "%s" appears as it is. A fourth "%s",
    // another conversion such as "%d" and a lone "%" at the end are copied unchanged.
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's' && next < 3) {
      out += fill[next++];
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

bool handle_lost_lib_item(short kind, const std::string& item, short mode) {
  platform::DialogHost* host = platform::DialogHost::current();
  if (!host) return false;
  std::string error;
  // Loaded hidden so that the dialog appears only once its texts are in place.
  std::unique_ptr<platform::Dialog> dialog =
      platform::Dialog::load(*host, kLostItemDialog, error, platform::Dialog::Showing::Hidden);
  if (!dialog) return false;
  std::string kindName;
  get_library_item_str(kind, kindName);
  // Any mode other than 1 takes the first set of texts.
  const LostItemTexts& texts = kLostItemTexts[mode == 1 ? 1 : 0];
  dialog->setItemText(kGoOn, material_string(400, texts.go_on, texts.shipped[1]));
  dialog->setItemText(kStop, material_string(400, texts.stop, texts.shipped[2]));
  dialog->setItemText(
      kMessage, lost_item_message(material_string(400, texts.message, texts.shipped[0]), kindName, item));
  dialog->show();
  // Hits on other items are ignored and the dialog keeps waiting; zero or a negative result counts
  // as stopping.
  for (;;) {
    const int hit = dialog->modal();
    if (hit == kGoOn) return true;
    if (hit == kStop || hit <= 0) return false;
  }
}
