// The undo frames that the layer commands open and fill. Undoing a frame is the undo stack's
// business; the layer tree only opens frames and records what it changed in them.
#pragma once

#include <cstdint>

#include "raster/Queue.h"
#include "raster/RasterTypes.h"

class cruiser;
class cruiser_group;
class canvas;

// One moved member of a grouping change: the member and its predecessor in the group (16 bytes
// in the original record; here just the two pointers on a list).
struct undo_member_record : queue {
  cruiser* member = nullptr;
  queue* predecessor = nullptr;
};

enum : short { kGroupingGrouped = 1, kGroupingUngrouped = 2 };

struct undo_stack_entry : queue {
  short kind = 0;
  short label = 0;  // menu text
  canvas* doc = nullptr;
  cruiser* current_layer = nullptr;  // of an operations frame
  queue records;                     // insert and delete records (not used by grouping)
  cruiser_group* group = nullptr;    // the group of a grouping change
  queue* list_position = nullptr;    // where the group stood
  bool grouping_change = false;
  short grouping_direction = 0;
  Rect selection_rect{0, 0, 0, 0};
  queue member_records;  // undo_member_record
  bool suppress_recording = false;

  undo_stack_entry();
  ~undo_stack_entry();
};

// Opens a new frame of the kind and label on `doc` as its newest frame; false when undo is
// disabled for the document.
bool init_other_undo(canvas* doc, short kind, short label, bool save_mask);
// Frees a frame and what it holds (the group an ungrouping took out of the tree).
void dispose_undo_stack_entry(undo_stack_entry* frame);
// Adds a member record to a frame; false when it cannot be allocated.
bool add_undo_member_record(undo_stack_entry* frame, cruiser* member, queue* predecessor);

// Opens an operations frame (kind 30) with `label` as menu text on the current document,
// recording the document and its current layer.
bool init_operations_undo(short label);
