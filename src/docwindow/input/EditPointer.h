// Pointer events in a document's edit area, handed to the current tool: the
// press, each tracking step while the button is held, the release and the
// hover. Around the tool: the space bar (the hand without changing tools), a
// colour pick or a selection adjustment that runs instead of the tool.
#pragma once

#include <cstdint>

struct DocEvent;

// True while a colour pick or a selection adjustment runs or the current tool is active.
bool edit_null_active();
void EDI__mouse_down_event(DocEvent const& e);
void EDI__null_event(DocEvent const& e);
void EDI__mouse_up_event(DocEvent const& e);
void EDI__track_cursor(DocEvent const& e);
// The space bar held: true when it took the event.
bool HandleSpaceKey(DocEvent const& e);
bool TrackSpaceKey(DocEvent const& e);
// Dismisses the navigator when it shows.
bool remove_navigator_window();

// Whether the space bar is down now; the shell installs the keyboard query. The others are what
// a press, a drag and the hover reach beside the tool.
struct EditPointerHooks {
  bool (*space_bar_down)() = nullptr;
  void (*set_modified_mark)(bool changed) = nullptr;
  // A press on the rulers.
  void (*ruler_mouse_down)(DocEvent const& e) = nullptr;
  // A selection adjustment follows the pointer, and ends with the release.
  void (*adjust_selection_move)(DocEvent const& e) = nullptr;
  void (*adjust_selection_end)(DocEvent const& e) = nullptr;
  // The Info palette's pointer position (16.16 picture point).
  void (*show_position)(int32_t const* at) = nullptr;
  // Shift and a press shift the pattern of a wrap-around document.
  void (*pattern_shift)(DocEvent const& e) = nullptr;
};
EditPointerHooks& edit_pointer_hooks();
