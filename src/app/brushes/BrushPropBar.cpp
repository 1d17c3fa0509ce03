/*
 * Builds a temporary row of labels, controls and dividers behind the current tool's own objects in
 * the property bar. `UpdateBrushPropBar` drives it: it removes the old row, asks which controls
 * the brush needs, adds each through the placing procedures and sets the state's width to fit. All
 * placing ends in `AddTempBrushObject`, which flags, sizes and links the object, and a running `x`
 * passed by reference carries the position along. The flag is what lets the next rebuild find and
 * delete these objects while sparing the tool's own.
 */
#include "app/brushes/BrushPropBar.h"

#include <algorithm>
#include <string>

#include "brushlibrary/BrushMethods.h"
#include "brushlibrary/BrushPropBarRow.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/settings/BrushSizeSettings.h"
#include "docwindow/brushtool/BrushSubstitution.h"
#include "docwindow/tools/ToolSelector.h"
#include "framework/IndexString.h"
#include "palettes/controls/CheckBox.h"
#include "palettes/controls/Fields.h"
#include "palettes/controls/TextObject.h"
#include "palettes/objects/Dividers.h"
#include "palettes/PaletteMgr.h"
#include "palettes/PaletteObj.h"
#include "palettes/scorecards/PropertyBar.h"
#include "palettes/sliders/SliderControl.h"
#include "palettes/UpdateTable.h"
#include "platform/windows/Window.h"

using palettes::palette_obj;

namespace {

constexpr short kPairGap = 6, kLabelGap = 2;
// Room right of the last object, as the states' own resources leave it.
constexpr short kRightMargin = 4;

// The states form a ring whose head is `p->states` itself, so coming back to the head means that
// no state has this number.
palette_state* find_state(palette* p, short number) {
  for (TQueue* q = p->states.Begin(); q != &p->states; q = q->next)
    if (auto* s = static_cast<palette_state*>(q); s->number == number) return s;
  return nullptr;
}

short object_count(const palette_state* state) {
  short n = 0;
  for (const TQueue* q = state->objects.Begin(); q != &state->objects; q = q->next) ++n;
  return n;
}

// In the ring the head's `prev` is the last object. In an empty list it would be the head, which
// is no palette object, hence the test before the cast.
palette_obj* last_object(palette_state* state) {
  return state->objects.Empty() ? nullptr : static_cast<palette_obj*>(state->objects.prev);
}

std::string text_of(const unsigned char* pascal) {
  return std::string(reinterpret_cast<const char*>(pascal + 1), pascal[0]);
}

}  // namespace

// Passing null for `object` is allowed and leaves `x` where it was; `AddTempBrushControl` relies
// on this when a category has no control. Once linked, the object belongs to the state until
// `RemoveTempBrushControls` deletes it.
void AddTempBrushObject(palette_obj* object, palette* p, palette_state* state, palette_obj* after, short& x) {
  if (!p || !state || !object) return;
  object->flags |= kTempBrushObjectFlag;
  // Sizing comes first because the height, the centring and the step of `x` are all read from the
  // resulting rect.
  object->IdealResize();
  // Counted before the object is linked, so in a state with five objects the new one gets id 5.
  object->id = object_count(state);
  const short height = short(object->rect.bottom - object->rect.top);
  const short bar_height = state->height > 0 ? state->height : p->height;
  // An object 16 high in a bar 28 high gets its top at (28 - 16) / 2 = 6.
  const short top = short((bar_height - height) / 2);
  object->translate(short(x - object->rect.left), short(top - object->rect.top));
  // A field's arrow strip lies right of its rect, within its update rect: the next object starts
  // past both.
  x = short(x + std::max(object->rect.right, object->update_rect.right) - object->rect.left);
  // Without `after` the object goes behind the last one, which is the head itself when the state
  // is empty.
  TQueue::Insert(after ? static_cast<TQueue*>(after) : state->objects.prev, object);
  // An object added to a state that is not on show stays hidden.
  object->ShowHide(p->current_state == state);
}

// The kind of copy follows from what is registered under the category: a slider gives an edit
// field, and failing that a check box gives another check box. With neither, nothing is added.
void AddTempBrushControl(short category, palette* p, palette_state* state, palette_obj* after, short& x) {
  if (!p || !state) return;
  palette_obj* made = nullptr;
  if (auto* slider = dynamic_cast<palettes::slider_object*>(palettes::get_slider_object(category))) {
    // The stuffer the field runs as it is made binds it to the substituted brush while
    // subst_controls_on is set.
    made = new edit_text_object(*slider, p, state, 0);
  } else if (auto* box = dynamic_cast<palettes::check_box_object*>(palettes::get_checkbox_object(category))) {
    // The copy starts with the original's rect and is moved into the row by the placing step
    // below.
    auto* copy = new palettes::check_box_object(
        object_count(state), kTempBrushObjectFlag, p, state, box->rect, text_of(box->name).c_str(),
        text_of(box->category).c_str(), text_of(box->procedure).c_str(), text_of(box->tool_tip).c_str());
    // The constructor is not given the check mark, so it is copied over here; otherwise the copy
    // could show a different setting from its original.
    copy->check_value = box->check_value;
    made = copy;
  }
  AddTempBrushObject(made, p, state, after, x);
}

void AddTempBrushLabel(const unsigned char* text, palette* p, palette_state* state, palette_obj* after,
                       short& x) {
  if (!p || !state) return;
  const std::string label = text ? text_of(text) : std::string();
  // The rect starts empty because `AddTempBrushObject` sizes the label to its text.
  auto* object = new palettes::text_object(object_count(state), kTempBrushObjectFlag, p, state,
                                           Rect{0, 0, 0, 0}, label.c_str(), "", "");
  AddTempBrushObject(object, p, state, after, x);
}

void AddTempBrushDivider(palette* p, palette_state* state, palette_obj* after, short& x) {
  if (!p || !state) return;
  const Rect r{0, 0, 28, 0};
  const unsigned char empty[1] = {0};
  auto* object =
      new vertical_divider_object(object_count(state), 4, kTempBrushObjectFlag, p, state, &r, empty);
  AddTempBrushObject(object, p, state, after, x);
}

void RemoveTempBrushControls(palette* p, palette_state* state) {
  if (!p || !state) return;
  for (TQueue* q = state->objects.Begin(); q != &state->objects;) {
    auto* object = static_cast<palette_obj*>(q);
    // The next link is read before the object is deleted, since the object holds that link.
    q = q->next;
    if (!(object->flags & kTempBrushObjectFlag)) continue;
    // The object leaves both the state's list and the update table before it is deleted, so that
    // neither still points to it.
    TQueue::Remove(object);
    object->AddRemoveUpdateTable(false);
    delete object;
  }
}

// Several cases end early: no bar, a tool with no state number, or a number the bar does not have.
// All of them return before anything is removed.
void UpdateBrushPropBar() {
  palette* p = CPaletteMgr::GetAt(palettes::kPropertyBarPalette);
  if (!p) return;
  const short tool = CToolSelector::CurrentTool();
  const short number = brush_prop_bar_state(tool);
  palette_state* state = number ? find_state(p, number) : nullptr;
  if (!state) return;
  // The old row goes first, so that the last object found next is the tool's own and `x` starts
  // from there, not from the end of the old row.
  RemoveTempBrushControls(p, state);
  palette_obj* last = last_object(state);
  if (!last) return;
  short x = short(last->rect.right + kPairGap);

  const BrushPropBarRow row = brush_prop_bar_row(short(bdef.dab_type), methods_category, bdef.brush_source);
  // A substituted tool's copied controls edit its own brush, whose grain decides the grain pair.
  const bool grain = BrushSubstitution::instance().getCurrentBrush().uses_grain();
  // Must be set before the first control is made, because the fields bind as they are constructed,
  // and cleared after the loop so that controls made elsewhere do not bind to the substituted
  // brush.
  if (brush_prop_bar_substitutes(tool)) subst_controls_on = true;
  // The last object is looked up again for each addition, which keeps the row in the order of the
  // numbers.
  for (short n : brush_prop_bar_numbers(row, grain)) {
    if (n == kPropBarDivider) {
      AddTempBrushDivider(p, state, last_object(state), x);
    } else {
      unsigned char label[256] = {};
      GetIndexString(label, kPropBarLabelList, n);
      // The buffer starts zeroed, so a number without a label text leaves an empty string and its
      // control stands alone.
      if (label[0]) {
        AddTempBrushLabel(label, p, state, last_object(state), x);
        x = short(x + kLabelGap);
      }
      AddTempBrushControl(brush_prop_bar_category(n), p, state, last_object(state), x);
    }
    // A gap follows the last entry too, and the width takes it back: if the row ends at 300, `x`
    // is 306 and the width 306 - 6 + 4 = 304.
    x = short(x + kPairGap);
  }
  subst_controls_on = false;
  // The state widens (or narrows) to hold its row; the shown state resizes the bar at once.
  state->width = short(x - kPairGap + kRightMargin);
  // The alternate height counts only when the state has one and is switched to it. A hidden state
  // just keeps its new width.
  if (p->current_state == state)
    palettes::size_palette_content(
        p, state->width, state->alt_height >= 1 && state->switched ? state->alt_height : state->height);
  if (p->window) p->window->invalidate();
}
