// The keyboard path of the documents: a key press's shortcut key code (KeyEvent::key_code) is
// looked up in the current key table; a command bound to it runs when the command table says it
// is enabled.
#pragma once

#include <cstdint>

#include "docwindow/KeyEvent.h"

struct TKVTabletEventData;

// What the document window asks of the key tables and the command table; start-up installs it.
struct EditKeyHooks {
  // The command key bound to `keyCode` when the command table has its handler; null otherwise.
  const char* (*bound_command)(std::uint32_t keyCode) = nullptr;
  // Whether the command's update function lets it run now.
  bool (*is_command_enabled)(const char* key) = nullptr;
  // Runs the command's handler with the key event; false when it did not run.
  bool (*run_handler)(const char* key, const KeyEvent& event) = nullptr;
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

// The command key a key event stands for, or null when it stands for none (a held key repeating
// stands for none: it does not repeat a command).
const char* edit_key_command(const KeyEvent& key);
// Hands the key to its command; false when it has none, the command is disabled, or it did not run.
bool edit_key(const KeyEvent& key);

// A pen entered or left the tablet's range: the tools keep the pointer kind.
void process_KVTablet_event(const TKVTabletEventData& data);
// The last change handed over (the tools' pointer kind and tool id).
const TKVTabletEventData& last_tablet_proximity();
