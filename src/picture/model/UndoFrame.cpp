/*
 * Keeps a fixed block of undo frames, hands them out, recycles the oldest when none is free and
 * releases what a frame owns. A frame is linked through its own next and prev, so it sits in one
 * list at a time: the pool's free list or a document's undo or redo list. It must therefore leave
 * its list before dispose_undo_redo_stack_entry, which empties it and returns it to the free list.
 * Time stamps from one shared counter decide which frame is oldest across all documents.
 */
#include "picture/model/UndoFrame.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>

#include "picture/model/Cruiser.h"
#include "picture/records/DigitalWet.h"
#include "picture/model/LayerMask.h"
#include "raster/MemoryHelpers.h"
#include "picture/model/Picture.h"
#include "picture/model/Shape.h"
#include "picture/hooks/UndoHooks.h"
#include "picture/model/UndoRedo.h"
#include "picture/records/UserMask.h"

// Both limits point at frames they do not own; disposing such a frame resets them to null, so they
// cannot outlast it.
undo_stack_entry* undo_plugin_limit = nullptr;
undo_stack_entry* redo_plugin_limit = nullptr;

namespace {

struct UndoPool {
  std::unique_ptr<undo_stack_entry[]> frames;  // one block of kUndoPoolCapacity frames
  queue free_list;
  short levels = kUndoPoolCapacity;  // frames put into use
  // The count for the next block: a change made while a block exists waits until init_undo_vector
  // runs again.
  short requested = kUndoPoolCapacity;
};

UndoPool& pool() {
  static UndoPool p;
  return p;
}

// Each head must link to itself before emptyqueue or insqueue can work on it.
void init_frame_queues(undo_stack_entry* f) {
  initqueue(&f->saved_friskets);
  initqueue(&f->held_layers);
  initqueue(&f->membership);
  initqueue(&f->data_swaps);
  initqueue(&f->records);
  initqueue(&f->mosaic_tiles);
  initqueue(&f->mosaic_colours);
  initqueue(&f->shape_attr_swaps);
  initqueue(&f->shape_data_swaps);
}

// Record must derive from queue and own nothing that its destructor does not free, since the
// records are simply unlinked and deleted.
template <typename Record>
void free_plain_records(queue* head) {
  while (!emptyqueue(head)) {
    queue* r = head->next;
    remqueue(r);
    delete static_cast<Record*>(r);
  }
}

// Back to a freshly made frame, keeping its pool membership.
void clear_frame(undo_stack_entry* f) {
  // The frame is rebuilt at the same address because it is an element of the pool's array. Its
  // lists must be empty by now, as the new heads forget whatever was still linked; the destructor
  // frees only saved_note. in_pool is carried across because the constructor resets it.
  uint8_t in_pool = f->in_pool;
  std::destroy_at(f);
  std::construct_at(f);
  f->in_pool = in_pool;
}

bool frame_in_use(undo_stack_entry const* f) { return f->in_pool && f->document; }

void dispose_data_swap(picture_data_swap* s) {
  s->colour.dispose();
  s->second.dispose();
  s->depth.dispose();
  s->wet.dispose();
  delete s->wet_state;
  delete s;
}

void free_records(undo_stack_entry* f) {
  while (!emptyqueue(&f->records)) {
    auto* r = static_cast<undo_record*>(f->records.next);
    remqueue(r);
    // A deleted item that is still out of its list belongs to the record.
    if (r->rec_kind == kRecDelete && r->item && r->item != static_cast<cruiser*>(r->pict))
      dispose_cruiser(r->item);
    std::free(r->chars);
    delete r->text_params;
    delete r->text_curve;
    if (r->private_data) FullDisposeHandle(r->private_data);
    delete r;
  }
}

// The redo stack of `doc` that holds `f`, if any.
bool on_redo_stack(canvas* doc, undo_stack_entry const* f) {
  if (!doc) return false;
  // The list is circular, so the walk ends on returning to the document's head.
  for (queue* q = doc->redo_list.next; q != &doc->redo_list; q = q->next)
    if (q == f) return true;
  return false;
}

}  // namespace

undo_stack_entry::undo_stack_entry() {
  // Null links mark a frame that is in no list; unlink_and_dispose_undo tests for this.
  next = prev = nullptr;
  init_frame_queues(this);
}

// The note is swapped with a layer's own, which layers allocate with new[].
undo_stack_entry::~undo_stack_entry() { delete[] saved_note; }

short clamp_undo_levels(int levels) { return short(std::clamp(levels, 1, kUndoPoolCapacity)); }

void set_undo_levels(short levels) { pool().requested = clamp_undo_levels(levels); }
short undo_levels() { return pool().frames ? pool().levels : pool().requested; }

bool undo_vector_exists() { return pool().frames != nullptr; }

// Refuses while a document still holds a pooled frame, since freeing the block would leave that
// document's lists pointing into it. Having no block counts as success.
bool release_undo_vector() {
  UndoPool& p = pool();
  if (!p.frames) return true;
  for (int i = 0; i < kUndoPoolCapacity; ++i)
    if (frame_in_use(&p.frames[i])) return false;
  p.frames.reset();
  return true;
}

// The whole capacity is allocated, but only the first `levels` frames join the pool. With levels
// 5, frames 0 to 4 are marked in_pool and queued in that order, so frame 0 is handed out first;
// the others stay unused. The old block has to be released first, and if that fails nothing
// changes.
bool init_undo_vector(short levels) {
  if (!release_undo_vector()) return false;
  UndoPool& p = pool();
  p.requested = p.levels = clamp_undo_levels(levels);
  p.frames.reset(new undo_stack_entry[kUndoPoolCapacity]);
  initqueue(&p.free_list);
  for (int i = 0; i < p.levels; ++i) {
    p.frames[i].in_pool = 1;
    insqueue(p.free_list.prev, &p.frames[i]);
  }
  return true;
}

undo_stack_entry* undo_vector_entry(int index) {
  if (!pool().frames || index < 0 || index >= kUndoPoolCapacity) return nullptr;
  return &pool().frames[index];
}

undo_stack_entry* alloc_undo_stack_entry() {
  UndoPool& p = pool();
  if (!p.frames) init_undo_vector(p.requested);
  // An empty free list means that all pooled frames are handed out. Disposing the one with the
  // lowest stamp puts it back on the list, so free_list.next is a real frame below.
  if (emptyqueue(&p.free_list)) {
    undo_stack_entry* oldest = nullptr;
    for (int i = 0; i < kUndoPoolCapacity; ++i) {
      undo_stack_entry* f = &p.frames[i];
      if (f->in_pool && (!oldest || f->time_stamp < oldest->time_stamp)) oldest = f;
    }
    unlink_and_dispose_undo(oldest);
  }
  auto* f = static_cast<undo_stack_entry*>(p.free_list.next);
  remqueue(f);
  clear_frame(f);
  f->in_pool = 1;
  return f;
}

bool undo_frame_has_ud(undo_stack_entry const* f) {
  switch (f->kind) {
    case kUndoPixels:
    case kUndoFloated:
    case kUndoDropped:
    case kUndoDropUndone:
    case kUndoDropMany:
    case kUndoMosaicBuilt:
      return true;
    default:
      return false;
  }
}

// For these kinds layer_a belongs to the frame and is disposed with it; for other kinds it is only
// a reference and is just cleared.
bool undo_frame_has_allocated_saved_picture(undo_stack_entry const* f) {
  return f->kind == kUndoLayerRemoved || f->kind == kUndoDropped || f->kind == kUndoReplaced ||
         f->kind == kUndoUngroup;
}

bool undo_frame_has_allocated_saved_user_mask(undo_stack_entry const* f) {
  return f->kind == kUndoMaskRemoved;
}

void free_membership(queue* head) {
  while (!emptyqueue(head)) {
    queue* r = head->next;
    remqueue(r);
    delete static_cast<undo_membership*>(r);
  }
}

// Call this while the tile is still linked in its place, because tile->prev is recorded as its
// predecessor. Records are appended, which keeps them in the order of the calls. On false the
// frame is unchanged.
bool add_undo_mosaic_tile(undo_stack_entry* frame, queue* tile) {
  if (!frame || !tile) return false;
  auto* r = new (std::nothrow) undo_mosaic_tile;
  if (!r) return false;
  r->tile = tile;
  r->predecessor = tile->prev;
  insqueue(frame->mosaic_tiles.prev, r);
  return true;
}

void unlink_and_dispose_undo(undo_stack_entry* frame) {
  if (!frame) return;
  canvas* doc = frame->document;
  if (on_redo_stack(doc, frame)) {
    // Frames further down the redo stack repeat changes made after this one; without it they
    // would act on layers and tiles that no longer exist.
    while (frame->next != &doc->redo_list) {
      auto* later = static_cast<undo_stack_entry*>(frame->next);
      remqueue(later);
      dispose_undo_redo_stack_entry(later);
    }
  }
  // A frame not yet put on a stack has null links and must not be unlinked.
  if (frame->next) remqueue(frame);
  frame->next = frame->prev = nullptr;
  dispose_undo_redo_stack_entry(frame);
}

// Expects a frame already out of its list. What is freed depends on kind and on the frame's flags,
// so these must stay intact until clear_frame wipes them near the end.
void dispose_undo_redo_stack_entry(undo_stack_entry* f) {
  if (!f) return;
  if (undo_plugin_limit == f) undo_plugin_limit = nullptr;
  if (redo_plugin_limit == f) redo_plugin_limit = nullptr;
  f->is_floating = 0;
  f->painted_layer = 0;
  f->plugin_paint = 0;
  // Kept in a local because clear_frame also clears f->document, which is needed after it.
  canvas* doc = f->document;
  f->ud.dispose();
  f->uwd.dispose();
  f->udd.dispose();
  f->ufd.dispose();
  f->utd.dispose();
  if (undo_frame_has_allocated_saved_picture(f) && f->layer_a) dispose_cruiser(f->layer_a);
  f->layer_a = nullptr;
  // The frame owns the group only while the grouping is undone; otherwise the pointer is merely
  // dropped.
  if (f->grouping && f->grouping_undone) dispose_cruiser(f->grouping);
  f->grouping = nullptr;
  if (undo_frame_has_allocated_saved_user_mask(f)) delete f->removed_mask;
  f->removed_mask = nullptr;
  if (f->friskets_filled && !emptyqueue(&f->saved_friskets) && undo_hooks().free_frisket_queue)
    undo_hooks().free_frisket_queue(&f->saved_friskets);
  free_membership(&f->membership);
  while (!emptyqueue(&f->held_layers)) {
    queue* l = f->held_layers.next;
    remqueue(l);
    dispose_cruiser(static_cast<cruiser*>(l));
  }
  while (!emptyqueue(&f->data_swaps)) {
    auto* s = static_cast<picture_data_swap*>(f->data_swaps.next);
    remqueue(s);
    dispose_data_swap(s);
  }
  while (!emptyqueue(&f->mosaic_tiles)) {
    auto* r = static_cast<undo_mosaic_tile*>(f->mosaic_tiles.next);
    remqueue(r);
    // Erased tiles are out of their mosaic: nobody else frees them.
    if (f->kind == kUndoMosaicErased && r->tile && undo_hooks().free_mosaic_tile)
      undo_hooks().free_mosaic_tile(r->tile);
    delete r;
  }
  free_plain_records<undo_mosaic_colour>(&f->mosaic_colours);
  free_records(f);
  while (!emptyqueue(&f->shape_data_swaps)) {
    auto* r = static_cast<undo_shape_data*>(f->shape_data_swaps.next);
    remqueue(r);
    if (r->points) FullDisposeHandle(r->points);
    delete r->outline;
    delete r;
  }
  free_plain_records<undo_shape_attr>(&f->shape_attr_swaps);
  if (f->detached_layer_mask) {
    dispose_layer_mask(f->detached_layer_mask);
    f->detached_layer_mask = nullptr;
  }
  f->saved_layer_pixels.dispose();
  UndoPool& p = pool();
  bool pooled = f->in_pool && p.frames;
  clear_frame(f);
  // Going in at the head, the frame just freed is the next one handed out. A frame from outside
  // the pool is emptied but not deleted, so its memory stays with the caller.
  if (pooled) insqueue(&p.free_list, f);
  if (doc) update_undo_redo_state();
}

// Frees the oldest frame that may go and returns false when there is none. If that frame is on a
// redo stack, the frames below it go too, so one call can free several.
bool dispose_oldest_undo() {
  UndoPool& p = pool();
  if (!p.frames) return false;
  undo_stack_entry* oldest = nullptr;
  for (int i = 0; i < kUndoPoolCapacity; ++i) {
    undo_stack_entry* f = &p.frames[i];
    // A frame being built or still sharing tiles is written at this very moment.
    if (!f->target || !f->in_pool || f->busy || f->alias_tiles) continue;
    if (!oldest || f->time_stamp < oldest->time_stamp) oldest = f;
  }
  if (!oldest) return false;
  unlink_and_dispose_undo(oldest);
  return true;
}

undo_stack_entry* top_undo_frame(canvas const* doc) {
  if (!doc || emptyqueue(&doc->undo_list)) return nullptr;
  return static_cast<undo_stack_entry*>(doc->undo_list.next);
}

undo_stack_entry* top_redo_frame(canvas const* doc) {
  if (!doc || emptyqueue(&doc->redo_list)) return nullptr;
  return static_cast<undo_stack_entry*>(doc->redo_list.next);
}

void empty_redo_stack(canvas* doc) {
  if (!doc) return;
  while (!emptyqueue(&doc->redo_list)) {
    // The head is read anew each round: once disposed, a pooled frame is linked into the free list
    // and can no longer lead to its old neighbour.
    auto* f = static_cast<undo_stack_entry*>(doc->redo_list.next);
    remqueue(f);
    f->next = f->prev = nullptr;
    dispose_undo_redo_stack_entry(f);
  }
}

void discard_undo_stacks(canvas* doc) {
  if (!doc) return;
  empty_redo_stack(doc);
  while (!emptyqueue(&doc->undo_list)) {
    auto* f = static_cast<undo_stack_entry*>(doc->undo_list.next);
    remqueue(f);
    f->next = f->prev = nullptr;
    dispose_undo_redo_stack_entry(f);
  }
}

uint32_t next_undo_time_stamp() {
  static uint32_t stamp = 0;
  // The first stamp is 1 and later frames get higher ones, which the searches for the oldest frame
  // rely on.
  return ++stamp;
}
