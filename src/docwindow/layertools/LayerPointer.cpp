#include "docwindow/layertools/LayerPointer.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "docwindow/layertools/FloaterHandlesTool.h"
#include "docwindow/layertools/LayerCornerInfo.h"
#include "docwindow/layertools/LayerHandleDrags.h"
#include "docwindow/ShowToolCursor.h"
#include "base/Clock.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/ShowToolCursor.h"
#include "docwindow/layertools/LayerDropWindow.h"
#include "docwindow/layertools/LayerPortfolioDrop.h"
#include "docwindow/selectiontools/PortfolioDrop.h"
#include "docwindow/tools/TextTool.h"
#include "docwindow/tools/ToolHooks.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/tools/ToolSwitch.h"
#include "docwindow/view/TsryEditArea.h"
#include "palettes/WindowObjects.h"
#include "picture/display/BandImaging.h"
#include "picture/hooks/LayerOpsHooks.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/CruiserIterator.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/Shape.h"
#include "picture/model/TextCruiser.h"
#include "picture/model/UndoSave.h"
#include "picture/records/RectOps.h"
#include "picture/records/ShapeHitTestHooks.h"
#include "picture/tree/LayerVisitors.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowViews.h"
#include "selection/floaters/FloatMoveToken.h"
#include "selection/floaters/FloatSelection.h"
#include "selection/floaters/FloaterDuplicate.h"
#include "selection/floaters/FloaterSelection.h"
#include "selection/SelectionCommands.h"
#include "selection/SelectionQueries.h"
#include "selection/StrokeSelection.h"
#include "shapes/selection/ControlPointSelection.h"
#include "text/TextObject.h"
#include "textui/TextSettings.h"

namespace {

constexpr std::uint8_t kOpaqueLimit = 255;  // a transparency below this is something to hit
// The displacement that draws the dragged layers nowhere, while the image portfolio shows where
// they would go.
constexpr short kHiddenDelta = 16000;

PointerPress gLastPress;

// Draws what was invalidated at once (the windows' update events) and puts it on the screen: a
// drag follows the pointer inside its own tracking, where no update event would be served.
void show_now() {
  if (auto updates = docwindow_hooks().handle_update_events) updates();
  if (platform::Backend* b = window_object_hooks().backend) b->present();
}

void reset_lists() {
  host_mask_list_reset();
  host_flo_reset(false);
}

Point local_of(DocEvent const& e) { return Point{short(e.localPoint.y), short(e.localPoint.x)}; }

Rect grown(Rect r, int by) {
  return Rect{short(r.top - by), short(r.left - by), short(r.bottom + by), short(r.right + by)};
}

Rect moved(Rect r, int dx, int dy) {
  return Rect{short(r.top + dy), short(r.left + dx), short(r.bottom + dy), short(r.right + dx)};
}

bool inside(Rect const& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// The transparency of a layer's pixel at a document point (255 outside its store).
std::uint8_t transparency_at(picture const* p, int x, int y) {
  if (!p->color_db.valid()) return kOpaqueLimit;
  int const v = y - p->origin_v, h = x - p->origin_h;
  if (v < 0 || h < 0 || v >= p->height || h >= p->width) return kOpaqueLimit;
  return std::uint8_t(p->color_db->GetPixel(short(v), short(h)) >> 24);
}

// `one_pixel`: a screen pixel in 16.16 document units, the reach of a press on a bare path.
bool shape_hit(shape* s, int x, int y, int32_t one_pixel) {
  int32_t const point[2] = {x * 65536 + 32768, y * 65536 + 32768};
  bool const filled = s->filled(), stroked = s->stroked();
  if (filled && s->fill_opacity != 0 && pt_in_shape(point, s)) return true;
  if (stroked && s->stroke_opacity != 0 && pt_in_outline(point, s)) return true;
  if (filled || stroked || s->fill_opacity == 0 || s->stroke_opacity == 0) return false;
  // Neither filled nor stroked, it shows only as its path: a press must meet the path or an
  // anchor, not merely fall inside.
  return pt_hit_shape(point, s, one_pixel);
}

// 0 no hit, 1 the text, 2 its shadow.
int text_hit(DocEvent const& e, text_cruiser* t) {
  if (!e.area || !t->text) return 0;
  unsigned char body = 0, shadow = 0;
  bool shadowBehind = true;
  compute_text_mask_pixels(*e.area, t, &body, &shadow, shadowBehind, local_of(e), false);
  int const text = int(body * t->text->GetOpacity()), shade = int(shadow * t->text->GetShadowOpacity());
  if (shadowBehind) return text != 0 ? 1 : shade != 0 ? 2 : 0;
  return shade > 40 ? 2 : text != 0 ? 1 : 0;
}

bool pixel_hit(layer* l, canvas* doc, int x, int y) {
  if (l->opacity == 0) return false;
  if (kind_of(l).plugin_item) return !l->use_mask || transparency_at(l, x, y) < kOpaqueLimit;
  if (l->view_mask || !l->use_mask) return true;
  std::uint8_t t = transparency_at(l, x, y);
  if (l->mask_inverted) t = std::uint8_t(255 - t);
  if (t >= kOpaqueLimit) return false;
  // A layer clipped by the document's selection is hit only where the selection lets it show.
  if (l->selection_limits_drawing && doc) {
    std::uint8_t const s = transparency_at(doc, x, y);
    return l->draw_outside_selection ? s < kOpaqueLimit : s > 0;
  }
  return true;
}

// The selected layers at every depth (closed groups stand for their members).
std::vector<cruiser*>* gCollect = nullptr;
void collect(cruiser* item) { gCollect->push_back(item); }
std::vector<cruiser*> selected_layers(canvas* doc) {
  std::vector<cruiser*> all;
  gCollect = &all;
  fasf_group(doc, collect, false);
  gCollect = nullptr;
  return all;
}

// An image layer floating over another image layer (not the document).
bool floats_on_layer(canvas* doc, cruiser* t) {
  if (!kind_of(t).real_picture) return false;
  cruiser_group* holder = find_tightest_enclosing_group(doc, t);
  return holder && holder != doc && kind_of(holder).real_picture;
}

// The press before the drag: the double click and floating the selection. 1 goes on to the
// target, 0 ends the press; `floated_copy` tells a copy was floated.
int press(DocEvent const& e, canvas* doc, bool copy, bool use_current, bool treat_as_inside,
          bool& floated_copy) {
  floated_copy = false;
  std::uint64_t const now = platform::clock().ticks();
  for (int pass = 0; pass < 2; ++pass) {
    if (!use_current) show_tool_cursor(copy ? kLayerCopyCursor : kLayerMoveCursor);
    if (pass == 0 && is_double_click(gLastPress, now, local_of(e), platform::kDoubleClickTicks)) {
      gLastPress.known = false;  // a third press starts afresh
      if (doc->current_layer && kind_of(doc->current_layer).shape_item) set_tool(kDirectSelectionTool);
      reset_lists();
      return 0;
    }
    gLastPress = PointerPress{true, now, local_of(e)};
    bool rectangular = false;
    bool const in =
        treat_as_inside || in_a_selection(doc, Point{short(e.docPoint.y), short(e.docPoint.x)}, &rectangular);
    if (pass == 1 || !in) break;
    cruiser* current = doc->current_layer;
    picture* source = current && kind_of(current).real_picture ? static_cast<picture*>(current) : doc;
    deselect_floater(doc, false);
    if (!float_selection(doc, source, rectangular, copy, true, true)) {
      reset_lists();
      return 0;
    }
    do_selection_none(doc);
    floated_copy = copy;
    host_flo_reset(true);
  }
  return 1;
}

// What the drag came to: the displacement over this window, the other document window's edit
// area the layers were released over, or the image portfolio.
struct DragEnd {
  Point delta{0, 0};
  TsryEditArea* other = nullptr;
  bool portfolio = false;
};

// The frame of the dragged layers in another document window, drawn by inversion.
struct OtherWindowFrame {
  TsryEditArea* area = nullptr;
  Point at{};  // window point of the other window the frame is centred on
  Rect layers{};
  void Toggle() const { xor_other_edit_win_rect(area, at, layers); }
  void Erase() {
    if (area) Toggle();
    area = nullptr;
  }
};

Point window_point_in(TsryEditArea* area, platform::Point screen) {
  platform::Rect const content = platform::contentRect(*area->GetWindow());
  return Point{short(screen.y - content.y), short(screen.x - content.x)};
}

// Follows the pointer until release, drawing the selected layers displaced over this window and
// their frame over another document window.
DragEnd drag(DocEvent const& e, canvas* doc, Rect const& p) {
  platform::Backend* backend = window_object_hooks().backend;
  DragEnd end;
  if (!backend || !e.area) return end;
  int const screenPixel = std::max(1, (e.area->one_pixel() + 32768) >> 16);
  int const margin = 4 * screenPixel;
  Rect previous = grown(p, margin);
  Point const pressWindow = local_of(e);
  auto clamp = [doc](int x, int y) {
    return Point{short(std::clamp(y, 0, std::max(0, doc->height - 1))),
                 short(std::clamp(x, 0, std::max(0, doc->width - 1)))};
  };
  Point const start = clamp(e.docPoint.x, e.docPoint.y);
  Point last = start;
  bool motion = false;
  OtherWindowFrame frame{nullptr, {}, p};
  PortfolioDrop library = find_image_portfolio_drop();
  // The layers are drawn where they were dragged to again once the pointer leaves the portfolio.
  auto leave_library = [&] {
    if (!library.highlighted) return;
    xor_pf_rect(library);
    drag_delta_x = short(last.h - start.h);
    drag_delta_y = short(last.v - start.v);
    Rect redraw = previous;
    inval_picture_rect(doc, &redraw);
    show_now();
  };
  drag_delta_x = drag_delta_y = 0;
  platform::Point const released = platform::trackMouse(
      *backend, platform::Point{e.globalPoint.x, e.globalPoint.y}, [&](platform::Point screen) {
        if (!doc->current_layer) return;
        if (over_portfolio_drop(library, screen)) {
          if (library.highlighted) return;
          if (frame.area) {
            frame.Erase();
          } else {
            drag_delta_x = drag_delta_y = kHiddenDelta;
            Rect redraw = previous;
            inval_picture_rect(doc, &redraw);
          }
          xor_pf_rect(library);
          show_now();
          return;
        }
        leave_library();
        if (TsryEditArea* other = get_other_edit_area(backend->screen(), screen, doc)) {
          Point const at = window_point_in(other, screen);
          if (frame.area == other && frame.at.h == at.h && frame.at.v == at.v) return;
          frame.Erase();
          frame.area = other;
          frame.at = at;
          frame.Toggle();
          show_now();
          return;
        }
        if (frame.area) {
          frame.Erase();
          show_now();
        }
        DocEvent const at(e.window, WinPoint(screen.x, screen.y), false, e.modifiers);
        if (!motion && !left_dead_zone(pressWindow, local_of(at))) return;
        motion = true;
        Point const now = clamp(at.docPoint.x, at.docPoint.y);
        if (now.h == last.h && now.v == last.v) return;
        last = now;
        drag_delta_x = short(now.h - start.h);
        drag_delta_y = short(now.v - start.v);
        Rect const there = moved(p, drag_delta_x, drag_delta_y);
        palette_update_floater_rect_info(there, false);
        Rect const next = grown(there, margin);
        Rect redraw = union_rect(previous, next);
        inval_picture_rect(doc, &redraw);
        previous = next;
        show_now();
      });
  frame.Erase();
  if (library.highlighted) {
    // Let go over the portfolio: the layers show where they were until it has answered.
    xor_pf_rect(library);
    drag_delta_x = drag_delta_y = 0;
    Rect redraw = union_rect(previous, grown(p, margin));
    inval_picture_rect(doc, &redraw);
    show_now();
    end.portfolio = doc->current_layer != nullptr;
    return end;
  }
  end.other = doc->current_layer ? get_other_edit_area(backend->screen(), released, doc) : nullptr;
  if (end.other) {
    // Released over another document: the layers stay where they were in this one.
    drag_delta_x = drag_delta_y = 0;
    Rect redraw = union_rect(previous, grown(p, margin));
    inval_picture_rect(doc, &redraw);
    show_now();
    return end;
  }
  end.delta = Point{drag_delta_y, drag_delta_x};
  drag_delta_x = drag_delta_y = 0;
  return end;
}

// Moves the selected layers after the drag: one undo step and token 32; fresh copies move inside
// the step that made them, so that one undo takes them away.
void move_layers(canvas* doc, Point delta, bool fresh_copies) {
  if (delta.h == 0 && delta.v == 0) return;
  if (!fresh_copies) {
    move_selected_floaters(doc, delta.h, delta.v);
    return;
  }
  tran_xoff = delta.h;
  tran_yoff = delta.v;
  for (cruiser* item : selected_layers(doc)) translate_floater(item);
  tran_xoff = tran_yoff = 0;
  doc->changed = true;
  rec_float_delta_move(delta.h, delta.v);
}

// The rubber band: a frame drawn by inversion between the press and the pointer.
struct Band {
  TsryEditArea* area;
  Point a{}, b{};
  bool shown = false;
  void Invert() {
    platform::Window* window = area->GetWindow();
    if (!window) return;
    Rect image = area->GetImageRect();
    platform::Point const o = platform::contentOrigin(*window);
    platform::Rect const clip{o.x + image.left, o.y + image.top, image.right - image.left,
                              image.bottom - image.top};
    int const l = o.x + std::min(a.h, b.h), r = o.x + std::max(a.h, b.h);
    int const t = o.y + std::min(a.v, b.v), btm = o.y + std::max(a.v, b.v);
    window->overlay().drawPolyline({{l, t}, {r, t}, {r, btm}, {l, btm}}, true, clip);
    shown = !shown;
  }
};

void floaters_rt_select_down(DocEvent const& e, canvas* doc) {
  platform::Backend* backend = window_object_hooks().backend;
  if (!backend || !e.area) return;
  bool const toggle = (e.modifiers & kDocShiftKey) != 0;
  Band band{e.area, local_of(e), local_of(e)};
  DocPoint const anchor = e.docPoint;
  DocPoint end = anchor;
  platform::trackMouse(*backend, platform::Point{e.globalPoint.x, e.globalPoint.y},
                       [&](platform::Point screen) {
                         DocEvent const at(e.window, WinPoint(screen.x, screen.y), false, e.modifiers);
                         Point const w = local_of(at);
                         if (w.h == band.b.h && w.v == band.b.v) return;
                         if (band.shown) band.Invert();
                         band.b = w;
                         end = at.docPoint;
                         if (w.h != band.a.h || w.v != band.a.v) band.Invert();
                         show_now();
                       });
  if (band.shown) band.Invert();
  show_now();
  if (!band_selects(band.a, band.b)) return;
  Rect const r{short(std::min(anchor.y, end.y)), short(std::min(anchor.x, end.x)),
               short(std::max(anchor.y, end.y)), short(std::max(anchor.x, end.x))};
  pick_floaters_within(doc, r, toggle);
  host_menu_update();
}

bool locked(cruiser const* item) { return (item->flags & kCruiserLocked) != 0; }

// A press on a text layer's shadow moves the shadow with the pointer: one undo step of the text's
// settings, the offset moved by each step's displacement in picture pixels.
void shadow_drag(DocEvent const& e, text_cruiser* t) {
  platform::Backend* backend = window_object_hooks().backend;
  if (!backend || !e.area || !t->text) return;
  init_operations_undo(kMenuTextTextHandles);
  add_undo_text_parameters(t);
  done_with_undo();
  Point last = local_of(e);
  platform::trackMouse(
      *backend, platform::Point{e.globalPoint.x, e.globalPoint.y}, [&](platform::Point screen) {
        DocEvent const at(e.window, WinPoint(screen.x, screen.y), false, e.modifiers);
        Point now = local_of(at);
        if (now.h == last.h && now.v == last.v) return;
        int32_t from[2], to[2];
        e.area->window_point_to_picture_fixed(&last, from);
        e.area->window_point_to_picture_fixed(&now, to);
        last = now;
        text_object(t)->MoveShadowOffset(
            Vector2D(float((to[0] - from[0]) / 65536.0), float((to[1] - from[1]) / 65536.0)));
        text_object(t)->RedrawFloater();
        show_now();
      });
  e.doc->changed = true;
  set_text_settings_for(1);
}

}  // namespace

PointerPress& last_pointer_press() { return gLastPress; }

cruiser* floater_hit_test(DocEvent const& e, bool& on_shadow, cruiser_group*& group) {
  on_shadow = false;
  group = nullptr;
  canvas* doc = e.doc;
  if (!doc) return nullptr;
  int const x = e.docPoint.x, y = e.docPoint.y;
  if (cruiser* current = doc->current_layer; current && !pref_auto_select_layer()) {
    if (kind_of(current).text_item) on_shadow = text_hit(e, static_cast<text_cruiser*>(current)) == 2;
    return current;
  }
  CruiserIterator it(&doc->members, true, false);
  for (cruiser* item = it.prev_item(); item; item = it.prev_item()) {
    cruiser_group* closed = it.find_enclosing_closed_group(nullptr);
    if (item->is_hidden() || locked(closed ? closed : item)) continue;
    if (!inside(item->bounds, x, y)) continue;
    LayerKind const& kind = kind_of(item);
    bool hit = false;
    if (kind.group) {
      continue;
    } else if (kind.shape_item) {
      hit = shape_hit(static_cast<shape*>(item), x, y, e.area ? e.area->one_pixel() : 65536);
    } else if (kind.text_item) {
      int const h = text_hit(e, static_cast<text_cruiser*>(item));
      hit = h != 0;
      on_shadow = h == 2;
    } else if (auto* l = dynamic_cast<layer*>(item)) {
      hit = pixel_hit(l, doc, x, y);
    }
    if (hit) {
      group = closed;
      return item;
    }
  }
  return nullptr;
}

void pick_floaters_within(cruiser_group* group, Rect const& band, bool toggle) {
  if (!group) return;
  for (queue* q = group->members.next; q != &group->members; q = q->next) {
    auto* item = static_cast<cruiser*>(q);
    if (kind_of(item).group && item->open) {
      pick_floaters_within(static_cast<cruiser_group*>(item), band, toggle);
      continue;
    }
    if (item->is_hidden() || locked(item) || !rects_touch(item->bounds, band)) continue;
    item->selected = toggle ? !item->selected : true;
    host_floater_inval(item);
  }
  auto* doc = dynamic_cast<canvas*>(group);
  if (!doc || !doc->is_document) return;
  std::vector<cruiser*> const picked = selected_layers(doc);
  set_floating_picture(doc, picked.empty() ? nullptr : picked.front());
  if (!picked.empty()) host_flo_reset(true);
  host_menu_update();
  reset_lists();
}

bool ptr_down(DocEvent const& e, bool copy, bool use_current, bool treat_as_inside) {
  canvas* doc = e.doc;
  if (!doc) return false;
  DocEvent event = e;
  if (auto handles = tool_hooks().floater_handles_proc) {
    bool hit = false;
    bool const follows = handles(event, &hit);
    if (hit) return follows;
  }
  bool floated_copy = false;
  if (!press(e, doc, copy, use_current, treat_as_inside, floated_copy)) return false;

  bool on_shadow = false;
  cruiser_group* group = nullptr;
  cruiser* target = use_current ? doc->current_layer : floater_hit_test(e, on_shadow, group);
  if (!target) {
    if (doc->current_layer && !(e.modifiers & kDocShiftKey)) deselect_floater(doc, true);
    reset_lists();
    floaters_rt_select_down(e, doc);
    return false;
  }
  if (locked(target) || (group && locked(group))) return false;
  cruiser* t = group ? static_cast<cruiser*>(group) : target;
  bool const shift = (e.modifiers & kDocShiftKey) != 0;
  if (shift && t->selected) {
    // Shift on a selected layer takes it out of the selection and ends the press.
    t->selected = false;
    if (doc->current_layer == t) {
      std::vector<cruiser*> const rest = selected_layers(doc);
      set_floating_picture(doc, rest.empty() ? nullptr : rest.front());
    }
    host_floater_inval(t);
    reset_lists();
    host_menu_update();
    return false;
  }
  // A press on one of several selected layers drags them all; elsewhere it selects the one.
  select_floater(doc, t, shift || t->selected, true, true);

  bool fresh_copies = false;
  switch (alt_press(copy, floated_copy, floats_on_layer(doc, t))) {
    case AltPress::kNothing:
      break;
    case AltPress::kImprint:
      host_set_cursor(kLayerWaitCursor);
      drop_floater_on_layer(doc, static_cast<picture*>(t), true);
      break;
    case AltPress::kDuplicate:
      host_set_cursor(kLayerWaitCursor);
      if (!duplicate_selected_floater()) return false;
      host_flo_reset(true);
      fresh_copies = true;
      break;
  }
  if (!use_current) show_tool_cursor(kLayerMoveCursor);
  Rect const p = app::selected_layers_rect(doc);
  if (use_current) {
    Rect r = p;
    inval_picture_rect(doc, &r);
    reset_lists();
    host_menu_update();
    return false;
  }
  reset_lists();
  // Alt held now: a layer let go over the image portfolio leaves the document for good.
  bool const dispose_on_library = (e.modifiers & kDocOptionKey) != 0;
  if (kind_of(target).text_item) {
    if (on_shadow) {
      shadow_drag(e, static_cast<text_cruiser*>(target));
      return false;
    }
    set_text_settings_for(0);
  }
  DragEnd const end = drag(e, doc, p);
  if (!doc->current_layer) return false;
  if (end.portfolio) {
    drop_layer_on_portfolio(doc, dispose_on_library, fresh_copies);
    show_now();
    reset_lists();
    host_menu_update();
    return false;
  }
  if (end.other) {
    copy_all_selected_floaters(doc, end.other->GetCanvas());
    show_now();
    reset_lists();
    host_menu_update();
    return false;
  }
  move_layers(doc, end.delta, fresh_copies);
  reset_lists();
  host_menu_update();
  return false;
}

void install_layer_pointer() { tool_hooks().ptr_down = ptr_down; }
