#pragma once
// The shortcut-key manager: the command items, the command bars (the contents of the menu bar,
// the menus, their submenus and the palettes' menus) and the named key tables, read at start-up
// from "ItemData.xml", "CommandBars.xml" and "ShortcutKeyTable.xml" of the localized resources.
// A key table maps a shortcut key code (platform/events/ShortcutKeys.h) to a command key
// ("MenuFile|Quit"); the command table maps the command key to its handler.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/commands/CommandsTypes.h"

struct ItemData {
  std::string guid;          // the command key ("MenuFile|Quit")
  std::string flyoutBarRef;  // the flyout bar the item opens; empty for none
};

struct BarData {
  std::string guid;                       // the bar's name ("MainTessaryMenuBar")
  std::vector<std::string> items;         // command keys in file order; "MenuFile|(-" is a separator
  std::set<std::string> notCustomizable;  // hidden from the shortcuts dialog
  std::set<std::string> indented;
  std::set<std::string> readOnly;  // their shortcut cannot be changed
};

// One named special key of the key tables.
struct VK_INFO {
  std::uint8_t virtualKey = 0;
  std::uint8_t character = 0;
};
// The entry of that name, or null.
const VK_INFO* FindVKey(const std::string& name);

class CSCKManager {
 public:
  using KeyTable = std::map<std::uint32_t, std::string>;

  static CSCKManager& Instance();
  // Forgets the instance (its tables and lists); the next Instance() makes a fresh one.
  static void ResetInstance();
  // ResetInstance, then reads the description files; false when any could not be read.
  static bool InitSCKHandlers();
  // Reads the three description files of the localized resources (ItemData.xml's digest is
  // checked first); false when the digest does not match or any file could not be read whole.
  static bool ReadSCKTable();
  // Reads one description file of the localized resources; false when it is missing or damaged.
  static bool ReadConfigFile(const std::string& name);
  // Reads description text (`fileName` names it in messages); false when it is not well-formed.
  static bool ReadSCKTables(const std::string& text, const std::string& fileName);
  // The same from the events the build compiled from `text` (kvcore/xml/CompiledXmlEvents.h);
  // false, nothing read, when `compiled` is damaged or was made from other text. The shipped files
  // are read through their compiled forms while these match them.
  static bool ReadSCKTablesCompiled(const std::string& text, std::string_view compiled,
                                    const std::string& fileName);
  // The same through the full XML parser alone, whatever the text holds.
  static bool ReadSCKTablesFully(const std::string& text, const std::string& fileName);
  // What went wrong in the last read, naming file and line; empty when nothing did.
  static const std::string& LastProblem();

  static void AddItem(ItemData* item);
  static void AddBar(BarData* bar);
  // The first item whose guid is `key`, or null. Until the description files are read every
  // command of the command table has a record of its own.
  static const ItemData* GetItem(const std::string& key);
  static const std::vector<BarData*>& GetBarList();
  // The bar of that name, or null.
  static const BarData* FindBar(const std::string& name);

  static void NewMap(const std::string& name);
  static void SwitchTable(const std::string& name);
  // The name of the current key table; empty when there is none.
  static const std::string& CurrentTableName();
  static void AddHandler(std::uint32_t keyCode, const char* commandKey);
  static void UpdateSCK(std::uint32_t keyCode, const std::string& commandKey);
  static void DeleteKey(std::uint32_t keyCode);
  static CommandHandler GetHandler(std::uint32_t keyCode);
  static const std::string& GetSCKGuid(std::uint32_t keyCode);
  static std::uint32_t GetSCKey(const std::string& commandKey);
  // The current key table (code to command), or null; for a caller that reads many keys at once.
  static const KeyTable* CurrentTable();
  static void UpdateCtrlAltModifiers() {}
  static void FinalizeSCKManager();

  // Key sets (KeySets.cpp): copies of the current key table kept in the settings file ('SCKD' 1
  // the factory set, 'SCKT' the user's sets, 'SCKS' 1 the active set's id) and in text files.
  // Those that write answer 0, or an error code after telling the user; a failed write keeps
  // what the file held.
  static short SaveFactoryDefault();
  static void ReadFromSettings();
  static void ReadFromSettings(std::int16_t setId);
  static short WriteToSettings(std::int16_t setId);
  static void ResetToFactoryDefault();
  static short SaveSet(const char* path);
  // The new set's id, or -1 (the current table as it was).
  static std::int16_t OpenSet(const char* path, const unsigned char* name);

 private:
  CSCKManager();
  ~CSCKManager();
  static void InitVkMap();
  KeyTable* _CurrentTable();

  std::map<std::string, KeyTable*> keyTables_;
  KeyTable* currentTable_ = nullptr;
  std::string currentName_;
  std::vector<BarData*> bars_;
  std::vector<ItemData*> items_;
  // The first item of each key, by the item's own guid (the records live until exit): open
  // addressing in a table of a power of two slots, with no allocation for each of the items.
  class ItemIndex {
   public:
    // A key the index has already keeps its first item.
    void add(const ItemData* item);
    const ItemData* find(std::string_view key) const;

   private:
    // The slot that holds the key, or the empty slot where it would go.
    std::size_t slotOf(std::string_view key) const;
    void grow();

    std::vector<const ItemData*> slots_;
    std::size_t used_ = 0;
  };
  ItemIndex itemsByKey_;
  bool read_ = false;  // the description files were read into it
};
