// File ▸ Open Template: the shipped template pictures (the Templates folder of the resources, in
// name order) listed in their submenu; a chosen one opens as a new untitled document.
#pragma once

#include <string>
#include <vector>

namespace app {

inline constexpr const char* kTemplatesMenuKey = "MenuFile|Open_Tutorial_Image";

// The templates' paths in the order of the submenu (item n is path n - 1).
const std::vector<std::string>& template_paths();

// The templates submenu's id; 0 without the submenu.
short templates_menu_id();

// Lists the templates of `folder` (every PNG, in name order) in the templates submenu, each
// titled with its file's name less the extension; the list it held before goes.
void load_templates_menu(const std::string& folder);

// Opens template `item` of the submenu; false for an item outside the list or a template that
// does not open.
bool open_template_file_from_menu(short item);
// Opens a picture as a template: the new document is untitled (its title and file name a fresh
// untitled name) in the user's folder, with nothing to save and nothing to revert to. False when
// it did not open.
bool open_template_with_path(const std::string& path);

}  // namespace app
