// The kinds of library files: which file types hold each material's items, the resource type of
// the items listed, how the library is stored, and the texts each kind shows.
#pragma once

#include <cstdint>
#include <string>

// The kinds, as scripts, commands and the browser number them.
constexpr short kLibraryKindPapers = 1;
constexpr short kLibraryKindSelections = 2;
constexpr short kLibraryKindLooks = 3;
constexpr short kLibraryKindScripts = 4;
constexpr short kLibraryKindPortfolio = 5;
constexpr short kLibraryKindGradients = 6;
constexpr short kLibraryKindWeaves = 7;
constexpr short kLibraryKindLightings = 8;
constexpr short kLibraryKindPatterns = 9;
constexpr short kLibraryKindNozzles = 10;
// Only the lost-item dialog knows these: a brush library a script names, a variant of it.
constexpr short kLibraryKindBrushLibrary = 11;
constexpr short kLibraryKindBrushVariant = 12;

enum class LibraryStorage : std::uint8_t { Resources, Portfolio, ScriptData };

// A string of a numbered list, with the text it ships with.
struct LibraryText {
  short list = 0, index = 0;
  const char* shipped = nullptr;
};

struct LibraryKindRow {
  short kind;
  LibraryStorage storage;
  std::uint32_t fileType;
  std::uint32_t secondType;   // 0: none
  std::uint32_t iconType;     // the item type the browser lists ('PICT' for portfolio kinds)
  std::uint32_t itemType;     // the item type the mover copies
  std::uint32_t pictureType;  // the small pixel picture of the same name a cell shows; 0: none
  bool newLibrary;            // the browser's New Library button is enabled
  LibraryText title;          // the browser's title
  LibraryText prompt;         // the new library's save prompt
  LibraryText moverTitle, moverLabel, openTitle, renameTitle;
};

// The row of a kind from 1 to 10, or null.
const LibraryKindRow* library_kind_row(short kind);

// The file type of a kind's libraries, 0 for a kind without one.
std::uint32_t get_library_ostype(short kind);
// The type of the items the browser lists: 'PICT' for every kind the table lists none for.
std::uint32_t get_library_item_icon_ostype(short kind);
// The kind's name in the lost-item message; empty for kinds that have none (lightings).
bool get_library_item_str(short kind, std::string& name);
// A kind whose library is a data file rather than a resource file: portfolios always, scripts
// when the file is a script data file.
bool library_is_data_based(short kind, std::uint32_t fileType);
// The types the browser offers for a kind (1 or 2); the count.
int library_browser_types(short kind, std::uint32_t types[2]);

// A string of a list, as the string tables give it.
std::string library_text(const LibraryText& text);
