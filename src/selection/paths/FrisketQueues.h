// The toolkit of every holder of selection-path queues (the document, floaters, undo frames, the
// reselect backup): freeing and deep-copying paths and queues, copying only rendered paths, and
// the lock bit.
#pragma once

#include "raster/Queue.h"

struct frisket;

// Frees a path with everything it owns: its stores, extra records and children (a group's members).
void freefrisket(frisket* f);
// Unlinks and frees every path of `q`; the queue is left empty.
void free_frisket_queue(queue* q);
// A deep copy (extra records are not copied; the locked bit is cleared), or none when memory runs
// out, with nothing left allocated.
frisket* copyfrisket(frisket* f);
// Initialises `to` with copies of every path of `from`, in order. False when a copy fails: `to`
// is then empty.
bool copy_frisket_queue(queue* to, queue* from);
// The same for the top-level paths that are rendered, or groups with a rendered member.
bool copy_rendered_frisket_queue(queue* to, queue* from);
// Appends to `to` a copy of every rendered ordinary path of `from`, groups flattened, each copy
// unselected. False when a copy fails (what was appended stays).
bool copy_rendered_friskets(queue* from, queue* to);
// A group with a rendered member at any depth, or a rendered ordinary path.
bool are_rendered_friskets_in(frisket* f);

void lock_frisket(frisket* f);
void unlock_frisket(frisket* f);
void lock_frisket_queue(queue* q);
void unlock_frisket_queue(queue* q);
// Locks the path unless it is locked already; whether it locked it.
bool temp_lock_frisket(frisket* f);
void temp_unlock_frisket(frisket* f, bool locked_here);
// Temp-locks every path; the result for the last path of the queue.
bool temp_lock_frisket_queue(queue* q);
void temp_unlock_frisket_queue(queue* q, bool locked_here);
