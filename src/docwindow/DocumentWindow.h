// The document window as a window object: it draws its paper and frame,
// moves, resizes and closes by its frame, and is hilited while the program is
// in front. Tools and views come with the documents themselves.
#pragma once

#include "palettes/WindowObjects.h"

struct document_window_obj : edit_obj {
  bool hilited = true;
};

// Puts the document window's methods in a document-window object's slots
// (start-up hands this to the window objects' host).
void fill_document_window_slots(window_obj* obj);

// Makes the object for a document window and puts it in the window queue.
// The object stays the caller's: destroy_document_window takes it out again.
document_window_obj* make_document_window(platform::Window* window);
void destroy_document_window(document_window_obj* obj);

// The document window that has the user's attention; null when none.
document_window_obj* current_document_window();
void set_current_document_window(document_window_obj* obj);

// Hilites or unhilites the window's frame; nothing when it already is so.
void document_window_activate(document_window_obj* obj, bool active);

// edit_null_active(): true while the current tool is busy with a drag; document windows then
// neither draw nor take keys.
#include "docwindow/input/EditPointer.h"

// The document window's methods.
void EDI__update_event(window_obj* obj, const platform::Event* event);
void EDI__activate_event(window_obj* obj, const platform::Event& event);
void EDI__mouse_down_event(window_obj* obj, const platform::Event& event);
void EDI__mouse_up_event(window_obj* obj, const platform::Event& event);
void EDI__track_cursor(window_obj* obj, const platform::Event& event);
short EDI__cursor_region(window_obj* obj, platform::Point point, bool in_this_window, platform::Rect& region);
void EDI__go_away(window_obj* obj);
void EDI__drag(window_obj* obj, const platform::Event& event);
void EDI__grow(window_obj* obj, const platform::Event& event);
void EDI__zoom(window_obj* obj, bool zoom_out);
