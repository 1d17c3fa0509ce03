// Named blocks kept in memory in place of the settings file, for the saved defaults of the edge
// layers.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "plugins/FloaterSuite.h"

namespace builtintest {

struct MemoryStore : DefaultsStore {
  std::map<int, std::pair<std::string, std::vector<uint8_t>>> blocks;
  int next = 1;
  bool add(const std::string& name, const std::vector<uint8_t>& data, int& id) override {
    id = next++;
    blocks[id] = {name, data};
    return true;
  }
  bool find(const std::string& name, std::vector<uint8_t>& data) const override {
    for (auto const& [id, b] : blocks)
      if (b.first == name) {
        data = b.second;
        return true;
      }
    return false;
  }
  std::vector<int> ids_of(const std::string& name) const override {
    std::vector<int> out;
    for (auto const& [id, b] : blocks)
      if (b.first == name) out.push_back(id);
    return out;
  }
  void remove(int id) override { blocks.erase(id); }
  bool flush() override { return true; }
};

}  // namespace builtintest
