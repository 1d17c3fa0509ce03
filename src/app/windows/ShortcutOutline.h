// The shortcuts dialog's four outlines of commands (the application menus, the palette menus, the
// toolbox and the other commands), built from the command bars, and the summary of every shortcut
// written from them as an HTML page.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "app/core/FileDialogs.h"

struct MyDataBrowserItem {
  std::string guid;        // the command key
  bool container = false;  // opens a submenu; its rows follow it
  std::uint32_t parent = 0;
  std::uint16_t level = 0;  // 0 a top-level menu, 1 its items, 2 items of a submenu...
  bool readOnly = false;
  bool indented = false;
  bool operator==(const MyDataBrowserItem&) const = default;
};

// Rows by index, from 1 in building order; the index is the row's id in the list view.
using ShortcutOutline = std::map<std::uint32_t, MyDataBrowserItem>;

enum ShortcutTableKind : std::int16_t {
  kAppMenusTable = 1,
  kPalMenusTable = 2,
  kToolboxTable = 3,
  kOtherTable = 4
};

// The outline of a kind (kept in the windows' record, WindowsState.h), and the bar it is built from.
ShortcutOutline& OutlineOf(ShortcutTableKind kind);
const char* BarOf(ShortcutTableKind kind);

inline ShortcutOutline& g_AppMenus = OutlineOf(kAppMenusTable);
inline ShortcutOutline& g_PalMenus = OutlineOf(kPalMenusTable);
inline ShortcutOutline& g_Toolbox = OutlineOf(kToolboxTable);
inline ShortcutOutline& g_Other = OutlineOf(kOtherTable);

// Builds an outline afresh from the bar's items and their flyout bars (a bar met again inside
// itself is not walked twice).
void InitData(const std::string& barName, ShortcutOutline& table);
void BuildShortcutOutlines();

// The folder key set files and summaries were last chosen in.
SFDirectory& KeySetFolder();

void DumpAppMenus(std::string& stream, const ShortcutOutline& outline);
void DumpOther(std::string& stream, const ShortcutOutline& outline);
// The whole page, from the outlines as built and the current key table.
std::string ShortcutSummaryHtml();
// Asks where to save the summary and writes it; 0, 1 after Cancel, or an error code (told).
short HTMLSummary();
