#include "palettes/UpdateCategoryNames.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <string_view>

namespace {

constexpr LegacyName kCategoryNames[] = {
#define CATEGORY_NAME(name, number) {name, number},
#include "palettes/UpdateCategoryNames.def"
#undef CATEGORY_NAME
};

constexpr bool ByName(const LegacyName& a, const LegacyName& b) {
  return std::string_view(a.name) < std::string_view(b.name);
}

// Sorted as the program is built: the controls made at start-up look up hundreds of names, and a
// binary search needs no index made at the first one.
constexpr auto kCategoriesByName = [] {
  std::array<LegacyName, std::size(kCategoryNames)> sorted{};
  std::copy(std::begin(kCategoryNames), std::end(kCategoryNames), sorted.begin());
  std::sort(sorted.begin(), sorted.end(), ByName);
  return sorted;
}();
static_assert(std::adjacent_find(kCategoriesByName.begin(), kCategoriesByName.end(),
                                 [](const LegacyName& a, const LegacyName& b) {
                                   return std::string_view(a.name) == std::string_view(b.name);
                                 }) == kCategoriesByName.end(),
              "each name stands for one number");

}  // namespace

std::span<const LegacyName> legacy_category_names() { return kCategoryNames; }

int NameToCategory(const char* name) {
  // Every name starts with a character from '4' to 'Z'; others are not looked up.
  if (!name || name[0] < '4' || name[0] > 'Z') return -1;
  const auto found =
      std::lower_bound(kCategoriesByName.begin(), kCategoriesByName.end(), name,
                       [](const LegacyName& a, const char* b) { return std::strcmp(a.name, b) < 0; });
  return found != kCategoriesByName.end() && std::strcmp(found->name, name) == 0 ? found->number : -1;
}
