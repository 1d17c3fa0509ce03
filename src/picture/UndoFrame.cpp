/*
 * Opens, fills and frees undo frames, which hang in the document's undo_frames queue with the
 * newest at the tail. The document's undo_frame pointer follows that tail: opening a frame sets
 * it, and disposing of the current frame moves it back to the one before. A frame owns its member
 * records, but not the members they point to.
 */
#include "picture/UndoFrame.h"

#include <new>

#include "picture/Cruiser.h"
#include "picture/Picture.h"

undo_stack_entry::undo_stack_entry() {
  next = prev = nullptr;
  initqueue(&records);
  initqueue(&member_records);
}

undo_stack_entry::~undo_stack_entry() {
  while (!emptyqueue(&member_records)) {
    queue* r = member_records.next;
    remqueue(r);
    delete static_cast<undo_member_record*>(r);
  }
}

bool init_other_undo(canvas* doc, short kind, short label, bool /*save_mask*/) {
  if (!doc || !doc->undo_enabled) return false;
  auto* frame = new (std::nothrow) undo_stack_entry;
  if (!frame) return false;
  frame->kind = kind;
  frame->label = label;
  frame->doc = doc;
  frame->current_layer = doc->current_layer;
  insqueue(doc->undo_frames.prev, frame);
  doc->undo_frame = frame;
  return true;
}

void dispose_undo_stack_entry(undo_stack_entry* frame) {
  if (!frame) return;
  // An ungrouping frame holds the group it took out of the tree (and any members it kept).
  if (frame->grouping_change && frame->grouping_direction == kGroupingUngrouped)
    dispose_cruiser(frame->group);
  // The constructor leaves the links null, so a frame that was never queued is not unlinked.
  // Unlinking has to precede the tail lookup below: with frames A and B, disposing of B must find
  // A there.
  if (frame->next) remqueue(frame);
  if (canvas* doc = frame->doc; doc && doc->undo_frame == frame) {
    doc->undo_frame =
        emptyqueue(&doc->undo_frames) ? nullptr : static_cast<undo_stack_entry*>(doc->undo_frames.prev);
  }
  delete frame;
}

bool add_undo_member_record(undo_stack_entry* frame, cruiser* member, queue* predecessor) {
  if (!frame) return false;
  auto* r = new (std::nothrow) undo_member_record;
  if (!r) return false;
  r->member = member;
  r->predecessor = predecessor;
  insqueue(frame->member_records.prev, r);
  return true;
}

bool init_operations_undo(short label) {
  canvas* doc = canvas::main_buffer;
  constexpr short kUndoOperations = 30;
  return init_other_undo(doc, kUndoOperations, label, false);
}
