/*
 * Builds the one floating bar, fills it with states read from text and switches between them by
 * number. Each call looks the palette up in CPaletteMgr, so build_property_bar has to come first;
 * until then the other calls change nothing. The states wait in the palette's queue, and
 * change_palette_state makes one of them current, with 0 for none.
 */
#include "palettes/scorecards/PropertyBar.h"

#include "palettes/controls/Buttons.h"
#include "palettes/PaletteMgr.h"
#include "palettes/PaletteStateText.h"
#include "palettes/windows/PaletteWindows.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/WindowObjects.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

namespace palettes {
namespace {

// The queue is a ring whose head is p->states itself, so the walk ends on coming back to it.
palette_state* find_state(palette* p, short number) {
  for (TQueue* q = p->states.Begin(); q != &p->states; q = q->next)
    if (auto* s = static_cast<palette_state*>(q); s->number == number) return s;
  return nullptr;
}

}  // namespace

palette* build_property_bar(platform::Point where) {
  if (palette* made = CPaletteMgr::GetAt(kPropertyBarPalette)) return made;
  auto* p = new palette();
  p->index = kPropertyBarPalette;
  // No state has given the bar a size yet, so the window is made around a content of one by one.
  p->width = 1;
  p->height = 1;
  const platform::Rect content{where.x, where.y, p->width, p->height};
  p->window = create_floating_palette(
      platform::structureForContent(platform::frameStyle(platform::WindowLayer::Floating, true, true, false),
                                    content),
      false, 0, nullptr, false);
  // The palette is not yet in the list or in CPaletteMgr, so deleting the record is enough.
  if (!p->window) {
    delete p;
    return nullptr;
  }
  palettes.PushBack(p);
  CPaletteMgr::SetAt(kPropertyBarPalette, p);
  auto* obj = new compiled_interface_object();
  blessD(obj, kCompiledInterfaceKind);
  obj->Init(obj, p->window);
  obj->palette_shown = p;
  obj->shown = false;
  obj->open = false;
  return p;
}

bool add_property_bar_state(std::string_view text, std::string& error) {
  palette* p = CPaletteMgr::GetAt(kPropertyBarPalette);
  if (!p) {
    error = "there is no property bar";
    return false;
  }
  palette_state* state = read_palette_state(text, p, error);
  if (!state) return false;
  // The number is known only once the text is read. The new state is in no queue yet, so it has to
  // be disposed of here.
  if (find_state(p, state->number)) {
    error = "the property bar has a state " + std::to_string(state->number) + " already";
    dispose_palette_state(state);
    return false;
  }
  // Hidden until the state is shown.
  for (TQueue* q = state->objects.Begin(); q != &state->objects; q = q->next)
    static_cast<palette_obj*>(q)->ShowHide(false);
  p->states.PushBack(state);
  return true;
}

void show_property_bar_state(short number) {
  palette* p = CPaletteMgr::GetAt(kPropertyBarPalette);
  if (!p) return;
  // Number 0 asks for no state, without a search.
  if (!number || !find_state(p, number)) {
    if (p->current_state) change_palette_state(p, 0, false);
    ShowHidePaletteWindowUntold(p, false);
    return;
  }
  if (p->state != number) change_palette_state(p, number, false);
  // The state has changed by now even if the user hid the bar, so the bar holds the right one when
  // it is shown again. Without the hook the bar counts as wanted.
  const auto wanted = window_object_hooks().is_visible;
  if (wanted && !wanted(palette_visibility_id(kPropertyBarPalette))) return;
  ShowHidePaletteWindow(p, true, true, false);
  palette_to_front(p);
}

bool property_bar_has_state() {
  palette* p = CPaletteMgr::GetAt(kPropertyBarPalette);
  return p && p->current_state;
}

bool select_property_bar_button(short number, short position) {
  palette* p = CPaletteMgr::GetAt(kPropertyBarPalette);
  palette_state* state = p ? find_state(p, number) : nullptr;
  if (!state || state->rb_groups.Empty()) return false;
  auto* group = static_cast<rb_group*>(state->rb_groups.Begin());
  for (TQueue* q = state->objects.Begin(); q != &state->objects; q = q->next) {
    auto* button = dynamic_cast<radio_btn_object*>(static_cast<palette_obj*>(q));
    if (!button || button->group != group || button->GetShort() != position) continue;
    // A button that is already chosen is left alone and still counts as found.
    if (group->value != position || !button->selected)
      button->SetShort(position, p->current_state == state && is_palette_visible(p));
    return true;
  }
  return false;
}

void dispose_property_bar() {
  palette* p = CPaletteMgr::GetAt(kPropertyBarPalette);
  if (!p) return;
  // The current state is let go before the states are disposed of.
  if (p->current_state) change_palette_state(p, 0, false);
  while (!p->states.Empty()) {
    auto* state = static_cast<palette_state*>(p->states.Begin());
    // Taken out first, so that Begin() moves on to the next state and the loop ends.
    TQueue::Remove(state);
    dispose_palette_state(state);
  }
  DisposePalette(p);
}

}  // namespace palettes
