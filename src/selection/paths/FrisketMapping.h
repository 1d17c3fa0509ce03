// Selection paths of a played script moved into the playback's reference rectangle: the outline
// points and the control points of a path together, then its holes or members.
#pragma once

struct frisket;
struct queue;
struct playback_state;

// Maps every point of the path (16.16) while its point list is locked, then every child path.
void xform_frisket(playback_state const* state, frisket* f);
// Maps every path of the queue that is drawn into the selection mask; a group, which owns no
// points, by its members.
void xform_frisket_queue(playback_state const* state, queue* q);
