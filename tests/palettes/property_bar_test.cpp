// The property bar: a state read from its text with each kind of control joined to its update
// category, every malformed line refused by its number with nothing made, and the bar showing
// the picked tool's state or hiding.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ScopedRestore.h"

#include "FloatingPalettes.h"
#include "palettes/controls/Buttons.h"
#include "palettes/controls/CheckBox.h"
#include "palettes/controls/TextObject.h"
#include "palettes/controls/MenuControls.h"
#include "palettes/PaletteStateText.h"
#include "palettes/controls/ProgramRect.h"
#include "palettes/scorecards/PropertyBar.h"
#include "palettes/sliders/SliderControl.h"
#include "palettes/UpdateTable.h"
#include "palettes/WindowObjects.h"

namespace {

using namespace palettes;

// One control of each kind but radio and area. The tests find them by category number: 329 is the
// slider, 318 the popup, 325 the check box, 319 the label and 390 the swatch. The text also
// carries a comment, a blank line, a run of spaces, escaped quotes and one CRLF ending, so a
// change here can drop a reading rule from the tests. Several tests count on number 13, the size
// 300 by 50 and the five controls.
constexpr char kState[] =
    "# a comment, then the state\n"
    "state number=13 name=\"Text\" width=300 height=50\n"
    "\n"
    "slider rect=4,4,190,20 readout=150,4,190,20 title=\"Size\" min=1 max=500 step=0.5 report=3 "
    "procedure=\"Set Text Point Size\" "
    "category=\"Text Point Size\" tip=\"The size\"\n"
    "popup  rect=4,24,120,44 menu=2203 procedure=\"Set Text Align\" category=\"Text Align\"\n"
    "check  rect=130,24,290,42 label=\"Directional \\\"x\\\"\" procedure=\"Toggle Text Directional Blur\" "
    "category=\"Text Directional Blur\"\r\n"
    "label  rect=130,4,200,20 category=\"Text Angle Indicator\" text=\"0\"\n"
    "swatch rect=210,4,240,20 category=\"PB Text Color Selector\" compute=\"Text Color\" "
    "command=\"Pick Text Color\" tip=\"The colour\"\n";

// Controls join update categories as their state is read, so the update table is set up before a
// test body runs, and after the base fixture's own set-up.
class PropertyBar : public FloatingPalettes {
 protected:
  void SetUp() override {
    FloatingPalettes::SetUp();
    init_update_table();
  }
  void TearDown() override {
    // The bar goes before the base fixture is torn down. Some tests have disposed of it already
    // and others never build one, so this call relies on dispose_property_bar accepting that there
    // is no bar.
    dispose_property_bar();
    FloatingPalettes::TearDown();
  }
  // Handed to read_palette_state as the owner by the tests that read a state without building a
  // bar.
  palette owner;
};

TEST_F(PropertyBar, AStateIsReadWithEachKindOfControl) {
  std::string error;
  // On success the test owns the state and gives it back through dispose_palette_state. On failure
  // the result is null and the reason is in error, which is why the assertion prints it.
  palette_state* state = read_palette_state(kState, &owner, error);
  ASSERT_NE(state, nullptr) << error;
  EXPECT_EQ(state->number, 13);
  EXPECT_EQ(state->width, 300);
  EXPECT_EQ(state->height, 50);
  // Names are length-prefixed: byte 0 holds the count and the characters start at byte 1. For
  // "Text" name[0] is 4, so the string is built from the four bytes at name + 1. The same form is
  // used for the check box, label and swatch below.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(state->name + 1), state->name[0]), "Text");
  auto* slider = dynamic_cast<slider_object*>(get_slider_object(329));
  ASSERT_NE(slider, nullptr) << "the slider joined its category";
  EXPECT_EQ(slider->state, state);
  // Slider values are fixed point with 16 fraction bits. The text's min=1 becomes 65536, max=500
  // becomes 500 * 65536, and step=0.5 becomes 32768, which is 1 << 15.
  EXPECT_EQ(slider->minimum, 1 << 16);
  EXPECT_EQ(slider->maximum, 500 << 16);
  EXPECT_EQ(slider->increment, 1 << 15);
  EXPECT_EQ(slider->rect.left, 4);
  EXPECT_EQ(slider->rect.bottom, 20);
  EXPECT_EQ(slider->ro_rect.left, 150) << "the value's field at the right, the track before it";
  auto* popup = dynamic_cast<popup_object*>(get_popup_object(318));
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->popup.item_rect.top, 24);
  EXPECT_EQ(popup->popup.item_rect.right, 120);
  auto* check = dynamic_cast<check_box_object*>(get_checkbox_object(325));
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(check->name + 1), check->name[0]), "Directional \"x\"");
  // The label shows what its category sends; the swatch keeps its procedures' names.
  auto* label = dynamic_cast<palettes::text_object*>(get_next_obj_in_upd_cat(nullptr, 319));
  ASSERT_NE(label, nullptr);
  // Room for the longest length-prefixed string: one length byte and 255 characters.
  unsigned char shown[256];
  label->GetString(shown);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(shown + 1), shown[0]), "0");
  // The literal is split after \x03 because a hex escape takes in all the hex digits that follow.
  // Joined as "\x0345d", the 4, 5 and d would become part of the escape instead of being the three
  // characters counted by the length byte.
  update_text_dispatcher(319,
                         reinterpret_cast<const unsigned char*>("\x03"
                                                                "45d"),
                         false);
  label->GetString(shown);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(shown + 1), shown[0]), "45d");
  // A null first argument asks for the first object of the category. The swatch has no getter by
  // kind here, so the cast both finds its type and proves it.
  auto* swatch = dynamic_cast<rect_program_object*>(get_next_obj_in_upd_cat(nullptr, 390));
  ASSERT_NE(swatch, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(swatch->compute_name + 1), swatch->compute_name[0]),
            "Text Color");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(swatch->command_name + 1), swatch->command_name[0]),
            "Pick Text Color");
  EXPECT_EQ(swatch->rect.right, 240);
  int count = 0;
  // The list is a ring whose head is the objects member itself, so the walk ends on coming back to
  // the head's address and not at a null. With no objects, Begin() is the head and the count stays
  // 0.
  for (TQueue* q = state->objects.Begin(); q != &state->objects; q = q->next) ++count;
  EXPECT_EQ(count, 5);
  // Disposing of the state also takes its controls out of their categories. The slider, popup,
  // check, label and swatch pointers are dead from here on, so the checks below ask the categories
  // again.
  dispose_palette_state(state);
  EXPECT_EQ(get_slider_object(329), nullptr) << "gone with its state";
  EXPECT_EQ(get_next_obj_in_upd_cat(nullptr, 319), nullptr);
  EXPECT_EQ(get_next_obj_in_upd_cat(nullptr, 390), nullptr);
}

// Numbers are read alike however they are written (a sign, leading zeros, a fraction, an
// exponent), and a backslash in a text stands for the character after it.
TEST_F(PropertyBar, ValuesAreReadAlikeHoweverWritten) {
  // The rect and label are written as they stand in the state text, the label with its own quotes
  // and backslashes. The last field is the label expected after reading.
  struct Case {
    const char* rect;
    const char* label;
    const char* shown;
  };
  // All five rects mean 4,24,120,44. In the second, +4 is 4, 024 is 24 (decimal, where octal would
  // give 20), 1.2e2 is 120 and 44.0 is 44. C++ escapes come on top of the format's own: the second
  // label reaches the reader as "a\\b" with two backslashes and is read as a\b with one. The last
  // case shows that an empty label is accepted.
  const Case cases[] = {
      {"4,24,120,44", "\"plain\"", "plain"},
      {"+4,024,1.2e2,44.0", "\"a\\\\b\"", "a\\b"},
      {"04,24,120.00,+44", "\"\\\"q\\\"\"", "\"q\""},
      {"0004,024,00120,44", "\"x\"", "x"},
      {"4,24,120,44", "\"\"", ""},
  };
  for (const Case& c : cases) {
    const std::string text =
        std::string("state number=13 name=\"T\" width=300 height=50\n") + "check rect=" + c.rect +
        " label=" + c.label +
        " procedure=\"Toggle Text Directional Blur\" category=\"Text Directional Blur\"\n";
    std::string error;
    palette_state* state = read_palette_state(text, &owner, error);
    ASSERT_NE(state, nullptr) << c.rect << " " << c.label << ": " << error;
    auto* check = dynamic_cast<check_box_object*>(get_checkbox_object(325));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->rect.left, 4) << c.rect;
    EXPECT_EQ(check->rect.top, 24) << c.rect;
    EXPECT_EQ(check->rect.right, 120) << c.rect;
    EXPECT_EQ(check->rect.bottom, 44) << c.rect;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(check->name + 1), check->name[0]), c.shown)
        << c.label;
    // Disposed of inside the loop so that category 325 holds one check box at a time. Otherwise
    // the next pass's lookup could return the box of an earlier case.
    dispose_palette_state(state);
  }
}

TEST_F(PropertyBar, AMalformedLineIsRefusedByItsNumberAndNothingIsMade) {
  const std::string head = "state number=13 name=\"T\" width=300 height=50\n";
  const std::string slider =
      "slider rect=4,4,190,20 title=\"Size\" min=1 max=500 step=1 report=3 procedure=\"Set Text Point Size\" "
      "category=\"Text Point Size\"\n";
  // The error is the start of the expected message, so a long one can be cut short. Many cases sit
  // just past a limit: 64 letters against the 63 a label may have, min equal to max, a step of 9
  // in a range of 5, a readout reaching 200 where its rect ends at 190.
  struct Case {
    std::string text;
    const char* error;
  } const cases[] = {
      {"", "line 1: no state"},
      {"# only a comment\n", "line 1: no state"},
      {slider, "line 1: the first record is the state"},
      {head + head, "line 2: a second state"},
      {head + "knob rect=1,1,2,2\n", "line 2: unknown record \"knob\""},
      {head + "popup rect=4,4,20,20 menu=5 procedure=\"p\"\n", "line 2: popup needs category"},
      {head + "radio rect=4,4,20,20 label=\"Hard\"\n", "line 2: radio needs procedure"},
      // Of several keys missing, the first the record lists is told.
      {head + "popup rect=4,4,20,20\n", "line 2: popup needs menu"},
      {head + "slider rect=4,4,190,20 report=3 procedure=\"p\"\n", "line 2: slider needs title"},
      {head + "swatch rect=4,4,20,20 command=\"c\"\n", "line 2: swatch needs category"},
      {head + "area name=\"n\"\n", "line 2: area needs rect"},
      {"state height=5 width=3\n", "line 1: state needs number"},
      {"state number=13 height=5 width=3\n", "line 1: state needs name"},
      {head + "radio rect=4,4,20,20 label=\"a\" procedure=\"p\" category=\"No Such Category\"\n",
       "line 2: no update category \"No Such Category\""},
      {head + "check rect=4,4,20,20 label=\"a\" procedure=\"p\" category=\"Text Align\" colour=3\n",
       "line 2: check has no key colour"},
      {head + "check rect=4,4,20,20 label=\"a\" label=\"b\" procedure=\"p\" category=\"Text Align\"\n",
       "line 2: label given twice"},
      {head + "check rect=4,4,20,20 procedure=\"p\" category=\"Text Align\" label=\"a\n",
       "line 2: the text of label has no closing quote"},
      {head + "check rect=20,4,4,20 label=\"a\" procedure=\"p\" category=\"Text Align\"\n",
       "line 2: rect is not left,top,right,bottom of a rectangle"},
      {head + "check rect=4,4,20 label=\"a\" procedure=\"p\" category=\"Text Align\"\n",
       "line 2: rect is not left,top,right,bottom"},
      {head + "check rect=4,4,4001,20 label=\"a\" procedure=\"p\" category=\"Text Align\"\n",
       "line 2: rect is not left,top,right,bottom"},
      {head + "check rect=4,4,20,20 label=\"a\" procedure=\"p\" category=\"Text Align" +
           std::string(60, 'x') + "\"\n",
       "line 2: no update category \"Text Align"},
      {head + "check rect=4,4,20,20 label=\"a\" procedure=\"p\" category=\"No Such Category\"\n",
       "line 2: no update category \"No Such Category\""},
      {head + "swatch rect=4,4,20,20 category=\"PB Text Color Selector\" compute=\"c\"\n",
       "line 2: swatch needs command"},
      {head + "label rect=4,4,20,20 category=\"Text Angle Indicator\" menu=3\n",
       "line 2: label has no key menu"},
      {head + "popup rect=4,4,20,20 menu=0 procedure=\"p\" category=\"Text Align\"\n",
       "line 2: menu is not a menu id"},
      {head + slider + "slider rect=4,4,190,20 title=\"S\" min=5 max=5 step=1 report=3 procedure=\"p\"\n",
       "line 3: min is not below max"},
      {head + "slider rect=4,4,190,20 title=\"S\" min=0 max=5 step=9 report=3 procedure=\"p\"\n",
       "line 2: step is not within the range"},
      {head + "slider rect=4,4,190,20 title=\"S\" min=0x max=5 step=1 report=3 procedure=\"p\"\n",
       "line 2: min, max and step are numbers"},
      {head + "slider rect=4,4,190,20 title=\"S\" min=nan max=5 step=1 report=3 procedure=\"p\"\n",
       "line 2: min, max and step are numbers"},
      {head + "slider rect=4,4,190,20 title=\"S\" min=0 max=5 step=1 report=12 procedure=\"p\"\n",
       "line 2: report is not a report number"},
      {head + "slider rect=4,4,190,20 readout=150,4,200,20 title=\"S\" min=0 max=5 step=1 report=3 "
              "procedure=\"p\"\n",
       "line 2: readout is not a rectangle within rect"},
      {"state number=0 name=\"T\" width=300 height=50\n", "line 1: number is not a state number"},
      {"state number=13 name=\"T\" width=300 height=-5\n", "line 1: the size is not in pixels"},
      {head + "check rect=4,4,20,20 label=\"" + std::string(64, 'x') +
           "\" procedure=\"p\" category=\"Text Align\"\n",
       "line 2: label is longer than 63 bytes"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(read_palette_state(c.text, &owner, error), nullptr) << c.text;
    // rfind with position 0 can match only at the start, so the result is 0 exactly when the
    // message begins with the expected text. Any ending is accepted, as for the overlong category
    // name, whose case gives no closing quote.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << "\n  said: " << error;
    EXPECT_EQ(get_slider_object(329), nullptr) << "a good line before the bad one made nothing";
  }
}

TEST_F(PropertyBar, TheBarShowsThePickedToolsStateOrHides) {
  palette* bar = build_property_bar({20, 300});
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(CPaletteMgr::GetAt(kPropertyBarPalette), bar);
  // A second build returns the bar there is and makes no other, so callers need not check for one
  // first.
  EXPECT_EQ(build_property_bar({0, 0}), bar) << "one bar";
  EXPECT_FALSE(is_palette_visible(bar)) << "hidden until a tool with settings is picked";
  std::string error;
  ASSERT_TRUE(add_property_bar_state(kState, error)) << error;
  // State numbers are unique within the bar. The refusal must also leave the list as it was, which
  // the count of 1 below confirms.
  EXPECT_FALSE(add_property_bar_state(kState, error));
  EXPECT_EQ(error, "the property bar has a state 13 already");
  int states = 0;
  for (TQueue* q = bar->states.Begin(); q != &bar->states; q = q->next) ++states;
  EXPECT_EQ(states, 1);

  show_property_bar_state(13);
  EXPECT_TRUE(is_palette_visible(bar));
  ASSERT_NE(bar->current_state, nullptr);
  EXPECT_EQ(bar->current_state->number, 13);
  // The state's width and height set the window's content area, not its outer bounds, so the frame
  // is left out of the comparison.
  const platform::Rect content = platform::contentRect(*bar->window);
  EXPECT_EQ(content.width, 300);
  EXPECT_EQ(content.height, 50);
  // No state has number 6. The bar both hides and forgets its current state; hiding alone would
  // leave state 13 to come up if the bar were shown by other means.
  show_property_bar_state(6);
  EXPECT_FALSE(is_palette_visible(bar)) << "a tool without settings";
  EXPECT_EQ(bar->current_state, nullptr) << "nothing to show, should anything ask the bar to show";
  EXPECT_FALSE(property_bar_has_state());
  show_property_bar_state(13);
  EXPECT_TRUE(is_palette_visible(bar));
  EXPECT_TRUE(property_bar_has_state());

  // Disposing of the bar takes its states with it: the slider leaves category 329 and the palette
  // manager no longer has an entry for the bar.
  dispose_property_bar();
  EXPECT_EQ(CPaletteMgr::GetAt(kPropertyBarPalette), nullptr);
  EXPECT_EQ(get_slider_object(329), nullptr);
  show_property_bar_state(13);  // no bar: nothing to show
  EXPECT_FALSE(add_property_bar_state(kState, error));
  EXPECT_EQ(error, "there is no property bar");
}

// The user's choice to show the bar is the visibility service's: a tool with settings shows the
// bar only when the user has it shown, and hiding it for a tool without settings leaves the
// choice alone.
TEST_F(PropertyBar, HidingForAToolWithoutSettingsKeepsTheUsersChoice) {
  // Both are static so that the hook lambdas below can use them without captures. A static
  // outlives the test, so told is cleared first and wanted is set back to true at the end.
  static bool wanted = true;
  static std::vector<std::pair<short, bool>> told;
  told.clear();
  // Made before the two assignments, so that what it keeps is the hooks as they were before this
  // test.
  ScopedRestore<WindowObjectHooks> hooks(window_object_hooks());
  // Stands in for the visibility service. The bar is known to it by id 0, and wanted plays the
  // user's choice.
  window_object_hooks().is_visible = [](short id) { return id == 0 && wanted; };
  window_object_hooks().visibility_changed = [](short id, bool visible) { told.push_back({id, visible}); };
  palette* bar = build_property_bar({20, 300});
  std::string error;
  ASSERT_TRUE(add_property_bar_state(kState, error)) << error;
  // Building the bar and adding a state may have told the service something; clearing here leaves
  // just the calls made by the picks below.
  told.clear();

  show_property_bar_state(13);
  EXPECT_TRUE(is_palette_visible(bar));
  show_property_bar_state(6);
  EXPECT_FALSE(is_palette_visible(bar));
  // One entry is expected from two picks: showing state 13 tells (0, true), and hiding for tool 6
  // tells nothing. An added (0, false) would mean the hide had been passed on as the user's own
  // choice.
  EXPECT_EQ(told, (std::vector<std::pair<short, bool>>{{0, true}})) << "the hide is not the user's";
  wanted = false;
  // Picking the tool makes its state current even though the bar stays hidden, so having a state
  // and being visible are separate conditions.
  show_property_bar_state(13);
  EXPECT_FALSE(is_palette_visible(bar)) << "the user hid the bar";
  EXPECT_TRUE(property_bar_has_state()) << "it has the tool's settings for when it shows";
  wanted = true;
}

// Radio buttons on consecutive lines with one procedure make one group, positions in their order;
// another procedure starts another group. The bar selects a button of a state's first group,
// shown or not.
TEST_F(PropertyBar, RadioButtonsMakeGroupsWhoseButtonTheBarSelects) {
  // Four buttons in two runs: Hard and Soft share one procedure, A and B the next. None has a
  // category, which the reader accepts for radio lines though it requires a procedure.
  constexpr char kModes[] =
      "state number=26 name=\"Eraser\" width=200 height=28\n"
      "radio rect=4,4,64,24 label=\"Hard\" procedure=\"Set Eraser Mode\" tip=\"firm\"\n"
      "radio rect=68,4,128,24 label=\"Soft\" procedure=\"Set Eraser Mode\"\n"
      "radio rect=132,4,160,24 label=\"A\" procedure=\"Set Rubber Stamp Mode\"\n"
      "radio rect=164,4,196,24 label=\"B\" procedure=\"Set Rubber Stamp Mode\"\n";
  palette* bar = build_property_bar({20, 300});
  ASSERT_NE(bar, nullptr);
  std::string error;
  ASSERT_TRUE(add_property_bar_state(kModes, error)) << error;
  ASSERT_TRUE(add_property_bar_state(kState, error)) << error;
  // States stand in the order they were added, so the first one is 26.
  auto* state = static_cast<palette_state*>(bar->states.Begin());
  ASSERT_EQ(state->number, 26);
  std::vector<rb_group*> groups;
  for (TQueue* q = state->rb_groups.Begin(); q != &state->rb_groups; q = q->next)
    groups.push_back(static_cast<rb_group*>(q));
  ASSERT_EQ(groups.size(), 2u);
  std::vector<radio_btn_object*> buttons;
  // The links are plain queue nodes, so each is first cast to the control base and then checked
  // for its real kind. A control that is no radio button gives null, which the loop further down
  // catches with its index.
  for (TQueue* q = state->objects.Begin(); q != &state->objects; q = q->next)
    buttons.push_back(dynamic_cast<radio_btn_object*>(static_cast<palette_obj*>(q)));
  ASSERT_EQ(buttons.size(), 4u);
  // Positions start again from 0 in each group: Hard 0, Soft 1, then A 0, B 1.
  const struct {
    int group;
    short position;
  } expected[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    ASSERT_NE(buttons[i], nullptr) << i;
    EXPECT_EQ(buttons[i]->group, groups[std::size_t(expected[i].group)]) << i;
    EXPECT_EQ(buttons[i]->GetShort(), expected[i].position) << i;
    EXPECT_FALSE(buttons[i]->selected) << "none selected before a value comes";
  }

  // Not shown: the button is selected all the same and shows when the state does.
  EXPECT_TRUE(select_property_bar_button(26, 1));
  EXPECT_TRUE(buttons[1]->selected);
  // A group's value is the position of its selected button, so choosing Soft gives 1.
  EXPECT_EQ(groups[0]->value, 1);
  show_property_bar_state(26);
  EXPECT_TRUE(select_property_bar_button(26, 0));
  EXPECT_TRUE(buttons[0]->selected);
  EXPECT_FALSE(buttons[1]->selected);
  EXPECT_EQ(groups[0]->value, 0);
  EXPECT_FALSE(buttons[2]->selected || buttons[3]->selected) << "only the first group";
  // The first group has positions 0 and 1, so 2 is refused, and the value set before it stays.
  EXPECT_FALSE(select_property_bar_button(26, 2)) << "no third button";
  EXPECT_EQ(groups[0]->value, 0);
  // State 13 exists but has no groups, and 27 does not exist; both answer false and need no check
  // by the caller.
  EXPECT_FALSE(select_property_bar_button(13, 0)) << "a state without radio buttons";
  EXPECT_FALSE(select_property_bar_button(27, 0)) << "no such state";
  dispose_property_bar();
  EXPECT_FALSE(select_property_bar_button(26, 0)) << "no bar";
}

}  // namespace
