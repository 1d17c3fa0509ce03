// "AI Mac User Suite" and "AI KDW User Suite": a plug-in's own dialog loop inside the program's
// event handling (the modal event processor and the modal filter over the program's events), the
// modal menu state with its undo limits, the output preview mode, the brush tool and its cursor.
#pragma once

#include <cstdint>

namespace platform {
struct Event;
}

class canvas;

// The undo limits (undo_plugin_limit, redo_plugin_limit of the undo frames) are the document's top
// frames when a plug-in dialog entered the modal menu state with limits; Undo and Redo stay off
// while the top frames are these.
// kdwProcessModalEvent hands back the material changes (changed_mask(): 1 current colour, 2
// background colour, 4 paper, 32 weave, 64 pattern or clone source) made while its event ran.

struct AIMacUserSuite {
  bool (*kdwModalFilterProc)(void* dialog, platform::Event const* event, int16_t* item);
  int32_t (*kdwPreviewColorSwatch)(void* window, void* rect, void* color);
  bool (*kdwProcessAppUpdate)(platform::Event const* event);
  void (*kdwSetOutputPreviewMode)(bool on);
};

struct AIKDWUserSuite {
  bool (*kdwProcessModalEvent)(platform::Event const* event, void* dialog, int16_t* item, long* changes);
  void (*kdwEnterModalMenuState)(bool limit_undo);
  void (*kdwExitModalMenuState)();
  void (*kdwSwitchToBrushTool)();
  void (*kdwSetPaintingCursor)();
};

bool kdwProcessModalEvent(platform::Event const* event, void* dialog, int16_t* item, long* changes);
bool kdwModalFilterProc(void* dialog, platform::Event const* event, int16_t* item);
bool kdwProcessAppUpdate(platform::Event const* event);
void kdwEnterModalMenuState(bool limit_undo);
void kdwExitModalMenuState();
void kdwSetOutputPreviewMode(bool on);
// Whether Undo (Redo) may run on the document: its top frame is not the recorded limit.
bool plugin_undo_allowed(canvas const* doc);
bool plugin_redo_allowed(canvas const* doc);

void* kdwMacUserInit();
void* kdwKDWUserInit();
