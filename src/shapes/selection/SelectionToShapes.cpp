#include "shapes/selection/SelectionToShapes.h"

#include <cstring>
#include <vector>

#include "picture/hooks/LayerSelectionHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Shape.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "picture/records/Frisket.h"
#include "scripting/Recorders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/FrisketSet.h"
#include "selection/masks/MaskTrace.h"
#include "selection/hooks/SelectionViewHooks.h"
#include "shapes/FrisketBezier.h"
#include "shapes/ShapeBounds.h"
#include "shapes/ShapeCreate.h"
#include "shapes/ShapeOrientation.h"
#include "shapes/ShapeOutline.h"

namespace {

constexpr short kLayerAdjusterTool = 2;
constexpr short kOutOfMemoryAlert = 11;

struct Conversion {
  std::vector<shape*> made;  // the shapes of one conversion, in the order made
  bool inverted_found = false;
  bool any_selected = false;
};
Conversion conversion;

// A new free-path shape of `doc` holding the path's bezier records, closed by a copy of the first.
shape* shape_of(frisket* f, canvas* doc = canvas::main_buffer) {
  if (!(f->nbez > 0 && f->bez)) frisket_to_bezier(f, doc, false);
  if (!(f->nbez > 0 && f->bez)) return nullptr;
  shape* s = make_shape(doc, nullptr, kShapeFreePath, f->nbez, -1);
  if (!s) return nullptr;
  for (int i = 0; i < f->nbez; ++i) {
    // A bezier record is the first seven words of a control point.
    uint8_t const* record = f->bez + size_t(i) * kBezierRecordBytes;
    control_point& p = s->points[size_t(i)];
    p = control_point{};
    std::memcpy(&p.flags, record, sizeof p.flags);
    std::memcpy(p.anchor, record + kBezierAnchorAt, sizeof p.anchor);
    std::memcpy(p.wing1, record + kBezierFirstControlAt, sizeof p.wing1);
    std::memcpy(p.wing2, record + kBezierSecondControlAt, sizeof p.wing2);
  }
  s->points[size_t(f->nbez)] = s->points[0];
  return s;
}

// Holes do not use up a shape name: the document's counter goes back.
shape* hole_of(frisket* f) {
  canvas* doc = canvas::main_buffer;
  unsigned const counter = doc ? doc->next_shape_number : 0;
  shape* s = shape_of(f);
  if (doc) doc->next_shape_number = counter;
  if (s) orient_shape(s, 1);
  return s;
}

frisket* check_for_inverted_frisket(frisket* f) {
  conversion.any_selected = true;
  if (f->flags & kFrisketInverted) conversion.inverted_found = true;
  return f;
}

// An outline becomes a shape; its own holes (a traced outline keeps them as its children) become
// the shape's sub-shapes.
frisket* cfc_frisket(frisket* f) {
  if (f->flags & kFrisketInverted) return f;
  shape* s = shape_of(f);
  if (!s) return f;
  orient_shape(s, 0);
  conversion.made.push_back(s);
  for (queue* q = f->holes.next; q != &f->holes; q = q->next) {
    if (shape* hole = hole_of(static_cast<frisket*>(q))) insqueue(s->subshapes.prev, hole);
  }
  recompute_shape_bounds(s);
  return f;
}

// A hole standing on its own goes into the newest shape that holds one of its anchors; one that
// lies in none is discarded.
frisket* cfc_frisket_inverted(frisket* f) {
  if (!(f->flags & kFrisketInverted)) return f;
  shape* hole = hole_of(f);
  if (!hole) return f;
  for (short i = 0; i < hole->point_count; ++i) {
    for (auto it = conversion.made.rbegin(); it != conversion.made.rend(); ++it) {
      if (stroke_outline::pt_in_shape(hole->points[size_t(i)].anchor, *it)) {
        insqueue((*it)->subshapes.prev, hole);
        recompute_shape_bounds(*it);
        return f;
      }
    }
  }
  dispose_cruiser(hole);
  return f;
}

// A path of a document being opened becomes a shape of it and goes from its queue.
void cfc_frisket_with_picture(frisket* f, canvas* doc) {
  shape* s = shape_of(f, doc);
  if (!s) return;
  conversion.made.push_back(s);
  recompute_shape_bounds(s);
  remqueue(f);
  freefrisket(f);
}

// Last path first; a group's members the same way, unless the group is shown open.
void trav_whole_frisket_q(queue* q, canvas* doc) {
  for (queue* e = q->prev; e != q;) {
    queue* const before = e->prev;
    auto* f = static_cast<frisket*>(e);
    if (!f->group) cfc_frisket_with_picture(f, doc);
    else if (!f->open) trav_whole_frisket_q(&f->holes, doc);
    e = before;
  }
}

}  // namespace

void convert_frisket_q_to_shapes(queue* q, canvas* doc) {
  if (!q || !doc) return;
  conversion = Conversion{};
  trav_whole_frisket_q(q, doc);
  for (shape* s : conversion.made) {
    s->flags &= ~(kCruiserFilled | kCruiserStroked);
    insqueue(doc->members.prev, s);
  }
  conversion.made.clear();
}

void convert_friskets_to_shapes() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  bool const broadcasting = temp_suspend_broadcasting();
  // One step: the paths and the selection's flags as they were, and the shapes inserted.
  bool const framed = init_operations_undo(kTokenConvertToShape);
  if (framed) {
    save_frisket_undo(doc);
    save_selection_state_undo(doc);
  }
  conversion = Conversion{};
  trav_ss(check_for_inverted_frisket, false);
  if (conversion.inverted_found) {
    delete_all_friskets(doc);
    conversion.any_selected = false;
  }
  frisket* traced = nullptr;
  if (!conversion.any_selected) {
    traced = generate_frisket_from_mask(doc, doc->selection_bounds);
    if (!traced || emptyqueue(&traced->holes)) {
      if (traced) freefrisket(traced);
      // Nothing changed: the step just opened goes again, so that Undo does not offer it.
      if (framed) undo(true);
      temp_resume_broadcasting(broadcasting);
      return;
    }
    // Selected here as well, so that the walk below finds it in a document without a window.
    traced->flags |= kFrisketSelected;
    insqueue(doc->friskets.prev, traced);
    if (doc->GetEditArea()) select_all_friskets(doc, nullptr);
  }
  bezier_data_loss = false;
  trav_ss(cfc_frisket, false);
  trav_ss(cfc_frisket_inverted, false);
  for (shape* s : conversion.made) {
    insqueue(doc->members.prev, s);
    add_undo_insert(s, doc);
    selection_select_floater(doc, s, false, false, true);
    Rect area = s->bounds;
    inval_picture_rect(doc, &area);
  }
  if (!conversion.made.empty()) doc->changed = true;
  conversion.made.clear();
  if (bezier_data_loss) host_stop_alert(kOutOfMemoryAlert);
  view_set_tool(kLayerAdjusterTool);
  host_mask_list_reset();
  host_flo_reset(true);
  temp_resume_broadcasting(broadcasting);
  if (traced && !conversion.inverted_found) {
    remqueue(traced);
    freefrisket(traced);
  }
  host_menu_update();
  rec_convert_to_shape();
}

void rec_convert_to_shape() { rec_token(kTokenConvertToShape); }

bool proc_convert_to_shape(short mode, session_channel* channel, token_header*, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("convert_to_shape", proc_convert_to_shape);
      register_token(kTokenConvertToShape, proc_convert_to_shape, kNeedsDocument);
      return true;
    case kHandlerParseText:
      if (!assure_eol(text)) return false;
      rec_token_direct(channel, kTokenConvertToShape);
      return true;
    case kHandlerPrintText:
      script_output("convert_to_shape\n");
      return true;
    case kHandlerPlayBack:
      convert_friskets_to_shapes();
      return true;
    default:
      return true;
  }
}
