// The Layers menu's drop, drop all and collapse commands with their script tokens.
#pragma once

#include <cstdint>

struct session_channel;
struct token_header;
class canvas;
class cruiser;

constexpr std::uint16_t kTokenDrop = 89;
constexpr std::uint16_t kTokenDropAll = 100;
constexpr std::uint16_t kTokenCollapse = 136;
constexpr short kMenuTextCollapse = 136;

// What these commands need of the selection engine and the interface above the picture model.
// Without them nothing is dropped and nothing that needs committing is committed.
struct LayerCommandHooks {
  void (*drop)(canvas* doc, bool undoable) = nullptr;
  void (*drop_all)(canvas* doc) = nullptr;
  // Asks whether the items may be committed (dialog 205); false when declined.
  bool (*commit_all_dialog)(cruiser* item) = nullptr;
};
LayerCommandHooks& layer_command_hooks();

// With a current layer: drops the selected layers, undoably, and records token 89.
void drop_btn_proc();
// Drops every layer unless one is locked.
void do_drop_all();
// With a current document: do_drop_all, then token 100 (also when a locked layer kept it back).
void drop_all_btn_proc();
// Collapses the one selected group, or groups the selected top-level items and collapses them
// into a layer named like the top-most of them; asks first when anything needs committing.
void collapse_btn_proc();

void rec_drop();
void rec_floatwin_dropall();
void rec_collapse();

// Handlers of "drop_command", "drop_all" and "collapse" (see ScriptHandler.h for the modes).
bool proc_drop(short mode, session_channel* channel, token_header* header, char** text, bool alternate);
bool proc_floatwin_dropall(short mode, session_channel* channel, token_header* header, char** text,
                           bool alternate);
bool proc_collapse(short mode, session_channel* channel, token_header* header, char** text, bool alternate);
