// The toolbox's tool names and the tools' zero-based indexes (the tool id less 1), both ways.
#pragma once

#include <map>
#include <string>

#include "kvcore/strings/KVString.h"

class ToolNameIdResolver {
 public:
  static ToolNameIdResolver& instance();

  // The index of the named tool; 0 (the brush) for a name it does not hold.
  short getId(TKVDynamicString const& name) const;
  // The name of the tool at `index`; empty for an index it does not hold.
  TKVDynamicString getName(short index) const;

 private:
  ToolNameIdResolver();
  std::map<std::string, short> ids_;
  std::map<short, std::string> names_;
};
