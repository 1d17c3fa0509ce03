/*
 * Shows the scripts of the current library as a drop-down of named thumbnails and makes the chosen
 * one the current script. The cells are rebuilt from the script data file or the resource file,
 * whichever the scripting state names, and have to be rebuilt whenever that storage changes. One
 * selector, made on first use, serves all drawing and clicks. A cell can also become a command
 * that remembers library and script by name, and on running reopens that library if needed and
 * starts playback.
 */
#include "app/scripts/ScriptSelector.h"

#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "base/ResourceStore.h"
#include "brushlibrary/variants/LookPreviews.h"
#include "documents/DocumentsHooks.h"
#include "kvcore/files/KVFile.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "palettes/ControlProcedures.h"
#include "palettes/PaletteObj.h"
#include "palettes/PaletteRecords.h"
#include "palettes/UpdateTable.h"
#include "palettes/custom/CommandMgr.h"
#include "palettes/custom/CustomPaletteHooks.h"
#include "palettes/custom/LibraryFinder.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "scripting/Playback.h"
#include "scripting/ScriptControls.h"
#include "scripting/ScriptSessionHooks.h"
#include "scripting/ScriptingState.h"
#include "scripting/SessionLibrary.h"
#include "scripting/sessions/ScriptDataFile.h"
#include "scripting/sessions/Sessions.h"

using platform::CurrentResourceFileScope;
using platform::ResourceStore;

namespace {

constexpr std::uint32_t kScriptResourceFileType = four_char_code("QZSE");
constexpr std::uint32_t kScriptDataFileType = four_char_code("T4SD");

// Kept for the rest of the run, and not destroyed at exit, when the windows it drew in are gone.
CScriptSelector*& instance() {
  // Handed out by reference so that getInstance can fill the pointer and finalize can clear it.
  static CScriptSelector* made = nullptr;
  return made;
}

std::string from_pascal(const unsigned char* name) {
  return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

void to_pascal(const std::string& text, unsigned char* name) {
  // The length has to fit in one byte, so a text of 300 bytes is cut to its first 255. The target
  // needs room for 256 bytes.
  const std::size_t n = std::min<std::size_t>(text.size(), 255);
  name[0] = static_cast<unsigned char>(n);
  std::memcpy(name + 1, text.data(), n);
}

// The thumbnail resampled to the cell's side; null when that fails.
std::optional<PicBytes> cell_icon(const PicBytes& thumbnail) {
  return resize_pic_bytes(thumbnail, CScriptSelector::kThumbnailSide, CScriptSelector::kThumbnailSide);
}

PicBytes blank_icon(short side) {
  const std::vector<std::uint32_t> white(std::size_t(side) * side, 0x00FFFFFFu);
  return make_pic_bytes(side, side, white.data());
}

}  // namespace

namespace Vonti::Tessary::Commands {

namespace {
const CCommandRegistrar<CCmdDoScript> cmdRegCCmdDoScript;

bool is_file(const std::string& path) {
  // With an error code the check doesn't throw: a path that can't be examined counts as no file.
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::string in_folder(const std::string& folder, const std::string& name) {
  LibrarySearch at;
  at.library_folder = folder;
  return at.path(name);
}

// The script library `name`: searched from the program's folder among files of either kind, else
// in the user's data folder (where recordings go, whatever their file's name), else in the user's
// folder. Empty when there is none.
std::string find_script_library(const std::string& name) {
  LibrarySearch search;
  auto app = custom_palette_hooks().application_folder;
  const std::string start = app ? app() : std::string();
  // A match here wins over a library of the same name in the two folders tried below.
  if (!start.empty() &&
      get_library_vrefnum(start, {kScriptResourceFileType, kScriptDataFileType}, name, search))
    return search.path(name);
  TKVStringUTF8 support;
  // When the data folder can't be had, the search simply goes on to the user's folder.
  if (TKVFile::GetApplicationSupportPath(support) == kKVNoErr) {
    const std::string path = in_folder(support.ToUTF8(), name);
    if (is_file(path)) return path;
  }
  auto user = documents_hooks().user_folder;
  const std::string path = in_folder(user ? user() : std::string(), name);
  return is_file(path) ? path : std::string();
}
}  // namespace

std::string CCmdDoScript::GetCommandName() const { return std::string(kCommandNamespace) + "CCmdDoScript"; }

CDropDownListControl* CCmdDoScript::getSelector() const { return &CScriptSelector::getInstance(); }

void CCmdDoScript::Execute() {
  // Libraries are compared by file name without folder, the form in which GetCommand stored it.
  // When the names match, nothing is reopened and the cells stay as they are.
  if (m_library != current_session_file_name()) {
    // The kind of library is told by its content, as the library button tells it.
    const std::string path = find_script_library(m_library);
    if (path.empty() || !open_session_file(path, is_script_data_file(path))) return;
    // The cells still list the previous library's scripts. A selector not yet made needs no reset,
    // as it reads the new library when it is created.
    if (CScriptSelector::exists()) CScriptSelector::getInstance().ResetData();
  }
  // The name is looked up after the switch, so it is sought in the command's own library. If it
  // isn't there, a running playback goes on undisturbed.
  const short script = session_id_named(m_name);
  if (script < 0) return;
  playback_stop(true);
  // The modal menu state is set before playback is prepared and taken back if that fails;
  // otherwise the menus would stay modal with nothing playing.
  if (auto modal = script_session_hooks().modal_menu_state) modal(true);
  if (playback_init(script, 1)) session_begin();
  else if (auto modal = script_session_hooks().modal_menu_state) modal(false);
}

void CCmdDoScript::AddToUpdateTable(palettes::palette_obj* button) {
  // The button joins the Play button's update category. RemoveFromUpdateTable has to name the same
  // category and button to undo this.
  if (button) palettes::update_table_manager(true, kCategoryPlayButton, button);
}

void CCmdDoScript::RemoveFromUpdateTable(palettes::palette_obj* button) {
  if (button) palettes::update_table_manager(false, kCategoryPlayButton, button);
}

}  // namespace Vonti::Tessary::Commands

std::string current_session_file_name() {
  const ScriptingState& s = scripting_state();
  std::string path;
  if (s.session_storage_type == kStorageScriptFile) {
    if (scr_file* file = GetSessionScriptFile()) path = file->path;
  } else if (s.session_rsrc_file >= 0) {
    path = ResourceStore::Instance().FilePath(s.session_rsrc_file);
  }
  // Gives just the last part of the path, so "/a/b/Mine" becomes "Mine". With no storage open the
  // result is empty.
  return path.empty() ? std::string() : std::filesystem::path(path).filename().string();
}

CScriptSelector::CScriptSelector() {
  // The constructor reads no scripts; getInstance fills the cells after construction.
  m_settingsID = kSettingsId;
  SetViewMenu(kViewMenu);
}

CScriptSelector& CScriptSelector::getInstance() {
  CScriptSelector*& made = instance();
  if (!made) {
    // The pointer is stored before ResetData runs, since that may select a script and set off
    // further calls. Any that come back to getInstance then find this object instead of making a
    // second one.
    made = new CScriptSelector();
    made->ResetData();
    made->ApplyFilter();
  }
  return *made;
}

bool CScriptSelector::exists() { return instance() != nullptr; }

void CScriptSelector::finalize() {
  // Deleting null does nothing, so this may be called without a selector or twice. With the
  // pointer cleared, a later getInstance builds a new one.
  delete instance();
  instance() = nullptr;
}

void CScriptSelector::ResetData() {
  ClearCells();
  const ScriptingState& s = scripting_state();
  Cells cells;
  // Goes false when a thumbnail can't be resampled. That ends the reading and empties the whole
  // list, so a partial list is not shown.
  bool complete = true;
  if (s.session_storage_type == kStorageScriptFile) {
    scr_file* file = GetSessionScriptFile();
    const short count = file ? get_number_scripts(file) : 0;
    for (short ordinal = 0; ordinal < count && complete; ++ordinal) {
      // Scripts are counted by ordinal but read by index, so the ordinal is translated first. One
      // whose information can't be read is left out without ending the loop.
      const short index = get_scriptid_ind(file, ordinal);
      unsigned char name[256] = {};
      bool hasThumbnail = false;
      if (!get_script_info(file, index, name, &hasThumbnail)) continue;
      // The blank stands in for a script that has no thumbnail or whose thumbnail can't be loaded;
      // neither case counts as a failure.
      PicBytes icon = blank_icon(kBlankSide);
      std::vector<std::uint8_t> thumbnail;
      if (hasThumbnail && load_script_thumbnail(file, index, thumbnail)) {
        std::optional<PicBytes> small = cell_icon(thumbnail);
        if (!small) complete = false;
        else icon = std::move(*small);
      }
      if (complete)
        cells.push_back(std::make_unique<CellInfo>(from_pascal(name), std::string(), std::move(icon)));
    }
  } else if (s.session_rsrc_file >= 0) {
    // Makes the library the current resource file for this block, because the calls for one file's
    // resources below work on the current file.
    CurrentResourceFileScope scope(s.session_rsrc_file);
    ResourceStore& store = ResourceStore::Instance();
    const int count = scope.ok() ? store.CountOne(kScriptFirstChunk) : 0;
    // Resource indexes run from 1 to the count inclusive.
    for (int i = 1; i <= count && complete; ++i) {
      const platform::ResourceHandle script = store.GetOneIndexed(kScriptFirstChunk, i);
      if (!script) continue;
      // The id and name are copied out before the handle is released; the id then finds the
      // thumbnail, stored under the same number.
      const std::int16_t id = script->id();
      const std::string name = script->name();
      store.Release(script);
      PicBytes icon = blank_icon(kThumbnailSide);
      if (const platform::ResourceHandle stored = store.GetOne(kSessionThumbnail, id)) {
        // The conversion reads the stored bytes, so it has to come before the release.
        std::optional<std::vector<std::uint8_t>> thumbnail = convertSESP(stored->data);
        store.Release(stored);
        // A thumbnail too short for its own rectangle shows blank.
        if (thumbnail) {
          std::optional<PicBytes> small = cell_icon(*thumbnail);
          if (!small) complete = false;
          else icon = std::move(*small);
        }
      }
      if (complete) cells.push_back(std::make_unique<CellInfo>(name, std::string(), std::move(icon)));
    }
  }
  if (!complete) cells.clear();
  m_cells = std::move(cells);
  if (m_cells.empty()) {
    // -1 means no selection, and OnSelectionChanged and GetCommand both turn it away.
    m_selected = -1;
    return;
  }
  // The current script stays selected wherever the rebuild put it.
  const int current = GetIndexByKey(from_pascal(s.cur_session_name));
  // If the current script isn't in the list, an index still in range is kept and any other becomes
  // 0. With 3 cells, 2 stays 2 while 5 falls back to the first cell.
  if (current >= 0) m_selected = current;
  else if (m_selected < 0 || m_selected >= GetCellCount()) m_selected = 0;
  // After such a fallback this makes the selected cell's script the current one, so a reset can
  // change the current script.
  OnSelectionChanged();
}

void CScriptSelector::OnSelectionChanged() {
  if (m_selected < 0 || m_selected >= GetCellCount()) return;
  const std::string key = GetSelectedKey();
  // Choosing the current script again leaves a running playback alone.
  if (key == from_pascal(scripting_state().cur_session_name)) return;
  // One length byte and up to 255 characters, the most that to_pascal writes.
  unsigned char name[256] = {};
  to_pascal(key, name);
  set_script(name);  // shows the name in the script controls (category 146)
}

std::unique_ptr<Vonti::Tessary::Commands::CCommand> CScriptSelector::GetCommand(short index) {
  // An index outside the cells gives no command, so callers must expect null.
  if (index < 0 || index >= GetCellCount()) return nullptr;
  const std::string key = GetKey(index);
  return std::make_unique<Vonti::Tessary::Commands::CCmdDoScript>(current_session_file_name(), key, key);
}

namespace app {

namespace {

void draw_script_selector(palettes::palette_obj* object, Rect*) {
  // A palette without a window has nothing to draw on. Past this check, the first draw creates the
  // selector and reads the library.
  if (!object || !object->palette || !object->palette->window) return;
  CScriptSelector::getInstance().OnDraw(object->palette->window, object->rect);
}

void script_selector_hit(palettes::palette_obj* object, const platform::Event* event) {
  if (!object || !object->palette || !object->palette->window || !event) return;
  CScriptSelector& selector = CScriptSelector::getInstance();
  // The storage may have gained or lost scripts since the list was read.
  selector.ResetData();
  // The filter is applied after the reset, as in getInstance, because the reset has just replaced
  // the cells.
  selector.ApplyFilter();
  // The object's rectangle and the click are relative to the window's content, while the selector
  // is given global positions. With the content at (200, 300), a left edge of 10 becomes 210 and a
  // click at (15, 8) becomes (215, 308).
  const platform::Rect content = platform::contentRect(*object->palette->window);
  const Rect& r = object->rect;
  const Rect global{short(r.top + content.y), short(r.left + content.x), short(r.bottom + content.y),
                    short(r.right + content.x)};
  // The event is const and belongs to the caller, so the shifted position goes into a copy.
  platform::Event press = *event;
  press.where = {event->where.x + content.x, event->where.y + content.y};
  selector.SelectorMouseDown(global, press);
}

}  // namespace

void install_script_selector_procedures() {
  using palettes::ProcSlot;
  palettes::register_control_procedure<ProcSlot::draw_script_selector>(draw_script_selector);
  palettes::register_control_procedure<ProcSlot::script_selector_hit>(script_selector_hit);
}

}  // namespace app
