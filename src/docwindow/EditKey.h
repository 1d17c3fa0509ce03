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
  // The palette control with the keyboard focus takes the key: true when it did. Enter and Return
  // take the focus away and go on.
  bool (*palette_edit)(const KeyEvent& event) = nullptr;
  // Enter on a document's current layer opens the layer's own dialog: true when one opened.
  bool (*edit_current_layer)() = nullptr;
  // The keyboard monitor sees every typed byte: false for a byte that is half of a two-byte
  // character, which goes no further.
  bool (*key_is_single)(unsigned char byte) = nullptr;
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
// stands for none, but for the arrow keys' moves, which go on while the key is held).
const char* edit_key_command(const KeyEvent& key);
// A key typed over a document: the focused palette control, then the text tool, then the key's
// command; without a command Enter and Return go to the current tool and then the current layer.
// True when something took the key.
bool edit_key(const KeyEvent& key);
// The text tool's typing: false until the text tool takes keys.
bool ProcessTextTool(const KeyEvent& key);

// A pen entered or left the tablet's range (PenEnds.h).
void process_KVTablet_event(const TKVTabletEventData& data);
