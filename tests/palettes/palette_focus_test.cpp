// The keyboard focus ending (a field commits, a slider runs its procedure), the named procedure
// of a control, sliders retitled by category, option-clicks in score-card palettes, and objects
// made from a picture.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "RecordingControl.h"
#include "ScopedRestore.h"
#include "palettes/controls/Buttons.h"
#include "palettes/controls/CheckBox.h"
#include "palettes/controls/Fields.h"
#include "palettes/controls/MenuControls.h"
#include "palettes/windows/PaletteClicks.h"
#include "palettes/PaletteMgr.h"
#include "palettes/UpdateCategoryNames.h"
#include "palettes/UpdateTable.h"
#include "palettes/WindowObjects.h"
#include "picture/model/Picture.h"
#include "platform/windows/Window.h"

namespace {

using namespace palettes;

// One call of the run_procedure hook. The defaulted comparison lets a whole vector be checked at
// once, including which object was passed, by address.
struct Ran {
  std::string name;
  const palette_obj* control;
  long item;
  short modifiers;
  friend bool operator==(const Ran&, const Ran&) = default;
};
// The hook's lambda captures nothing, so it reaches the running test's vector through this
// pointer, which SetUp sets.
std::vector<Ran>* ran = nullptr;

// Writes a length byte followed by the text, without a terminating zero. The text may have at most
// 255 characters, and the target needs one byte more than the text.
void set_pstring(unsigned char* to, const char* text) {
  to[0] = static_cast<unsigned char>(std::strlen(text));
  std::memcpy(to + 1, text, to[0]);
}

// An array compares whole in EXPECT_EQ and prints its four values when a check fails.
std::array<short, 4> corners(const Rect& r) { return {r.top, r.left, r.bottom, r.right}; }

// The length comes from the first byte, so a zero there gives an empty string whatever follows it.
std::string text_of(const unsigned char* p) {
  return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

// Members are destroyed in reverse order: the palette and its window go first, then the hooks, and
// the saved globals last. Keep the two restorers at the top, so that whatever the other members
// change while going is still covered.
class PaletteFocus : public ::testing::Test {
 protected:
  ScopedRestore<PalettesState> state_{palettes_state};
  ScopedRestore<std::vector<Ran>*> ran_{ran};
  std::vector<Ran> runs;
  ScopedWindowObjectHooks host_{[] {
    WindowObjectHooks h;
    h.run_procedure = [](const unsigned char* name, palette_obj* control, long item, short modifiers) {
      // Recorded before the nested call. If the focus were still set at this point, that call
      // would run the procedure again and the vector would hold more than the one expected entry.
      ran->push_back({text_of(name), control, item, modifiers});
      // A procedure that ends the focus again must find it ended already.
      deactivate_obj_with_focus();
    };
    return h;
  }()};
  platform::Window window{1, platform::WindowLayer::Floating, "", {50, 50, 200, 120}, true};
  palette p;

  void SetUp() override {
    ran = &runs;
    // The connection through which an object's redraw request reaches the window, where the tests
    // see it as needsUpdate.
    p.window = &window;
  }
};

TEST_F(PaletteFocus, EndingTheFocusRunsWhatEachKindOfObjectRuns) {
  edit_text_object field;
  set_pstring(field.procedure, "Brush Size");
  // The field hands on the modifiers stored here when it commits, while the slider's entry expects
  // 0.
  field.commit_modifiers = platform::kShift;
  slider_object slider;
  set_pstring(slider.procedure, "Brush Opacity");
  palette_obj browser(1, kBrowserType, 0, &p, nullptr, nullptr, nullptr);
  palette_obj label(2, 11, 0, &p, nullptr, nullptr, nullptr);
  const struct Case {
    const char* what;
    palette_obj* object;
    std::vector<Ran> expected;
    bool invalidates;
  } cases[] = {
      {"edit field commits", &field, {{"Brush Size", &field, 0, platform::kShift}}, true},
      {"slider runs its procedure, no modifiers", &slider, {{"Brush Opacity", &slider, 0, 0}}, true},
      {"browser only lets go", &browser, {}, false},
      {"any other object only lets go", &label, {}, false},
  };
  // The field and the slider need a palette and an area for their redraw to invalidate the window.
  // The casts give both list elements one type, which the braced list requires.
  for (palette_obj* o : {static_cast<palette_obj*>(&field), static_cast<palette_obj*>(&slider)}) {
    o->palette = &p;
    o->rect = o->update_rect = {10, 10, 30, 90};
  }
  // Editing is switched on by hand, so the checks after the loop show that ending the focus
  // switched it off.
  field.editing = slider.text_editing = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    runs.clear();
    // Drops what an earlier case invalidated, so needsUpdate reflects this case alone.
    window.validate();
    set_obj_with_focus(c.object);
    deactivate_obj_with_focus();
    EXPECT_EQ(runs, c.expected);
    EXPECT_EQ(get_obj_with_focus(), nullptr);
    EXPECT_EQ(window.needsUpdate(), c.invalidates);
    EXPECT_EQ(palettes_state.g_nKeyScript, 0);
  }
  EXPECT_FALSE(field.editing) << "its editing ended";
  EXPECT_FALSE(slider.text_editing) << "its text field's editing ended";
  runs.clear();
  deactivate_obj_with_focus();  // no focus: nothing runs
  EXPECT_TRUE(runs.empty());
}

TEST_F(PaletteFocus, TheNamedProcedureOfEachKindOfControl) {
  // The first three controls get their procedure through the member, the later ones through a
  // constructor argument. The lookup must find the name either way.
  push_btn_object button;
  set_pstring(button.procedure, "Toggle Tracing Paper");
  slider_object slider;
  set_pstring(slider.procedure, "Brush Size");
  edit_text_object field;
  set_pstring(field.procedure, "Canvas Width");
  const Rect box{0, 0, 16, 80};
  popup_object popup(1, 0, nullptr, nullptr, box, 0, "", "Set Grain Method", "");
  // Of the strings given here the result must be "Invert Paper" and not "Invert".
  check_box_object check(2, 0, nullptr, nullptr, box, "Invert", "", "Invert Paper", "");
  // This constructor takes a length-prefixed string: 0x0D is 13, the number of characters in
  // "Paper Library".
  rect_picture_menu_object picture_menu(4, 0, nullptr, box, nullptr, nullptr,
                                        (const unsigned char*)"\x0D"
                                                              "Paper Library");
  palette_obj two_state(5, 6, 0, nullptr, nullptr, nullptr, nullptr);  // no class of its own yet
  RecordingControl other(3, 11);
  const struct Case {
    const char* what;
    const palette_obj* object;
    std::string expected;
  } cases[] = {
      {"push button", &button, "Toggle Tracing Paper"},
      {"slider", &slider, "Brush Size"},
      {"edit field", &field, "Canvas Width"},
      {"text label", &other, ""},
      {"no object", nullptr, ""},
      {"pop-up", &popup, "Set Grain Method"},
      {"check box", &check, "Invert Paper"},
      {"picture menu", &picture_menu, "Paper Library"},
      {"two-state button without its class", &two_state, ""},
  };
  // A null object and objects without a procedure both give an empty name, so callers need no
  // check beforehand.
  for (const Case& c : cases) EXPECT_EQ(get_object_function(c.object), c.expected) << c.what;
}

TEST_F(PaletteFocus, SlidersOfACategoryTakeTitlesAndToolTips) {
  constexpr short kBrushSize = 80;
  slider_object first, second, elsewhere;
  RecordingControl label(4, 11);
  for (slider_object* s : {&first, &second, &elsewhere}) {
    s->palette = &p;
    s->update_rect = {0, 0, 20, 100};
  }
  insert_into_update_array(kBrushSize, &first);
  // The label sits between the two sliders on purpose: the walk through the category must pass
  // over it and still reach the second slider.
  insert_into_update_array(kBrushSize, &label);
  insert_into_update_array(kBrushSize, &second);
  insert_into_update_array(81, &elsewhere);

  unsigned char title[64];
  set_pstring(title, "Size");
  // Starts with nothing to redraw, so the pending update checked below must come from the new
  // title.
  window.validate();
  set_slider_title_in_updt_cat(kBrushSize, title);
  EXPECT_EQ(text_of(first.name), "Size");
  EXPECT_EQ(text_of(second.name), "Size");
  EXPECT_EQ(text_of(elsewhere.name), "");
  EXPECT_TRUE(label.told.empty()) << "not a slider";
  EXPECT_TRUE(window.needsUpdate()) << "a new title is drawn";

  set_pstring(title, "Diameter of the brush in pixels, at most");  // 41 characters: cut to 31
  set_slider_title_in_updt_cat(kBrushSize, title);
  // The cut falls just before the comma: "Diameter of the brush in pixels" is exactly 31
  // characters.
  EXPECT_EQ(text_of(first.name), "Diameter of the brush in pixels");

  unsigned char tip[256];
  const std::string long_tip(70, 't');
  set_pstring(tip, long_tip.c_str());
  // The retitling above left an update pending. Without this call the last needsUpdate check would
  // fail through no doing of the tool tip.
  window.validate();
  set_slider_tt_in_updt_cat(kBrushSize, tip);
  // Tool tips have a longer limit than titles: 63 of the 70 characters stay.
  EXPECT_EQ(text_of(second.tool_tip), long_tip.substr(0, 63));
  EXPECT_EQ(text_of(elsewhere.tool_tip), "");
  EXPECT_FALSE(window.needsUpdate()) << "a tool tip is not drawn in the palette";
  set_slider_title_in_updt_cat(300, title);  // never joined: nothing
}

// An object that goes gives up every slot it holds, however it joined; one that never joined
// leaves the others where they are.
TEST_F(PaletteFocus, AnObjectThatGoesLeavesEveryCategoryItJoined) {
  constexpr short kSize = 80, kOpacity = 81;
  // The length byte, 10, is a literal of its own because a hex escape takes in every hex digit
  // that follows. Joined to the text, it would swallow the B of "Brush".
  const unsigned char size_name[] =
      "\x0a"
      "Brush Size";
  const struct {
    const char* what;
    // Puts the object into its categories. The lambdas capture nothing, so they convert to this
    // plain function pointer.
    void (*join)(palette_obj*);
  } cases[] = {
      {"joined one", [](palette_obj* o) { insert_into_update_array(kSize, o); }},
      {"joined two",
       [](palette_obj* o) {
         insert_into_update_array(kSize, o);
         update_table_manager(true, kOpacity, o);
       }},
      {"left and joined again",
       [](palette_obj* o) {
         insert_into_update_array(kOpacity, o);
         remove_from_update_array(kOpacity, o);
         insert_into_update_array(kSize, o);
       }},
      {"never joined", [](palette_obj*) {}},
  };
  for (const auto& c : cases) {
    // A fresh table for each case, so no entry of an earlier one can affect the walk.
    init_update_table();
    slider_object stays;
    insert_into_update_array(kSize, &stays);
    {
      // The inner block is the test itself: its end destroys the object, and nothing else takes it
      // out of the table.
      slider_object goes;
      c.join(&goes);
    }
    // Passing null gives the first object of a category and passing an object gives the one after
    // it. These two checks therefore mean that the remaining slider is the sole entry.
    EXPECT_EQ(get_next_obj_in_upd_cat(nullptr, kSize), &stays) << c.what;
    EXPECT_EQ(get_next_obj_in_upd_cat(&stays, kSize), nullptr) << c.what;
    EXPECT_EQ(get_next_obj_in_upd_cat(nullptr, kOpacity), nullptr) << c.what;
  }
  // By name, as the cards file their controls.
  init_update_table();
  const short named = short(NameToCategory("Brush Size"));
  {
    slider_object goes;
    update_table_manager(true, size_name, &goes);
    // Asserted first, because an empty category afterwards means something only if the object had
    // really been filed under that number.
    ASSERT_EQ(get_next_obj_in_upd_cat(nullptr, named), &goes);
  }
  EXPECT_EQ(get_next_obj_in_upd_cat(nullptr, named), nullptr);
}

TEST_F(PaletteFocus, AnOptionClickInAScoreCardPaletteGoesToTheObjectsOnlyWhenOneClaimsIt) {
  struct OptionControl : RecordingControl {
    bool claims = false;
    // The answer is set by each case, so the same control can either claim the option-click or
    // decline it.
    bool HandlesOptionKey(const platform::Event&) override { return claims; }
  } control;
  control.rect = {0, 0, 50, 50};
  control.flags = kClickable;
  p.objects.PushBack(&control);
  // Holds the focus before each click, so a click that passes the objects by can be seen to end
  // it.
  slider_object focused;
  const struct Case {
    const char* what;
    std::uint32_t palette_flags;
    std::uint16_t modifiers;
    bool claims;
    bool hit;
  } cases[] = {
      {"score-card palette, unclaimed option-click", kScoreCardPalette, platform::kAlt, false, false},
      {"score-card palette, claimed option-click", kScoreCardPalette, platform::kAlt, true, true},
      {"score-card palette, plain click", kScoreCardPalette, 0, false, true},
      {"other palette, option-click", 0, platform::kAlt, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The control records across cases, so its list is emptied before each click; any entry
    // afterwards counts as a hit.
    control.told.clear();
    control.claims = c.claims;
    p.flags = c.palette_flags;
    set_obj_with_focus(&focused);
    // The point (10, 10) lies inside the control's 50 by 50 rectangle, so a miss cannot be due to
    // the position.
    platform::Event click;
    click.type = platform::EventType::MouseDown;
    click.where = {10, 10};
    click.modifiers = c.modifiers;
    palette_mouse_down(&p, click);
    EXPECT_EQ(!control.told.empty(), c.hit);
    if (!c.hit) {
      EXPECT_EQ(get_obj_with_focus(), nullptr);
    }
  }
  // The palette belongs to the fixture and outlives this local control, so the control is unlinked
  // here.
  TQueue::Remove(&control);
}

TEST(PaletteObjectFromPicture, TakesBoundsStateAndAShortenedName) {
  palette owner;
  palette_state state;
  state.number = 3;
  const struct Case {
    const char* what;
    // The picture's name is given as UTF-8. The two bytes C3 A9 become the single byte 0x8E, and
    // the limit of 31 applies to the converted text: the expected name has 31 bytes and ends at
    // "co".
    const char* utf8_name;
    palette_state* state;
    std::vector<unsigned char> name;  // in the system's 8-bit encoding
    short state_number;
  } cases[] = {
      {"short name, no state", "Paper", nullptr, {'P', 'a', 'p', 'e', 'r'}, 0},
      {"accented name cut to 31 characters",
       "R\xC3\xA9glages du pinceau et de la couleur",
       &state,
       {'R', 0x8E, 'g', 'l', 'a', 'g', 'e', 's', ' ', 'd', 'u', ' ', 'p', 'i', 'n', 'c',
        'e', 'a',  'u', ' ', 'e', 't', ' ', 'd', 'e', ' ', 'l', 'a', ' ', 'c', 'o'},
       3},
      {"a name the 8-bit encoding cannot hold is left empty", "\xE7\x94\xBB\xE7\xAC\x94", nullptr, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    picture pic;
    pic.bounds = {4, 8, 36, 72};
    pic.name.FromCPtr(c.utf8_name);
    palette_obj o(7, 19, kClickable, &owner, c.state, &pic);
    EXPECT_EQ(o.id, 7);
    EXPECT_EQ(o.type, 19);
    EXPECT_EQ(o.flags, kClickable);
    EXPECT_EQ(o.palette, &owner);
    // Both rectangles take the picture's bounds as they are, in the order top, left, bottom,
    // right, without moving them to the origin.
    for (const Rect& r : {o.rect, o.update_rect}) EXPECT_EQ(corners(r), (std::array<short, 4>{4, 8, 36, 72}));
    EXPECT_EQ(corners(o.ro_rect), (std::array<short, 4>{0, 0, 0, 0}));
    EXPECT_EQ(o.state_number, c.state_number);
    EXPECT_EQ(o.hilite_id, 0);
    EXPECT_EQ(o.score_card, nullptr);
    EXPECT_EQ(o.command, nullptr);
    // The name's first byte is its length, so the range starts one byte later and is empty when
    // the length is 0.
    EXPECT_EQ(std::vector<unsigned char>(o.name + 1, o.name + 1 + o.name[0]), c.name);
  }
  // The cast gives the null pointer the picture type, so the constructor that takes a picture is
  // chosen. Without a picture the name stays empty, but the number is still taken from the state.
  palette_obj none(1, 19, 0, &owner, &state, static_cast<const picture*>(nullptr));
  EXPECT_EQ(none.name[0], 0);
  EXPECT_EQ(none.state_number, 3);
}

}  // namespace
