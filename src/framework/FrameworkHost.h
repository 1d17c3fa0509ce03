#pragma once
// What the interface framework needs of the program above it: the user's contents folder and its
// file names, keeping a damaged file aside, telling the user, the scroll-bar preference and the
// screen. Start-up installs the record (app/hooks/FrameworkHooks.cpp).

#include <string>

#include "platform/backends/Backend.h"
#include "platform/menus/Menu.h"

namespace Vonti::Tessary::Framework {

class IDataSource;

// The content type of the user's preferences file ("UserPrefs.xml").
constexpr short kContentUserPrefs = 24;

// What the framework tells the user about. The file is named by its full path.
enum class FrameworkMessage : int {
  UserPrefsDamaged,      // not read whole; kept aside as `detail`, the rest starts from defaults
  UserPrefsNotKept,      // not read whole, and could not be moved aside (`detail` says why)
  UserPrefsNotSaved,     // could not be written at quit (`detail` says why); the old file is whole
  InterfaceFileDamaged,  // an interface description could not be read whole (`detail` says where)
  ElementRefused,        // an element of an interface description was left out (`detail` says why)
  FavoritesDamaged,      // the favourite brushes' file not read whole; kept aside as `detail`
};

struct FrameworkHostHooks {
  // The user's contents folder without a trailing '/'; empty when there is none.
  std::string (*user_folder)() = nullptr;
  // The folder of the interface description files (content domain 5) without a trailing '/';
  // empty when there is none.
  std::string (*interface_folder)() = nullptr;
  // The default file name of a content type; false when it has none.
  bool (*default_file_name)(std::string& out, short contentType) = nullptr;
  // Moves the file aside as its next damaged copy: the copy's path, or empty with `problem` set.
  std::string (*keep_damaged_copy)(const std::string& path, std::string& problem) = nullptr;
  void (*warn)(FrameworkMessage message, const std::string& file, const std::string& detail) = nullptr;
  // Whether document windows show their scroll bars.
  bool (*show_scroll_bars)() = nullptr;
  // The screen's backend; none before the platform is up.
  platform::Backend* (*backend)() = nullptr;
  // True while another Jotterine runs with the same user folder and writes its files: this run
  // reads them, and writes or moves none of them.
  bool (*user_files_in_use)() = nullptr;
  // A path as the user reads it: each existing component by its display name.
  std::wstring (*localized_path)(const std::wstring& path) = nullptr;
  // Shows a cursor of the program's cursor table: -1 the arrow.
  void (*set_cursor)(int id) = nullptr;
  // The visibility source the layers model keeps for the named layer of the current document;
  // null when there is none. Image lists bind their thumbnails' visibility badges to it.
  IDataSource* (*layer_visibility_source)(const std::wstring& layerName) = nullptr;
  // Disables the menus while a framework dialog runs modally (true), and enables them again.
  void (*modal_menu_state)(bool modal) = nullptr;
  // The menu a framework menu number stands for (through the palettes' menu map); null when the
  // number maps to no menu.
  platform::Menu* (*menu_for_id)(short number) = nullptr;
  // Shows a shortcut of the shortcut table on a menu item; a key of 0 clears it.
  void (*set_menu_cmd_glyph)(platform::Menu* menu, short item, long key) = nullptr;
  // The background window's mode as the main preferences keep it, and storing a new one.
  short (*background_mode)() = nullptr;
  void (*set_background_mode)(short mode) = nullptr;
  // Makes the paper of that name current (a paper-texture button was clicked).
  void (*set_paper)(const std::string& name) = nullptr;
};

FrameworkHostHooks& framework_host_hooks();

// Through the hooks; each does nothing (or answers "none") while its slot is empty.
void framework_warn(FrameworkMessage message, const std::string& file, const std::string& detail);
bool framework_user_files_in_use();
// The path itself while no one answers.
std::wstring framework_localized_path(const std::wstring& path);

}  // namespace Vonti::Tessary::Framework
