// The five documents used most recently: shown in the File menu's recent submenu, each item
// carrying the Open Recent command, and kept between runs as persistent sources
// ("MostRecentlyUsedList-count", "-path-<n>", "-title-<n>"). Every change updates the menu and the
// stored form at once.
#pragma once

#include <cstdint>
#include <string>

namespace platform {
class Menu;
}

constexpr int kRecentDocumentsMax = 5;

struct RecentDocumentsRecord {
  std::int16_t count = 0;  // entries in use, 0 to 5
  std::wstring paths[kRecentDocumentsMax];
  std::wstring titles[kRecentDocumentsMax];  // entry 0 the most recent
};

extern RecentDocumentsRecord global_recent_documents;
// The entry being opened from the list while that open runs, else -1.
extern std::int16_t current_recent_document;
// The item position after which the list was first put into its menu, and the one the current
// menu contents use: menu item m is entry m - current_recent_document_menu_index - 1.
extern std::int16_t first_recent_document_menu_index;
extern std::int16_t current_recent_document_menu_index;

// Fills the recent submenu from the stored list (workspace start-up).
void add_recent_documents_list_to_menu();
void add_recent_documents_list_to_menu(platform::Menu* menu, std::int16_t position);
void add_item_to_recent_doc_menu(const std::wstring& title, std::int16_t index);
// Puts a document at the top; a path in the list (or any while an entry is being opened from it)
// only moves up when `moveToTop` is set. An empty title shows the path.
void add_file_to_recent_documents_list(const std::wstring& path, const std::wstring& title, bool moveToTop);
void remove_last_elem();
std::int16_t find_file_in_recent_documents_list(const std::wstring& path);
void remove_file_from_recent_documents_list(std::int16_t index);
void remove_iterations_from_recent_documents_list(const std::wstring& path);
// The entry being opened could not be (the book is gone, the file is unreadable).
void remove_current_file_from_recent_documents_list();
void save_recent_documents_list();
// Forgets the list and the menu positions (a new run; tests).
void reset_recent_documents_state();
