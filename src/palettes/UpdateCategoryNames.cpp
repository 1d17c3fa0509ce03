#include "palettes/UpdateCategoryNames.h"

#include <string_view>
#include <unordered_map>

namespace {

constexpr LegacyName kCategoryNames[] = {
#define CATEGORY_NAME(name, number) {name, number},
#include "palettes/UpdateCategoryNames.def"
#undef CATEGORY_NAME
};

}  // namespace

std::span<const LegacyName> legacy_category_names() { return kCategoryNames; }

int NameToCategory(const char* name) {
  static const std::unordered_map<std::string_view, short> index = [] {
    std::unordered_map<std::string_view, short> made;
    for (const LegacyName& n : kCategoryNames) made.emplace(n.name, n.number);
    return made;
  }();
  // Every name starts with a character from '4' to 'Z'; others are not looked up.
  if (!name || name[0] < '4' || name[0] > 'Z') return -1;
  const auto found = index.find(name);
  return found == index.end() ? -1 : found->second;
}
