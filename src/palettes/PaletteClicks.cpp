/*
 * Routes mouse presses in a palette window to the objects under them and manages the keyboard
 * focus. A press is tried against the grow box, then the palette's own objects, then those of its
 * current state; when none takes it, the focus is dropped. The focus is a single pointer in the
 * shared palettes_state, so at most one object holds it at a time.
 */
#include "palettes/PaletteClicks.h"

#include "palettes/Buttons.h"
#include "palettes/PaletteObj.h"
#include "palettes/PaletteObjectIterator.h"
#include "palettes/PalettesState.h"
#include "palettes/WindowObjects.h"
#include "platform/Frame.h"
#include "platform/Window.h"

namespace palettes {
namespace {

constexpr short kToolbox = 1;

Point local_point(const platform::Event& event) { return Point{short(event.where.y), short(event.where.x)}; }

bool in_grow_box(const palette* p, Point pt) {
  if (!(p->flags & kPaletteGrowBox) || !p->window) return false;
  const platform::Rect content = platform::contentRect(*p->window);
  return pt.h >= content.width - kPaletteScrollBarSize && pt.h < content.width &&
         pt.v >= content.height - kPaletteScrollBarSize && pt.v < content.height;
}

bool in_moveable_modal() {
  auto f = window_object_hooks().in_moveable_modal;
  return f && f();
}

void invalidate(const palette_obj* o, const Rect& r) {
  if (o->palette && o->palette->window)
    platform::invalidateContent(*o->palette->window, {r.left, r.top, r.right - r.left, r.bottom - r.top});
}

// Offers the click to the list's clickable objects from the last one up; true when one took it.
bool offer_click(palette* p, palette_state* state, const platform::Event& event, bool toolbox_in_modal) {
  const Point pt = local_point(event);
  TPaletteObjectIterator it;
  it.InitBackwards(p, state);
  palette_obj* o = nullptr;
  while (it.Next(o)) {
    if (!(o->flags & kClickable) || !o->PtInside(pt)) continue;
    // The first clickable object under the point settles the matter here: unless it has
    // kQuickDrawRectType, the search ends and objects beneath it are not asked.
    if (toolbox_in_modal && o->type != kQuickDrawRectType) return false;
    // An object that declines the click lets it fall through to the next one beneath.
    if (o->hit(event)) return true;
  }
  return false;
}

}  // namespace

void palette_mouse_down(palette* p, const platform::Event& event) {
  if (!p) return;
  // A press in the grow box ends here even without a grow handler, so it neither reaches an object
  // nor drops the focus.
  if (in_grow_box(p, local_point(event))) {
    if (window_obj* obj = find_object(p->window); obj && obj->grow) obj->grow(obj, event);
    return;
  }
  if (offer_click(p, nullptr, event, false)) return;
  // The modal restriction covers only the state's objects; the palette's own were offered the
  // click without it.
  if (p->current_state &&
      offer_click(p, p->current_state, event, p->index == kToolbox && in_moveable_modal()))
    return;
  deactivate_obj_with_focus();
}

bool check_handles_option_key(palette* p, const platform::Event& event) {
  if (!p) return false;
  const Point pt = local_point(event);
  TPaletteObjectIterator it;
  it.InitBackwards(p, nullptr);
  palette_obj* o = nullptr;
  while (it.Next(o))
    if ((o->flags & kClickable) && o->PtInside(pt)) return o->HandlesOptionKey(event);
  return false;
}

void set_obj_with_focus(palette_obj* object) {
  palettes_state.obj_with_focus = object;
  // One keyboard script on this system: nothing to switch.
  palettes_state.g_nKeyScript = 0;
}

palette_obj* get_obj_with_focus() { return palettes_state.obj_with_focus; }

void deactivate_obj_with_focus() {
  palette_obj* o = palettes_state.obj_with_focus;
  if (!o) return;
  if (o->type == kEditTextType) invalidate(o, o->rect);
  if (o->type == kSliderType) invalidate(o, o->update_rect);
  palettes_state.obj_with_focus = nullptr;
}

std::string get_object_function(const palette_obj* object) {
  if (const auto* button = dynamic_cast<const push_btn_object*>(object);
      button && button->type == kPushButtonType)
    return std::string(reinterpret_cast<const char*>(button->procedure + 1), button->procedure[0]);
  return {};
}

}  // namespace palettes
