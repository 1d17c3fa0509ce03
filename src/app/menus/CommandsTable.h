#pragma once
// The command table: every command of the program by key ("MenuFile|Quit"),
// with its legacy number, its handler and its update function, and the
// lookups that run a command by key or by number.

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "app/commands/CommandsTypes.h"

inline constexpr std::size_t kCommandRowCount = 584;
// The hidden menu whose one item the enabled test lets update functions work on.
inline constexpr short kCanExecuteMenuID = 4565;

// The rows in table order; lookups by number take the first row with the number.
extern UIITEM_DATA g_itemData[kCommandRowCount];

// Key to row, over rows it does not own; the first row of a key wins. The map is made at the
// first lookup: start-up looks no command up by key, and 584 keys cost it a quarter of a
// millisecond before main.
class UIItemMap {
 public:
  using Map = std::map<std::string, UIITEM_DATA*>;
  constexpr UIItemMap(UIITEM_DATA* rows, std::size_t count) : rows_(rows), count_(count) {}

  const Map& map() const;
  std::size_t size() const { return map().size(); }
  // std::out_of_range for an unknown key.
  UIITEM_DATA* at(const std::string& key) const { return map().at(key); }
  Map::const_iterator find(const std::string& key) const { return map().find(key); }
  Map::const_iterator end() const { return map().end(); }

 private:
  UIITEM_DATA* rows_;
  std::size_t count_;
  mutable std::once_flag made_;
  mutable std::unique_ptr<Map> map_;
};
extern const UIItemMap g_UIItemMap;

// Runs the command of `key` when its update function says it is enabled (or
// without asking while a menu is being torn off).
CommandStatus execute_command(const std::string& key, const CMDParams& params);
// Runs the first row with legacy number `number` without asking whether it is enabled.
CommandStatus execute_command(unsigned number, const CMDParams& params);
// True for an unknown key; otherwise CanExecute of its row.
bool is_command_enabled(const std::string& key);
// Runs the update function of the command that `params.itemRecord` names.
void update_command(const CMDUpdateParams& params);
// Asks the row's update function on the hidden menu whether the command is enabled.
// A row whose functions are not all part of the program is never enabled.
bool CanExecute(UIITEM_DATA& row);
// The handler of `key`; null for an unknown key or a missing handler.
CommandHandler get_handler(const std::string& key);
// The key of the first row with `number`; empty when none has it.
std::string get_guid(unsigned number);

// The row of `key`, or null.
UIITEM_DATA* find_command_row(const std::string& key);

// Every row whose handler (or update function) has the name gets the function; an unknown name
// is an error (std::invalid_argument), so a misspelt name cannot go unnoticed. The rows name
// their functions themselves: this is for standing in for one for a while (below).
void bind_command_handler(const std::string& name, CommandHandler handler);
void bind_command_update(const std::string& name, CommandUpdate update);

// Binds a function for the life of the object and puts back what was there
// (tests, and code that stands in for a command for a while).
class ScopedCommandHandler {
 public:
  ScopedCommandHandler(std::string name, CommandHandler handler);
  ~ScopedCommandHandler();
  ScopedCommandHandler(const ScopedCommandHandler&) = delete;
  ScopedCommandHandler& operator=(const ScopedCommandHandler&) = delete;

 private:
  std::string name_;
  CommandHandler previous_;
};

class ScopedCommandUpdate {
 public:
  ScopedCommandUpdate(std::string name, CommandUpdate update);
  ~ScopedCommandUpdate();
  ScopedCommandUpdate(const ScopedCommandUpdate&) = delete;
  ScopedCommandUpdate& operator=(const ScopedCommandUpdate&) = delete;

 private:
  std::string name_;
  CommandUpdate previous_;
};

// The handler bound to the name a row gives it ("CMDSetClonerTool"), or null.
CommandHandler bound_command_handler(const std::string& name);
// The update function bound to the name rows give it ("CMDUndoUpdate"), or null.
CommandUpdate bound_command_update(const std::string& name);
