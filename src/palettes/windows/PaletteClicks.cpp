/*
 * Routes a press through a fixed order: grow box, option-click on a score-card palette, the
 * palette's own objects, the current state's objects, and last the fallback that ends the focus.
 * The focus is one shared pointer in palettes_state; keys go to the object it names, and ending
 * the focus clears it before the object is touched. Searches walk the lists backwards, so the
 * topmost object under the point is asked first.
 */
#include "palettes/windows/PaletteClicks.h"

#include "palettes/controls/Buttons.h"
#include "palettes/controls/CheckBox.h"
#include "palettes/controls/Fields.h"
#include "palettes/controls/MenuControls.h"
#include "palettes/PaletteObj.h"
#include "palettes/PaletteObjectIterator.h"
#include "palettes/windows/PaletteResizing.h"
#include "palettes/scorecards/ScoreCardLayout.h"
#include "palettes/PalettesState.h"
#include "palettes/WindowObjects.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

namespace palettes {
namespace {

constexpr short kToolbox = 1;

// Point keeps the vertical coordinate first, so y goes in before x.
Point local_point(const platform::Event& event) { return Point{short(event.where.y), short(event.where.x)}; }

// The far edges are excluded: in a content 200 wide and 100 high the box covers h 185 to 199 and v
// 85 to 99.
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
    // During a moveable modal the topmost clickable object under the point decides: if it is of
    // another type the search stops here, without trying what lies beneath it, and the caller goes
    // on to end the focus.
    if (toolbox_in_modal && o->type != kQuickDrawRectType) return false;
    // An object that declines the click lets the search go on to those below it.
    if (o->hit(event)) return true;
  }
  return false;
}

}  // namespace

void palette_mouse_down(palette* p, const platform::Event& event) {
  if (!p) return;
  if (in_grow_box(p, local_point(event))) {
    palette_grow_box_hit(p, event);
    return;
  }
  // An option-click that no object claims belongs to the score-card palette itself: it scrolls
  // the cards by hand; no object is offered it.
  if ((event.modifiers & platform::kAlt) && (p->flags & kScoreCardPalette) &&
      !check_handles_option_key(p, event)) {
    // Ending the focus first lets a field being edited commit before the drag begins.
    deactivate_obj_with_focus();
    score_card_hand(p, event);
    return;
  }
  // The modal restriction is not applied to the palette's own objects, hence the plain false; it
  // concerns the current state's objects below.
  if (offer_click(p, nullptr, event, false)) return;
  if (p->current_state &&
      offer_click(p, p->current_state, event, p->index == kToolbox && in_moveable_modal()))
    return;
  deactivate_obj_with_focus();
  // Between the cards and below them, a press drags the cards by hand.
  if (p->flags & kScoreCardPalette) score_card_hand(p, event);
}

bool check_handles_option_key(palette* p, const platform::Event& event) {
  if (!p) return false;
  const Point pt = local_point(event);
  TPaletteObjectIterator it;
  it.InitBackwards(p, nullptr);
  palette_obj* o = nullptr;
  // Unlike a click, the question is not passed down: the first clickable object under the point
  // settles it, even with a false.
  while (it.Next(o))
    if ((o->flags & kClickable) && o->PtInside(pt)) return o->HandlesOptionKey(event);
  return false;
}

// The object that held the focus before is neither committed nor redrawn here;
// deactivate_obj_with_focus() does that.
void set_obj_with_focus(palette_obj* object) {
  palettes_state.obj_with_focus = object;
  // One keyboard script on this system: nothing to switch.
  palettes_state.g_nKeyScript = 0;
}

palette_obj* get_obj_with_focus() { return palettes_state.obj_with_focus; }

void deactivate_obj_with_focus() {
  palette_obj* o = palettes_state.obj_with_focus;
  if (!o) return;
  // Given up before the procedure runs: a procedure that ends the focus again finds none.
  palettes_state.obj_with_focus = nullptr;
  if (auto* field = dynamic_cast<edit_text_object*>(o); field && o->type == kEditTextType) {
    // The flag drops before Commit(), so Commit() already sees a field that is no longer being
    // edited.
    field->editing = false;
    field->Commit();
    invalidate(o, o->rect);
  } else if (auto* slider = dynamic_cast<slider_object*>(o); slider && o->type == kSliderType) {
    // The order is the reverse of the field's: the slider's procedure runs while text_editing is
    // still set, and the flag drops afterwards.
    if (auto run = window_object_hooks().run_procedure) run(slider->procedure, slider, 0, 0);
    slider->text_editing = false;
    invalidate(o, o->update_rect);
  }
  // One keyboard script on this system: no script to switch back to.
  palettes_state.g_nKeyScript = 0;
}

bool key_to_obj_with_focus(const platform::Event& event) {
  palette_obj* o = palettes_state.obj_with_focus;
  // An object in a hidden palette keeps the focus but gets no keys.
  if (!o || !o->palette || !o->palette->window || !o->palette->window->visible()) return false;
  if (event.modifiers & platform::kControl) return false;
  return o->keydown(event);
}

void end_focus_for_press_in(const platform::Window* window) {
  palette_obj* o = palettes_state.obj_with_focus;
  // A press in the focused object's own palette changes nothing here; palette_mouse_down() decides
  // about the focus there.
  if (!o || (o->palette && o->palette->window == window)) return;
  auto* slider = o->type == kSliderType ? dynamic_cast<slider_object*>(o) : nullptr;
  auto* field = o->type == kEditTextType ? dynamic_cast<edit_text_object*>(o) : nullptr;
  if ((slider && slider->text_editing) || (field && field->editing)) {
    deactivate_obj_with_focus();
    return;
  }
  palettes_state.obj_with_focus = nullptr;
  // With no typing under way there is nothing to commit, so the slider's field loses its caret
  // without the procedure being run.
  if (slider && slider->field) {
    slider->field->activate(false);
    invalidate(o, o->update_rect);
  }
}

std::string get_object_function(const palette_obj* object) {
  const unsigned char* procedure = nullptr;
  if (!object) return {};
  // The type picks the class and the cast confirms it; an object whose class does not match its
  // type leaves `procedure` null and gives an empty name.
  switch (object->type) {
    case kPushButtonType:
      if (const auto* button = dynamic_cast<const push_btn_object*>(object)) procedure = button->procedure;
      break;
    case kSliderType:
      if (const auto* slider = dynamic_cast<const slider_object*>(object)) procedure = slider->procedure;
      break;
    case kEditTextType:
      if (const auto* field = dynamic_cast<const edit_text_object*>(object)) procedure = field->procedure;
      break;
    case kPopupType:
      if (const auto* popup = dynamic_cast<const popup_object*>(object)) procedure = popup->procedure;
      break;
    case kCheckBoxType:
      if (const auto* box = dynamic_cast<const check_box_object*>(object)) procedure = box->procedure;
      break;
    case kPictureMenuType:
      if (const auto* menu = dynamic_cast<const rect_picture_menu_object*>(object))
        procedure = menu->procedure;
      break;
    default:
      break;
  }
  if (!procedure) return {};
  // The name is a length byte followed by that many characters: the bytes 3, 'a', 'b', 'c' give
  // "abc".
  return std::string(reinterpret_cast<const char*>(procedure + 1), procedure[0]);
}

}  // namespace palettes
