/*
 * Switches palettes between states and sizes, highlights groups of a state's objects and brings
 * palette windows forward. A palette has its own base size and objects plus a list of states; its
 * state number and current_state pointer describe the same choice, 0 and null meaning the base
 * state, and must change together. Both switching functions end up in the sizing and fronting
 * helpers, which do nothing for a palette without a window.
 */
#include "palettes/PaletteMgr.h"

#include "palettes/windows/PaletteDrawing.h"
#include "palettes/PaletteObj.h"
#include "palettes/PaletteObjectIterator.h"
#include "palettes/WindowObjects.h"
#include "palettes/objects/FlatColorRect.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "raster/math/RectFunctions.h"

namespace palettes {
namespace {

void show_objects(TQueue& objects, bool show) {
  for (TQueue* q = objects.Begin(); q != objects.End(); q = q->next)
    static_cast<palette_obj*>(q)->ShowHide(show);
}

void invalidate(palette* p) {
  if (p->window) p->window->invalidate();
}

palette_state* find_state(palette* p, short number) {
  for (TQueue* q = p->states.Begin(); q != p->states.End(); q = q->next)
    if (auto* s = static_cast<palette_state*>(q); s->number == number) return s;
  return nullptr;
}

// The zoom box's toggle between the normal and the alternate size of a state or the palette.
template <class Sizes>
void toggle_size(palette* p, Sizes& s) {
  if (s.switched) {
    s.switched = false;
    size_palette_content(p, s.width, s.height);
    invalidate(p);
  } else {
    s.switched = true;
    // An alternate height that differs from the normal one wins over an alternate width. With a
    // size of 100 by 200 and alt_height 50, the content becomes 100 by 50, and the next toggle
    // brings back 100 by 200.
    if (s.alt_height > 0 && s.alt_height != s.height) size_palette_content(p, s.width, s.alt_height);
    else if (s.alt_width >= 1) size_palette_content(p, s.alt_width, s.height);
  }
  palette_to_front(p);
}

}  // namespace

bool find_palette_state_objects(short palette_number, short state_number, palette*& p,
                                palette_state*& state) {
  palette* found = CPaletteMgr::GetAt(palette_number);
  palette_state* s = found ? find_state(found, state_number) : nullptr;
  if (!s) return false;
  p = found;
  state = s;
  return true;
}

void change_palette_state(palette* p, short number, bool to_front) {
  if (!p) return;
  // The lookup comes first, so that an unknown number leaves the palette as it was.
  palette_state* next = number ? find_state(p, number) : nullptr;
  if (number && !next) return;
  // The old objects are hidden while current_state still leads to them; the new ones are shown
  // only once the window has its new size.
  if (p->current_state) show_objects(p->current_state->objects, false);
  invalidate(p);
  if (to_front) palette_to_front(p);
  p->state = number;
  p->current_state = next;
  const short width = next ? next->width : p->width;
  const short alt_height = next ? next->alt_height : p->alt_height;
  const bool switched = next ? next->switched : p->switched;
  const short height = next ? next->height : p->height;
  // A state left at its alternate height returns to it: with height 200, alt_height 50 and
  // switched set, the content is 50 high.
  size_palette_content(p, width, alt_height >= 1 && switched ? alt_height : height);
  if (next) show_objects(next->objects, true);
  invalidate(p);
}

void temp_switch_palette_states(palette* p) {
  if (!p || palettes.Empty()) return;
  if (palette_state* s = p->current_state) {
    const bool has_alternate = s->alt_height > 0 || s->alt_width > 0;
    if (!(p->flags & kPaletteAltSizes) || !has_alternate) {
      // A state without alternate sizes gives way to the base state. One that has them in a
      // palette lacking kPaletteAltSizes stays as it is.
      if (s->alt_height == 0 && s->alt_width == 0) change_palette_state(p, 0, true);
      return;
    }
    toggle_size(p, *s);
    return;
  }
  if (p->alt_height <= 0 && p->alt_width <= 0) {
    // The base state is already showing, so this reapplies its size, repaints it and brings it to
    // the front.
    change_palette_state(p, 0, true);
    return;
  }
  toggle_size(p, *p);
}

void update_hilite(palette_state* state, short group, short value, bool on, bool redraw) {
  if (group == -1 || !state) return;
  bool matched = false;
  Rect united{};
  TPaletteObjectIterator it;
  it.Init(state->palette, state);
  palette_obj* o = nullptr;
  while (it.Next(o)) {
    if (o->hilite_id != group) continue;
    if (on) o->flags |= kHilited;
    else o->flags &= ~kHilited;
    // Highlight bars show the hilite colour up to the split they are given.
    if (o->type == kFlatColorRectType)
      if (auto* bar = dynamic_cast<rect_flat_color_object*>(o)) bar->split = on ? value : kSplitWhole;
    // The first match seeds the union, so the area starts from a real rectangle and not from the
    // zero one.
    if (!matched) united = o->update_rect;
    else merge_rect(o->update_rect, united);
    matched = true;
  }
  // The flags change even for a state that is not showing; only the drawing is skipped then.
  if (redraw && matched && state->palette && state->palette->current_state == state)
    draw_palette(state->palette, &united, 0);
}

void size_palette_content(palette* p, short width, short height) {
  if (!p || !p->window) return;
  platform::Window& w = *p->window;
  const platform::Rect content = platform::contentRect(w);
  // The sizes given are for the content, while the window is resized by its outer bounds, so the
  // frame is added before the two are compared.
  const platform::Rect bounds =
      platform::structureForContent(platform::frameStyle(w), {content.x, content.y, width, height});
  if (bounds.width != w.bounds().width || bounds.height != w.bounds().height)
    w.resize(bounds.width, bounds.height);
}

void palette_to_front(palette* p) {
  if (!p || !p->window) return;
  if (window_obj* obj = find_object(p->window)) bring_object_to_front(obj);
  else if (platform::Backend* backend = window_object_hooks().backend)
    backend->screen().bringToFront(p->window->id());
}

}  // namespace palettes
