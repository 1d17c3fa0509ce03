/*
 * Runs a modal dialog that shows two libraries of one kind side by side and copies, renames or
 * deletes items in them. mv_dialog builds a LibraryMover, which holds both sides and the
 * selection, and a MoverDialog, which turns presses and buttons into calls on it and repaints. A
 * side's source is a resource file, one or two portfolio ports, or a script data file, and this
 * decides which item functions do the work. The selection is an index into a side's grid, so the
 * grid is rebuilt after a change. The owns flags tell closeSide which files the side opened
 * itself.
 */
#include "materials/libraries/LibraryMover.h"

#include <filesystem>
#include <memory>

#include "base/Event.h"
#include "base/ResourceStore.h"
#include "materials/LibraryBrowser.h"
#include "materials/MaterialFiles.h"
#include "materials/MaterialHooks.h"
#include "materials/MaterialStrings.h"
#include "materials/libraries/GlobalLibraries.h"
#include "materials/libraries/LibraryKinds.h"
#include "materials/libraries/MoverItems.h"
#include "materials/portfolios/PortfolioFiles.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/windows/Frame.h"
#include "platform/windows/OverlayWindow.h"
#include "platform/windows/WindowViews.h"
#include "scripting/sessions/ScriptDataFile.h"

namespace {

namespace fs = std::filesystem;

std::string file_name(const std::string& path) { return fs::path(path).filename().string(); }

// The kind must have a row; mv_dialog returns before it builds a mover when there is none.
const LibraryKindRow& row_of(short kind) { return *library_kind_row(kind); }

bool is_portfolio(short kind) { return row_of(kind).storage == LibraryStorage::Portfolio; }

// Scripts live in script data files or, in older libraries, in resource files.
bool is_script_kind(short kind) { return row_of(kind).storage == LibraryStorage::ScriptData; }

// The script data file open already at `path` (the program's current one), or null.
scr_file* open_script_for(const std::string& path) {
  for (scr_file* file : script_files())
    if (same_library_path(file->path, path)) return file;
  return nullptr;
}

}  // namespace

// Fills the left side with what the caller has open already and leaves the right one closed. The
// owns flags stay false here, so closing the left side later does not close the caller's files.
LibraryMover::LibraryMover(short kind, const MoverStart& start) : kind_(kind), start_(start) {
  SideState& left = sides_[kLeft];
  if (is_portfolio(kind)) {
    left.source.portA = start.portA;
    left.source.portB = start.portB;
    // A side with two ports goes by the name and path of port A; port B shows up only through its
    // items.
    left.name = start.portA ? start.portA->name : std::string();
    left.path = start.portA ? start.portA->path : std::string();
  } else if (is_script_kind(kind) && start.script) {
    left.source.script = start.script;
    // Counts this side as a user of the file, to match the decrement in closeSide.
    ++start.script->use_count;
    left.path = start.script->path;
    left.name = file_name(left.path);
  } else {
    // Script kinds come here too when the caller passes no script data file, because their older
    // libraries are resource files.
    left.source.file = start.file;
    left.path = start.path;
    left.name = file_name(start.path);
  }
  rebuild(kLeft);
  rebuild(kRight);
}

LibraryMover::~LibraryMover() {
  closeSide(kLeft);
  closeSide(kRight);
}

void LibraryMover::setListRect(int side, const platform::Rect& rect) {
  sides_[side].rect = rect;
  rebuild(side);
}

// Reads the side's items again and lays them out in its rectangle. A selection on this side whose
// index now lies past the end is dropped: with cell 4 selected and 4 names left, 4 >= 4 clears it.
void LibraryMover::rebuild(int side) {
  SideState& s = sides_[side];
  s.grid = redo_list_display(s.source, row_of(kind_).itemType, s.rect, true);
  if (selectedSide_ == side && selectedCell_ >= int(s.grid.names.size())) select(-1, -1);
}

bool LibraryMover::holds(int side, const std::string& path) const {
  const SideState& s = sides_[side];
  if (s.source.portA && same_library_path(s.source.portA->path, path)) return true;
  if (s.source.portB && same_library_path(s.source.portB->path, path)) return true;
  if (s.source.script && same_library_path(s.source.script->path, path)) return true;
  // The path alone proves nothing about a resource file, so it counts only while a file is open.
  return s.source.file != -1 && !s.path.empty() && same_library_path(s.path, path);
}

// Works on a closed side only. Name and path are set after the source has opened, so a failed open
// leaves the side as it was.
bool LibraryMover::openSide(int side, const std::string& path) {
  if (isOpen(side) || path.empty()) return false;
  // One library on both sides would copy onto itself, and closing one side would close the
  // other's file under it.
  if (holds(1 - side, path)) {
    material_stop_alert(kAlertLibraryOnBothSides, file_name(path));
    return false;
  }
  SideState& s = sides_[side];
  if (is_portfolio(kind_)) {
    portfolio_port* global = global_port_for(path);
    // The caller's ports are looked for in start_ and not in the left side, so they are still
    // recognised after that side has been closed. Opening the same path again then reuses the port
    // instead of opening the file twice.
    if (!global && start_.portA && same_library_path(start_.portA->path, path)) global = start_.portA;
    if (!global && start_.portB && same_library_path(start_.portB->path, path)) global = start_.portB;
    s.source.portA = global ? global : open_port_file(path);
    if (!s.source.portA) return false;
    // A port that was found belongs to someone else; one opened here must be closed here.
    s.ownsPortA = !global;
  } else if (is_script_kind(kind_) && is_script_data_file(path)) {
    scr_file* shared = open_script_for(path);
    // A file that is open already is shared, and the use count below goes up in both cases.
    // closeSide relies on that count to see whether anyone else still uses the file.
    s.source.script = shared ? shared : open_script_file(path, kScriptFileReadWrite);
    if (!s.source.script) return false;
    s.ownsScript = !shared;
    ++s.source.script->use_count;
  } else {
    // wasOpen comes back true for a file that was open before the call, and the side then does not
    // own it.
    bool wasOpen = false;
    s.source.file = open_library_rsrc_file(path, wasOpen);
    if (s.source.file == -1) return false;
    s.ownsFile = !wasOpen;
  }
  s.path = path;
  s.name = file_name(path);
  rebuild(side);
  return true;
}

// Also serves the destructor, which calls it for both sides without asking whether they are open.
// The selection goes first, because it points into the grid that is about to be emptied.
void LibraryMover::closeSide(int side) {
  SideState& s = sides_[side];
  if (selectedSide_ == side) select(-1, -1);
  if (s.ownsPortA && s.source.portA) close_port_file(s.source.portA);
  if (scr_file* script = s.source.script) {
    // An owned script file is closed only when this side was its last user. With a count of 2 it
    // drops to 1 and the file is just flushed.
    if (script->use_count > 0) --script->use_count;
    if (s.ownsScript && script->use_count == 0) close_script_file(script);
    else flush_script_file(script);
  }
  if (s.source.file != -1) {
    // A file opened by others stays open but has its changes written out.
    if (s.ownsFile) platform::ResourceStore::Instance().CloseFile(s.source.file);
    else platform::ResourceStore::Instance().UpdateFile(s.source.file);
  }
  // The source is emptied before the rebuild, so the list is laid out again without the old items.
  s.source = {};
  s.ownsFile = s.ownsPortA = s.ownsScript = false;
  s.name.clear();
  s.path.clear();
  rebuild(side);
}

// Returns a copy of the name, or an empty string when nothing is selected. The callers below take
// it before rebuild replaces the list it comes from.
std::string LibraryMover::selectedName() const {
  if (selectedSide_ < 0 || selectedCell_ < 0) return {};
  const std::vector<std::string>& names = sides_[selectedSide_].grid.names;
  return selectedCell_ < int(names.size()) ? names[std::size_t(selectedCell_)] : std::string();
}

// Side and cell are set together or cleared together: a negative or too large index clears both,
// so testing selectedSide() is enough to know that something is selected.
void LibraryMover::select(int side, int cell) {
  if (side < 0 || cell < 0 || cell >= int(sides_[side].grid.names.size())) {
    selectedSide_ = selectedCell_ = -1;
    return;
  }
  selectedSide_ = side;
  selectedCell_ = cell;
}

bool LibraryMover::copySelected() {
  const int from = selectedSide_;
  const std::string name = selectedName();
  // The other side is 1 - from: 0 copies to 1, and 1 to 0.
  if (from < 0 || name.empty() || !isOpen(1 - from)) return false;
  const SideState& src = sides_[from];
  const SideState& dst = sides_[1 - from];
  bool copied = false;
  if (is_portfolio(kind_))
    copied = pf_copy_item(src.source.portA, src.source.portB, dst.source.portA, name, true);
  else if (src.source.script || dst.source.script)
    copied = sc_copy_item(src.source.script, dst.source.script, name);
  else copied = copy_item(kind_, src.source.file, dst.source.file, name);
  // The destination is listed again even after a failed copy; the selection stays on the source
  // item.
  rebuild(1 - from);
  return copied;
}

bool LibraryMover::removeSelected() {
  const int side = selectedSide_;
  const std::string name = selectedName();
  if (side < 0 || name.empty()) return false;
  const SideState& s = sides_[side];
  // On a side of two portfolio files only the first one changes.
  const bool removed = is_portfolio(kind_) ? delete_data_portfolio_item(s.source.portA, name)
                       : s.source.script   ? delete_data_sc_item(s.source.script, name)
                                           : delete_item(kind_, s.source.file, name);
  // Cleared so that the item which moves up into the freed cell does not become selected, where a
  // second press of the delete key would remove it.
  select(-1, -1);
  rebuild(side);
  return removed;
}

// The checks on length and duplicates are made here; the item functions for resource and script
// files do not look for a second item of the new name.
bool LibraryMover::renameSelected(const std::string& name) {
  const int side = selectedSide_;
  const std::string old = selectedName();
  if (side < 0 || old.empty() || name.empty()) return false;
  // The limit counts bytes, and 31 is also the most that counted_name can store after its length
  // byte. A name of 31 bytes passes, one of 32 is refused.
  if (name.size() > kMoverNameLimit) {
    material_stop_alert(kAlertMoverNameTooLong, std::to_string(kMoverNameLimit));
    return false;
  }
  for (const std::string& item : sides_[side].grid.names)
    if (item == name) {
      material_stop_alert(kAlertMoverNameTaken, name);
      return false;
    }
  const SideState& s = sides_[side];
  const bool renamed = is_portfolio(kind_) ? change_data_pf_item_name(s.source.portA, old, name)
                       : s.source.script   ? change_data_sc_item_name(s.source.script, old, name)
                                           : change_item_name(kind_, s.source.file, old, name);
  const int cell = selectedCell_;
  rebuild(side);
  select(side, cell);
  return renamed;
}

namespace {

using platform::Dialog;

// The rename dialog: OK while the field is not empty; a refused name keeps it open.
bool ask_new_name(LibraryMover& mover) {
  platform::DialogHost* host = platform::DialogHost::current();
  std::string error;
  std::unique_ptr<Dialog> dialog =
      host ? Dialog::load(*host, kMoverRenameDialog, error, Dialog::Showing::Hidden) : nullptr;
  if (!dialog) return false;
  dialog->setTitle(library_text(library_kind_row(mover.kind())->renameTitle));
  dialog->setItemText(3, mover.selectedName());
  dialog->selectText(3, 0, 32767);
  dialog->show();
  for (;;) {
    // Set again on each pass, so that OK follows the text in the field.
    dialog->setItemEnabled(1, !dialog->itemText(3).empty());
    const int hit = dialog->modal();
    if (hit == 2 || hit <= 0) return false;
    // renameSelected shows its own alert when it refuses a name; the loop then goes on with the
    // typed text still in the field.
    if (hit == 1 && mover.renameSelected(dialog->itemText(3))) return true;
  }
}

// The open dialog of one side: the kind's file types only.
std::string ask_library(short kind, const std::string& folder) {
  auto open = material_hooks().open_library_dialog;
  // Without a hook the result is the same as when the user cancels: an empty path.
  if (!open) return {};
  const LibraryKindRow* row = library_kind_row(kind);
  LibraryDialogRequest request;
  request.title = library_text(row->openTitle);
  request.folder = folder;
  std::uint32_t types[2];
  request.types.assign(types, types + library_browser_types(kind, types));
  std::string chosen;
  int pressed = -1;
  return open(request, chosen, pressed) ? chosen : std::string();
}

// Connects the dialog's items to the mover. It keeps references only, so the dialog and the mover
// must both outlive it.
class MoverDialog {
 public:
  MoverDialog(Dialog& dialog, LibraryMover& mover) : d_(dialog), mover_(mover) {
    for (int side : {0, 1}) {
      const platform::Rect r = d_.itemRect(listItem(side));
      mover_.setListRect(side, {r.x, r.y, r.width, r.height - 15});
      // The cell is passed as -1 for the side without the selection, so one list at most shows a
      // selected cell.
      d_.setUserItemDraw(listItem(side), [this, side](Dialog&, int, cairo_t* cr) {
        draw_library_grid(cr, mover_.kind(), mover_.source(side), mover_.grid(side),
                          mover_.selectedSide() == side ? mover_.selectedCell() : -1, true);
      });
    }
    d_.setRefCon(&mover_);
  }

  static int listItem(int side) { return side == 0 ? kMoverLeftList : kMoverRightList; }

  void refresh() {
    for (int side : {0, 1}) {
      const int open = side == 0 ? kMoverLeftOpen : kMoverRightOpen;
      d_.setItemText(
          open, mover_.isOpen(side) ? material_string(1, 122, "Close") : material_string(1, 121, "Open"));
      d_.setItemText(side == 0 ? kMoverLeftName : kMoverRightName, mover_.libraryName(side));
      d_.drawItem(listItem(side));
    }
    // New puts its library on the right, so that side has to be closed first.
    d_.setItemEnabled(kMoverNew, !mover_.isOpen(1));
    const bool selected = mover_.selectedSide() >= 0;
    d_.setItemEnabled(kMoverRename, selected);
    d_.setItemEnabled(kMoverRemove, selected);
    d_.setItemText(kMoverSelectedName, mover_.selectedName());
  }

  // A press in a list selects; a drag onto the other open list copies; a double click renames.
  bool press(const platform::Event& event) {
    const platform::Rect content = d_.contentBounds();
    // Events carry screen positions while the grids use the dialog's content area. With the
    // content at (100, 80), a press at (130, 95) becomes (30, 15).
    const platform::Point at{event.where.x - content.x, event.where.y - content.y};
    int side = -1;
    for (int s : {0, 1})
      if (mover_.grid(s).shape.view.contains(at)) side = s;
    if (side < 0 || !mover_.isOpen(side)) return false;
    const int cell = mover_.grid(side).cellAt(at);
    // A double click needs the same cell on the same side within the time limit; a press between
    // cells, with cell -1, does not count.
    const bool twice = cell >= 0 && cell == lastCell_ && side == lastSide_ &&
                       event.when - lastPress_ <= platform::kDoubleClickTicks;
    lastPress_ = event.when, lastCell_ = cell, lastSide_ = side;
    // A press between the cells of an open list clears the selection.
    mover_.select(side, cell);
    refresh();
    if (cell < 0) return false;
    platform::Backend& backend = d_.host().backend();
    platform::OverlayWindow square(backend.screen(), kLibraryCellWidth, kMoverCellHeight);
    drawSquare(square);
    const platform::Point end = platform::trackMouse(backend, event.where, [&](platform::Point p) {
      // Half the cell size is subtracted to keep the square centred on the pointer.
      square.moveTo({p.x - kLibraryCellWidth / 2, p.y - kMoverCellHeight / 2});
      square.show(true);
    });
    square.show(false);
    const platform::Point dropped{end.x - content.x, end.y - content.y};
    bool changed = false;
    // The drop is tested before the double click, so a quick second press that ends in a drag to
    // the other list copies and does not rename.
    if (mover_.isOpen(1 - side) && mover_.grid(1 - side).shape.view.contains(dropped)) {
      changed = mover_.copySelected();
    } else if (twice) {
      changed = ask_new_name(mover_);
    }
    refresh();
    return changed;
  }

  void openOrClose(int side) {
    if (mover_.isOpen(side)) {
      mover_.closeSide(side);
    } else {
      const std::string path = ask_library(mover_.kind(), {});
      if (!path.empty()) mover_.openSide(side, path);
    }
    refresh();
  }

  void makeNew() {
    std::string path;
    if (!mover_.isOpen(1) && new_library(mover_.kind(), path)) mover_.openSide(1, path);
    refresh();
  }

 private:
  static void drawSquare(platform::OverlayWindow& square) {
    platform::CairoContext cr(square.surface());
    // The SOURCE operator replaces pixels instead of blending, so painting with alpha 0 really
    // clears the surface to transparent.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    cairo_paint(cr);
    cairo_set_source_rgba(cr, 0.5, 0.5, 0.5, 1);
    cairo_set_line_width(cr, 1);
    const double dash[] = {1.0};
    cairo_set_dash(cr, dash, 1, 0);
    // The half-unit offset puts a line of width 1 exactly on one row of pixels; at whole
    // coordinates it would be spread over two.
    cairo_rectangle(cr, 0.5, 0.5, kLibraryCellWidth - 1, kMoverCellHeight - 1);
    cairo_stroke(cr);
    square.drawn();
  }

  Dialog& d_;
  LibraryMover& mover_;
  std::uint64_t lastPress_ = 0;
  int lastCell_ = -1, lastSide_ = -1;
};

}  // namespace

bool mv_dialog(short kind, const MoverStart& start) {
  const LibraryKindRow* row = library_kind_row(kind);
  platform::DialogHost* host = platform::DialogHost::current();
  if (!row || !host) return false;
  std::string error;
  // Loaded hidden, so that it appears only after the titles, lists and buttons have been filled
  // in.
  std::unique_ptr<Dialog> dialog = Dialog::load(*host, kMoverDialog, error, Dialog::Showing::Hidden);
  if (!dialog) {
    material_stop_alert(kAlertMoverMissing);
    return false;
  }
  dialog->setTitle(library_text(row->moverTitle));
  dialog->setItemText(kMoverKindLabel, library_text(row->moverLabel));
  LibraryMover mover(kind, start);
  MoverDialog ui(*dialog, mover);
  ui.refresh();
  dialog->show();
  bool changed = false;
  const platform::ModalFilter filter = [&](Dialog&, platform::Event& event, int& hit) {
    if (event.type == platform::EventType::MouseDown) {
      const platform::Rect content = dialog->contentBounds();
      const platform::Point at{event.where.x - content.x, event.where.y - content.y};
      if (!mover.grid(0).shape.view.contains(at) && !mover.grid(1).shape.view.contains(at)) return false;
      // The call stands before ||, because a change made earlier would otherwise short-circuit it
      // and the press would be ignored.
      changed = ui.press(event) || changed;
      hit = 0;
      return true;
    }
    // Characters 8 and 127 are backspace and delete. They remove the item only when no dialog item
    // has the focus.
    if (event.type == platform::EventType::KeyDown && (event.character == 8 || event.character == 127) &&
        mover.selectedSide() >= 0 && dialog->focusedItem() == 0) {
      changed = mover.removeSelected() || changed;
      ui.refresh();
      hit = 0;
      return true;
    }
    return false;
  };
  for (;;) {
    const int hit = dialog->modal(filter);
    if (hit == kMoverDone || hit <= 0) break;
    if (hit == kMoverLeftOpen) ui.openOrClose(0);
    if (hit == kMoverRightOpen) ui.openOrClose(1);
    if (hit == kMoverNew) ui.makeNew();
    if (hit == kMoverRename && mover.selectedSide() >= 0) {
      ask_new_name(mover);
      ui.refresh();
    }
    if (hit == kMoverRemove && mover.selectedSide() >= 0) {
      changed = mover.removeSelected() || changed;
      ui.refresh();
    }
  }
  // The mover is declared after the dialog and so is destroyed before it; the dialog must not keep
  // a pointer to it.
  dialog->setRefCon(nullptr);
  return changed;
}
