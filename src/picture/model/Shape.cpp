/*
 * Manages the memory, copying and teardown of shapes, passes drawing work to an installed
 * renderer, and saves outlines for undo. Both forms of new draw on one allocator that a hook in
 * picture_state can replace. Rasterizing, rendering and bounds go through shape_renderer_hooks and
 * do nothing until a hook is set. Undo records hang on the top frame of the main canvas, one for
 * each shape and nested subshape.
 */
#include "picture/model/Shape.h"
#include "base/hooks/HooksRegistry.h"
#include "picture/model/Canvas.h"
#include "picture/model/PictureState.h"
#include "picture/model/UndoFrame.h"

void* take_shape_memory(std::size_t bytes) {
  // A null from the hook is final; the global allocator is not tried after it.
  if (auto take = picture_state.shape_memory) return take(bytes);
  return ::operator new(bytes, std::nothrow);
}

// Frees with the global operator delete whatever the source, so a shape_memory hook must return
// memory that it can release.
void give_shape_memory(void* p) { ::operator delete(p); }

void* shape::operator new(std::size_t bytes) {
  if (void* p = take_shape_memory(bytes)) return p;
  throw std::bad_alloc();
}

void* shape::operator new(std::size_t bytes, std::nothrow_t const&) noexcept {
  return take_shape_memory(bytes);
}

void shape::operator delete(void* p) noexcept { give_shape_memory(p); }

shape::~shape() {
  // Each subshape is unlinked before it is disposed of, and the head's next is read afresh, so the
  // loop never follows a link in freed memory.
  while (!emptyqueue(&subshapes)) {
    queue* sub = subshapes.next;
    remqueue(sub);
    dispose_cruiser(static_cast<cruiser*>(sub));
  }
  dispose_cruiser(fill_floater);
  dispose_cruiser(stroke_floater);
}

shape& shape::operator=(shape const& o) {
  if (this == &o) return *this;
  cruiser::operator=(o);
  shape_type = o.shape_type;
  spare_word = o.spare_word;
  fill_opacity = o.fill_opacity;
  stroke_opacity = o.stroke_opacity;
  fill_color = o.fill_color;
  stroke_color = o.stroke_color;
  fill_on = o.fill_on;
  stroke_on = o.stroke_on;
  stroke_width = o.stroke_width;
  cap_join = o.cap_join;
  reserved_attr = o.reserved_attr;
  miter_limit = o.miter_limit;
  flatness = o.flatness;
  for (int k = 0; k < 4; ++k) fixed_bounds[k] = o.fixed_bounds[k];
  try {
    points = o.points;
    point_count = o.point_count;
  } catch (std::bad_alloc const&) {
    // Running out of memory leaves an empty path with a matching count of 0 instead of throwing.
    points.clear();
    point_count = 0;
  }
  // The floaters held so far belong to the replaced outline. They are dropped, not copied from o,
  // and nulled so the destructor cannot dispose of them twice.
  dispose_cruiser(fill_floater);
  dispose_cruiser(stroke_floater);
  fill_floater = stroke_floater = nullptr;
  return *this;
}

JOT_HOOKS_RECORD(ShapeRendererHooks, shape_renderer_hooks)

bool rasterize_shape_into_floaters(shape* s, layer** fill, layer** stroke) {
  // Cleared first, so callers see null when no renderer is installed.
  if (fill) *fill = nullptr;
  if (stroke) *stroke = nullptr;
  auto f = shape_renderer_hooks().rasterize;
  return s && f && f(s, fill, stroke);
}

void render_shape(shape* s, Rect* src, short reduction, uint32_t* pixels, short height, short width,
                  Rect* dest, bool stroke, bool opaque, bool mask_only) {
  if (auto f = shape_renderer_hooks().render; s && f)
    f(s, src, reduction, pixels, height, width, dest, stroke, opaque, mask_only);
}

void shape_bounds(shape* s) {
  if (auto f = shape_renderer_hooks().bounds; s && f) f(s);
}

void add_shape_data_swap(shape* s) {
  if (!s) return;
  undo_stack_entry* f = top_undo_frame(canvas::main_buffer);
  if (!f) return;
  auto* r = new (std::nothrow) undo_shape_data;
  if (!r) return;
  r->outline = new (std::nothrow) shape_outline;
  if (!r->outline) {
    delete r;
    return;
  }
  try {
    r->outline->points = s->points;
  } catch (std::bad_alloc const&) {
    delete r->outline;
    delete r;
    return;
  }
  for (int k = 0; k < 4; ++k) r->outline->fixed_bounds[k] = s->fixed_bounds[k];
  r->shape = s;
  // Whether the path is open goes with its points: closing or cutting a path changes both.
  r->open = s->is_open_path();
  r->point_count = s->point_count;
  r->bounds = s->bounds;
  // Linked only once complete, so the frame never holds a half-filled record.
  insqueue(&f->shape_data_swaps, r);
  // The queue is circular and ends back at its own head. Every entry must be a shape for this cast
  // to hold.
  for (queue* q = s->subshapes.next; q != &s->subshapes; q = q->next)
    add_shape_data_swap(static_cast<shape*>(q));
}
