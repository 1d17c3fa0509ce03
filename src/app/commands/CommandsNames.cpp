#include "app/commands/CommandsNames.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <string_view>

namespace {

constexpr LegacyName kCommandNames[] = {
#define COMMAND_NAME(name, number) {name, number},
#include "app/commands/CommandsNames.def"
#undef COMMAND_NAME
};

constexpr LegacyName kRadioDoubleClickNames[] = {{"Mixer Tool", 1}, {"Tool", 0}};

constexpr bool ByName(const LegacyName& a, const LegacyName& b) {
  return std::string_view(a.name) < std::string_view(b.name);
}

// The names in order, sorted as the program is built: a look-up is a binary search, with no
// index to build at the first one.
template <std::size_t N>
constexpr std::array<LegacyName, N> SortedByName(const LegacyName (&names)[N]) {
  std::array<LegacyName, N> sorted{};
  std::copy(std::begin(names), std::end(names), sorted.begin());
  std::sort(sorted.begin(), sorted.end(), ByName);
  return sorted;
}

constexpr auto kCommandsByName = SortedByName(kCommandNames);
constexpr auto kRadioDoubleClicksByName = SortedByName(kRadioDoubleClickNames);

template <std::size_t N>
constexpr bool NamesDiffer(const std::array<LegacyName, N>& sorted) {
  return std::adjacent_find(sorted.begin(), sorted.end(), [](const LegacyName& a, const LegacyName& b) {
           return std::string_view(a.name) == std::string_view(b.name);
         }) == sorted.end();
}
static_assert(NamesDiffer(kCommandsByName) && NamesDiffer(kRadioDoubleClicksByName),
              "each name stands for one number");

// Compared as C strings: start-up looks up several hundred names, and measuring both sides of
// every comparison cost more than the search.
template <std::size_t N>
int Find(const std::array<LegacyName, N>& sorted, const char* name) {
  if (!name) return -1;
  const auto found =
      std::lower_bound(sorted.begin(), sorted.end(), name,
                       [](const LegacyName& a, const char* b) { return std::strcmp(a.name, b) < 0; });
  return found != sorted.end() && std::strcmp(found->name, name) == 0 ? found->number : -1;
}

}  // namespace

std::span<const LegacyName> legacy_command_names() { return kCommandNames; }

int NameToCommand(const char* name) { return Find(kCommandsByName, name); }

int NameToRadioButtonDoubleClick(const char* name) { return Find(kRadioDoubleClicksByName, name); }
