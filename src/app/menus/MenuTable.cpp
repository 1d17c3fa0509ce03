/*
 * Keeps two linked tables: the menus with their items' command names, and the update categories
 * that list which menu items and palette controls each one affects. A command name becomes a
 * number, the number picks a registration row, and that row's short text says under which
 * categories to file the item. Update records are owned by one list in MenuTables, while the
 * category slots hold plain pointers to them; taking an item out empties its slots but leaves the
 * record in the list. Menus are entered before their items are named, and execute_menu_command
 * later turns an item back into its name for the dispatcher.
 */
#include "app/menus/MenuTable.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>

#include "app/core/CommandsShortcuts.h"
#include "app/menus/CommandsTable.h"
#include "app/menus/FunctionDispatcher.h"
#include "app/commands/CommandsMenuState.h"
#include "app/commands/CommandsNames.h"
#include "palettes/dialogs/FunctionKeys.h"
#include "platform/menus/Menu.h"
#include "platform/events/ShortcutKeys.h"

namespace {

// The command key a registered item takes from the current key table: 0 when the command has no
// shortcut, or its shortcut is not Command and a printable key (a menu shows no other). Else the
// key's character with 0x100 set, and 0x200 too when the shortcut holds Shift, which keeps the
// character lower-case so that the item then shows Shift-Command-key.
std::uint16_t menu_shortcut_key(const std::string& identifier) {
  if (identifier.empty()) return 0;
  const std::uint32_t code = CSCKManager::GetSCKey(identifier);
  if (!(code & platform::kShortcutCommand)) return 0;
  if (code & (platform::kShortcutOption | platform::kShortcutControl)) return 0;
  const std::uint32_t character = code & 0xFFFF;
  // Space (0x20) falls outside this range, so a Command-Space shortcut is not shown in a menu.
  if (character < 0x21 || character > 0x7E) return 0;
  // Command-S gives 0x173 and Shift-Command-S gives 0x373, both holding the lower-case 's' (0x73);
  // parse_a_menu reads the 0x200 bit to tell them apart.
  return static_cast<std::uint16_t>(0x100 | (code & platform::kShortcutShift ? 0x200 : 0) |
                                    std::tolower(static_cast<int>(character)));
}

// Holds a pointer rather than the tables themselves so that exchange_menu_tables can swap the
// whole set. The first set is made at the first call, which makes it ready for code that runs
// early.
std::unique_ptr<MenuTables>& tables_slot() {
  static std::unique_ptr<MenuTables> tables = std::make_unique<MenuTables>();
  return tables;
}

// The eight groups whose records many names share.
enum class MenuGroup {
  None,
  NoDoc,
  NoWritableLayer,
  NoMovie,
  ColorSetLocked,
  Effects1,
  Effects2,
  Effects3,
  NonFpu
};

// `records` is text for parse_records, a kind letter and a category number for each record.
// `query` is the single category given to a caller that asks for one instead of having the records
// filed.
struct GroupRow {
  MenuGroup group;
  const char* records;
  std::uint16_t query;
};
constexpr GroupRow kGroups[] = {
    {MenuGroup::NoDoc, "E2", 2},
    {MenuGroup::NoWritableLayer, "E3", 3},
    {MenuGroup::NoMovie, "E2 E7 D13", 7},
    {MenuGroup::ColorSetLocked, "D68", 68},
    {MenuGroup::Effects1, "E3 D17 D33 D25 D177", 17},
    {MenuGroup::Effects2, "E3 D17 D33 D25 D177", 17},
    {MenuGroup::Effects3, "E3 D17 D33 D177", 17},
    {MenuGroup::NonFpu, "E0 E3 D17 D33 D25 D177", 0},
};

struct RegistrationRow {
  MenuGroup group;
  const char* records;
  std::initializer_list<const char*> names;
};
// Each MENU_ROW in the included list becomes one row, and its remaining arguments become the names
// that share that row's records. Order counts here: when two rows name the same command, the later
// one is used.
const RegistrationRow kRegistrations[] = {
#define MENU_ROW(group, records, ...) {MenuGroup::group, records, {__VA_ARGS__}},
#include "app/menus/MenuRegistrations.def"
#undef MENU_ROW
};

// "E3 D17" yields {E, 3} and {D, 17}. The kind letter is not checked, a letter with no digits gets
// category 0, and a category has to fit in 8 bits, since it is narrowed when stored.
std::vector<MenuRegistration> parse_records(const char* text) {
  std::vector<MenuRegistration> out;
  for (const char* p = text; *p;) {
    if (*p == ' ') {
      ++p;
      continue;
    }
    const char kind = *p++;
    int category = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) category = category * 10 + (*p++ - '0');
    out.push_back({kind, static_cast<std::uint8_t>(category)});
  }
  return out;
}

// Null for MenuGroup::None, which has no row; callers take that as "no shared records".
const GroupRow* group_row(MenuGroup group) {
  for (const GroupRow& row : kGroups)
    if (row.group == group) return &row;
  return nullptr;
}

// The registration rows by legacy number, made once: one entry a name, the records read when a
// control or item is filed (start-up files a few dozen, and reading every row's cost more).
struct NumberedRow {
  int number;
  const RegistrationRow* row;
};
const std::vector<NumberedRow>& rows_by_number() {
  static const std::vector<NumberedRow> rows = [] {
    std::vector<NumberedRow> out;
    for (const RegistrationRow& row : kRegistrations)
      for (const char* name : row.names) out.push_back({NameToCommand(name), &row});
    // The sort must be stable: entries with equal numbers then keep their order in the table,
    // which is how row_of_number can find the later row.
    std::stable_sort(out.begin(), out.end(),
                     [](const NumberedRow& a, const NumberedRow& b) { return a.number < b.number; });
    return out;
  }();
  return rows;
}

// The row of a number; of two rows naming it, the later one.
const RegistrationRow* row_of_number(int number) {
  const std::vector<NumberedRow>& rows = rows_by_number();
  // upper_bound stops just past the last entry with the number, so the one before it is the
  // candidate. With entries 5, 5, 9, a search for 5 lands on the 9 and steps back to the second 5;
  // a search for 7 also steps back to that 5, sees that the numbers differ and gives null.
  const auto after = std::upper_bound(rows.begin(), rows.end(), number,
                                      [](int n, const NumberedRow& r) { return n < r.number; });
  return after != rows.begin() && std::prev(after)->number == number ? std::prev(after)->row : nullptr;
}

// Files one kind of record under its categories; records of one kind share one update record.
void file_records(const std::vector<MenuRegistration>& records, menu_table_item* menu, short item,
                  palettes::palette_obj* object) {
  // "E3 D17 D33" makes two update records: one of enable kind 2 filed under 3, and one of enable
  // kind 1 filed under both 17 and 33. Sharing is by call, so a group's E record and the row's own
  // E record are separate objects.
  menu_updt_table_item* shared[4] = {};
  for (const MenuRegistration& r : records) {
    const int slot = r.kind == 'E' ? 0 : r.kind == 'D' ? 1 : r.kind == 'C' ? 2 : 3;
    if (!shared[slot]) {
      const short check = r.kind == 'C' ? 1 : 0;
      const short enable = r.kind == 'E' ? 2 : r.kind == 'D' ? 1 : 0;
      shared[slot] = create_menu_updt_table_item(menu, item, check, enable, object);
    }
    if (shared[slot]) insert_item_in_menu_update_table(r.category, shared[slot]);
  }
}

// Slots are matched by menu, item and object, so the caller must pass the same three values that
// were used for filing.
void unfile_records(const std::vector<MenuRegistration>& records, menu_table_item* menu, short item,
                    palettes::palette_obj* object) {
  for (const MenuRegistration& r : records)
    remove_item_from_menu_update_table(r.category, menu, item, object);
}

void handle_group(MenuGroup group, short mode, menu_table_item* menu, short item,
                  palettes::palette_obj* object, std::uint16_t* out) {
  // The row is used without a null test, so `group` must be one that has a row. The eight
  // registrars name such groups, and menu_update_table_manager calls this only after finding the
  // row.
  const GroupRow* row = group_row(group);
  if (mode == kMenuUpdtInsert) file_records(parse_records(row->records), menu, item, object);
  else if (mode == kMenuUpdtRemove) unfile_records(parse_records(row->records), menu, item, object);
  else if (mode == kMenuUpdtQuery && out) *out = row->query;
}

void copy_name(unsigned char* dst, const unsigned char* src) {
  // `dst` needs 64 bytes, one for the length and 63 for text; a longer name is cut to fit.
  const std::size_t n = std::min<std::size_t>(src[0], 63);
  dst[0] = static_cast<unsigned char>(n);
  std::memcpy(dst + 1, src + 1, n);
}

// `dst` needs max + 1 bytes, and max must not exceed 255 because the length is kept in one byte.
void set_pstring(unsigned char* dst, const std::string& text, std::size_t max) {
  const std::size_t n = std::min(text.size(), max);
  dst[0] = static_cast<unsigned char>(n);
  std::memcpy(dst + 1, text.data(), n);
}

// Moves the update records of `menu` filed for items from `first` on by `delta` items, so that
// they follow their items when an item record is inserted or removed.
void renumber_update_records(menu_table_item* menu, short first, short delta) {
  // Walks the owning list instead of the category slots, so a record filed under several
  // categories is moved once and not once for each slot.
  for (auto& record : menu_tables().records)
    if (record->menu == menu && record->item >= first)
      record->item = static_cast<std::int16_t>(record->item + delta);
}

// Empties the slots in each category whatever the item's name would register. The update records
// themselves stay in the owning list.
void unfile_item_everywhere(menu_table_item* menu, short item) {
  for (menu_update_category& category : menu_tables().categories)
    for (menu_updt_table_item*& slot : category.slots)
      if (slot && slot->menu == menu && slot->item == item) slot = nullptr;
}

}  // namespace

MenuTables& menu_tables() { return *tables_slot(); }

// The caller becomes the owner of the former tables. Pointers to menu or update records taken
// before the exchange belong to that former set, and `tables` must not be null, since menu_tables
// dereferences it.
std::unique_ptr<MenuTables> exchange_menu_tables(std::unique_ptr<MenuTables> tables) {
  tables_slot().swap(tables);
  return tables;
}

// Gives null for a number outside the names or an entry with no record. The name is
// length-prefixed and lives in the record, so the pointer is good only as long as that record is.
const unsigned char* menu_table_item::nameOf(short item) const {
  if (item < 0 || item >= static_cast<short>(names.size()) || !names[item]) return nullptr;
  return names[item]->name;
}

// Resets the menu records alone; the categories and the update records are not touched.
void init_menu_table() {
  for (menu_table_item& record : menu_tables().menus) record = menu_table_item{};
}

void insert_menu_in_menu_table(platform::Menu* menu, short count) {
  if (!menu || count < 0) return;
  // Takes the first free record, and files nothing when there is none.
  for (menu_table_item& record : menu_tables().menus) {
    if (record.menuID != kFreeMenuRecord) continue;
    record.menuID = static_cast<std::uint16_t>(menu->id());
    record.count = count;
    record.menu = menu;
    record.names.clear();
    // One more record than there are items, so that an item's number is also its index: 3 items
    // give entries 0 to 3.
    for (short i = 0; i <= count; ++i) record.names.push_back(std::make_unique<menu_item_rec>());
    return;
  }
}

menu_table_item* get_menu_table_item(short id) {
  // The scan runs on after a match, so of two records with the same id the last is returned,
  // whereas first_menu_record returns the first.
  menu_table_item* found = nullptr;
  for (menu_table_item& record : menu_tables().menus)
    if (record.menuID == static_cast<std::uint16_t>(id)) found = &record;
  return found;
}

namespace {
menu_table_item* first_menu_record(short id) {
  for (menu_table_item& record : menu_tables().menus)
    if (record.menuID == static_cast<std::uint16_t>(id)) return &record;
  return nullptr;
}
}  // namespace

void set_menu_item_rec_info(short id, short item, const unsigned char* name) {
  menu_table_item* record = first_menu_record(id);
  if (!record || !name || item < 0 || item > record->count || !record->hasNames() || !record->names[item])
    return;
  copy_name(record->names[item]->name, name);
  // The stored copy is passed, so a name longer than 63 bytes is looked up in its cut form, the
  // same one execute_menu_command will use later.
  menu_update_table_manager(kMenuUpdtInsert, record, item, nullptr, record->names[item]->name, nullptr);
}

// Splits at the first '|': "Open|File_Open" has length 14 with the bar at 5, so `name` becomes the
// 9 bytes "File_Open" and `text` is shortened in place to "Open". The loop stops before the last
// byte, so a bar at the very end does not count and the text stays whole.
bool parse_a_menu_item(unsigned char* text, unsigned char* name) {
  // Item texts are UTF-8: no byte of a multi-byte character is a '|', so a byte walk is safe.
  const int length = text[0];
  for (int i = 1; i < length; ++i) {
    if (text[i] != '|') continue;
    const int rest = length - i;
    name[0] = static_cast<unsigned char>(rest);
    std::memcpy(name + 1, text + i + 1, static_cast<std::size_t>(rest));
    text[0] = static_cast<unsigned char>(i - 1);
    return true;
  }
  return false;
}

void parse_a_menu(platform::Menu* menu) {
  if (!menu) return;
  const short count = menu->itemCount();
  // The record has to exist before the loop, because set_menu_item_rec_info does nothing for a
  // menu it cannot find.
  insert_menu_in_menu_table(menu, count);
  for (short item = 1; item <= count; ++item) {
    unsigned char text[256];
    unsigned char name[256] = {0};
    set_pstring(text, menu->item(item)->text, 255);
    if (parse_a_menu_item(text, name)) {
      menu->setItemText(item, std::string(reinterpret_cast<const char*>(text + 1), text[0]));
      set_menu_item_rec_info(menu->id(), item, name);
      const std::uint16_t key = menu_shortcut_key(get_guid(static_cast<unsigned>(
          NameToCommand(std::string(reinterpret_cast<const char*>(name + 1), name[0]).c_str()))));
      if (key != 0 && (key & 0x100)) {
        const char c = static_cast<char>(key & 0xFF);
        // A Shift shortcut is set in lower case on purpose, as the step at the end of the loop
        // turns that into the Shift modifier and a capital. So 0x373 passes through 's' to Shift
        // and 'S', while 0x173 is set as 'S' directly. Without a shortcut in the key table, the
        // item's existing key is kept.
        menu->setItemCommand(
            item, (key & 0x200) ? c : static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
      }
    } else {
      // With no bar in the text, the visible text itself serves as the command name.
      set_menu_item_rec_info(menu->id(), item, text);
    }
    // A lower-case command key in a menu means Shift and the key.
    const char command = menu->itemCommand(item);
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(command)));
    if (command != upper) {
      menu->setItemModifiers(item, platform::kMenuShiftModifier);
      menu->setItemCommand(item, upper);
    }
  }
}

short insert_menu_item_rec(short id, short position, const char* name) {
  menu_table_item* record = get_menu_table_item(id);
  if (!record || !record->hasNames() || !name) return 0;
  record->names.push_back(std::make_unique<menu_item_rec>());
  record->count = static_cast<std::int16_t>(record->count + 1);
  const short last = record->count;
  // A position past the end appends; item 0 is never named.
  position = std::clamp<short>(position, 1, last);
  // Runs from the end down so that no name is overwritten before it is copied. Inserting at 2
  // among 3 items copies 3 to 4, then 2 to 3. The contents move, not the pointers, so each record
  // object keeps its index.
  for (short i = last; i >= position + 1 && i >= 2; --i) *record->names[i] = *record->names[i - 1];
  // The items that moved take their update records with them.
  renumber_update_records(record, position, 1);
  unsigned char pname[256];
  set_pstring(pname, name, 255);
  copy_name(record->names[position]->name, pname);
  // This entry still holds a copy of the item that moved on, so its word has to be cleared along
  // with the name.
  record->names[position]->word = 0;
  std::uint16_t unused = 0;
  // Filing comes after the renumbering; done earlier, the new item's own records would be shifted
  // to the next item.
  menu_update_table_manager(kMenuUpdtInsert, record, position, nullptr, record->names[position]->name,
                            &unused);
  return 0;
}

void remove_menu_item_rec(short id, short item) {
  menu_table_item* record = get_menu_table_item(id);
  if (!record || !record->hasNames() || item < 1 || item > record->count) return;
  // Removing item 2 of 4 copies 3 to 2 and 4 to 3, and the spare last entry is then dropped.
  for (short i = item; i < record->count; ++i) *record->names[i] = *record->names[i + 1];
  record->names.pop_back();
  record->count = static_cast<std::int16_t>(record->count - 1);
  // The removed item's records go; the later items' follow them down.
  unfile_item_everywhere(record, item);
  // This must follow the unfiling: the next item takes over the removed item's number here, and
  // unfiling afterwards would empty its slots too.
  renumber_update_records(record, static_cast<short>(item + 1), -1);
}

void set_menu_items_rec_info_pfloater(platform::Menu* menu) { set_menu_items_rec_info_pfloater(menu, {}); }

void set_menu_items_rec_info_pfloater(platform::Menu* menu, std::span<const std::uint32_t> flags) {
  if (!menu) return;
  const short count = menu->itemCount();
  insert_menu_in_menu_table(menu, count);
  // Looked up by id and menu pointer together, so another menu's record with the same id is not
  // picked up.
  menu_table_item* record = nullptr;
  for (menu_table_item& r : menu_tables().menus)
    if (r.menuID == static_cast<std::uint16_t>(menu->id()) && r.menu == menu) {
      record = &r;
      break;
    }
  if (!record || !record->hasNames()) return;
  for (short item = 1; item <= count; ++item) {
    menu->enableItem(item);
    unsigned char name[256];
    set_pstring(name, menu->item(item)->text, 255);
    copy_name(record->names[item]->name, name);
    // Each item gets two update records, one of enable kind 1 and one of kind 2, because a record
    // carries a single kind but the item is filed under categories of both sorts.
    menu_updt_table_item* disable = create_menu_updt_table_item(record, item, 0, 1, nullptr);
    menu_updt_table_item* enable = create_menu_updt_table_item(record, item, 0, 2, nullptr);
    if (!disable || !enable) continue;
    const std::size_t index = static_cast<std::size_t>(item - 1);
    // flags[0] belongs to item 1. Bit 0 adds categories 3, 27 and 17 to the three that each item
    // gets below; items beyond the end of `flags` count as having the bit clear.
    if (index < flags.size() && (flags[index] & 1)) {
      insert_item_in_menu_update_table(3, enable);
      insert_item_in_menu_update_table(27, enable);
      insert_item_in_menu_update_table(17, disable);
    }
    insert_item_in_menu_update_table(2, enable);
    insert_item_in_menu_update_table(13, disable);
    insert_item_in_menu_update_table(33, disable);
  }
}

// With a name, files the control under the categories registered for it, using a null menu and
// item 0 to mark it as a control. With a null name, takes the control out again; no name means no
// list of categories to go by, so each slot is searched.
void file_palette_control(palettes::palette_obj* control, const unsigned char* name) {
  if (!control) return;
  if (name) {
    menu_update_table_manager(kMenuUpdtInsert, nullptr, 0, control, name, nullptr);
    return;
  }
  for (menu_update_category& category : menu_tables().categories)
    for (menu_updt_table_item*& slot : category.slots)
      if (slot && slot->item == 0 && slot->object == control) slot = nullptr;
}

void execute_menu_command(menu_table_item* record, short item, short modifiers,
                          palettes::palette_obj* object) {
  // A negative item passes this test but is stopped by nameOf, which returns null for it.
  if (!record || item == 0 || item > record->count || !record->hasNames()) return;
  const unsigned char* name = record->nameOf(item);
  if (!name) return;
  // While keys are being customized or a menu is torn off, the choice is noted and not run. The
  // number is packed as do_menu unpacks it: menu 133, item 2 gives 133 * 65536 + 2 = 8716290.
  if (customizing_keys || tearing_off_menu) {
    tear_off_menu_result = static_cast<long>(record->menuID) * 65536 + item;
    palettes::set_new_fkey_mitem(record->menuID, item);
    return;
  }
  function_dispatcher(name, object, static_cast<long>(record->menuID) * 65536 + item, modifiers);
}

menu_updt_table_item* create_menu_updt_table_item(menu_table_item* menu, short item, short check_kind,
                                                  short enable_kind, palettes::palette_obj* object) {
  auto record = std::make_unique<menu_updt_table_item>();
  record->menu = menu;
  record->item = item;
  record->check_kind = check_kind;
  record->enable_kind = enable_kind;
  record->object = object;
  // The list owns the record through a unique_ptr, so the plain pointers in the category slots
  // stay valid when the list grows and moves its elements.
  menu_tables().records.push_back(std::move(record));
  return menu_tables().records.back().get();
}

void insert_item_in_menu_update_table(short category, menu_updt_table_item* record) {
  if (category < 0 || category >= kMenuUpdateCategories || !record) return;
  std::vector<menu_updt_table_item*>& slots = menu_tables().categories[category].slots;
  if (slots.empty()) {
    slots.assign(1, record);
    return;
  }
  // Emptied slots are used again before the list grows, so a slot's position says nothing about
  // the order of filing, and readers must expect null slots.
  auto empty = std::find(slots.begin(), slots.end(), nullptr);
  if (empty != slots.end()) {
    *empty = record;
    return;
  }
  const std::size_t old = slots.size();
  // The size doubles when no slot is free: five records filed in a row give sizes 1, 2, 4, 4 and
  // 8, with the unused slots null.
  slots.resize(old * 2, nullptr);
  slots[old] = record;
}

// Empties the first matching slot and stops, so a record filed twice under one category needs two
// calls. The slot is kept for the next insertion.
void remove_item_from_menu_update_table(short category, menu_table_item* menu, short item,
                                        palettes::palette_obj* object) {
  if (category < 0 || category >= kMenuUpdateCategories) return;
  for (menu_updt_table_item*& slot : menu_tables().categories[category].slots)
    if (slot && slot->menu == menu && slot->item == item && slot->object == object) {
      slot = nullptr;
      return;
    }
}

// Makes one function for each group, all with the same parameters, so that a group's records can
// be filed, unfiled or queried without going through a command name.
#define JOT_GROUP_REGISTRAR(function, group)                                                  \
  void function(short mode, menu_table_item* menu, short item, palettes::palette_obj* object, \
                std::uint16_t* out) {                                                         \
    handle_group(MenuGroup::group, mode, menu, item, object, out);                            \
  }
JOT_GROUP_REGISTRAR(handle_no_doc_functions, NoDoc)
JOT_GROUP_REGISTRAR(handle_no_writable_layer_functions, NoWritableLayer)
JOT_GROUP_REGISTRAR(handle_no_movie_functions, NoMovie)
JOT_GROUP_REGISTRAR(handle_ColorSetLocked, ColorSetLocked)
JOT_GROUP_REGISTRAR(handle_effects_type_1, Effects1)
JOT_GROUP_REGISTRAR(handle_effects_type_2, Effects2)
JOT_GROUP_REGISTRAR(handle_effects_type_3, Effects3)
JOT_GROUP_REGISTRAR(handle_non_fpu_effects, NonFpu)
#undef JOT_GROUP_REGISTRAR

void menu_update_table_manager(short mode, menu_table_item* menu, short item, palettes::palette_obj* object,
                               const unsigned char* name, std::uint16_t* out) {
  // Set before the tests below, so a caller that passes `out` gets a definite answer even when the
  // name is empty, unknown or has no row.
  if (out) *out = kNoUpdateCategory;
  if (!name || name[0] == 0) return;
  const std::string text(reinterpret_cast<const char*>(name + 1), name[0]);
  const int number = NameToCommand(text.c_str());
  if (number < 0 || number > kLastFiledCommand) return;
  const RegistrationRow* row = row_of_number(number);
  if (!row) return;
  const GroupRow* group = group_row(row->group);
  const std::vector<MenuRegistration> own = parse_records(row->records);
  // A query files nothing. The group's category takes precedence; without a group the last of the
  // row's own records answers, so "E2 D13" gives 13.
  if (mode == kMenuUpdtQuery) {
    if (!out) return;
    if (group) *out = group->query;
    else if (!own.empty()) *out = own.back().category;
    return;
  }
  // Group records are dealt with first and then the row's own, the same order in which
  // menu_registrations_of lists them.
  if (group) handle_group(group->group, mode, menu, item, object, out);
  if (mode == kMenuUpdtInsert) file_records(own, menu, item, object);
  else if (mode == kMenuUpdtRemove) unfile_records(own, menu, item, object);
}

// Lists what would be filed for a name without filing it; the result is empty when the name has no
// row.
std::vector<MenuRegistration> menu_registrations_of(const char* name) {
  const RegistrationRow* row = row_of_number(NameToCommand(name));
  if (!row) return {};
  std::vector<MenuRegistration> out;
  if (const GroupRow* group = group_row(row->group)) out = parse_records(group->records);
  const std::vector<MenuRegistration> own = parse_records(row->records);
  out.insert(out.end(), own.begin(), own.end());
  return out;
}
