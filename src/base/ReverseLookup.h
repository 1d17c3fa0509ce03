// Which key each name shown in one list or menu came from: menus show display names, the files
// keep language-neutral keys, and a choice made by display name is turned back into its key.
#pragma once

#include <map>
#include <string>

class CReverseLookup {
 public:
  virtual ~CReverseLookup() = default;
  void add(const std::string& display, const std::string& key) { keys_[display] = key; }
  // The key `display` came from; `display` itself when it was never added.
  void getKey(const std::string& display, std::string& key) const {
    const auto it = keys_.find(display);
    key = it == keys_.end() ? display : it->second;
  }
  void convertToKey(std::string& name) const { getKey(std::string(name), name); }
  void clear() { keys_.clear(); }

 private:
  std::map<std::string, std::string> keys_;
};
