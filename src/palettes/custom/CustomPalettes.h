// Custom palettes: cards of their own (numbers 46 and up in the card table) that the user fills
// with buttons, each carrying a command: icon buttons for items dragged out of the selectors,
// text buttons for menu commands. Buttons sit on a grid of 44-pixel cells. The palettes persist in
// "CustomPalettes.pal" of the user's workspace folder and are exported and imported through the
// same text format (see CustomPaletteFile.cpp).
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "raster/RasterTypes.h"

class CDropDownListControl;

namespace platform {
struct Point;
}

namespace palettes {
class palette_obj;
class score_card_object;
struct palette;
}  // namespace palettes

namespace Vonti::Tessary::Commands {
class CCustomPalCommand;
class CCmdMenuCmd;
}  // namespace Vonti::Tessary::Commands

namespace Vonti::Tessary::UI::Palettes {

using palettes::palette_obj;
using palettes::score_card_object;

// A custom palette's card: type 28 with these flags (0x2000 marks it custom).
constexpr long kCustomCardFlags = 0x8002000;
constexpr short kCustomCardMinHeight = 64;
constexpr short kNewPaletteBodyHeight = 64;
// The icon button and the text button.
constexpr short kPictureButtonType = 19;
constexpr long kIconButtonFlags = 0x8010a00;
constexpr long kMenuButtonFlags = 0x8000a00;
inline constexpr const char* kUseCommand = "Use Command";
inline constexpr const char* kCustomPalettesFileName = "CustomPalettes.pal";
// Unplaced palettes get their own windows, each this far below and right of the one before.
constexpr short kPaletteStep = 30;

class CustomPalettes {
 public:
  // A custom palette at slot `index` (-1, or a slot already taken: the next slot at the end),
  // titled `name` (null: "Custom Palette" and its number), its body `bodyHeight` high; with a
  // window at `rect` (global content) when `withWindow`. Null when it cannot be made.
  static score_card_object* Create(const Rect& rect, short index, const char* name, short bodyHeight,
                                   bool withWindow);
  // An icon button for the command, which it then owns; a command without an icon (or a null card)
  // is destroyed and makes nothing. The button, or null.
  static palette_obj* AddObjectButton(score_card_object* card,
                                      std::unique_ptr<Commands::CCustomPalCommand> command);
  // A text button for the menu command (one or two cells wide, as its text needs); null when
  // either is null.
  static palette_obj* AddMenuCommand(score_card_object* card, std::unique_ptr<Commands::CCmdMenuCmd> command);
  // The same for a new menu command placed after the last button.
  static palette_obj* AddMenuCommand(score_card_object* card, const char* name, const char* toolTip,
                                     const char* function);
  // The row of the last button and the last column it covers; -1 and -1 without a placed button.
  static void FindLastGridPos(const score_card_object* card, short& row, short& column);
  // False when a button of the card begins in `row` at one of the columns `column` to
  // `column + width - 1`.
  static bool IsGridPositionEmpty(const score_card_object* card, short column, short row, short width);
  // Item `index` of `list` (negative: its selected item) was dragged out and released at `where`
  // (global): it joins the custom palette under the point, or a new one.
  static void DropObject(platform::Point where, CDropDownListControl* list, short index);
  // Deletes the cards with their buttons; each array element becomes null.
  static void DeleteCustomPalettes(score_card_object** cards, short count);
  static void DeleteAllPalettes();
  // Every custom palette still without a window gets one: stacked from (100, 100), 30 pixels
  // apart, so that palettes no saved layout places are kept.
  static void GiveWindowsToUnplaced();

  // The file in the user's workspace folder; empty when there is no such folder.
  static std::string GetDefaultFileName();
  // One palette's record; nothing for a card without a window.
  static void WriteScoreCardData(score_card_object* card, std::ostream& stream, bool withIndex);
  // Every custom palette to the user's file, with their slots. Written to a temporary beside it
  // then renamed over it, so that a failed save leaves the old file whole. False when not saved.
  static bool SaveCustomPalettes();
  // The quit step: the user's file is written when it exists or when there is a palette to keep.
  static void SaveAtQuit();
  // The given palettes to `path`, without slots (an export). False when not saved.
  static bool SaveCustomPalettes(const char* path, score_card_object* const* cards, short count);
  // Reads a file: an explicit path (an import) gives the palettes windows; null reads the user's
  // file without windows. The number of palettes read.
  static int LoadCustomPalettes(const char* path);
  // The custom palettes' items at the end of the Window menu's Custom Palette submenu.
  static void RebuildCustomPalettesMenu();

  // Lays the palette's cards out again and fits it; a palette left without a card is disposed.
  static void RefreshPalette(palettes::palette* p);
  // Whether the card is a custom palette.
  static bool IsCustom(const palette_obj* card);
};

// The cells a text button takes for the width its text gave it: one below 45 pixels, else two.
constexpr short menu_button_cells(short width) { return width < 45 ? 1 : 2; }

// The slot a new custom palette takes: 46 while the table holds fewer, else its count.
short GetNextAddIndex();

}  // namespace Vonti::Tessary::UI::Palettes
