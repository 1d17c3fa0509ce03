#include "workspace/RecentDocuments.h"

#include <algorithm>

#include "documents/files/ShortenFileName.h"
#include "framework/DataSource.h"
#include "framework/controls/Menu.h"
#include "kvcore/strings/KVString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "platform/menus/Menu.h"
#include "workspace/DialogHooks.h"

RecentDocumentsRecord global_recent_documents;
std::int16_t current_recent_document = -1;
std::int16_t first_recent_document_menu_index = -1;
std::int16_t current_recent_document_menu_index = -1;

namespace {

using Vonti::Tessary::Framework::DataSourceRegistry;
using Vonti::Tessary::Framework::DataSourceSerializer;

constexpr const char* kSourcePrefix = "MostRecentlyUsedList-";
constexpr std::size_t kMenuTitleMost = 25;
constexpr const char* kPlaceholder = "Recent Document";

std::string CountName() { return std::string(kSourcePrefix) + "count"; }
std::string PathName(int n) { return std::string(kSourcePrefix) + "path-" + std::to_string(n); }
std::string TitleName(int n) { return std::string(kSourcePrefix) + "title-" + std::to_string(n); }

// A stored value, read as a persistent source of the name reads it once the sources are
// initialised (before that, the fallback), straight from the stored form: no source is made and
// registered only to be dropped again. `found` says whether the stored form held it.
template <class T>
T Load(const std::string& name, const T& fallback, bool* found = nullptr) {
  T stored{};
  const DataSourceRegistry* registry = DataSourceRegistry::existing();
  const bool read = registry && registry->isInitialized() &&
                    DataSourceSerializer::Instance()->Read(
                        Vonti::Tessary::Framework::Detail::WideName(name).c_str(), stored);
  if (found) *found = read;
  return read ? stored : fallback;
}

// Written as a persistent source of the name writes its value when it goes.
template <class T>
void Store(const std::string& name, const T& value) {
  DataSourceSerializer::Instance()->Write(Vonti::Tessary::Framework::Detail::WideName(name).c_str(), value);
}

// Whether the stored form is known to hold the list as it is in memory: after a save, or after a
// load that found the count within the list's room and every entry below it (a save writes them
// all together). A use of the entry at the top changes nothing then, and writes nothing.
bool& stored_form_current() {
  static bool current = false;
  return current;
}

platform::Menu* RecentMenu() {
  auto menu = workspace_dialog_hooks().recent_menu;
  return menu ? menu() : nullptr;
}

void DeleteMenuItem(std::int16_t item) {
  if (platform::Menu* menu = RecentMenu()) menu->removeItem(item);
}

}  // namespace

void reset_recent_documents_state() {
  global_recent_documents = RecentDocumentsRecord{};
  current_recent_document = -1;
  first_recent_document_menu_index = -1;
  current_recent_document_menu_index = -1;
  stored_form_current() = false;
}

void add_recent_documents_list_to_menu() {
  if (platform::Menu* menu = RecentMenu()) add_recent_documents_list_to_menu(menu, menu->itemCount());
}

void add_recent_documents_list_to_menu(platform::Menu* menu, std::int16_t position) {
  if (first_recent_document_menu_index < 0) {
    first_recent_document_menu_index = position;
  } else if (menu) {
    // The list put there before goes first.
    for (int i = first_recent_document_menu_index; i < position; ++i)
      menu->removeItem(first_recent_document_menu_index + 1);
  }
  current_recent_document_menu_index = first_recent_document_menu_index;
  global_recent_documents = RecentDocumentsRecord{};
  // A count outside 0-5 (a hand-edited preferences file) is held to the list's room.
  bool found = false;
  const std::int16_t count = Load<short>(CountName(), 0, &found);
  global_recent_documents.count = std::clamp<std::int16_t>(count, 0, kRecentDocumentsMax);
  bool whole = found && count == global_recent_documents.count;
  for (int n = 0; n < global_recent_documents.count; ++n) {
    global_recent_documents.paths[n] = Load<std::wstring>(PathName(n), std::wstring(), &found);
    whole = whole && found;
    global_recent_documents.titles[n] = Load<std::wstring>(TitleName(n), std::wstring(), &found);
    whole = whole && found;
  }
  stored_form_current() = whole;
  for (int n = 0; n < global_recent_documents.count; ++n)
    add_item_to_recent_doc_menu(global_recent_documents.titles[n], static_cast<std::int16_t>(n));
}

void add_item_to_recent_doc_menu(const std::wstring& title, std::int16_t index) {
  platform::Menu* menu = RecentMenu();
  if (!menu) return;
  const std::int16_t base = std::max<std::int16_t>(current_recent_document_menu_index, 0);
  const short item = menu->insertItem(static_cast<short>(base + index + 1), kPlaceholder);
  TKVStringUTF8 shown(w_to_utf8(title));
  shortenFileName(shown, kMenuTitleMost);
  menu->setItemText(item, shown.ToUTF8());
  auto command = workspace_dialog_hooks().open_recent_item;
  menu->setItemProperty(item, Vonti::Tessary::Framework::kItemDataCreator,
                        Vonti::Tessary::Framework::kItemDataTag, command ? command() : nullptr);
}

void add_file_to_recent_documents_list(const std::wstring& path, const std::wstring& title, bool moveToTop) {
  if (path.empty()) return;
  const std::int16_t found = find_file_in_recent_documents_list(path);
  // The entry at the top used again (the book at every start): the list, its menu and the
  // stored form stay as they are.
  if (found == 0 && moveToTop && stored_form_current() &&
      global_recent_documents.titles[0] == (title.empty() ? path : title))
    return;
  if (current_recent_document >= 0 || found >= 0) {
    if (!moveToTop) return;
    if (found >= 0) remove_file_from_recent_documents_list(found);
  }
  RecentDocumentsRecord& list = global_recent_documents;
  for (int n = kRecentDocumentsMax - 1; n > 0; --n) {
    list.paths[n] = list.paths[n - 1];
    list.titles[n] = list.titles[n - 1];
  }
  list.paths[0] = path;
  list.titles[0] = title.empty() ? path : title;
  add_item_to_recent_doc_menu(list.titles[0], 0);
  ++list.count;
  remove_last_elem();
  save_recent_documents_list();
}

void remove_last_elem() {
  if (global_recent_documents.count <= kRecentDocumentsMax) return;
  global_recent_documents.count = kRecentDocumentsMax;
  DeleteMenuItem(static_cast<std::int16_t>(std::max<std::int16_t>(current_recent_document_menu_index, 0) +
                                           kRecentDocumentsMax + 1));
}

std::int16_t find_file_in_recent_documents_list(const std::wstring& path) {
  for (int n = 0; n < global_recent_documents.count; ++n)
    if (global_recent_documents.paths[n] == path) return static_cast<std::int16_t>(n);
  return -1;
}

void remove_file_from_recent_documents_list(std::int16_t index) {
  RecentDocumentsRecord& list = global_recent_documents;
  if (list.count <= 0) return;
  index = std::max<std::int16_t>(index, 0);
  if (index >= list.count) return;
  --list.count;
  DeleteMenuItem(
      static_cast<std::int16_t>(std::max<std::int16_t>(current_recent_document_menu_index, 0) + index + 1));
  for (int n = index; n < kRecentDocumentsMax - 1; ++n) {
    list.paths[n] = list.paths[n + 1];
    list.titles[n] = list.titles[n + 1];
  }
  list.paths[kRecentDocumentsMax - 1].clear();
  list.titles[kRecentDocumentsMax - 1].clear();
  save_recent_documents_list();
}

void remove_iterations_from_recent_documents_list(const std::wstring& path) {
  const std::int16_t found = find_file_in_recent_documents_list(path);
  if (found >= 0) remove_file_from_recent_documents_list(found);
}

void remove_current_file_from_recent_documents_list() {
  if (current_recent_document >= 0) remove_file_from_recent_documents_list(current_recent_document);
}

void save_recent_documents_list() {
  const RecentDocumentsRecord& list = global_recent_documents;
  Store<short>(CountName(), list.count);
  for (int n = 0; n < list.count; ++n) {
    Store(PathName(n), list.paths[n]);
    Store(TitleName(n), list.titles[n]);
  }
  for (int n = list.count; n < kRecentDocumentsMax; ++n) {
    Store(PathName(n), std::wstring());
    Store(TitleName(n), std::wstring());
  }
  stored_form_current() = true;
}
