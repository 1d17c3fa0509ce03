/*
 * Turns the rows of ToolIds.def into two maps when the single instance is first asked for, after
 * which both lookups only read them.
 */
#include "docwindow/tools/ToolNameIdResolver.h"

namespace {

struct NamedTool {
  short id;
  const char* name;
};

#define TOOL(id, cls, name, command) NamedTool{id, name},
constexpr NamedTool kNamedTools[] = {
#include "docwindow/tools/ToolIds.def"
};
#undef TOOL

}  // namespace

ToolNameIdResolver& ToolNameIdResolver::instance() {
  static ToolNameIdResolver resolver;
  return resolver;
}

ToolNameIdResolver::ToolNameIdResolver() {
  for (const NamedTool& tool : kNamedTools) {
    if (!*tool.name) continue;
    // Indexes start at 0, so tool id 5 is stored as 4; if a name occurs twice, the later row wins.
    ids_[tool.name] = short(tool.id - 1);
    names_[short(tool.id - 1)] = tool.name;
  }
}

short ToolNameIdResolver::getId(TKVDynamicString const& name) const {
  const auto found = ids_.find(std::string(name));
  return found == ids_.end() ? 0 : found->second;
}

TKVDynamicString ToolNameIdResolver::getName(short index) const {
  const auto found = names_.find(index);
  return found == names_.end() ? TKVDynamicString() : TKVDynamicString(found->second);
}
