/*
 * Flattens the command bars into numbered rows and prints those rows as an HTML page of shortcuts.
 * Builder walks a bar depth first, so a submenu's rows directly follow its own row, and the page
 * relies on that order to keep commands under their menus. The outlines must be built before
 * ShortcutSummaryHtml is called, since it only reads them. Rows hold no shortcuts: these are
 * looked up by command key while the page is made.
 */
#include "app/windows/ShortcutOutline.h"

#include <cstdlib>
#include <set>
#include <vector>

#include "app/core/CommandsShortcuts.h"
#include "app/windows/KeySets.h"
#include "app/windows/WindowsState.h"
#include "app/core/ShortcutTexts.h"
#include "kvcore/xml/XmlText.h"
#include "app/commands/CommandsLabels.h"
#include "base/ResourceStore.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVString.h"
#include "platform/PlatformLog.h"

namespace {

constexpr const char* kSeparatorKey = "MenuFile|(-";
constexpr std::size_t kLabelLimit = 255;

struct Builder {
  ShortcutOutline& table;
  std::uint32_t counter = 1;
  std::set<std::string> walking;

  std::uint32_t Add(MyDataBrowserItem row) {
    table[counter] = std::move(row);
    return counter++;
  }

  void InsertSub(const BarData& bar, std::uint16_t level) {
    if (!walking.insert(bar.guid).second) return;
    // The container's row was added just before this call, so it is counter - 1, read before the
    // loop moves counter on. With a menu as row 1 and its submenu as row 3 holding rows 4 and 5,
    // the menu's next item is row 6 and still gets parent 1.
    const std::uint32_t parent = counter - 1;
    for (const std::string& key : bar.items) {
      const ItemData* item = CSCKManager::GetItem(key);
      if (!item || key == kSeparatorKey || bar.notCustomizable.contains(key)) continue;
      const BarData* flyout = item->flyoutBarRef.empty() ? nullptr : CSCKManager::FindBar(item->flyoutBarRef);
      // A submenu whose bar is empty gets no row, while one whose bar cannot be found is listed as
      // a plain command.
      if (flyout && flyout->items.empty()) continue;
      Add({key, flyout != nullptr, parent, std::uint16_t(level + 1), bar.readOnly.contains(key),
           bar.indented.contains(key)});
      if (flyout) InsertSub(*flyout, std::uint16_t(level + 1));
    }
    // Leaving the bar releases it, so the same submenu may appear under two menus; only nesting
    // inside itself is refused.
    walking.erase(bar.guid);
  }

  void InsertTop(const BarData& bar, const std::string& key) {
    const ItemData* item = CSCKManager::GetItem(key);
    if (!item) return;
    // Parent 0 marks a top row and matches no index, as counting starts at 1.
    Add({key, !item->flyoutBarRef.empty(), 0, 0, bar.readOnly.contains(key), bar.indented.contains(key)});
    if (const BarData* flyout =
            item->flyoutBarRef.empty() ? nullptr : CSCKManager::FindBar(item->flyoutBarRef))
      InsertSub(*flyout, 0);
  }
};

std::string S(short index) {
  std::wstring text;
  GetIndexString(text, kKeySetStrings, index);
  return w_to_utf8(text);
}

std::string Label(const MyDataBrowserItem& row) {
  std::wstring text;
  GetUIItemString(row.guid, text);
  std::string label = w_to_utf8(text);
  // Cut before the encoding, so the limit cannot split an escape sequence.
  if (label.size() > kLabelLimit) label.resize(kLabelLimit);
  return (row.indented ? "&nbsp;&nbsp;&nbsp;" : "") + EncodeXmlText(label);
}

void CommandRow(std::string& out, const MyDataBrowserItem& row) {
  const std::uint32_t key = CSCKManager::GetSCKey(row.guid);
  if (key == 0) out += S(22) + Label(row) + S(23);
  else out += S(22) + Label(row) + S(32) + EncodeXmlText(KeyWords(key)) + S(21);
}

std::string DocumentsFolder() {
  const char* home = std::getenv("HOME");
  return home && *home ? std::string(home) + "/Documents" : std::string();
}

}  // namespace

// An unknown kind falls back to the application menus here and in BarOf alike, so table and bar
// still match.
ShortcutOutline& OutlineOf(ShortcutTableKind kind) {
  switch (kind) {
    case kPalMenusTable:
      return windows_state().palette_menus;
    case kToolboxTable:
      return windows_state().toolbox;
    case kOtherTable:
      return windows_state().other;
    default:
      return windows_state().app_menus;
  }
}

const char* BarOf(ShortcutTableKind kind) {
  switch (kind) {
    case kPalMenusTable:
      return "PaletteMenus";
    case kToolboxTable:
      return "Toolbox";
    case kOtherTable:
      return "MenuOtherMenuBar";
    default:
      return "MainTessaryMenuBar";
  }
}

void InitData(const std::string& barName, ShortcutOutline& table) {
  table.clear();
  const BarData* bar = CSCKManager::FindBar(barName);
  if (!bar) return;
  Builder builder{table, 1, {}};
  // The outer bar counts as being walked, so a flyout that leads back to it adds no rows.
  builder.walking.insert(bar->guid);
  for (const std::string& key : bar->items) builder.InsertTop(*bar, key);
}

void BuildShortcutOutlines() {
  for (ShortcutTableKind kind : {kAppMenusTable, kPalMenusTable, kToolboxTable, kOtherTable})
    InitData(BarOf(kind), OutlineOf(kind));
}

SFDirectory& KeySetFolder() {
  static SFDirectory folder;
  return folder;
}

// Prints levels 0 and 1 and the plain commands of level 2; submenus at level 2 and whatever lies
// deeper are left out.
void DumpAppMenus(std::string& out, const ShortcutOutline& outline) {
  for (const auto& [index, row] : outline) {
    const std::uint32_t key = CSCKManager::GetSCKey(row.guid);
    if (row.level == 0) {
      out += S(20) + Label(row) + S(21);
    } else if (row.level == 1) {
      if (row.container) out += S(24) + Label(row) + S(25);
      else CommandRow(out, row);
    } else if (row.level == 2 && !row.container) {
      if (key == 0) out += S(26) + Label(row) + S(27);
      else out += S(28) + Label(row) + S(29) + EncodeXmlText(KeyWords(key)) + S(21);
    }
  }
}

void DumpOther(std::string& out, const ShortcutOutline& outline) {
  for (const auto& [index, row] : outline)
    if (row.level == 0) CommandRow(out, row);
}

std::string ShortcutSummaryHtml() {
  std::string out;
  for (short i = 7; i <= 16; ++i) out += S(i);
  out += S(17) + S(34) + S(18) + S(19);
  DumpAppMenus(out, g_AppMenus);
  out += S(17) + S(35) + S(18) + S(19);
  DumpAppMenus(out, g_PalMenus);
  out += S(17) + S(36) + S(18) + S(33);
  DumpOther(out, g_Toolbox);
  out += S(17) + S(37) + S(18) + S(19);
  DumpOther(out, g_Other);
  return out + S(31);
}

short HTMLSummary() {
  SFDirectory& folder = KeySetFolder();
  // The Documents folder is offered only while no folder is known. The key set dialogs use the
  // same record.
  if (folder.path.empty()) folder.path = DocumentsFolder();
  std::string path;
  if (!PSaveFileDialog(&path, S(4), S(4), platform::fourCharCode("HTML"), &folder)) return 1;
  const std::string page = ShortcutSummaryHtml();
  const short error =
      platform::WriteFileAtomically(path, std::vector<std::uint8_t>(page.begin(), page.end()));
  if (error) {
    platform::platform_log("The shortcut summary \"" + path + "\" could not be written (error " +
                           std::to_string(error) + ").");
    return error;
  }
  return 0;  // the write flushed the file and its folder already
}
