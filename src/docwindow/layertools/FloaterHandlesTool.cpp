/*
 * Draws the eight handles of a layer, finds the one under the pointer and runs its drag. A press
 * enters at floater_handles_proc, which asks the hit test, takes the resting handles off and sends
 * the drag on by the layer's kind; reference layers are dragged here, through `track`. Drawing
 * inverts the overlay, so a set must be taken off at the very points where it was drawn, and both
 * the resting set and the drag's set remember theirs. The resting record is shared by all windows.
 */
#include "docwindow/layertools/FloaterHandlesTool.h"

#include <vector>

#include "docwindow/layertools/LayerHandleDrags.h"
#include "docwindow/layertools/LayerPointer.h"
#include "docwindow/ShowToolCursor.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/view/Guides.h"
#include "docwindow/tools/ToolHooks.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/view/TsryEditArea.h"
#include "palettes/WindowObjects.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/TextCruiser.h"
#include "picture/model/UndoSave.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "transform/ReferenceMapping.h"
#include "transform_layers/FloaterHandles.h"
#include "transform_layers/ReferenceLayers.h"
#include "text/TextObject.h"
#include "transform_layers/TransformTokens.h"

// Text layers take their handles from the text's display bounds, other kinds from
// floater_handle_points. A text layer without a text object, or with null bounds, has no handles.
bool layer_handle_points(cruiser const* item, int32_t points[8][2]) {
  if (item && kind_of(item).text_item) {
    CTextObject* text = text_object(static_cast<text_cruiser const*>(item));
    if (!text) return false;
    DTBounds b;
    text->GetDisplayBounds(&b);
    if (b.Null()) return false;
    text_handle_points(b.left, b.top, b.right, b.bottom, points);
    return true;
  }
  return floater_handle_points(item, points);
}

void invert_handle_squares(TsryEditArea& area, Point const w[8]) {
  platform::Window* window = area.GetWindow();
  if (!window) return;
  Rect image = area.GetImageRect();
  clip_image_area(area, &image);
  platform::Point const origin = platform::contentOrigin(*window);
  // The overlay is addressed from the same origin as the screen, so the content origin is added to
  // the clip as it is to the points.
  platform::Rect const clip{origin.x + image.left, origin.y + image.top, image.right - image.left,
                            image.bottom - image.top};
  for (short n : kHandleDrawOrder)
    for (int dy = -3; dy <= 3; ++dy) {
      // Seven lines one pixel high make a square: a handle at x 100, y 50 covers 97 to 103 across
      // and 47 to 53 down.
      int const y = origin.y + w[n].v + dy, x = origin.x + w[n].h;
      window->overlay().drawPolyline({{x - 3, y}, {x + 3, y}}, false, clip);
    }
}

namespace {

void invert_handles(TsryEditArea& area, Point const w[8]) { invert_handle_squares(area, w); }

// The current layer when it is visible and has handles.
cruiser* handled_layer(canvas* doc) {
  if (!doc || !doc->current_layer || doc->current_layer->is_hidden()) return nullptr;
  int32_t points[8][2];
  if (!layer_handle_points(doc->current_layer, points)) return nullptr;
  return doc->current_layer;
}

bool window_points(TsryEditArea& area, cruiser const* item, Point out[8]) {
  int32_t points[8][2];
  if (!layer_handle_points(item, points)) return false;
  for (int i = 0; i < 8; ++i) area.picture_fixed_to_window_point(points[i], &out[i]);
  return true;
}

// A drag runs inside its own tracking call, so each round has to present its handles itself.
void show_now() {
  if (platform::Backend* b = window_object_hooks().backend) b->present();
}

// The handles drawn during a drag, so that the next round takes them away first.
struct DrawnHandles {
  TsryEditArea* area = nullptr;
  Point at[8]{};
  bool shown = false;
  // Erase must come first when a set is on show: the new points overwrite the old ones, and
  // without those the old set could no longer be taken off.
  void Draw(cruiser const* item) {
    if (area && window_points(*area, item, at)) {
      invert_handles(*area, at);
      shown = true;
    }
  }
  void Erase() {
    if (shown) invert_handles(*area, at);
    shown = false;
  }
};

// The pointer's 16.16 picture point for a screen point of the drag, pulled onto the guides when
// `snap` and the document's guides are on.
struct Pointer {
  DocEvent const& down;
  platform::Backend& backend;
  bool snap = false;
  Point window{};
  int32_t fixed[2] = {0, 0};
  std::uint32_t modifiers = 0;
  void At(platform::Point screen) {
    DocEvent const at(down.window, WinPoint(screen.x, screen.y), false,
                      doc_modifiers(backend.events().lastModifiers()));
    // Point holds v before h, so y goes first here and wherever a local point is turned into a
    // Point.
    window = Point{short(at.localPoint.y), short(at.localPoint.x)};
    modifiers = at.modifiers;
    // Snapping moves a copy. `window` keeps the unsnapped position, which `track` compares to see
    // whether the pointer moved.
    Point p = window;
    if (snap && guides_snap(down.doc)) snap_to_guides(down.doc, &p);
    down.area->window_point_to_picture_fixed(&p, fixed);
  }
};

// One drag of a reference layer: `next` gives the transform for the pointer, or false to skip
// the round. The first change opens the undo frame; the release renders once and records.
// Scaling and slanting drags follow the guides (`snap`); a turn does not.
template <typename Next>
void track(DocEvent const& event, layer* l, short menu_text, short cursor, bool snap, Next const& next) {
  platform::Backend* backend = window_object_hooks().backend;
  if (!backend || !event.area) return;
  show_tool_cursor(cursor);
  Pointer pointer{event, *backend, snap};
  DrawnHandles drawn{event.area};
  // Starting from the press point means that a click without movement opens no undo frame and
  // records no token.
  Point last{short(event.localPoint.y), short(event.localPoint.x)};
  bool changed = false;
  ref_trans const start = l->reference_transform;
  auto follow = [&](platform::Point screen) {
    pointer.At(screen);
    if (pointer.window.h == last.h && pointer.window.v == last.v) return;
    last = pointer.window;
    ref_trans t;
    if (!next(pointer, &t)) return;
    if (!changed) {
      // Runs once per drag, before a new transform is stored, because the undo record has to hold
      // the one the drag began with.
      init_operations_undo(menu_text);
      add_ref_trans_swap(l);
      l->reference_transform = start;
      changed = true;
    }
    // Takes off the set of the round before, using its remembered points, before Draw replaces
    // them.
    drawn.Erase();
    l->reference_transform = t;
    drawn.Draw(l);
    show_now();
  };
  platform::trackMouse(*backend, platform::Point{event.globalPoint.x, event.globalPoint.y}, follow);
  drawn.Erase();
  show_now();
  if (!changed) return;
  rec_set_transform(&l->reference_transform, l->retain_mask != 0, l->interpolation);
  // Invalidated before and after the render: the layer's bounds may change in between, and both
  // the old place and the new one need redrawing.
  host_floater_inval(l);
  // Skews and turns set use_mask before the render; a scale leaves it as it was.
  if (menu_text != kMenuTextScaleReference) l->use_mask = 1;
  redo_reference(l);
  host_floater_inval(l);
}

void skew_down(DocEvent const& event, layer* l, short handle) {
  Rect source;
  if (!reference_source_bounds(l, &source)) return;
  int const width = source.right - source.left, height = source.bottom - source.top;
  // Each round works from the transform at the press, not from the round before, so rounding does
  // not build up during a long drag.
  ref_trans const old = l->reference_transform;
  int32_t start[2];
  Point p{short(event.localPoint.y), short(event.localPoint.x)};
  event.area->window_point_to_picture_fixed(&p, start);
  // Only odd handles, the edges, arrive here, so the second cursor serves 3 and 7.
  short const cursor = (handle == 1 || handle == 5) ? kSkewCursorSides : kSkewCursorEnds;
  track(event, l, kMenuTextSkewReference, cursor, true, [&](Pointer const& at, ref_trans* out) {
    // The offsets are 16.16 picture distances from the press: moving 10 picture pixels right
    // passes 10 * 65536 = 655360.
    return skew_floater_transform(old, handle, width, height, at.fixed[0] - start[0], at.fixed[1] - start[1],
                                  out);
  });
}

void adjust_down(DocEvent const& event, layer* l, short handle) {
  Rect source;
  if (!reference_source_bounds(l, &source)) return;
  ref_trans const saved = l->reference_transform;
  // Read once at the press; pressing or letting go of Shift during the drag changes nothing.
  bool const proportional = (event.modifiers & kDocShiftKey) != 0;
  int32_t q[2];
  Point p{short(event.localPoint.y), short(event.localPoint.x)};
  event.area->window_point_to_picture_fixed(&p, q);
  // The press point and every later pointer point are converted through `saved` and not through
  // the changing transform, so they stay comparable for the whole drag.
  instance_to_reference(&saved, q);
  track(event, l, kMenuTextScaleReference, kFloaterHandles[handle].cursor, true,
        [&](Pointer const& at, ref_trans* out) {
          // A copy, since the conversion works in place and the pointer is read-only here.
          int32_t r[2] = {at.fixed[0], at.fixed[1]};
          instance_to_reference(&saved, r);
          return scale_floater_transform(saved, handle, source, proportional, q, r, out);
        });
}

void rot_down(DocEvent const& event, layer* l) {
  ref_trans const saved = l->reference_transform;
  // The centre of the bounds in 16.16, half pixels kept: left 10 and right 21 give 31 * 65536 / 2
  // = 1015808, which is 15.5. The sum is taken in 64 bits because it can pass the 32-bit range
  // before it is halved.
  int32_t const a[2] = {int32_t((int64_t(l->bounds.left) + l->bounds.right) * 65536 >> 1),
                        int32_t((int64_t(l->bounds.top) + l->bounds.bottom) * 65536 >> 1)};
  int32_t q[2];
  Point p{short(event.localPoint.y), short(event.localPoint.x)};
  event.area->window_point_to_picture_fixed(&p, q);
  track(event, l, kMenuTextRotateReference, kRotateCursor, false, [&](Pointer const& at, ref_trans* out) {
    return rotate_floater_transform(saved, a, q, at.fixed, out);
  });
}

// Tries the handles of one selected layer; the first found wins.
struct Search {
  TsryEditArea* area;
  Point point;
  short found = kNoHandle;
};

void search_layers(cruiser_group* group, Search& s) {
  // `found` is shared with the nested calls, so a hit inside a group ends the outer loops too. A
  // group is searched through its members and is not tested itself.
  for (queue* q = group->members.next; q != &group->members && s.found == kNoHandle; q = q->next) {
    auto* item = static_cast<cruiser*>(q);
    if (kind_of(item).group) {
      search_layers(static_cast<cruiser_group*>(item), s);
      continue;
    }
    if (!item->selected || item->is_hidden() || (item->flags & kCruiserLocked)) continue;
    Point w[8];
    if (window_points(*s.area, item, w)) s.found = floater_handle_hit(w, s.point);
  }
}

// The handles left on show after the window's last redraw.
struct RestingHandles {
  TsryEditArea* area = nullptr;
  // Kept beside the area so that hide_floater_handles can ask whether the window still holds that
  // area before it touches the area.
  platform::Window* window = nullptr;
  Point at[8]{};
  bool shown = false;
} resting;

}  // namespace

void draw_floater_handles(TsryEditArea& area) {
  hide_floater_handles(nullptr);  // one layer is current: one set of handles in the program
  // At rest the handles belong to the layer adjuster: under the other tools they would cover
  // the shape tools' own display; a drag shows them while it runs.
  cruiser* l = CToolSelector::CurrentTool() == kLayerAdjusterTool ? handled_layer(area.GetCanvas()) : nullptr;
  if (l && window_points(area, l, resting.at)) {
    invert_handles(area, resting.at);
    resting.area = &area;
    resting.window = area.GetWindow();
    resting.shown = true;
  }
  show_now();
}

void hide_floater_handles(TsryEditArea* area) {
  if (!resting.shown || (area && area != resting.area)) return;
  // Cleared before the checks below, so that a record of a vanished area is dropped even though
  // nothing can be inverted for it.
  resting.shown = false;
  // An area that went away, or an overlay cleared by a new size, holds nothing to take off.
  if (!resting.window || TsryEditArea::GetFromWindow(resting.window) != resting.area) return;
  // On an emptied overlay the inversion would draw the handles instead of removing them.
  if (!resting.window->overlay().empty()) invert_handles(*resting.area, resting.at);
}

bool floater_handles_shown(TsryEditArea const* area) { return resting.shown && resting.area == area; }

short rt_floater_hotspots(TsryEditArea* area, Point local) {
  canvas* doc = area ? area->GetCanvas() : nullptr;
  if (!doc) return kNoHandle;
  Search s{area, local};
  search_layers(doc, s);
  return s.found;
}

bool floater_handles_proc(DocEvent& event, bool* hit) {
  if (hit) *hit = false;
  canvas* doc = event.doc;
  short const handle =
      rt_floater_hotspots(event.area, Point{short(event.localPoint.y), short(event.localPoint.x)});
  if (handle == kNoHandle || !doc) return false;
  // The press counts as a hit from here on, even if the current layer turns out to be hidden or
  // without handles and no drag follows.
  if (hit) *hit = true;
  cruiser* current = handled_layer(doc);
  if (!current) return false;
  // The drag shows the handles as they move; the resting ones come back with the next redraw.
  hide_floater_handles(event.area);
  // Copied now because the drag changes the bounds, and the old place must be redrawn at the end.
  Rect const before = current->bounds;
  bool const command = (event.modifiers & kDocCommandKey) != 0;
  LayerKind const& kind = kind_of(current);
  if (kind.shape_item || kind.group) {
    // Odd handles are edges and even ones corners: with Command handle 3 skews and handle 4
    // rotates, while without it both go to the adjusting drag.
    if (command && (handle & 1)) shapes_skew_down(event, handle);
    else if (command) shapes_rot_down(event);
    else shapes_adjust_down(event, handle);
  } else if (kind.text_item) {
    auto* text = static_cast<text_cruiser*>(current);
    // Text drags have their undo record made here, before they start; a reference layer's is made
    // in `track` at the first change.
    init_operations_undo(kMenuTextTextHandles);
    add_undo_text_parameters(text);
    done_with_undo();
    if (command && (handle & 1)) text_skew_down(event, text, handle);
    else if (command) text_rotate_down(event, text);
    else text_adjust_down(event, text, handle);
  } else {
    auto* l = static_cast<layer*>(current);
    if (command && (handle & 1)) skew_down(event, l, handle);
    else if (command) rot_down(event, l);
    else adjust_down(event, l, handle);
  }
  current->SetCacheDirty(true);
  host_floater_inval(current);
  // The old bounds with a margin of 4 picture pixels on each side: 10 to 50 becomes 6 to 54.
  Rect grown{short(before.top - 4), short(before.left - 4), short(before.bottom + 4),
             short(before.right + 4)};
  inval_picture_rect(doc, &grown);
  // The drag is over by now: nothing follows for the tool.
  return false;
}

// Until this has run, a tool that checks these hooks before calling them, as the layer adjuster
// does, shows no handles.
void install_floater_handle_hooks() {
  tool_hooks().floater_handles_proc = floater_handles_proc;
  tool_hooks().rt_floater_hotspots = rt_floater_hotspots;
  tool_hooks().draw_floater_handles = draw_floater_handles;
  tool_hooks().hide_floater_handles = hide_floater_handles;
  install_layer_pointer();
}
