// The update categories: joining and leaving, slot order and reuse, the dispatchers and the
// custom palettes they refresh, hiding and enabling by category, and radio groups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brushengine/core/BrushEngineState.h"
#include "palettes/controls/Buttons.h"
#include "palettes/scorecards/ScoreCards.h"
#include "palettes/UpdateTable.h"
#include "palettes/WindowObjects.h"
#include "RecordingControl.h"
#include "ScopedRestore.h"

namespace {

using namespace palettes;

// Drives the update table with recording controls: a control joins a category by number or by
// name, a dispatcher is called for that category, and the control's log shows which method ran and
// with which values. The table and palettes_state are shared globals, so this fixture keeps a
// scoped copy of the state and sets up the table before each test. The derived fixtures add custom
// palette cards or a radio group and call this SetUp first. The icon group tests use no update
// table and build their own palette and groups.
class UpdateTable : public ::testing::Test {
 protected:
  ScopedRestore<PalettesState> state_{palettes_state};
  void SetUp() override { init_update_table(); }
};

// Clears the logs, sends one void update, then walks the category from its first slot by starting
// with a null object. The ids returned come from that walk, so they give the slot order and not
// the order of joining.
std::vector<short> refreshed_ids(short category, std::vector<RecordingControl*> controls) {
  for (auto* c : controls) c->told.clear();
  update_void_dispatcher(category, false);
  std::vector<short> ids;
  // Each control logs its own calls; the order shows in which slot each sits.
  for (palette_obj* o = get_next_obj_in_upd_cat(nullptr, category); o;
       o = get_next_obj_in_upd_cat(o, category))
    ids.push_back(o->id);
  return ids;
}

TEST_F(UpdateTable, SlotsDoubleAndFreedSlotsAreReusedInOrder) {
  RecordingControl a(1), b(2), c(3), d(4);
  std::vector<short> counts;
  // The count is of slots, not of members: the third join doubles 2 slots to 4, and the fourth
  // takes the spare one, so the count stays at 4.
  for (RecordingControl* o : {&a, &b, &c, &d}) {
    update_table_manager(true, short(80), o);
    counts.push_back(update_slot_count(80));
  }
  EXPECT_EQ(counts, (std::vector<short>{1, 2, 4, 4}));
  EXPECT_EQ(update_slot_count(81), 0) << "a category never joined has no slots";

  // Leaving frees slot 0 without moving the others up. The next object to join takes that slot, so
  // id 5 comes before 2, 3 and 4 and the table does not grow.
  update_table_manager(false, short(80), &a);
  RecordingControl e(5);
  update_table_manager(true, short(80), &e);
  EXPECT_EQ(refreshed_ids(80, {&b, &c, &d, &e}), (std::vector<short>{5, 2, 3, 4})) << "the freed first slot";
  EXPECT_EQ(update_slot_count(80), 4);
  EXPECT_EQ(get_next_obj_in_upd_cat(&a, 80), nullptr) << "not listed";
}

TEST_F(UpdateTable, RemovingAnObjectListedTwiceClearsOnlyItsFirstSlot) {
  RecordingControl twice(1);
  update_table_manager(true, short(80), &twice);
  update_table_manager(true, short(80), &twice);
  update_table_manager(false, short(80), &twice);
  // Two joins put the same object in two slots. After one removal a single call arrives, which
  // shows that the other slot still lists it.
  update_short_dispatcher(80, 3, true);
  EXPECT_EQ(twice.told, (std::vector<Told>{{"SetShort", 3, true}}));
  RecordingControl never(2);
  update_table_manager(false, short(80), &never);  // not listed: nothing
  // Category -1, which a failed name lookup yields, is accepted and joins nothing. The count of 2
  // below also shows that removing an unlisted object frees no slot.
  update_table_manager(true, short(-1), &never);
  EXPECT_EQ(update_slot_count(80), 2);
}

TEST_F(UpdateTable, JoiningByName) {
  RecordingControl size(1), unknown(2);
  // The name is a Pascal string whose first byte, 0x0A, is its length of 10. The literal is split
  // because B is a hex digit and would otherwise be read as part of the escape.
  update_table_manager(true, (const unsigned char*)"\x0A"
                             "Brush Size",
                       &size);
  update_table_manager(true, (const unsigned char*)"\x0A"
                             "brush size",
                       &unknown);
  EXPECT_EQ(get_next_obj_in_upd_cat(nullptr, 80), &size);
  // The wrongly cased name must not have landed in some other category, so each one except 80 is
  // checked for having no slots.
  for (short c = 0; c < kUpdateCategoryCount; ++c)
    if (c != 80) {
      EXPECT_EQ(update_slot_count(c), 0) << c;
    }
}

TEST_F(UpdateTable, EachDispatcherHandsItsValue) {
  RecordingControl o(1);
  update_table_manager(true, short(200), &o);
  update_void_dispatcher(200, true);
  update_bool_dispatcher(200, true, false);
  update_short_dispatcher(200, -4, true);
  update_fixed_dispatcher(200, 98304, false);
  update_pixel_dispatcher(200, 0xFF8000, true);
  update_text_dispatcher(200, (const unsigned char*)"\x03Ink", false);
  // The log holds numbers, so true is recorded as 1 and the text as its length, 3 for "Ink". The
  // last field is the dispatcher's final argument, varied between calls to show that it is passed
  // through.
  EXPECT_EQ(o.told, (std::vector<Told>{{"Update", 0, true},
                                       {"SetBool", 1, false},
                                       {"SetShort", -4, true},
                                       {"SetFixed", 98304, false},
                                       {"SetPixel", 0xFF8000, true},
                                       {"SetString", 3, false}}));
}

TEST_F(UpdateTable, LookupsByType) {
  RecordingControl popup(1, kPopupType), slider(2, kSliderType), box(3, kCheckBoxType),
      rect(4, kQuickDrawRectType);
  // A second slider joins last, so the slider lookup has two candidates and must return the one in
  // the earlier slot.
  RecordingControl slider2(5, kSliderType);
  for (RecordingControl* o : {&popup, &slider, &box, &rect, &slider2})
    update_table_manager(true, short(222), o);
  EXPECT_EQ(get_popup_object(222), &popup);
  EXPECT_EQ(get_slider_object(222), &slider);
  EXPECT_EQ(get_checkbox_object(222), &box);
  EXPECT_EQ(get_qdraw_rect_object(222), &rect);
  EXPECT_EQ(get_slider_object(223), nullptr);
}

TEST_F(UpdateTable, HidingMovesFarRightOnceAndShowingMovesBack) {
  RecordingControl o(1);
  o.rect = o.update_rect = {0, 10, 20, 30};
  update_table_manager(true, short(7), &o);
  show_hide_objects_in_updt_cat(false, 7, true);
  // Hiding adds 10000 to the left edge, so 10 becomes 10010. A second shift would give 20010; the
  // object must be recognised as hidden already and stay where it is.
  show_hide_objects_in_updt_cat(false, 7, true);
  EXPECT_EQ(o.rect.left, 10010) << "hidden once";
  EXPECT_EQ(o.told, (std::vector<Told>{{"Update", 0, false}, {"Update", 0, true}}));
  show_hide_objects_in_updt_cat(true, 7, false);
  EXPECT_EQ(o.update_rect.left, 10);

  RecordingControl edge(2);
  edge.update_rect = {0, 10000, 20, 10020};
  update_table_manager(true, short(8), &edge);
  // An object counts as hidden only when its left edge is greater than 10000. At exactly 10000
  // showing it neither moves it nor redraws it.
  show_hide_objects_in_updt_cat(true, 8, true);
  EXPECT_EQ(edge.update_rect.left, 10000) << "exactly 10000 is not hidden";
  EXPECT_TRUE(edge.told.empty());
}

TEST_F(UpdateTable, CloneGroupEnablesTilingOnlyWithFourPoints) {
  ScopedRestore<short> points(clone_max);
  RecordingControl tiling(1), type(2);
  update_table_manager(true, short(0), &tiling);
  update_table_manager(true, short(102), &type);
  // With the group enabled, category 0 still depends on clone_max: 2 gives Enable with 0, and 4
  // gives Enable with 1. The log is cleared on each pass so that only the latest call is compared.
  for (short count : {2, 4}) {
    clone_max = count;
    tiling.told.clear();
    enable_disable_clone_controls(true, false);
    EXPECT_EQ(tiling.told, (std::vector<Told>{{"Enable", count == 4, false}})) << "clone_max " << count;
  }
  // Disabling does not look at the number of points: clone_max is still 4 here, yet the tiling
  // control is turned off along with the other member of the group.
  enable_disable_clone_controls(false, true);
  EXPECT_EQ(tiling.told.back(), (Told{"Enable", 0, true}));
  EXPECT_EQ(type.told.back(), (Told{"Enable", 0, true}));

  RecordingControl number(3), scale(4);
  update_table_manager(true, short(7), &number);
  update_table_manager(true, short(8), &scale);
  enable_disable_bristle_controls(false, false);
  EXPECT_TRUE(number.told.empty()) << "bristle number is not of the group";
  EXPECT_EQ(scale.told.size(), 1u);
}

// A custom palette's card (index 46) with one command button, and a host that says which
// commands may run.
class CustomPalettes : public UpdateTable {
 protected:
  // The static hook below has no fixture object to write to, so the log of asked commands is
  // static as well. It outlives each test, which is why SetUp clears it.
  static inline std::vector<std::string> asked;
  static bool enabled(const char* key) {
    asked.push_back(key);
    return std::string(key) == "MenuFile|Save";
  }
  // Starts from the hooks in force and replaces only the question whether a command is enabled, so
  // the rest of the host stays as it was.
  ScopedWindowObjectHooks host_{[] {
    WindowObjectHooks h = window_object_hooks();
    h.is_command_enabled = enabled;
    return h;
  }()};

  void SetUp() override {
    UpdateTable::SetUp();
    asked.clear();
    // This card sits one index below the first custom card, so a refresh that starts too early
    // would reach its button.
    CScoreCardMgr::SetAt(CScoreCardMgr::kFirstCustomCard - 1, &builtIn);
    CScoreCardMgr::SetAt(CScoreCardMgr::kFirstCustomCard, &card);
    for (auto* b : {&save, &builtInButton}) {
      const char* name = b == &save ? "\x0DMenuFile|Save" : "\x0DMenuFile|Open";
      // Copies 14 bytes: the length byte, 13, and the 13 characters of the command key. The
      // terminating zero is left out.
      std::copy(name, name + 14, b->procedure);
    }
    card.children.PushBack(&save);
    builtIn.children.PushBack(&builtInButton);
  }

  score_card_object builtIn, card;
  struct Button : push_btn_object {
    void Enable(bool enable, bool now) override { told.push_back({"Enable", enable, now}); }
    std::vector<Told> told;
  } save, builtInButton;
};

TEST_F(CustomPalettes, RefreshedFirstExceptForTwoCategories) {
  // The exception belongs to a pair of dispatcher and category, not to the category alone: 367 is
  // skipped by the void dispatcher but refreshed by the short one, and 406 is skipped by the bool
  // dispatcher but refreshed by the fixed one. Nothing has joined these categories, so the refresh
  // does not depend on members.
  struct Case {
    void (*dispatch)();
    bool refreshes;
    const char* what;
  } const cases[] = {
      {[] { update_void_dispatcher(366, false); }, true, "void 366, empty"},
      {[] { update_void_dispatcher(367, false); }, false, "void 367"},
      {[] { update_bool_dispatcher(406, true, false); }, false, "bool 406"},
      {[] { update_bool_dispatcher(405, true, false); }, true, "bool 405"},
      {[] { update_short_dispatcher(367, 1, false); }, true, "short 367"},
      {[] { update_fixed_dispatcher(406, 1, false); }, true, "fixed 406"},
      {[] { enable_disable_objects_in_updt_cat(true, 366, false); }, false, "enabling"},
  };
  for (auto const& c : cases) {
    asked.clear();
    save.told.clear();
    c.dispatch();
    const std::vector<std::string> wantAsked =
        c.refreshes ? std::vector<std::string>{"MenuFile|Save"} : std::vector<std::string>{};
    const std::vector<Told> wantTold =
        c.refreshes ? std::vector<Told>{{"Enable", 1, false}} : std::vector<Told>{};
    EXPECT_EQ(asked, wantAsked) << c.what;
    EXPECT_EQ(save.told, wantTold) << c.what;
    EXPECT_TRUE(builtInButton.told.empty()) << "built-in cards are not custom palettes";
  }
}

TEST_F(CustomPalettes, HiddenClosedOrStoppedCardsAreSkipped) {
  // Each obstacle is lifted before the next is set, so every one is tested alone. The last
  // dispatch, with none in place, must ask once; without it the empty log would prove little.
  card.closed = true;
  update_void_dispatcher(1, false);
  card.closed = false;
  card.state_number = 1;
  update_void_dispatcher(1, false);
  card.state_number = 0;
  palettes_state.stop_update = true;
  update_void_dispatcher(1, false);
  EXPECT_TRUE(asked.empty());
  palettes_state.stop_update = false;
  update_void_dispatcher(1, false);
  EXPECT_EQ(asked.size(), 1u);
}

// Three radio buttons with ids 10, 11, 12 for values 0, 1, 2; the first selected.
class RadioGroup : public UpdateTable {
 protected:
  void SetUp() override {
    UpdateTable::SetUp();
    // A button is found by adding the value to the first id: value 2 means id 12, which is
    // buttons[2].
    group.first_id = 10;
    group.group_kind = -1;
    for (short i = 0; i < 3; ++i) {
      buttons[i].id = short(10 + i);
      buttons[i].palette = &owner;
      buttons[i].group = &group;
      owner.objects.PushBack(&buttons[i]);
    }
    buttons[0].selected = true;
    group.selected = &buttons[0];
  }
  struct Button : radio_btn_object {
    void Update(bool now) override { updates.push_back(now); }
    std::vector<bool> updates;
  };
  palette owner;
  rb_group group;
  Button buttons[3];
};

TEST_F(RadioGroup, SelectingAValue) {
  update_rb_group(&group, 0, true);
  for (auto& b : buttons) EXPECT_TRUE(b.updates.empty()) << "the value the group has: no redraw";

  update_rb_group(&group, 2, true);
  EXPECT_FALSE(buttons[0].selected);
  EXPECT_TRUE(buttons[2].selected);
  EXPECT_EQ(group.selected, &buttons[2]);
  EXPECT_EQ(group.value, 2);
  EXPECT_EQ(buttons[0].updates, std::vector<bool>{true});
  EXPECT_EQ(buttons[2].updates, std::vector<bool>{true});

  // Value 7 would need id 17, which no button has. The old button's flag is cleared before the
  // search, while the group's value and pointer change only when a button is found.
  update_rb_group(&group, 7, false);  // no button for 7: the old one stays cleared
  EXPECT_FALSE(buttons[2].selected);
  EXPECT_EQ(group.value, 2);
  EXPECT_EQ(group.selected, &buttons[2]);
}

// Icon buttons: types 2 and 30 in an ordinary palette, only type 2 in a score-card palette; a
// mirror group matches the value itself as the id; a button with a mirror group selects itself
// there too.
TEST(IconGroup, FindsTheButtonByKindOfGroupAndPalette) {
  ScopedRestore<PalettesState> state(palettes_state);
  struct Icon : radio_btn_object {
    Icon(short id_, short type_) {
      id = id_;
      type = type_;
    }
    void Update(bool) override {}
  };
  // The last two buttons share id 22 and differ in type, so the index tells which type was
  // accepted. In an ordinary icon group value 2 gives 20 + 2 = 22 and stops at the type-30 button;
  // in a score-card palette the search goes on to index 3. The mirror group also passes over type
  // 30, and with value 2 it looks for id 2, which is not there.
  const struct Case {
    const char* what;
    short group_kind;
    std::uint32_t palette_flags;
    short value;
    int selected;  // index into the buttons below; -1: none found
  } cases[] = {
      {"icon group: a type-2 button", 0, 0, 1, 1},
      {"icon group: a type-30 button", 0, 0, 2, 2},
      {"icon group in a score-card palette: type 30 is passed over", 0, kScoreCardPalette, 2, 3},
      {"icon group in a score-card palette: type 2", 0, kScoreCardPalette, 1, 1},
      {"mirror group: the value is the id itself", kMirrorGroup, 0, 22, 3},
      {"mirror group: no first id added", kMirrorGroup, 0, 2, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    palette owner;
    owner.flags = c.palette_flags;
    rb_group group;
    group.first_id = 20;
    group.group_kind = c.group_kind;
    // ids 20, 21, 22 for values 0, 1, 2 of the ordinary group; 22 also the mirror group's value.
    Icon buttons[] = {
        {20, kIconButtonType}, {21, kIconButtonType}, {22, kIconButtonXType}, {22, kIconButtonType}};
    for (Icon& b : buttons) {
      b.palette = &owner;
      b.group = &group;
      owner.objects.PushBack(&b);
    }
    buttons[0].selected = true;
    group.selected = &buttons[0];
    update_rb_group(&group, c.value, false);
    EXPECT_FALSE(buttons[0].selected);
    if (c.selected < 0) {
      EXPECT_EQ(group.selected, &buttons[0]) << "nothing found: the group keeps its button";
      EXPECT_EQ(group.value, 0);
    } else {
      EXPECT_EQ(group.selected, &buttons[c.selected]);
      EXPECT_TRUE(buttons[c.selected].selected);
      EXPECT_EQ(group.value, c.value);
    }
    // The buttons are unlinked while the palette's queue and the group still exist, so no link to
    // a local button remains when the array is destroyed.
    for (Icon& b : buttons) TQueue::Remove(&b);
  }
}

TEST(IconGroup, ASelectedButtonBecomesItsMirrorGroupsToo) {
  struct Icon : radio_btn_object {
    void Update(bool) override {}
  };
  // The groups outlive their buttons: a button leaving its group on destruction reads it.
  palette owner;
  rb_group group, mirror;
  Icon first, second, mirrored;
  group.first_id = 40;
  group.group_kind = 0;
  first.id = 40;
  second.id = 41;
  for (Icon* b : {&first, &second}) {
    b->type = kIconButtonType;
    b->palette = &owner;
    b->group = &group;
    b->mirror = &mirror;
    owner.objects.PushBack(b);
  }
  first.selected = true;
  group.selected = &first;
  // The mirror group starts with another button and value 7, so both must visibly change. Its
  // value becomes 40 + 1 = 41, while the ordinary group counts from its first id.
  mirror.selected = &mirrored;
  mirror.value = 7;
  update_rb_group(&group, 1, false);
  EXPECT_EQ(mirror.selected, &second);
  EXPECT_EQ(mirror.value, 41) << "the mirror group's value is the button's id";
  for (Icon* b : {&first, &second}) TQueue::Remove(b);
}

TEST_F(RadioGroup, EnablingTouchesOnlyButtonsThatChange) {
  // Only this button differs from the wanted state, so enabling redraws it alone. The false in its
  // log is the last argument of the call, handed on to Update.
  buttons[1].disabled = true;
  enable_disable_rb_group(true, &group, false);
  EXPECT_FALSE(buttons[1].disabled);
  EXPECT_EQ(buttons[1].updates, std::vector<bool>{false});
  EXPECT_TRUE(buttons[0].updates.empty());
  enable_disable_rb_group(false, &group, true);
  for (auto& b : buttons) EXPECT_TRUE(b.disabled);
}

}  // namespace
