// The keyboard path of the documents. Until the shortcut table takes keys,
// a few shortcuts have commands: Ctrl+Q runs "MenuFile|Quit", Ctrl+S
// "MenuFile|Save", Ctrl+X, Ctrl+C and Ctrl+V "MenuEdit|Cut", "MenuEdit|Copy" and
// "MenuEdit|Paste", Ctrl+Z "MenuEdit|Undo" and Ctrl+Shift+Z "MenuEdit|Redo".
#pragma once

#include "docwindow/KeyEvent.h"

struct TKVTabletEventData;

// What the document window asks of the command table; start-up installs it.
struct EditKeyHooks {
  // Runs the command of that key; false when it did not run.
  bool (*execute_command)(const char* key) = nullptr;
};
EditKeyHooks& edit_key_hooks();

// Installs a host for the life of the scope and puts the one before back.
class ScopedEditKeyHooks {
 public:
  explicit ScopedEditKeyHooks(const EditKeyHooks& host);
  ~ScopedEditKeyHooks();
  ScopedEditKeyHooks(const ScopedEditKeyHooks&) = delete;
  ScopedEditKeyHooks& operator=(const ScopedEditKeyHooks&) = delete;

 private:
  EditKeyHooks saved_;
};

// The command key a key event stands for, or null when it stands for none.
const char* edit_key_command(const KeyEvent& key);
// Hands the key to its command; false when it has none or the command did not run.
bool edit_key(const KeyEvent& key);

// A pen entered or left the tablet's range: the tools keep the pointer kind.
void process_KVTablet_event(const TKVTabletEventData& data);
// The last change handed over (the tools' pointer kind and tool id).
const TKVTabletEventData& last_tablet_proximity();
