// The keyboard path of the documents before and after the shortcuts: the keyboard monitor, the
// focused palette field, the text tool and the top row's drawing modes take a key first; the
// shell then looks its shortcut up; Enter and Return that no shortcut took go to the current tool
// and the current layer.
#pragma once

#include <cstdint>

#include "docwindow/input/KeyEvent.h"

struct TKVTabletEventData;

// What the document window asks of the palettes, the layer dialogs and the keyboard monitor;
// start-up installs it.
struct EditKeyHooks {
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

// What became of a key typed over a document before its shortcut.
enum class EditKeyOutcome {
  kTaken,     // the focused palette control, the text tool or the top row's drawing modes took it
  kNowhere,   // half of a two-byte character: it goes no further
  kShortcut,  // it goes on to its shortcut
};
EditKeyOutcome edit_key(const KeyEvent& key);
// Enter or Return that no shortcut took, over a document: the current tool, then the current
// layer's own dialog. True when one took it; any other key, or a held one, goes nowhere.
bool edit_key_enter(const KeyEvent& key);
// The text tool's typing: false until the text tool takes keys.
bool ProcessTextTool(const KeyEvent& key);

// A pen entered or left the tablet's range (PenEnds.h).
void process_KVTablet_event(const TKVTabletEventData& data);
