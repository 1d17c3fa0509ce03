/*
 * Holds the facts about each kind of library in two constant tables and answers questions from
 * them. The lookups about files and item types go through library_kind_row and choose their own
 * answer for a kind it does not find, such as 0 or 'PICT'. The lost-item names have a table of
 * their own, because they cover kinds 11 and 12, which have no library row, and leave out 8, which
 * has one.
 */
#include "materials/libraries/LibraryKinds.h"

#include "base/BigEndian.h"
#include "materials/MaterialStrings.h"

namespace {

using platform::fourCharCode;

// The item type of the portfolio rows, and the answer for a kind without a row.
constexpr std::uint32_t kPict = fourCharCode("PICT");
// A second file type offered for looks, gradients, weaves and lightings.
constexpr std::uint32_t kPresets = fourCharCode("TPRE");

using S = LibraryStorage;
// clang-format off
constexpr LibraryKindRow kRows[] = {
    {1, S::Resources, fourCharCode("QZPP"), 0, fourCharCode("QZPG"), fourCharCode("QZPG"), fourCharCode("QZPI"), false,
     {400, 148, "Open Paper Library"}, {1, 141, "Name the new paper library:"}, {1, 126, "Paper Mover"},
     {400, 76, "Papers"}, {1, 127, "Open a paper library"}, {1, 151, "Rename Paper"}},
    {2, S::Resources, fourCharCode("QZPF"), 0, fourCharCode("QZKT"), fourCharCode("QZKT"), 0, true,
     {400, 149, "Open Selection Library"}, {1, 142, "Name the new selection library:"}, {1, 130, "Selection Mover"},
     {400, 81, "Selections"}, {1, 131, "Open a selection library"}, {1, 150, "Rename Selection"}},
    {3, S::Resources, fourCharCode("QZBL"), kPresets, fourCharCode("BLKS"), fourCharCode("BLKS"), fourCharCode("PIKT"), false,
     {400, 143, "Open Brush Look Library"}, {1, 204, "Name the new brush look library:"}, {1, 200, "Brush Look Mover"},
     {400, 80, "Brush Looks"}, {1, 202, "Open a brush look library"}, {1, 206, "Rename Brush Look"}},
    {4, S::ScriptData, fourCharCode("T4SD"), fourCharCode("QZSE"), fourCharCode("RECS"), fourCharCode("RECS"), 0, true,
     {400, 151, "Open Script Library"}, {1, 205, "Name the new script library:"}, {1, 201, "Script Mover"},
     {400, 84, "Scripts"}, {1, 203, "Open a script library"}, {1, 207, "Rename Script"}},
    {5, S::Portfolio, fourCharCode("PICD"), 0, kPict, kPict, 0, true,
     {400, 144, "Open Image Portfolio"}, {1, 237, "Name the new image portfolio:"}, {1, 235, "Image Mover"},
     {400, 82, "Images"}, {1, 236, "Open an image portfolio"}, {1, 238, "Rename Image"}},
    {6, S::Resources, fourCharCode("QZGZ"), kPresets, fourCharCode("QZRI"), fourCharCode("QZRA"), fourCharCode("QZRI"), false,
     {400, 145, "Open Gradient Library"}, {1, 323, "Name the new gradient library:"}, {1, 320, "Gradient Mover"},
     {400, 77, "Gradients"}, {1, 317, "Open a gradient library"}, {1, 326, "Rename Gradient"}},
    {7, S::Resources, fourCharCode("QZWZ"), kPresets, fourCharCode("QZWI"), fourCharCode("WEAV"), fourCharCode("QZWI"), false,
     {400, 152, "Open Weave Library"}, {1, 322, "Name the new weave library:"}, {1, 319, "Weave Mover"},
     {400, 79, "Weaves"}, {1, 316, "Open a weave library"}, {1, 325, "Rename Weave"}},
    {8, S::Resources, fourCharCode("QZLZ"), kPresets, fourCharCode("LITE"), fourCharCode("LITE"), 0, true,
     {400, 146, "Open Lighting Library"}, {1, 321, "Name the new lighting library:"}, {1, 318, "Lighting Mover"},
     {400, 83, "Lightings"}, {1, 315, "Open a lighting library"}, {1, 324, "Rename Lighting"}},
    {9, S::Portfolio, fourCharCode("PATL"), 0, kPict, kPict, 0, false,
     {400, 150, "Open Pattern Library"}, {1, 489, "Name the new pattern library:"}, {1, 485, "Pattern Mover"},
     {400, 78, "Patterns"}, {1, 487, "Open a pattern library"}, {1, 491, "Rename Pattern"}},
    {10, S::Portfolio, fourCharCode("NOZL"), 0, kPict, kPict, 0, true,
     {400, 147, "Open Nozzle Library"}, {1, 490, "Name the new nozzle library:"}, {1, 486, "Nozzle Mover"},
     {400, 85, "Nozzles"}, {1, 488, "Open a nozzle library"}, {1, 492, "Rename Nozzle"}},
};
// clang-format on

// The kinds' names in the lost-item message; lightings have none.
struct LostName {
  short kind;
  LibraryText text;
};
constexpr LostName kLostNames[] = {
    {1, {400, 36, "paper"}},           {2, {1, 289, "path"}},     {3, {400, 25, "brush look"}},
    {4, {400, 28, "script"}},          {5, {1, 233, "image"}},    {6, {400, 27, "gradient"}},
    {7, {400, 26, "weave"}},           {9, {1, 358, "pattern"}},  {10, {400, 29, "nozzle"}},
    {11, {400, 135, "brush library"}}, {12, {400, 136, "brush"}},
};

}  // namespace

// Rows are matched by their kind, not by position, so their order carries no meaning. The pointer
// leads into the constant table: it stays valid and must not be freed.
const LibraryKindRow* library_kind_row(short kind) {
  for (const LibraryKindRow& row : kRows)
    if (row.kind == kind) return &row;
  return nullptr;
}

std::uint32_t get_library_ostype(short kind) {
  const LibraryKindRow* row = library_kind_row(kind);
  return row ? row->fileType : 0;
}

std::uint32_t get_library_item_icon_ostype(short kind) {
  const LibraryKindRow* row = library_kind_row(kind);
  return row ? row->iconType : kPict;
}

bool get_library_item_str(short kind, std::string& name) {
  for (const LostName& n : kLostNames)
    if (n.kind == kind) {
      name = library_text(n.text);
      return true;
    }
  // Cleared so that the caller's earlier text cannot pass for a name; kind 8 ends up here.
  name.clear();
  return false;
}

bool library_is_data_based(short kind, std::uint32_t fileType) {
  const LibraryKindRow* row = library_kind_row(kind);
  if (!row) return false;
  // Kind 4 depends on the file: 'T4SD' is a data file, while its second type 'QZSE' is not.
  // Portfolio kinds answer true whatever type is passed.
  if (row->storage == LibraryStorage::ScriptData) return fileType == row->fileType;
  return row->storage == LibraryStorage::Portfolio;
}

int library_browser_types(short kind, std::uint32_t types[2]) {
  const LibraryKindRow* row = library_kind_row(kind);
  if (!row) return 0;
  // The caller provides room for two types; both are written, the second as 0 when there is none.
  // Kind 3 gives 'QZBL' and 'TPRE' and returns 2; kind 1 gives 'QZPP' and 0 and returns 1. An
  // unknown kind leaves the array as it was.
  types[0] = row->fileType;
  types[1] = row->secondType;
  return row->secondType ? 2 : 1;
}

// An entry without shipped text counts as no string at all: the result is empty and the tables are
// not asked.
std::string library_text(const LibraryText& text) {
  return text.shipped ? material_string(text.list, text.index, text.shipped) : std::string();
}
