// The legacy menu layer: which command name each item of a registered menu carries (the menu
// table), and under which update categories each item or palette button is filed (the menu update
// table). A choice in a registered menu runs by its name; a category's value enables, checks or
// retitles everything filed under it (UpdateCategories.h).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform {
class Menu;
}
namespace palettes {
class palette_obj;
}

inline constexpr int kMenuTableSize = 100;
inline constexpr int kMenuUpdateCategories = 181;
inline constexpr std::uint16_t kFreeMenuRecord = 0xFFFF;
inline constexpr std::uint16_t kNoUpdateCategory = 0xFFFF;
// Legacy numbers above this one have no update records.
inline constexpr int kLastFiledCommand = 789;

// One item's command name (length-prefixed, at most 63 characters) and the word that travels
// with it.
struct menu_item_rec {
  unsigned char name[64] = {};
  std::uint32_t word = 0;
};

struct menu_table_item {
  std::uint16_t menuID = kFreeMenuRecord;
  std::int16_t count = 0;
  platform::Menu* menu = nullptr;
  // Indexed by item number, 0 to count; empty when the names could not be had. An entry is null
  // when its record could not be allocated.
  std::vector<std::unique_ptr<menu_item_rec>> names;
  bool hasNames() const { return !names.empty(); }
  // The recorded name of an item, or null.
  const unsigned char* nameOf(short item) const;
};

enum menu_updt_manager_mode : short { kMenuUpdtRemove = 0, kMenuUpdtInsert = 1, kMenuUpdtQuery = 2 };

// Check kinds: 1 checked while the value is true, 2 the reverse. Enable kinds: 1 disabled while
// true, 2 disabled while false. Both 0: a text record, retitled by its category.
struct menu_updt_table_item {
  menu_table_item* menu = nullptr;  // null for a palette object
  std::int16_t item = 0;            // 0 for a palette object
  std::int16_t check_kind = 0;
  std::int16_t enable_kind = 0;
  std::int16_t zero = 0;
  palettes::palette_obj* object = nullptr;  // null for a menu item
};

struct menu_update_category {
  std::vector<menu_updt_table_item*> slots;  // a null slot is empty
};

// Both tables and the records they file; one per run (tests swap in a fresh one).
struct MenuTables {
  std::array<menu_table_item, kMenuTableSize> menus;
  std::array<menu_update_category, kMenuUpdateCategories> categories;
  std::vector<std::unique_ptr<menu_updt_table_item>> records;  // every record ever made
};
MenuTables& menu_tables();
// Puts `tables` in place and hands back the previous ones.
std::unique_ptr<MenuTables> exchange_menu_tables(std::unique_ptr<MenuTables> tables);

void init_menu_table();
void insert_menu_in_menu_table(platform::Menu* menu, short count);
menu_table_item* get_menu_table_item(short id);
void set_menu_item_rec_info(short id, short item, const unsigned char* name);
// Splits "text|name" at its first '|' (not in last position): `text` keeps what comes before it
// and `name` (length-prefixed, 255 bytes) gets what follows. Both length-prefixed.
bool parse_a_menu_item(unsigned char* text, unsigned char* name);
void parse_a_menu(platform::Menu* menu);
// 0, or -108 when the menu's names cannot grow.
short insert_menu_item_rec(short id, short position, const char* name);
void remove_menu_item_rec(short id, short item);
void set_menu_items_rec_info_pfloater(platform::Menu* menu);
// The same with the flags words of the plug-in floaters' descriptors, one per item in menu order.
void set_menu_items_rec_info_pfloater(platform::Menu* menu, std::span<const std::uint32_t> flags);
// Files a palette control under the categories of its command name (length-prefixed); with a
// null name takes it out of every category.
void file_palette_control(palettes::palette_obj* control, const unsigned char* name);
void execute_menu_command(menu_table_item* record, short item, short modifiers,
                          palettes::palette_obj* object);

menu_updt_table_item* create_menu_updt_table_item(menu_table_item* menu, short item, short check_kind,
                                                  short enable_kind, palettes::palette_obj* object);
void insert_item_in_menu_update_table(short category, menu_updt_table_item* record);
void remove_item_from_menu_update_table(short category, menu_table_item* menu, short item,
                                        palettes::palette_obj* object);

// The group registrars: mode 1 files the group's records, 0 takes the item out of the group's
// categories, 2 writes the group's query category.
using MenuGroupRegistrar = void (*)(short mode, menu_table_item* menu, short item,
                                    palettes::palette_obj* object, std::uint16_t* out);
void handle_no_doc_functions(short, menu_table_item*, short, palettes::palette_obj*, std::uint16_t*);
void handle_no_writable_layer_functions(short, menu_table_item*, short, palettes::palette_obj*,
                                        std::uint16_t*);
void handle_no_movie_functions(short, menu_table_item*, short, palettes::palette_obj*, std::uint16_t*);
void handle_ColorSetLocked(short, menu_table_item*, short, palettes::palette_obj*, std::uint16_t*);
void handle_effects_type_1(short, menu_table_item*, short, palettes::palette_obj*, std::uint16_t*);
void handle_effects_type_2(short, menu_table_item*, short, palettes::palette_obj*, std::uint16_t*);
void handle_effects_type_3(short, menu_table_item*, short, palettes::palette_obj*, std::uint16_t*);
void handle_non_fpu_effects(short, menu_table_item*, short, palettes::palette_obj*, std::uint16_t*);

// Files (mode 1), unfiles (0) or queries (2) the item, palette button or command object that
// carries the length-prefixed command name.
void menu_update_table_manager(short mode, menu_table_item* menu, short item, palettes::palette_obj* object,
                               const unsigned char* name, std::uint16_t* out);

// What the registration table lists for a command name: the categories, with kind letters
// "E", "D", "C", "T" (group records first). Empty for a name with no row.
struct MenuRegistration {
  char kind;
  std::uint8_t category;
};
std::vector<MenuRegistration> menu_registrations_of(const char* name);
