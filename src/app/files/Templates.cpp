/*
 * Fills a submenu with the PNG files of one folder and opens a chosen one as an untitled document.
 * The sorted path list lives in the shared files state, and menu item n stands for entry n - 1, so
 * list and menu are rebuilt together. A choice goes from item number to path to the ordinary file
 * opener, after which the new document's name, folder and saved state are overwritten.
 */
#include "app/files/Templates.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/commands/CommandMenus.h"
#include "app/files/FilesState.h"
#include "docwindow/newfile/UntitledName.h"
#include "documents/opening/ReadFile.h"
#include "kvcore/strings/KVString.h"
#include "picture/model/Canvas.h"
#include "platform/menus/Menu.h"
#include "workspace/ContentsManager.h"

namespace app {

namespace {

std::vector<std::string>& paths = files_state().template_paths;

platform::Menu* TemplatesMenu() {
  const auto found = g_menuMap.find(kTemplatesMenuKey);
  return found == g_menuMap.end() ? nullptr : found->second.menu;
}

}  // namespace

short templates_menu_id() {
  const auto found = g_menuMap.find(kTemplatesMenuKey);
  return found == g_menuMap.end() || !found->second.menu ? 0 : found->second.id;
}

const std::vector<std::string>& template_paths() { return paths; }

void load_templates_menu(const std::string& folder) {
  platform::Menu* menu = TemplatesMenu();
  if (menu)
    while (menu->itemCount() > 0) menu->removeItem(menu->itemCount());
  paths.clear();
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == ".png") paths.push_back(it->path().string());
  std::sort(paths.begin(), paths.end());
  if (!menu) return;
  for (const std::string& path : paths) menu->appendItem(std::filesystem::path(path).stem().string());
}

bool open_template_file_from_menu(short item) {
  // With three templates, item 3 gives index 2, while 0 and 4 are refused.
  if (item < 1 || size_t(item) > paths.size()) return false;
  return open_template_with_path(paths[size_t(item) - 1]);
}

bool open_template_with_path(const std::string& path) {
  canvas* before = canvas::main_buffer;
  const bool opened = open_file(TKVStringUTF8(path), false, true, false);
  canvas* doc = canvas::main_buffer;
  // When the main buffer is null or unchanged, no new document came up, and the one in front must
  // not be renamed or marked as unchanged.
  if (!doc || doc == before) return opened;
  const TKVStringUTF8 name(w_to_utf8(get_untitled_name()));
  doc->setFileName(name);
  doc->setOriginalFileName(TKVStringUTF8());
  doc->setPathPOSIX(TKVStringUTF8(ContentsManager::GetInstance().GetUserContentsFolder()));
  doc->has_been_saved = 0;
  doc->changed = false;
  doc->UpdateWindowTitle();
  return opened;
}

}  // namespace app
