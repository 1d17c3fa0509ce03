/*
 * Maintains the set of selected paths, kept as a flag on each path in a picture's queue, and
 * redraws the mask and screen after it changes. trav_q walks a queue and hands the selected paths
 * to a small callback; deleting, invalidating and measuring are done by such callbacks. Because a
 * callback receives just the path, options and results travel through frisket_set_state, so they
 * must be set before a walk and read after it. change_friskets rebuilds the mask from the paths,
 * and the entry functions keep one reusable path with its buffers.
 */
#include "selection/paths/FrisketSet.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "framework/IndexString.h"
#include "picture/commands/LayerSelect.h"
#include "picture/hooks/LayerOpsHooks.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ToolTrackingHooks.h"
#include "picture/model/Picture.h"
#include "picture/records/Frisket.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/FrisketLists.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/FrisketRendering.h"
#include "selection/SelectionEffect.h"

FrisketSetState frisket_set_state;

namespace {

constexpr short kMessagesList = 1;
constexpr short kClearingProgressEntry = 80;
constexpr short kDefaultPathNameEntry = 289;
constexpr short kFeatherCategory = 268;
constexpr short kDrawModeCategory = 223;
constexpr int kBusyCursor = 4;
constexpr int kArrowCursor = -1;
constexpr int kScreenMargin = 5;
constexpr std::size_t kEntryRecordBytes = 128;
constexpr std::size_t kEntryPointBytes = 40000;  // 5000 points
constexpr std::size_t kEntryPressureBytes = 20000;

frisket* as_frisket(queue* q) { return static_cast<frisket*>(q); }

// A callback that returns null has the path left alone from here on, which is what lets delete_one
// free it. A callback that returns a path moves the selection to that one and must leave f alive,
// as f's flag is still cleared here; returning f itself leaves it selected.
void apply(frisket* f, frisket_op fn) {
  if (frisket* kept = fn(f)) {
    f->flags &= uint16_t(~kFrisketSelected);
    kept->flags |= kFrisketSelected;
  }
}

// Clears rendered (and on a layer makes rendered paths selected) at every depth, holes too.
void derender(queue* head) {
  for (queue* q = head->next; q != head; q = q->next) {
    frisket* f = as_frisket(q);
    if (!f->group && (f->flags & kFrisketRendered)) {
      if (frisket_set_state.drf_convert) f->flags |= kFrisketSelected;
      f->flags &= uint16_t(~kFrisketRendered);
    }
    derender(&f->holes);
  }
}

bool rendered_within(frisket* f) {
  if (!f->group) return (f->flags & kFrisketRendered) != 0;
  for (queue* q = f->holes.next; q != &f->holes; q = q->next)
    if (rendered_within(as_frisket(q))) return true;
  return false;
}

frisket* delete_one(frisket* f) {
  inval_frisket(f);
  f->flags &= uint16_t(~kFrisketSelected);
  remqueue(f);
  freefrisket(f);
  return nullptr;
}

frisket* inval_one(frisket* f) {
  inval_frisket(f);
  return nullptr;
}

frisket* add_to_bounds(frisket* f) {
  add_bounds_to_bounds(f->bounds, &frisket_set_state.my_bounds);
  return nullptr;
}

canvas* current_view_document() {
  canvas* doc = canvas::main_buffer;
  return doc && doc->GetEditArea() ? doc : nullptr;
}

void show_feather_and_draw_mode(canvas* doc) {
  if (auto show = tool_tracking_hooks().update_fixed_dispatcher) show(kFeatherCategory, feather_radius);
  palette_update_short(kDrawModeCategory, short(doc ? doc->drawing_mode() : 0), false);
}

}  // namespace

// Visits from the tail to the head. A selected closed group is passed to fn whole when
// groups_as_units is set; otherwise its members are all visited, selected or not. An open group
// does not reach fn itself: its members count by their own flags, unless a closed group around it
// is selected.
void trav_q(queue* q, frisket_op fn, bool inside_selected, bool groups_as_units) {
  if (!q || !fn) return;
  for (queue* e = q->prev; e != q;) {
    frisket* f = as_frisket(e);
    e = e->prev;  // fn may unlink and free f
    if (!inside_selected && !(f->flags & kFrisketSelected)) {
      if (f->group && f->open) trav_q(&f->holes, fn, false, groups_as_units);
      continue;
    }
    if (f->group && (f->open || !groups_as_units)) {
      trav_q(&f->holes, fn, inside_selected || !f->open, groups_as_units);
      continue;
    }
    apply(f, fn);
  }
}

void trav_ss(frisket_op fn, bool groups_as_units) {
  if (canvas::main_buffer) trav_q(&canvas::main_buffer->friskets, fn, false, groups_as_units);
}

frisket* addfrisket(frisket* f) {
  if (f) f->flags |= kFrisketSelected;
  return f;
}

frisket* rem_frisket_from_set(frisket* f) {
  if (f) f->flags &= uint16_t(~kFrisketSelected);
  return nullptr;
}

frisket* selfrisket(frisket* f) {
  if (!f) return nullptr;
  if (frisket_set_state.pick_shift && (f->flags & kFrisketSelected)) return rem_frisket_from_set(f);
  return addfrisket(f);
}

void pickstart(canvas*, bool extend) {
  frisket_set_state.pick_shift = extend;
  if (extend) return;
  deselect_all_friskets();
  fri_reset(true);
}

void deselect_all_friskets() {
  fri_deselect_all_friskets();
  host_menu_update();
}

void select_all_friskets(canvas* doc, picture* p) {
  if (!p) p = doc;
  if (!p) return;
  for (queue* q = p->friskets.next; q != &p->friskets; q = q->next) as_frisket(q)->flags |= kFrisketSelected;
  if (p != canvas::main_buffer) return;
  fri_reset(true);
  host_menu_update();
}

void derender_all_friskets(picture* p) {
  if (!p) return;
  frisket_set_state.drf_convert = !p->is_document;
  derender(&p->friskets);
  if (p->is_document) fri_derender_all_friskets(p);
  host_menu_update();
}

frisket* are_rendered(frisket* f) {
  if (f && rendered_within(f)) frisket_set_state.ar_found = true;
  return nullptr;
}

// The order is needed: screen areas and rendered flags can be read only while the paths exist, and
// groups emptied by the deletion are removed after it. ar_found is cleared first, since
// are_rendered only ever sets it. The mask is rebuilt only if a rendered path was among those
// deleted.
void kill_set(canvas* doc) {
  if (!doc) return;
  invalidate_friskets();
  frisket_set_state.ar_found = false;
  trav_q(&doc->friskets, are_rendered, false, true);
  trav_q(&doc->friskets, delete_one, false, true);
  delete_null_groups(&doc->friskets);
  deselect_all_friskets();
  if (frisket_set_state.ar_found) change_friskets(doc);
  fri_reset(true);
  host_menu_update();
}

void delete_all_friskets(picture* p) {
  if (!p) return;
  free_frisket_queue(&p->friskets);
  host_menu_update();
}

void delete_null_groups(queue* q) {
  if (!q) return;
  for (queue* e = q->next; e != q;) {
    frisket* f = as_frisket(e);
    e = e->next;
    if (!f->group) continue;
    // Inner groups go first, so a group that held nothing but empty groups is itself empty by the
    // next test and goes in the same pass.
    delete_null_groups(&f->holes);
    if (emptyqueue(&f->holes)) {
      remqueue(f);
      freefrisket(f);
    }
  }
}

frisket* clone_frisket(frisket* f) {
  if (!f) return nullptr;
  frisket* copy = copyfrisket(f);
  if (!copy) return f;
  f->flags &= uint16_t(~kFrisketSelected);
  insqueue(f->prev, copy);
  return copy;
}

void copy_selected_friskets(queue* q) {
  if (!q) return;
  for (queue* e = q->prev; e != q;) {
    frisket* f = as_frisket(e);
    e = e->prev;  // noted first: the copy goes in between
    // A selected open group is handed to clone_frisket as one, unlike in trav_q, which goes into
    // it; an unselected one is searched for selected members.
    if (f->flags & kFrisketSelected) clone_frisket(f);
    else if (f->group && f->open) copy_selected_friskets(&f->holes);
  }
}

// Returns true when there is no rectangle, and out is then untouched. All four corners are
// converted, because a turned view can put any of them outermost. Window points from 10 to 20 give
// the edges 5 and 26: the margin on both sides and one more at the far edge.
bool frisket_screen_rect(canvas* doc, frisket* f, Rect* out) {
  if (!doc || !f || !out || frisket_bounds(f)) return true;
  Bounds const& b = f->bounds;
  int32_t const corners[4][2] = {
      {b.min_a, b.min_b}, {b.min_a, b.max_b}, {b.max_a, b.max_b}, {b.max_a, b.min_b}};
  int top = 1 << 30, left = 1 << 30, bottom = -(1 << 30), right = -(1 << 30);
  for (auto const& c : corners) {
    int32_t in[2] = {c[0], c[1]};
    Point p{0, 0};
    doc->_picture_fixed_to_window_point(in, &p);
    top = std::min<int>(top, p.v);
    left = std::min<int>(left, p.h);
    bottom = std::max<int>(bottom, p.v);
    right = std::max<int>(right, p.h);
  }
  *out = Rect{short(top - kScreenMargin), short(left - kScreenMargin), short(bottom + 1 + kScreenMargin),
              short(right + 1 + kScreenMargin)};
  return false;
}

void inval_frisket(frisket* f) {
  canvas* doc = current_view_document();
  Rect r;
  if (doc && !frisket_screen_rect(doc, f, &r)) doc->Invalidate(r);
}

void invalidate_friskets() { trav_ss(inval_one, false); }

void inval_unrendered_friskets(picture* p) {
  if (!p) return;
  for (queue* q = p->friskets.next; q != &p->friskets; q = q->next)
    if (!(as_frisket(q)->flags & kFrisketRendered)) inval_frisket(as_frisket(q));
}

void set_bounds(Bounds* out) {
  frisket_set_state.my_bounds = Bounds{};
  trav_ss(add_to_bounds, false);
  if (out) *out = frisket_set_state.my_bounds;
}

// Clips the caller's rectangle in place, so change_friskets passes a copy of the selection bounds.
// The top byte of every pixel inside is set and the lower three are kept: 0x00336699 becomes
// 0xFF336699. The row buffer is taken before the cursor and the progress display change, so a
// failed allocation leaves neither behind.
void clear_friskets(picture* p, Rect* r, bool progress) {
  if (!p || !r) return;
  r->top = std::max<short>(r->top, 0);
  r->left = std::max<short>(r->left, 0);
  r->bottom = std::min(r->bottom, p->height);
  r->right = std::min(r->right, p->width);
  IPictureDatabase* pixels = p->color_db;
  if (r->left >= r->right || !pixels) return;
  std::vector<uint32_t> row;
  try {
    row.resize(std::size_t(r->right - r->left));
  } catch (std::bad_alloc const&) {
    return;
  }
  host_set_cursor(kBusyCursor);
  if (progress) {
    TKVStringUTF8 title;
    GetIndexString(title, kMessagesList, kClearingProgressEntry);
    host_progress_start(title.ToUTF8().c_str());
  }
  int const width = r->right - r->left;
  for (int y = r->top; y < r->bottom; ++y) {
    pixels->pb_get(y, r->left, width, row.data());
    for (uint32_t& px : row) px |= 0xFF000000u;
    pixels->pb_put(y, r->left, width, row.data());
    if (progress) host_progress_report(float(((y - r->top) << 16) / (r->bottom - r->top)) / 65536.0f);
  }
  if (progress) host_progress_done();
}

// Clears the old mask while selection_bounds still describes it, then draws the paths again and
// takes on the new bounds. Old and new areas are both invalidated, so that a selection that has
// shrunk is also redrawn where it used to be. The interface is refreshed last, when flags and
// bounds are settled.
void change_friskets(canvas* doc) {
  if (!doc) return;
  if (doc->selection_rendered) {
    Rect r = doc->selection_bounds;
    clear_friskets(doc, &r, false);
    doc->selection_rendered = 0;
    Rect grown{short(doc->selection_bounds.top - 1), short(doc->selection_bounds.left - 1),
               short(doc->selection_bounds.bottom + 1), short(doc->selection_bounds.right + 1)};
    Rect window;
    doc->_picture_rect_to_window_rect(&grown, &window);
    doc->Invalidate(window);
  } else if (doc->mask_selection) {
    Rect r = doc->selection_bounds;
    clear_friskets(doc, &r, false);
    doc->selection_rendered = 0;
    doc->mask_selection = 0;
    doc->Invalidate();
  }
  inval_picture_rect(doc, &doc->selection_bounds);
  Rect drawn{0, 0, 0, 0};
  bool const whole = render_frisket_queue(doc, &doc->friskets, &drawn);
  if (doc != canvas::main_buffer) {
    // The queue's walk keeps the bounds of the current document only.
    drawn.top = std::max<short>(drawn.top, 0);
    drawn.left = std::max<short>(drawn.left, 0);
    drawn.bottom = std::min(drawn.bottom, doc->height);
    drawn.right = std::min(drawn.right, doc->width);
    doc->selection_bounds = drawn.bottom > drawn.top && drawn.right > drawn.left ? drawn : Rect{0, 0, 0, 0};
  }
  if (doc->rectangle_selection) doc->selection_rect = doc->selection_bounds;
  if (whole) {
    doc->selection_rendered = 1;
    doc->mask_selection = 0;
  }
  doc->changed = true;
  inval_picture_rect(doc, &doc->selection_bounds);
  host_set_cursor(kArrowCursor);
  inval_frisket_commands();
  fri_reset(true);
  reset_feather();
  show_feather_and_draw_mode(doc);
  update_rt_corner_info(false);
}

bool frisket_init() {
  frisket_term();
  auto* entry = new (std::nothrow) frisket;
  if (!entry) return false;
  frisket_set_state.entry_frisket = entry;
  entry_frisket_init();
  return true;
}

// Allocates whichever buffer is missing. If one allocation fails, the other stays and the next
// call tries only for the rest. The 40000 bytes hold 5000 points of two 32-bit values.
bool entry_frisket_buffers() {
  frisket* entry = frisket_set_state.entry_frisket;
  if (!entry) return false;
  if (entry->points && frisket_set_state.entry_frisket_pressure) return true;
  // 60 KB of fresh pages that a session without a lasso or a pen stroke never needs.
  if (!entry->points) entry->points = static_cast<int32_t*>(std::calloc(1, kEntryPointBytes));
  if (!frisket_set_state.entry_frisket_pressure)
    frisket_set_state.entry_frisket_pressure = static_cast<char*>(std::calloc(1, kEntryPressureBytes));
  return entry->points && frisket_set_state.entry_frisket_pressure;
}

void frisket_term() {
  if (frisket_set_state.entry_frisket) freefrisket(frisket_set_state.entry_frisket);
  std::free(frisket_set_state.entry_frisket_pressure);
  frisket_set_state.entry_frisket = nullptr;
  frisket_set_state.entry_frisket_pressure = nullptr;
}

// Makes the entry path ready for reuse. Its points buffer is kept and only the count goes to zero,
// while control records, holes and attachments are freed.
void entry_frisket_init() {
  frisket* f = frisket_set_state.entry_frisket;
  if (!f) return;
  f->flags = 0;
  f->group = 0;
  std::free(f->bez);
  f->bez = nullptr;
  f->nbez = 0;
  f->npoints = 0;
  free_frisket_queue(&f->holes);
  while (!emptyqueue(&f->attachments)) {
    queue* e = f->attachments.next;
    remqueue(e);
    std::free(e);
  }
  unsigned char base[256] = {};
  GetIndexString(base, kMessagesList, kDefaultPathNameEntry);
  // base is a Pascal string with its length in the first byte. The running number is appended and
  // the whole is cut to kFrisketNameMax, so an overlong name loses characters from its end, the
  // number first.
  std::string name(reinterpret_cast<char const*>(base + 1), base[0]);
  name += std::to_string(frisket_set_state.frisket_ord++);
  std::size_t const n = std::min<std::size_t>(name.size(), kFrisketNameMax);
  f->name[0] = uint8_t(n);
  std::memcpy(f->name + 1, name.data(), n);
}

// Rebuilds the path list only on a full reset, with a document on view and while dont_flo_reset is
// not set; otherwise it does nothing.
void fri_reset(bool full) {
  if (!full || dont_flo_reset) return;
  if (canvas* doc = current_view_document()) redo_fri_list(doc);
}

void inval_frisket_commands() { fri_reset(true); }

void frisket_new_file() {
  // fri_reset would return by itself, but the test here also holds back the feather, draw mode and
  // pen updates below.
  if (dont_flo_reset) return;
  fri_reset(true);
  reset_feather();
  show_feather_and_draw_mode(canvas::main_buffer);
  if (auto choose = layer_ops_hooks().set_pen_type) choose();
}
