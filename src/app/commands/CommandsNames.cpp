#include "app/commands/CommandsNames.h"

#include <string_view>
#include <unordered_map>

namespace {

constexpr LegacyName kCommandNames[] = {
#define COMMAND_NAME(name, number) {name, number},
#include "app/commands/CommandsNames.def"
#undef COMMAND_NAME
};

constexpr LegacyName kRadioDoubleClickNames[] = {{"Mixer Tool", 1}, {"Tool", 0}};

using NameIndex = std::unordered_map<std::string_view, short>;

NameIndex MakeIndex(std::span<const LegacyName> names) {
  NameIndex index;
  for (const LegacyName& n : names) index.emplace(n.name, n.number);
  return index;
}

int Find(const NameIndex& index, const char* name) {
  if (!name) return -1;
  const auto found = index.find(name);
  return found == index.end() ? -1 : found->second;
}

}  // namespace

std::span<const LegacyName> legacy_command_names() { return kCommandNames; }

int NameToCommand(const char* name) {
  static const NameIndex index = MakeIndex(kCommandNames);
  return Find(index, name);
}

int NameToRadioButtonDoubleClick(const char* name) {
  static const NameIndex index = MakeIndex(kRadioDoubleClickNames);
  return Find(index, name);
}
