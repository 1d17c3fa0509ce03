#pragma once
// The shortcut manager's records of command items, as the command table needs
// them: one record per command key. The shortcut keys themselves come with the
// shortcut manager.

#include <string>

struct ItemData {
  std::string guid;          // the command key ("MenuFile|Quit")
  std::string flyoutBarRef;  // the flyout bar the item opens; empty for none
};

class CSCKManager {
 public:
  // The record whose guid is `key`, or null when no command has that key.
  static const ItemData* GetItem(const std::string& key);
};
