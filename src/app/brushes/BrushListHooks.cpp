/*
 * Lets the drawer's controls list, show and switch brushes through a record of callbacks, so that
 * they need not know the brush library. Cells are read by index straight from `brush_selector` and
 * `variant_selector`, and files are looked up in the user's contents before the application's.
 * Text is a std::string on the control side and a length-prefixed string on the library side, so
 * lookups convert first and give up when a name does not fit. Installing fills the record and then
 * opens the drawer's sources; uninstalling closes those sources.
 */
#include "app/brushes/BrushListHooks.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/brushes/BrushSelectorBarHooks.h"
#include "brushlab/BLTrackerBuddy.h"
#include "brushlibrary/settings/BrushDrawerSources.h"
#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/files/BrushVariantFile.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "docwindow/tools/Tool.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/tools/ToolSwitch.h"
#include "docwindow/view/TsryEditArea.h"
#include "framework/NativePicture.h"
#include "framework/controls/BrushListHooks.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "palettes/WindowObjects.h"

namespace app {
namespace {

using Vonti::Tessary::Framework::BrushBytes;
using Vonti::Tessary::Framework::BrushCell;
using Vonti::Tessary::Framework::IBrushTrackerList;
using Vonti::Tessary::Framework::NativePicture;

constexpr short kBrushTool = 1;

// Takes the length from the first byte and not from a terminator, so zero bytes inside the text
// survive. Null gives an empty string.
std::string Text(unsigned char const* pascal) {
  return pascal ? std::string(reinterpret_cast<char const*>(pascal + 1), pascal[0]) : std::string();
}

// The count is a single byte, so a text over 255 bytes is refused with `out` untouched instead of
// being cut to a different name. "Oils" becomes the byte 4 and four letters, with no zero after
// them.
bool Pascal(std::string const& text, unsigned char (&out)[256]) {
  if (text.size() > 255) return false;
  out[0] = static_cast<unsigned char>(text.size());
  std::memcpy(out + 1, text.data(), text.size());
  return true;
}

// The first of the user's and the application's files that exists (and that `usable` takes).
template <class Compute>
std::string ExistingPath(Compute compute, bool (*usable)(std::string const&) = nullptr) {
  // The order of the domains is the rule that lets a user's file stand in front of the
  // application's file for the same brush.
  for (ContentDomain domain : {kUserDomain, kApplicationDomain}) {
    std::string path;
    std::error_code ec;
    // The tests depend on their order: `compute` fills the path, the disk is asked about it, and
    // `usable` opens only a file known to exist. The error code overload reports a disk error as
    // "no file" instead of throwing.
    if (compute(path, domain) && std::filesystem::is_regular_file(path, ec) && (!usable || usable(path)))
      return path;
  }
  return std::string();
}

// A preview picture that decodes: a damaged one of the user's gives way to the shipped one.
bool Decodes(std::string const& path) {
  // The picture is loaded only for this test and freed on return; the caller keeps just the path.
  const std::unique_ptr<NativePicture> picture(NativePicture::Load(TKVStringUTF8(path.c_str()), 0, true));
  return picture && picture->Valid();
}

// An index outside the list returns false and leaves `out` alone. A cell without a name shows its
// key, and a key too long for a length-prefixed string still yields a cell, only with no icon
// looked up.
bool CategoryCell(int index, BrushCell& out) {
  if (index < 0 || index >= int(brush_selector.cells.size())) return false;
  SelectorCell const& cell = brush_selector.cells[std::size_t(index)];
  out.key = cell.key;
  out.name = cell.name.empty() ? cell.key : cell.name;
  unsigned char key[256];
  if (Pascal(cell.key, key))
    out.iconPath = ExistingPath(
        [&](std::string& path, ContentDomain d) { return compute_category_icon_path(key, path, d); });
  return true;
}

bool VariantCell(int index, BrushCell& out) {
  if (index < 0 || index >= int(variant_selector.cells.size())) return false;
  SelectorCell const& cell = variant_selector.cells[std::size_t(index)];
  out.key = cell.key;
  out.name = cell.name.empty() ? cell.key : cell.name;
  // The preview is the variant's stroke picture (its nib file), the user's before the shipped one.
  SelectorCell const* category = brush_selector.selected_cell();
  // A nib file is found by category and variant together, so without a selected category the cell
  // keeps its key and name but gets no picture path.
  unsigned char c[256], v[256];
  if (category && Pascal(category->key, c) && Pascal(cell.key, v))
    out.picturePath = ExistingPath(
        [&](std::string& path, ContentDomain d) {
          return compute_library_variant_nib_path(brush_library_name, c, v, path, d);
        },
        Decodes);
  return true;
}

void SelectCategory(int index) {
  if (index < 0 || index >= int(brush_selector.cells.size())) return;
  // Looking through the drawer's categories keeps the brush in use.
  forceKeepCurrentVariant = true;
  // The range test returns before `forceKeepCurrentVariant` is raised. A return added between here
  // and the line that lowers it would leave the flag set for later switches.
  brush_selector.selected = index;
  const std::string key = brush_selector.cells[std::size_t(index)].key;  // switching may refill the list
  goto_brush_by_key(key);
  forceKeepCurrentVariant = false;
  note_category_shown();
}

// Goes from keys to path, from path to a parsed definition, and from that to bytes. `out` is
// written in the last step alone, so a false result leaves it as it was.
bool ReadVariant(std::string const& category, std::string const& variant, BrushBytes& out) {
  unsigned char c[256], v[256];
  if (!Pascal(category, c) || !Pascal(variant, v)) return false;
  // No `usable` test is passed, so the first file that exists is the one parsed.
  const std::string path =
      ExistingPath([&](std::string& p, ContentDomain d) { return compute_base_variant_path(c, v, p, d); });
  if (path.empty()) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  BrushDefinition definition;
  if (!open_from_XML(definition, in, variant.c_str())) return false;
  brush_to_bytes(definition, out);
  return true;
}

// The registry hands out the address of a slot, so one dereference gives the list, or null while
// the slot is empty.
IBrushTrackerList* TrackerList(char const* name) { return *get_tracker_buddy(name); }

// The recent brushes are one list, which the Tracker card may have made first: the strip holds it
// rather than making it anew, and lets it go when it goes.
bool IsRecent(char const* name) { return name && std::strcmp(name, "main") == 0; }

// For the recent brushes `counter` and `file` are not used, since the shared list is held as it
// is. Any other name gets a fresh list that the slot owns.
IBrushTrackerList* MakeTrackerList(char const* name, std::string const& counter, char const* file) {
  if (IsRecent(name)) return hold_main_tracker_list();
  BLTrackerBuddy** slot = get_tracker_buddy(name);
  // Deleting null does nothing, so the first call for a name takes the same path as a later one.
  delete *slot;
  *slot = nullptr;  // the old list's counter leaves the registry before the new one comes
  *slot = new BLTrackerBuddy(counter, file);
  return *slot;
}

void DestroyTrackerList(char const* name) {
  if (IsRecent(name)) {
    release_main_tracker_list();
    return;
  }
  // Clearing the slot after the delete makes a second call for the same name harmless.
  BLTrackerBuddy** slot = get_tracker_buddy(name);
  delete *slot;
  *slot = nullptr;
}

}  // namespace

// The whole record is replaced, so a member left out here gets its default value, and the names
// must stay in the order of the record's declaration. The lambdas capture nothing and read the
// selectors, `bdef` and the tool when called, so their answers follow later changes without
// installing again.
void installBrushListHooks() {
  Vonti::Tessary::Framework::brush_list_hooks() = {
      .category_count = [] { return int(brush_selector.cells.size()); },
      .selected_category = [] { return brush_selector.selected; },
      .category_cell = CategoryCell,
      .select_category = SelectCategory,
      .variant_count = [] { return int(variant_selector.cells.size()); },
      .variant_cell = VariantCell,
      .current_category_key = [] { return Text(CurrentBrushSelection::getCategoryKey()); },
      .current_variant_key = [] { return Text(CurrentBrushSelection::getVariantKey()); },
      .selected_category_key =
          [] {
            // This is the category the list shows, which can differ from the current brush's
            // category, because `SelectCategory` browses without changing the brush.
            SelectorCell const* cell = brush_selector.selected_cell();
            return cell ? cell->key : std::string();
          },
      .set_brush_variant_notify = set_brush_variant_notify,
      .read_variant = ReadVariant,
      .current_brush = [](BrushBytes& out) { brush_to_bytes(bdef, out); },
      .tracker_list = TrackerList,
      .make_tracker_list = MakeTrackerList,
      .destroy_tracker_list = DestroyTrackerList,
      .select_brush_tool = [] { set_tool(kBrushTool); },
      .erase_ghost =
          [] {
            if (CTool* tool = CToolSelector::GetCurrentTool())
              tool->EraseGhost(TsryEditArea::GetCurrent(), false);
          },
      .hide_selector_window_outside = hide_selector_window_outside,
      .keeps_drawer_open = press_on_brush_selector_bar,
  };
  open_brush_drawer_sources();
}

// A failed read is told on stderr only and the step still returns true; the context and the error
// text are not used.
bool loadRecentBrushes(AppContext&, std::string&) {
  if (!load_tracker_list()) std::fprintf(stderr, "jotterine: the recent brushes could not be read whole\n");
  return true;
}

// Unlike loading, a failure to save is passed on to the caller.
bool saveRecentBrushes() { return save_tracker_list(); }

void uninstallBrushListHooks() { close_brush_drawer_sources(); }

}  // namespace app
