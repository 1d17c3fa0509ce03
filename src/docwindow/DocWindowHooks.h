// What the document windows need of the shell above them; installed at start-up.
// A missing entry is skipped.
#pragma once

#include <cstdint>
#include <string>

#include "kvcore/strings/KVStringUTF8.h"

class canvas;
class TsryEditArea;
class BrushLabEvents;

// The answers to the unsaved-changes question, numbered as its buttons.
enum UnsavedChangesAnswer : short { kDiscardChanges = 1, kKeepDocumentOpen = 2, kSaveChanges = 3 };

struct DocWindowHooks {
  // Asks what becomes of the unsaved changes of the document named `name` (an UnsavedChangesAnswer).
  short (*unsaved_changes_alert)(std::string const& name) = nullptr;
  // The menus follow the current document.
  void (*menu_update)() = nullptr;
  void (*set_cursor)(int id) = nullptr;  // -1 the arrow
  // Cursor `id` in colour where it has a colour form (the black-and-white one otherwise).
  void (*set_colour_cursor)(int id) = nullptr;
  // The painting cursor the preferences choose.
  void (*set_painting_cursor)() = nullptr;
  // The preferences' ghost switches: whether a brush tool shows its ghost at all, and whether it
  // is the ring rather than the inverted outline. Missing: no ghost.
  bool (*brush_ghost_shown)() = nullptr;
  bool (*enhanced_ghost_shown)() = nullptr;
  // Redraws the windows that wait for it (while a tool other than the brush drags).
  void (*handle_update_events)() = nullptr;
  // The user closed the last document window.
  void (*last_window_closed)() = nullptr;
  // The user closed a document's window with its close box; `notCurrent` when it was not the
  // current document's, `name` the document's file name.
  void (*window_closed)(bool notCurrent, TKVStringUTF8 const& name) = nullptr;
  // The Brush Creator's controller of a scratch pad clears the pad its own way; false when the pad
  // has no controller.
  bool (*clear_scratch_pad)(canvas* pad) = nullptr;
  // The Brush Creator's handler for the edit area of a new creator window; none: the window stays
  // a plain scratch pad.
  BrushLabEvents* (*make_brush_lab)(TsryEditArea* area) = nullptr;
  // The Brush Creator's menu bar and key table (on) or the program's (off).
  void (*brush_lab_menu_bar)(bool on) = nullptr;
  // The per-tool set-up of the selection modes, the magic wand, the crop, the text, the
  // perspective grid and the paint bucket as tool `id` becomes current.
  void (*tool_set_up)(short id) = nullptr;
  // A double click on the toolbox button of a tool the switch does not answer itself (the shape
  // and text tools, the paint bucket).
  void (*tool_double_click)(short id) = nullptr;
  // The marks over the picture, in this order: the rulers, the layer and selection indicators,
  // the mosaic, the annotations, the shape points and the guides.
  void (*draw_view_marks)(TsryEditArea* area) = nullptr;
  // Set while the tessellation dialog is open: its lines over the freshly drawn picture.
  void (*tesselation_draw)(TsryEditArea* area, canvas* pic) = nullptr;
  // The rulers follow a scrolled view.
  void (*redraw_rulers)(TsryEditArea* area) = nullptr;
  // A document's window became active or went to the back: its auto-painting settings switch.
  void (*document_activated)(canvas* doc, bool active) = nullptr;
  // The brush property bar shows the tool brush of a substituted tool, or the main brush again.
  void (*brush_property_bar)(bool tool_brush) = nullptr;
  // A percentage as the interface writes it (rounded to its size, the user's decimal point,
  // trailing zeros dropped) into `out` of 32 bytes. Missing: with four decimals.
  void (*percent_text)(double percent, char* out) = nullptr;
  // File ▸ New with the movie option: the new document with a frame stack of `frames` frames;
  // `file` (a path) given, no file dialog and no options are asked for.
  bool (*new_frame_output)(short frames, short width, short height, double resolution, short width_unit,
                           short height_unit, short resolution_unit, std::uint32_t paper_colour,
                           std::string const& file) = nullptr;
};
DocWindowHooks& docwindow_hooks();
