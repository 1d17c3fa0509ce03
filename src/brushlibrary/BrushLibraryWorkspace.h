// What the workspace's settings tree reads of the brush libraries: the libraries of both sides,
// a library's categories in one domain, a category's variant names in one domain, and the path
// that names a category of a library in one key.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/variants/VariantSwitch.h"

// A library and a category joined by a separator no name holds.
struct CVariantWorkspacePath {
  static constexpr const char* kSeparator = "{89400D24-F441-435a-8AE4-54BD2613A5BB}";
  static std::string Make(const std::string& library, const std::string& category);
  // False when `path` holds no separator: then `library` is empty (the current library) and
  // `category` the whole text.
  static bool Split(const std::string& path, std::string& library, std::string& category);
};

// The names of the brush libraries of the program's folder and of the workspace's, once each, in
// name order; false when a brushes folder that exists cannot be read.
bool EnumerateBrushLibraries(std::vector<std::string>& libraries);

// Appends one cell per category folder of `library` in `domain`, in name order.
bool IterateThroughCategories(ContentDomain domain, std::vector<SelectorCell>& cells,
                              const std::string& library);

// A variant as the workspace lists it: its localized name's list and index (-1 when it has none)
// and its key; ordered by all three.
struct BrushVariantName {
  std::int16_t table = -1;
  std::int16_t index = -1;
  std::string name;
  bool operator<(const BrushVariantName& other) const {
    return std::tie(table, index, name) < std::tie(other.table, other.index, other.name);
  }
};
// Reads a variant file's localized name's list and index; false when it names none.
using SubstitutionIndexReader = bool (*)(const std::string& path, std::uint16_t& table, std::uint16_t& index);
// Adds the variants of `category` of `library` in `domain`.
bool GetBrushVariantNames(std::set<BrushVariantName>& names, const std::string& category,
                          const std::string& library, ContentDomain domain, SubstitutionIndexReader reader);
