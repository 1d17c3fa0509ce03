/*
 * Routes values to palette objects by category number: objects join a category's slot list, and a
 * dispatcher hands its message to each object listed there. Every dispatcher first records the
 * message with remember_category_message, for controls that are not made yet, and then walks a
 * copy of the list. Leaving a category only nulls the slot, so the others keep their order and the
 * slot can be taken again. Radio groups do not use the table: their buttons are found by walking
 * the palette of the button now selected.
 */
#include "palettes/UpdateTable.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "brushengine/core/BrushEngineState.h"
#include "palettes/controls/Buttons.h"
#include "palettes/controls/Fields.h"
#include "palettes/PaletteHost.h"
#include "palettes/PaletteObj.h"
#include "palettes/PaletteObjectIterator.h"
#include "palettes/scorecards/CardsOnDemand.h"
#include "palettes/scorecards/ScoreCards.h"
#include "palettes/UpdateCategoryNames.h"

namespace palettes {
namespace {

constexpr short kInfoXY = 367;
constexpr short kToggleAlignToPath = 406;
constexpr short kHideOffset = 10000;

// Null for a number outside 0 to 487, which callers take as a category without objects. The -1 of
// an unknown name is such a number.
std::vector<palette_obj*>* slots(short category) {
  if (category < 0 || category >= kUpdateCategoryCount) return nullptr;
  return &palettes_state.update_table[std::size_t(category)];
}

// Calls `f` on every listed object in slot order. A copy: a call may make objects join or leave.
template <class F>
void for_each_listed(short category, F f) {
  const std::vector<palette_obj*>* list = slots(category);
  if (!list) return;
  // Objects that join during the pass are not in the copy and are first reached by a later
  // message.
  const std::vector<palette_obj*> listed = *list;
  for (palette_obj* object : listed)
    if (object) f(object);
}

palette_obj* first_of_type(short category, short type) {
  // Has to come before the search: a control whose state still waits to be made is not listed yet,
  // and the result would be null although the palette has one.
  make_controls_joining(category);
  if (const auto* list = slots(category))
    for (palette_obj* object : *list)
      if (object && object->type == type) return object;
  return nullptr;
}

void enable_group(std::initializer_list<short> categories, bool enable, bool redraw) {
  for (short category : categories) enable_disable_objects_in_updt_cat(enable, category, redraw);
}

}  // namespace

void init_update_table() {
  // The slots go too, not just the objects in them, so update_slot_count gives 0 for each category
  // afterwards.
  for (auto& list : palettes_state.update_table) list = {};
}

void update_table_manager(bool add, short category, palette_obj* object) {
  if (category == -1) return;
  if (add) insert_into_update_array(category, object);
  else remove_from_update_array(category, object);
}

void update_table_manager(bool add, const unsigned char* name, palette_obj* object) {
  // The first byte of the name is its length, cut to 63. The text is copied because the lookup
  // needs a terminating zero; a null name becomes an empty one, which no category has.
  const std::string text =
      name ? std::string(reinterpret_cast<const char*>(name + 1), std::min<int>(name[0], 63)) : std::string();
  update_table_manager(add, short(NameToCategory(text.c_str())), object);
}

void insert_into_update_array(short category, palette_obj* object) {
  std::vector<palette_obj*>* list = slots(category);
  if (!list) return;
  auto free = std::find(list->begin(), list->end(), nullptr);
  if (free == list->end()) {
    const std::size_t count = list->size();
    // With four slots all taken the list grows to eight and the object goes to index 4, the first
    // new one. The iterator is taken anew because resizing invalidates the one from the search.
    list->resize(count ? count * 2 : 1, nullptr);
    free = list->begin() + std::ptrdiff_t(count);
  }
  *free = object;
  // leave_every_update_category searches the table only for objects with this mark, so any other
  // way into the table would have to set it as well.
  if (object) object->ever_listed = true;
  note_joined_category(category, object);
}

void remove_from_update_array(short category, palette_obj* object) {
  std::vector<palette_obj*>* list = slots(category);
  if (!list) return;
  auto at = std::find(list->begin(), list->end(), object);
  // Nulled rather than erased, so the objects behind it keep their places in the calling order.
  if (at != list->end()) *at = nullptr;
}

void leave_every_update_category(const palette_obj* object) {
  if (!object) return;
  // An object that was never listed skips the search through all 488 lists.
  if (object->ever_listed)
    for (auto& list : palettes_state.update_table)
      for (palette_obj*& slot : list)
        if (slot == object) slot = nullptr;
  // Done for unlisted objects too, or the focus would go on pointing at an object that is being
  // destroyed.
  if (palettes_state.obj_with_focus == object) palettes_state.obj_with_focus = nullptr;
}

short update_slot_count(short category) {
  const auto* list = slots(category);
  return list ? short(list->size()) : 0;
}

palette_obj* get_next_obj_in_upd_cat(palette_obj* after, short category) {
  // Only the first step of a walk makes the waiting controls; later steps go on through the list
  // as it then is.
  if (!after) make_controls_joining(category);
  const auto* list = slots(category);
  if (!list) return nullptr;
  auto from = list->begin();
  if (after) {
    from = std::find(list->begin(), list->end(), after);
    // An `after` that is no longer listed ends the walk.
    if (from == list->end()) return nullptr;
    ++from;
  }
  auto found = std::find_if(from, list->end(), [](palette_obj* o) { return o != nullptr; });
  return found == list->end() ? nullptr : *found;
}

palette_obj* get_checkbox_object(short category) { return first_of_type(category, kCheckBoxType); }
palette_obj* get_popup_object(short category) { return first_of_type(category, kPopupType); }
palette_obj* get_qdraw_rect_object(short category) { return first_of_type(category, kQuickDrawRectType); }
palette_obj* get_slider_object(short category) { return first_of_type(category, kSliderType); }

void update_void_dispatcher(short category, bool redraw) {
  remember_category_message(category, CategoryMessage::kVoid, 0);
  if (category != kInfoXY) update_custom_palettes();
  for_each_listed(category, [&](palette_obj* o) { o->Update(redraw); });
}

void update_bool_dispatcher(short category, bool value, bool redraw) {
  remember_category_message(category, CategoryMessage::kBool, value);
  if (category != kToggleAlignToPath) update_custom_palettes();
  for_each_listed(category, [&](palette_obj* o) { o->SetBool(value, redraw); });
}

void update_short_dispatcher(short category, short value, bool redraw) {
  remember_category_message(category, CategoryMessage::kShort, value);
  update_custom_palettes();
  for_each_listed(category, [&](palette_obj* o) { o->SetShort(value, redraw); });
}

void update_fixed_dispatcher(short category, long value, bool redraw) {
  remember_category_message(category, CategoryMessage::kFixed, value);
  update_custom_palettes();
  for_each_listed(category, [&](palette_obj* o) { o->SetFixed(value, redraw); });
}

void update_pixel_dispatcher(short category, unsigned long pixel, bool redraw) {
  remember_category_message(category, CategoryMessage::kPixel, long(pixel));
  update_custom_palettes();
  for_each_listed(category, [&](palette_obj* o) { o->SetPixel(pixel, redraw); });
}

void update_text_dispatcher(short category, const unsigned char* text, bool redraw) {
  remember_category_message(category, CategoryMessage::kText, 0, text);
  update_custom_palettes();
  for_each_listed(category, [&](palette_obj* o) { o->SetString(text, redraw); });
}

void enable_disable_palette_object(bool enable, palette_obj* object, bool redraw) {
  if (object) object->Enable(enable, redraw);
}

// Unlike the dispatchers that carry a value, this one and those for showing, titles and tips leave
// the custom palettes alone.
void enable_disable_objects_in_updt_cat(bool enable, short category, bool redraw) {
  remember_category_message(category, CategoryMessage::kEnable, enable);
  for_each_listed(category, [&](palette_obj* o) { enable_disable_palette_object(enable, o, redraw); });
}

void show_hide_objects_in_updt_cat(bool show, short category, bool redraw) {
  remember_category_message(category, CategoryMessage::kShow, show);
  for_each_listed(category, [&](palette_obj* o) {
    // The position itself tells whether an object is hidden. One at left 120 goes to 10120; a
    // second hide finds it beyond 9999 and leaves it there, and a show brings it back to 120.
    if (!show && o->update_rect.left <= kHideOffset - 1) {
      // Update runs on both sides of the move, so that the place being left is dealt with as well
      // as the new one; only the second call passes on the caller's `redraw`.
      o->Update(false);
      o->translate(kHideOffset, 0);
      o->Update(redraw);
    } else if (show && o->update_rect.left > kHideOffset) {
      o->translate(-kHideOffset, 0);
      o->Update(redraw);
    }
  });
}

void set_slider_title_in_updt_cat(short category, const unsigned char* title) {
  remember_category_message(category, CategoryMessage::kSliderTitle, 0, title);
  for_each_listed(category, [&](palette_obj* o) {
    // Both tests count: an object built on the slider class but carrying another type number keeps
    // its title.
    if (auto* slider = dynamic_cast<slider_object*>(o); slider && o->type == kSliderType)
      slider->set_title(title);
  });
}

void set_slider_tt_in_updt_cat(short category, const unsigned char* text) {
  remember_category_message(category, CategoryMessage::kSliderTip, 0, text);
  // A null text gives length 0, which empties the tip.
  const std::size_t n = text ? std::min<std::size_t>(text[0], 63) : 0;
  for_each_listed(category, [&](palette_obj* o) {
    auto* slider = dynamic_cast<slider_object*>(o);
    if (!slider || o->type != kSliderType) return;
    slider->tool_tip[0] = static_cast<unsigned char>(n);
    if (n) std::memcpy(slider->tool_tip + 1, text + 1, n);
  });
}

void enable_disable_rake_controls(bool enable, bool redraw) {
  enable_group({291, 292, 293, 294, 295}, enable, redraw);
}

void enable_disable_wet_controls(bool enable, bool redraw) {
  enable_group({90, 76, 45, 46, 28, 20, 51, 356, 357, 27, 25, 26}, enable, redraw);
}

void enable_disable_clone_controls(bool enable, bool redraw) {
  enable_group({99, 98, 101, 100, 102, 253, 114}, enable, redraw);
  // The message goes out in either case: enabling with clone_max at 3 actively disables category 0
  // instead of leaving it as it was.
  enable_disable_objects_in_updt_cat(enable && clone_max == 4, 0, redraw);
}

void enable_disable_bristle_controls(bool enable, bool redraw) { enable_group({5, 6, 8, 9}, enable, redraw); }

namespace {

bool is_icon_button(const palette_obj* o) {
  return o->type == kIconButtonType || o->type == kIconButtonXType;
}

// The new button of the group for `value`, among the objects of `old`'s lists.
radio_btn_object* find_group_button(const rb_group& group, const radio_btn_object& old, short value) {
  const bool score_card_palette = old.palette && (old.palette->flags & kScoreCardPalette);
  TPaletteObjectIterator it;
  // The sign is tested as well because a negative kind such as -1 has all its high bits set and
  // would pass the mirror bit test by accident.
  if ((group.group_kind & kMirrorGroup) && group.group_kind >= 0 && score_card_palette && old.score_card)
    it.Init(old.palette, nullptr, old.score_card);
  else it.Init(old.palette, old.state, old.score_card);
  palette_obj* o = nullptr;
  while (it.Next(o)) {
    auto* button = dynamic_cast<radio_btn_object*>(o);
    if (!button) continue;
    // How `value` leads to a button depends on the kind. Negative kinds hold radio buttons and the
    // others icon buttons. The id sought is first_id + value, except in a mirror group, where the
    // value is the id itself: with first_id 20 and value 3 the button is 23, but 3 in a mirror
    // group.
    if (group.group_kind < 0) {
      if (o->type == kRadioButtonType && o->id == group.first_id + value) return button;
    } else if (group.group_kind & kMirrorGroup) {
      if (o->type == kIconButtonType && o->id == value) return button;
    } else if (score_card_palette ? o->type == kIconButtonType : is_icon_button(o)) {
      if (o->id == group.first_id + value) return button;
    }
  }
  return nullptr;
}

}  // namespace

void update_rb_group(rb_group* group, short value, bool redraw) {
  if (!group || group->value == value) return;
  auto* old = dynamic_cast<radio_btn_object*>(group->selected);
  // The selected button is the only way from the group to its palette, so a group without one
  // cannot be changed here.
  if (!old || (group->group_kind < 0 && !old->palette)) return;
  old->selected = false;
  old->Update(redraw);
  radio_btn_object* button = find_group_button(*group, *old, value);
  if (!button) return;
  button->selected = true;
  button->Update(redraw);
  group->selected = button;
  group->value = value;
  // The mirror group is brought in step without a redraw. It takes the button's id as its value,
  // not `value`: with first_id 20 and value 3 it records 23.
  if (is_icon_button(button) && button->mirror && button->mirror->selected != button) {
    button->mirror->selected = button;
    button->mirror->value = button->id;
  }
}

void enable_disable_rb_group(bool enable, rb_group* group, bool redraw) {
  if (!group) return;
  // Supplies the palette, state and card to search; a group with nothing selected is left as it
  // is.
  auto* selected = dynamic_cast<radio_btn_object*>(group->selected);
  if (!selected) return;
  TPaletteObjectIterator it;
  it.Init(selected->palette, selected->state, selected->score_card);
  palette_obj* o = nullptr;
  while (it.Next(o)) {
    auto* button = dynamic_cast<radio_btn_object*>(o);
    if (!button || button->group != group) continue;
    if (o->type != (group->group_kind < 0 ? kRadioButtonType : kIconButtonType)) continue;
    // Buttons already in the wanted state are passed over, which saves redrawing them.
    if (button->disabled == !enable) continue;
    button->disabled = !enable;
    button->Update(redraw);
  }
}

// Asks the host about the command of each push button on the custom cards. Hidden and collapsed
// cards are skipped and keep their buttons' old state until a refresh finds them open.
void update_custom_palettes() {
  if (palettes_state.stop_update) return;
  for (short i = CScoreCardMgr::kFirstCustomCard; i < CScoreCardMgr::GetCount(); ++i) {
    score_card_object* card = CScoreCardMgr::GetAt(i);
    if (!card || !card->Visible() || card->closed) continue;
    for (TQueue* q = card->children.Begin(); q != card->children.End(); q = q->next) {
      // The cast relies on the children list holding palette objects and nothing else; the dynamic
      // cast then sorts out the push buttons.
      auto* button = dynamic_cast<push_btn_object*>(static_cast<palette_obj*>(q));
      if (!button || button->type != kPushButtonType) continue;
      // The procedure field is length-prefixed, while the host takes a C string.
      const std::string command(reinterpret_cast<const char*>(button->procedure + 1), button->procedure[0]);
      button->Enable(palette_host_command_enabled(command.c_str()), false);
    }
  }
}

}  // namespace palettes
