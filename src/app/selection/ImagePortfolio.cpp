/*
 * Keeps the open image portfolio and its chosen item, and places items from it on the current
 * document. Every access to the port goes through the contents manager, which may first have to
 * carry out an opening put off at start-up. The list reaches this code through hooks set by
 * open_start_image_portfolio: a pick updates the state, a double click works out a position and
 * places the item. Placing changes the layers, starts an undo step and then records itself for
 * scripts. Switching portfolios goes through open_portfolio, whether from the command or at
 * start-up.
 */
#include "app/selection/ImagePortfolio.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/base/DeferredWork.h"
#include "app/core/Prefs.h"
#include "app/selection/FloaterBodies.h"
#include "app/selection/ImagePortfolioTearOff.h"
#include "app/selection/ImagePortfolioTokens.h"
#include "docwindow/tools/ToolSwitch.h"
#include "docwindow/view/DocPoints.h"
#include "docwindow/view/TsryEditArea.h"
#include "materials/portfolios/FloatingItems.h"
#include "materials/LibraryBrowser.h"
#include "materials/libraries/LibraryMover.h"
#include "materials/MaterialHooks.h"
#include "materials/portfolios/PortfolioRecords.h"
#include "materials_selectors/ImageListHooks.h"
#include "materials_selectors/ImagePortfolioCard.h"
#include "picture/commands/LayerSelect.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "picture/model/GroupBounds.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoSave.h"
#include "scripting/ScriptingState.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/floaters/FloaterSelection.h"
#include "selection/masks/MaskList.h"
#include "workspace/ContentsManager.h"
#include "workspace/StringSubstitution.h"

namespace fs = std::filesystem;

namespace {

constexpr short kLayerAdjuster = 2;
constexpr std::size_t kNameLimit = 63;

PortfolioDataFile* data_file() { return ContentsManager::GetInstance().GetImagePortfolio(); }

void keep_portfolio_path(const std::string& path) {
  char* slot = prefs_libraries.entries[kLibPortfolio];
  // Clearing the slot first ends the path with a zero byte, as a path that fits is at least one
  // byte shorter than the slot. A path that is too long leaves the slot empty, and the next start
  // falls back to the workspace's portfolio.
  std::memset(slot, 0, kPrefsLibsEntrySize);
  // A path that does not fit is not kept: a cut one would name another file.
  if (path.size() < kPrefsLibsEntrySize) std::memcpy(slot, path.data(), path.size());
}

std::string display_name(const std::string& key) {
  std::string shown;
  if (CStringSubstitution::initInstance() && CStringSubstitution::getInstance().getDisplayString(key, shown))
    return shown;
  return key;
}

// Inserts `item` into the document's layers: after the current layer when there is one (which is
// deselected), else on top.
void insert_placed(canvas* doc, cruiser* item) {
  // The current layer is noted before it is deselected, since its place in the list is still
  // needed for the insertion.
  cruiser* current = is_floating(doc) ? doc->current_layer : nullptr;
  if (doc->current_layer) deselect_floater(doc, true);
  if (current) insqueue(current, item);
  else insqueue(doc->members.prev, item);
}

}  // namespace

image_portfolio_state& image_portfolio() {
  // The static is built before the contents manager is asked, because a waiting opening runs
  // open_portfolio, which calls back into this function and must find the same state.
  static image_portfolio_state state;
  // What the state says is that of the portfolio the start opens, once its opening waits no more
  // (a contents manager gone, at quit, has nothing waiting).
  if (ContentsManager* contents = ContentsManager::Existing()) contents->GetImagePortfolio();
  return state;
}

portfolio_port* GetImagePortfolioPort() {
  PortfolioDataFile* file = data_file();
  return file ? file->GetPortfolioPort() : nullptr;
}
std::string GetImagePortfolioFileName() { return image_portfolio().portfolio_file_name; }
std::string GetImagePortfolioFileFolder() { return image_portfolio().folder; }

bool open_portfolio(const std::string& path) {
  PortfolioDataFile* file = data_file();
  const std::string name = fs::path(path).filename().string();
  std::error_code ec;
  // A damaged file is refused by open_port_file with its own message; one that cannot be read at
  // all is told here.
  if (!file || !fs::is_regular_file(path, ec) || ::access(path.c_str(), R_OK) != 0) {
    material_stop_alert(kAlertPortfolioMessage, "The image portfolio \"" + name + "\" could not be opened.");
    return false;
  }
  portfolio_port* port = open_port_file(path);
  if (!port) return false;
  // The type is checked while the former portfolio is still installed. Nothing is replaced until
  // the new file has passed, so each failure above and here leaves port and state alone.
  if (port->header.fileType != kPortImagePortfolio) {
    close_port_file(port);
    material_stop_alert(kAlertPortfolioMessage, "\"" + name + "\" is not an image portfolio.");
    return false;
  }
  file->SetPortfolioPort(port);
  image_portfolio_state& state = image_portfolio();
  state.portfolio_file_name = name.substr(0, kNameLimit);
  state.folder = fs::path(path).parent_path().string();
  // The pointer is a position in the former file and means nothing in the new one, so the choice
  // is cleared along with the name.
  state.cur_item_pointer = kNullAttrPointer;
  state.cur_floater_name.clear();
  return true;
}

void set_portfolio(attr_pointer pointer) {
  image_portfolio_state& state = image_portfolio();
  state.cur_item_pointer = pointer;
  std::uint32_t type = 0;
  port_handle body = read_attr(GetImagePortfolioPort(), pointer, type);
  // A record that cannot be read, or is not an item, leaves the name empty although the pointer is
  // kept.
  state.cur_floater_name = body && type == kAttrItem ? item_name(item_record_of(*body)) : std::string();
}

bool ok_portfolio_place(const std::string& name) {
  // Outside a fully self-contained script there is nothing to write ahead of the placing.
  if (!scripting_state().script_fully_self_contained) return true;
  attr_pointer pointer = kNullAttrPointer;
  const item_body body = load_floater_from_library(name, pointer);
  // An item that is missing or is a group has no body. The placing is then refused, as the script
  // could not be played back without it.
  if (body.empty()) return false;
  std::string library = GetImagePortfolioFileName();
  Common2Mac_portfolio_library(library);
  put_item_body(nullptr, ItemBodyKind::floater, library, name, body);
  return true;
}

bool place_portfolio_item(Point where, const std::string& name, attr_pointer pointer) {
  canvas* doc = canvas::main_buffer;
  portfolio_port* port = GetImagePortfolioPort();
  if (!doc || !port || !ok_portfolio_place(name)) return false;
  // Broadcasting is held back while the layers, tool and lists change together. It is resumed
  // before the failure return too, so both outcomes leave it as it was found.
  const bool previous = temp_suspend_broadcasting();
  // A pointer that is still null after the lookup means there is no such item, and nothing is
  // made.
  if (pointer.null()) lookup_FLOT_resource(port, name, pointer);
  cruiser* made = pointer.null() ? nullptr : floating_item_instance(port, pointer, true, 1, true, &where);
  if (made) {
    // The layer shows the display name, while the state and the script record keep the item's own
    // name, which is what the lookup needs.
    made->name = TKVStringUTF8(display_name(name));
    // A group's rectangle is worked out here because its bounds are read further down for the
    // redraw.
    if (kind_of(made).group) compute_group_rect(as_group(made));
    // Mask use and inversion are cleared on the document and on the new layer alike, so the two
    // agree.
    doc->current_use_mask = 0;
    doc->current_mask_inverted = 0;
    if (auto* l = dynamic_cast<layer*>(made)) {
      l->use_mask = 0;
      l->mask_inverted = 0;
    }
    insert_placed(doc, made);
    set_floating_picture(doc, made);
    if (init_other_undo(doc, kUndoLayerAdded, kMenuTextPortfolioPlace, false)) {
      // The undo frame is told which layer this step added.
      top_undo_frame(doc)->layer_b = made;
      done_with_undo();
    }
    doc->changed = true;
    Rect shown = made->bounds;
    inval_picture_rect(doc, &shown);
    set_tool(kLayerAdjuster);
    mask_list_reset();
    flo_reset(true);
    image_portfolio().cur_floater_name = name;
  }
  temp_resume_broadcasting(previous);
  // A placing that failed is not recorded, so playback does not repeat it.
  if (!made) return false;
  rec_portfolio_place(where, name);
  return true;
}

bool portfolio_library_btn_proc() {
  // `path` goes in as the folder where the browser starts and comes back as the chosen file.
  std::string path = GetImagePortfolioFileFolder();
  if (!library_browser(kLibraryKindPortfolio, path) || !open_portfolio(path)) {
    redo_portfolio();
    return false;
  }
  // The path is kept after the file has opened, so a file that was refused is not tried again at
  // the next start.
  keep_portfolio_path(path);
  rec_portfolio_change(GetImagePortfolioFileName());
  redo_portfolio();
  reload_image_list(true);
  return true;
}

void CMDOpenImagesLib(const CMDParams&) { portfolio_library_btn_proc(); }

namespace {

// A double-clicked floater lands with its centre at the centre of the document's view (of the
// canvas without a view).
void place_in_view(attr_pointer pointer, const std::string& name) {
  canvas* doc = canvas::main_buffer;
  std::uint32_t type = 0;
  port_handle body = read_attr(GetImagePortfolioPort(), pointer, type);
  // The size test comes before the record is read as an item, because its width and height are
  // needed below.
  if (!doc || !body || type != kAttrItem || body->size() < std::size_t(kItemRecordFixed)) return;
  const item_attr_record item = item_record_of(*body);
  DocPoint centre(Point{short(doc->height / 2), short(doc->width / 2)});
  if (TsryEditArea* area = doc->GetEditArea()) {
    // The middle of the visible area is in window coordinates, whereas placing works in picture
    // coordinates, so it is converted.
    const Rect content = area->GetContentRect();
    centre = area->window_point_to_picture_point(
        WinPoint((content.left + content.right) / 2, (content.top + content.bottom) / 2));
  }
  // Placing wants the top-left corner, so half the item's size is taken off. With the centre at x
  // 400, y 300, an item 100 wide and 60 high goes to left 350, top 270.
  const Point where{short(centre.y - item.height / 2), short(centre.x - item.width / 2)};
  place_portfolio_item(where, name, pointer);
}

}  // namespace

void open_start_image_portfolio() {
  register_image_portfolio_procedures();
  ImageListHooks& list = image_list_hooks();
  list.pick = set_portfolio;
  list.place = place_in_view;
  list.tear_off_setup = image_tear_off_setup;
  list.tear_off = image_tear_off;
  const char* slot = prefs_libraries.entries[kLibPortfolio];
  // The read is bounded by the slot's size, so it stops there even if the stored bytes have no
  // terminating zero.
  const std::string kept(slot, strnlen(slot, kPrefsLibsEntrySize));
  std::error_code ec;
  // A file removed since is forgotten without a word; one that is there but damaged says so.
  if (!kept.empty() && fs::is_regular_file(kept, ec) && open_portfolio(kept)) return;
  // Else the workspace's own copy of the shipped portfolio (copied there on the first run).
  PortfolioDataFile* file = data_file();
  std::string name;
  ContentsManager::GetDefaultFileName(name, kContentPortfolio);
  // Nothing is put off when a portfolio is already open, or when there is no default name or
  // application folder to open it from.
  if (!file || file->GetPortfolioPort() || name.empty() || file->GetApplicationFolder().empty()) return;
  // Its first use or the idle pass opens it: a first start copies the shipped one only then.
  file->OpenLater([file, name] {
    // This runs after the function has returned, which is why `name` is captured by copy. Open
    // deals with the contents manager's file, and open_portfolio then installs the port and fills
    // the state.
    if (file->Open(name, 3, 0, false) == kContentNoErr) open_portfolio(file->GetPath(name));
  });
  app::deferUntilIdle("user's image portfolio", make_waiting_image_portfolio);
}

// Asking for the data file is enough to carry out a waiting opening, so the result is not used.
void make_waiting_image_portfolio() { data_file(); }

void redo_portfolio() { reload_image_list(false); }

void CMDImageListMode(const CMDParams&) { image_list_mode(0, kImageListMode); }
void CMDImageThumbMode(const CMDParams&) { image_list_mode(0, kImageThumbnailMode); }
int image_list_mode_checked() { return image_list_shown_mode() == kImageListMode ? 1 : 0; }
int image_thumb_mode_checked() { return image_list_shown_mode() == kImageThumbnailMode ? 1 : 0; }

void Common2Mac_portfolio_library(std::string& name) {
  std::string platformName, common;
  ContentsManager::GetDefaultFileName(platformName, kContentPortfolio, 0);
  ContentsManager::GetDefaultFileName(common, kContentPortfolio, 1);
  // Just the default portfolio's name is translated, and any other passes through unchanged. The
  // test for an empty default keeps an empty `name` from matching it and turning into a real one.
  if (!common.empty() && name == common) name = platformName;
}

void Mac2Common_portfolio_library(std::string& name) {
  std::string platformName, common;
  ContentsManager::GetDefaultFileName(platformName, kContentPortfolio, 0);
  ContentsManager::GetDefaultFileName(common, kContentPortfolio, 1);
  // The reverse step, with the same guard. assure_floater relies on it to find the default
  // portfolio under a name taken from a script.
  if (!platformName.empty() && name == platformName) name = common;
}

void CMDFloaterMover(const CMDParams&) {
  MoverStart start;
  // The open portfolio is handed to the mover as its first side, and the list is reloaded when the
  // dialog returns true.
  start.portA = GetImagePortfolioPort();
  if (mv_dialog(kLibraryKindPortfolio, start)) reload_image_list(true);
}
