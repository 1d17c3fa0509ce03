// The palette arrangement between runs: its bytes (1480 for three palettes), the damaged forms
// that must be refused and removed with one message, saving and restoring it through a settings
// file, named layouts, the screen edges a palette keeps, and the colour card forms.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "ScoreCardFixture.h"
#include "ScopedFlippers.h"
#include "ScratchRoot.h"
#include "base/ResourceStore.h"
#include "palettes/PalettesState.h"
#include "palettes/scorecards/BrushControlsPalette.h"
#include "platform/menus/Menu.h"

namespace {

using namespace palettes;

// Three entries that differ on purpose: a plain palette with an edge kept, a score card palette
// with two cards and a scroll offset, and a hidden one with a single card. The damage cases below
// write into the second entry by offset, so the order of the entries matters to them.
PaletteLayout sample_layout() {
  PaletteLayout l;
  l.colour_form = kSmallColours;
  l.palettes_hidden = true;
  PaletteLayoutEntry plain;
  plain.number = 1;
  plain.visible = plain.open = true;
  // A Rect is written top, left, bottom, right, so this one is 60 wide and 300 high.
  plain.rect = {30, 40, 330, 100};
  plain.edges = kEdgeLeft;
  PaletteLayoutEntry cards;
  cards.number = 6;
  cards.score_card = true;
  cards.rect = {50, 400, 300, 617};
  cards.cards = {{2, true, true, -1, 80}, {3, false, false, 129, 40}};
  cards.scroll_offset = 12;
  PaletteLayoutEntry hidden;
  hidden.number = 7;
  hidden.score_card = true;
  hidden.cards = {{9, false, true, -1, 30}};
  l.entries = {plain, cards, hidden};
  return l;
}

TEST(PaletteLayoutData, ThreePalettesTake1480BytesAndReadBack) {
  const PaletteLayout l = sample_layout();
  const std::vector<std::uint8_t> bytes = encode_layout(l);
  // A header of 34 bytes and 482 for each entry: 34 + 3 × 482 = 1480. An entry takes its full 482
  // bytes even when it has no cards, as the first one here does.
  EXPECT_EQ(bytes.size(), 1480u);
  PaletteLayout back;
  ASSERT_TRUE(decode_layout(bytes, back));
  ASSERT_EQ(back.entries.size(), 3u);
  EXPECT_EQ(back.colour_form, kSmallColours);
  EXPECT_TRUE(back.palettes_hidden);
  EXPECT_EQ(back.entries[0].rect.right, 100);
  EXPECT_EQ(back.entries[0].edges, kEdgeLeft);
  // A palette without cards must read back with an empty list, though its entry has the same room
  // for card records as the others.
  EXPECT_TRUE(back.entries[0].cards.empty());
  ASSERT_EQ(back.entries[1].cards.size(), 2u);
  EXPECT_EQ(back.entries[1].cards[1].menu_id, 129);
  EXPECT_FALSE(back.entries[1].cards[1].shown);
  EXPECT_EQ(back.entries[1].scroll_offset, 12);
}

// Each case spoils one thing in a good arrangement of 1480 bytes. The version is the short at
// offset 0 and the count of entries the short at offset 2, and the count has to agree with the
// length of the data.
TEST(PaletteLayoutData, DamagedDataIsRefused) {
  const std::vector<std::uint8_t> good = encode_layout(sample_layout());
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  // 20 bytes end inside the 34-byte header, while the next case keeps the whole header and loses
  // the last 100 bytes of the third entry.
  cases.push_back({"short", std::vector<std::uint8_t>(good.begin(), good.begin() + 20)});
  cases.push_back({"cut in an entry", std::vector<std::uint8_t>(good.begin(), good.end() - 100)});
  auto wrong_count = good;
  const short four = 4;
  // The data holds three entries, so a count of four promises 482 bytes more than there are.
  std::memcpy(wrong_count.data() + 2, &four, 2);
  cases.push_back({"wrong count", wrong_count});
  auto negative = good;
  const short minus = -1;
  // A negative count is a case of its own because it would pass a test that only asks whether the
  // count is too large.
  std::memcpy(negative.data() + 2, &minus, 2);
  cases.push_back({"negative count", negative});
  auto version6 = good;
  const short six = 6;
  std::memcpy(version6.data(), &six, 2);
  cases.push_back({"version 6", version6});
  auto no_end = good;
  // Fill the second entry's whole card list with records: no end mark remains.
  for (std::size_t c = 0; c < 46; ++c) {
    const std::int32_t number = 5;
    // 34 skips the header, 482 the first entry and 18 the second entry's own fields; card records
    // follow, 10 bytes apart. Writing a card number into all 46 slots leaves none to end the list,
    // and a reader that trusted the list would run on into the third entry.
    std::memcpy(no_end.data() + 34 + 482 + 18 + c * 10, &number, 4);
  }
  cases.push_back({"no end mark", no_end});
  for (const Case& c : cases) {
    PaletteLayout out;
    std::string why;
    EXPECT_FALSE(decode_layout(c.bytes, out, &why)) << c.what;
    // A refusal has to come with a reason as well, and verify_PLOC must agree with decode_layout
    // about the same bytes.
    EXPECT_FALSE(why.empty()) << c.what;
    EXPECT_FALSE(verify_PLOC(c.bytes)) << c.what;
  }
  // Absent data passes, unlike damaged data, so a caller can tell "nothing saved" from "something
  // to remove".
  EXPECT_TRUE(verify_PLOC(std::nullopt)) << "no data at all";
}

// An entry has room for 46 card records and the last is needed for the end mark, which leaves 45.
// Of the 50 cards here, 46 to 50 are dropped.
TEST(PaletteLayoutData, MoreThan45CardsKeepTheFirst45AndSaySo) {
  PaletteLayout l;
  PaletteLayoutEntry e;
  e.number = 8;
  e.score_card = true;
  for (int n = 1; n <= 50; ++n) e.cards.push_back({n, false, true, -1, 0});
  l.entries = {e};
  std::vector<short> cut;
  const auto bytes = encode_layout(l, &cut);
  // What is reported is the number of the palette that lost cards, once, and not the cards
  // themselves.
  EXPECT_EQ(cut, std::vector<short>{8});
  PaletteLayout back;
  ASSERT_TRUE(decode_layout(bytes, back));
  EXPECT_EQ(back.entries[0].cards.size(), 45u);
  EXPECT_EQ(back.entries[0].cards.back().card_number, 45);
}

// A settings file of the case's own under the scratch root.
class PaletteLayouts : public ScoreCardFixture {
 protected:
  ScopedFlippers flippers_;
  std::filesystem::path folder;
  // The hooks set in SetUp capture nothing, so what they read and record is static. It therefore
  // outlives a test case, and SetUp and TearDown have to reset it; a new static member needs the
  // same care.
  static inline std::int16_t file = -1;
  static inline std::vector<std::string> told;
  static inline std::vector<short> alerts;
  // What the layout alert replies. 1 lets a layout of the same name be replaced and 2 keeps the
  // old one.
  static inline short answer = 1;
  static inline std::uint8_t form = 0;

  void SetUp() override {
    ScoreCardFixture::SetUp();
    static int made = 0;
    // The process number keeps test programs running side by side apart, and the counter does the
    // same for the cases within one program.
    folder = ScratchRoot() / ("jot-layouts-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
    // A folder left by an earlier process with the same number would otherwise still hold its
    // settings file.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    platform::ResourceStore& store = platform::ResourceStore::Instance();
    // A failed assertion here ends SetUp and skips the test body, but TearDown still runs. That is
    // why TearDown asks whether the file was opened before closing it.
    ASSERT_EQ(store.CreateFile((folder / "Settings.rsrc").string()), platform::kResOK);
    file = store.OpenFile((folder / "Settings.rsrc").string(), platform::kResPermReadWrite);
    ASSERT_GE(file, 0);
    register_palette_layout_flippers();
    told.clear();
    alerts.clear();
    answer = 1;
    form = 0;
    PaletteLayoutHooks& h = palette_layout_hooks();
    // The file number is read at each call and not stored in the hook, so a test may close the
    // settings file, open it again and assign the new number to file.
    h.settings_file = [] { return file; };
    h.tell_user = [](const std::string& text) { told.push_back(text); };
    // Only the alert's number is kept. The cases below meet 595 for the reserved name, 596 for a
    // name that is too long, 217 for a name in use and 598 when there is no room for another
    // layout.
    h.layout_alert = [](short alert, const std::string&) {
      alerts.push_back(alert);
      return answer;
    };
    // Only two strings exist here: "Default", the name a user's layout may not take, and "Untitled
    // Layout", which the name dialog starts with. Any other request gets an empty string.
    h.list_string = [](short list, short index) -> std::string {
      if (list == 400 && index == 105) return "Default";
      if (list == 1 && index == 6) return "Untitled Layout";
      return {};
    };
    h.colour_form = [] { return form; };
    h.set_colour_form = [](std::uint8_t bits) { form = bits; };
  }

  void TearDown() override {
    platform::ResourceStore& store = platform::ResourceStore::Instance();
    // The store is one shared object that outlasts the case, so the flipper for named layouts is
    // taken out of it by hand.
    store.SetFlipper(kPLYT, {});
    if (file >= 0) store.CloseFile(file);
    file = -1;
    std::error_code ec;
    // With the error code given, a folder that can't be removed does not throw out of TearDown,
    // and the base class's TearDown still runs.
    std::filesystem::remove_all(folder, ec);
    ScoreCardFixture::TearDown();
  }

  // Puts bytes into the settings file without going through the layout code, which is how the
  // cases plant damaged data and companions. The assertion returns from this helper only, so the
  // calling test goes on after a failure.
  void put_resource(ResType type, short id, std::vector<std::uint8_t> bytes, const std::string& name = {}) {
    platform::ResourceStore& store = platform::ResourceStore::Instance();
    // Add takes no file number, so the settings file has to be made the current one first.
    // has_resource does the same before GetOne.
    store.UseFile(file);
    auto res = store.Add(std::move(bytes), type, id, name);
    ASSERT_TRUE(res);
    store.Write(res);
    store.Release(res);
    store.UpdateFile(file);
  }
  bool has_resource(ResType type, short id) {
    platform::ResourceStore& store = platform::ResourceStore::Instance();
    store.UseFile(file);
    auto res = store.GetOne(type, id);
    if (res) store.Release(res);
    // The pointer is only compared with null here; nothing is read through it after the release.
    return res != nullptr;
  }
};

// Loading damaged data still returns true. What tells the cases apart is the state left behind: no
// interface_data, a clean-up of the palettes asked for and no relocation.
TEST_F(PaletteLayouts, DamagedPLOCIsRemovedWithOneMessage) {
  const std::vector<std::uint8_t> good = encode_layout(sample_layout());
  std::vector<std::vector<std::uint8_t>> damaged;
  // 30 bytes stop short of the 34-byte header. The second case has its full length and only the
  // wrong version.
  damaged.emplace_back(good.begin(), good.begin() + 30);
  auto v6 = good;
  const short six = 6;
  std::memcpy(v6.data(), &six, 2);
  damaged.push_back(v6);
  for (auto& bytes : damaged) {
    // Each round can add the resource under the same number because the load in the round before
    // removed it.
    put_resource(kPLOC, kInterfaceDataId, bytes);
    told.clear();
    EXPECT_TRUE(load_interface_data());
    EXPECT_FALSE(palette_layout_state.interface_data.has_value());
    EXPECT_TRUE(palette_layout_state.bCallCleanupPalettes);
    EXPECT_FALSE(palette_layout_state.relocate_palettes);
    EXPECT_EQ(told.size(), 1u);
    EXPECT_FALSE(has_resource(kPLOC, kInterfaceDataId)) << "removed from the file";
    // Without one now: no message the second time.
    told.clear();
    load_interface_data();
    EXPECT_TRUE(told.empty());
  }
  put_resource(kPLOC, kInterfaceDataId, good);
  load_interface_data();
  // Good data after the damaged ones also shows that the load clears bCallCleanupPalettes again,
  // which the rounds above left set.
  EXPECT_TRUE(palette_layout_state.interface_data.has_value());
  EXPECT_FALSE(palette_layout_state.bCallCleanupPalettes);
  PaletteLayoutEntry entry;
  EXPECT_TRUE(get_interface_palette_data(6, &entry));
  EXPECT_EQ(entry.scroll_offset, 12);
  // Palette 6 has an entry, as the line before the last shows, so the refusal here comes from the
  // null pointer alone.
  EXPECT_FALSE(get_interface_palette_data(6, nullptr));
}

TEST_F(PaletteLayouts, SavedArrangementComesBackFlushWithTheLeftEdge) {
  add_state(2, 40);
  add_state(3, 40);
  const score_card_element_descriptor list[] = {card(2, true), card(3)};
  palette* p = build_new_score_card_palette(6, list);
  ASSERT_NE(p, nullptr);
  p->window->setVisible(true);
  // One pixel from the screen's left edge.
  const platform::Rect before = platform::contentRect(*p->window);
  // moveTo places the outer frame, while the saved position is that of the content. The difference
  // between the two is the width of the frame's left side: with a frame of 6, moving to 1 - 6 = -5
  // puts the content at 1.
  const int frame_left = before.x - p->window->bounds().x;
  p->window->moveTo({1 - frame_left, 80});
  ASSERT_EQ(platform::contentRect(*p->window).x, 1);
  // Only x is expected to change on the way back. One pixel from the left edge counts as touching
  // it, so the palette keeps that edge and returns at 0, while y must be exactly what it was.
  const int saved_y = platform::contentRect(*p->window).y;
  ASSERT_TRUE(save_interface_data(kInterfaceDataId, {}, kPLOC));
  ASSERT_TRUE(has_resource(kPLOC, kInterfaceDataId));
  // The next run: the palettes go and come back from the file.
  DisposePalette(p);
  ASSERT_TRUE(load_interface_data());
  ASSERT_TRUE(palette_layout_state.interface_data);
  build_new_brush_controls_palette();
  restore_palette_layout();
  palette* again = CPaletteMgr::GetAt(6);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(platform::contentRect(*again->window).x, 0) << "flush with the left edge";
  EXPECT_EQ(platform::contentRect(*again->window).y, saved_y);
  EXPECT_EQ(numbers_of(again), (std::vector<short>{2, 3}));
  EXPECT_FALSE(find_score_card(2)->closed);
  EXPECT_TRUE(again->window->visible());
}

TEST_F(PaletteLayouts, RestoringMakesMissingCustomPalettesAndDisposesEmptiedOnes) {
  add_state(2, 40);
  add_state(3, 40);
  const score_card_element_descriptor list[] = {card(2), card(3)};
  palette* p = build_new_score_card_palette(6, list);
  ASSERT_NE(p, nullptr);
  // The layout speaks only of palette 12, which does not exist, and claims both cards of palette
  // 6. Restoring must therefore make a palette, move the cards over and dispose palette 6, which
  // has none left.
  PaletteLayout l;
  PaletteLayoutEntry missing;
  missing.number = 12;  // no such palette any more
  missing.score_card = true;
  missing.visible = missing.open = true;
  missing.rect = {100, 300, 200, 517};
  missing.cards = {{2, true, true, -1, 40}, {3, false, true, -1, 40}};
  l.entries = {missing};
  ASSERT_TRUE(restore_palette_layout(l));
  EXPECT_EQ(CPaletteMgr::GetAt(6), nullptr) << "palette 6 lost every card and went";
  // The new palette is reached through one of its cards, so the test does not depend on the number
  // it was given.
  palette* made = find_score_card(2)->palette;
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(numbers_of(made), (std::vector<short>{2, 3}));
  // A layout passed in by the caller is applied without becoming the stored arrangement, unlike
  // one read by load_interface_data.
  EXPECT_FALSE(palette_layout_state.interface_data.has_value()) << "the data given is not kept";
}

TEST_F(PaletteLayouts, NamedLayouts) {
  add_state(2, 40);
  const score_card_element_descriptor list[] = {card(2)};
  ASSERT_NE(build_new_score_card_palette(6, list), nullptr);
  // Reserved and long names are refused.
  EXPECT_FALSE(save_palette_layout("Default"));
  EXPECT_EQ(alerts, std::vector<short>{595});
  alerts.clear();
  // 64 characters are already too many. Neither refusal stores anything: "Painting" below still
  // gets the first number.
  EXPECT_FALSE(save_palette_layout(std::string(64, 'x')));
  EXPECT_EQ(alerts, std::vector<short>{596});
  alerts.clear();
  ASSERT_TRUE(save_palette_layout("Painting"));
  EXPECT_TRUE(has_resource(kPLYT, kFirstNamedLayout));
  // The same name again: answering 2 keeps the old one.
  answer = 2;
  EXPECT_FALSE(save_palette_layout("Painting"));
  EXPECT_EQ(alerts, std::vector<short>{217});
  EXPECT_TRUE(has_resource(kPLYT, kFirstNamedLayout));
  // Checks that the declined save did not put a second "Painting" under the next number.
  EXPECT_FALSE(has_resource(kPLYT, kFirstNamedLayout + 1));
  answer = 1;
  alerts.clear();
  EXPECT_TRUE(save_palette_layout("Painting")) << "replaced";
  // Replacing keeps the count at 1; adding the new layout before dropping the old one would show 2
  // here.
  EXPECT_EQ(palette_layout_state.num_palette_layouts, 1);
  // Up to 16 layouts.
  for (int i = 1; i < kMaxNamedLayouts; ++i) ASSERT_TRUE(save_palette_layout("Layout " + std::to_string(i)));
  EXPECT_EQ(palette_layout_state.num_palette_layouts, 16);
  alerts.clear();
  EXPECT_FALSE(save_palette_layout("One too many"));
  EXPECT_EQ(alerts, std::vector<short>{598});
  // Restoring one of them, and removing it.
  EXPECT_TRUE(restore_palette_layout(kPLYT, kFirstNamedLayout));
  remove_palette_layout("Layout 3");
  // 16 less the one removed. The refused seventeenth must not have been counted.
  EXPECT_EQ(palette_layout_state.num_palette_layouts, 15);
  // No layout was stored under this number, so there is nothing to restore and the call has to say
  // so.
  EXPECT_FALSE(restore_palette_layout(kPLYT, 10999));
}

// An edge counts as touched up to 2 pixels away: left 1 and right 638 of 640 do, left 3 does not.
// The last case lies 2, 2, 2 and 1 pixels from top, left, bottom and right, which sets all four
// bits, 15.
TEST_F(PaletteLayouts, EdgeBitsFollowTheScreen) {
  struct Case {
    Rect r;
    short bits;
  };
  // The screen is 640 × 400.
  for (const Case& c : {Case{{50, 1, 100, 100}, kEdgeLeft}, Case{{0, 100, 50, 200}, kEdgeTop},
                        Case{{100, 540, 200, 638}, kEdgeRight}, Case{{350, 100, 400, 200}, kEdgeBottom},
                        Case{{50, 3, 100, 100}, 0}, Case{{2, 2, 398, 639}, 15}})
    EXPECT_EQ(find_snap_borders(c.r), c.bits) << c.r.left << "," << c.r.top;
  // A square of 50 whose right side goes to 640 and bottom to 400. Snapping moves the palette
  // without stretching it, so left becomes 590, which the width check confirms.
  Rect r{100, 10, 150, 60};
  edge_snap(kEdgeRight | kEdgeBottom, r);
  EXPECT_EQ(r.right, 640);
  EXPECT_EQ(r.bottom, 400);
  EXPECT_EQ(r.right - r.left, 50);
  // Lies wholly to the right of the screen, from 900 to 950. It must be brought back by moving,
  // with its width of 50 kept.
  Rect off{100, 900, 150, 950};
  verify_onscreen(off, 0);
  EXPECT_LE(off.right, 640);
  EXPECT_EQ(off.right - off.left, 50);
}

TEST_F(PaletteLayouts, ColourFormsSwitchTwiceBackToWhereTheyWere) {
  add_state(1, 40, "Colors");
  add_state(7, 30, "Small Colors");
  add_state(2, 30);
  const score_card_element_descriptor one[] = {card(1, true), card(2)};
  const score_card_element_descriptor other[] = {card(7, false, false)};
  palette* P = build_new_score_card_palette(6, one);
  palette* Q = build_new_score_card_palette(7, other);
  ASSERT_NE(P, nullptr);
  ASSERT_NE(Q, nullptr);
  // The switch changes which object answers to a number, so both cards are held by pointer from
  // before it. Looking them up again by number afterwards would hide the exchange the test is
  // about.
  score_card_object* standard = find_score_card(1);
  score_card_object* small = find_score_card(7);
  EXPECT_FALSE(set_standard_colors()) << "already standard";
  ASSERT_TRUE(set_small_colors());
  EXPECT_EQ(form, kSmallColours);
  // The small card takes over number 1 together with the first place in palette P. That is why P
  // still lists 1 and 2 although it now holds another object.
  EXPECT_EQ(find_score_card(1), small);
  EXPECT_EQ(small->palette, P);
  EXPECT_TRUE(small->Visible());
  EXPECT_FALSE(standard->Visible());
  EXPECT_EQ(numbers_of(P), (std::vector<short>{1, 2}));
  EXPECT_FALSE(set_small_colors()) << "already small: nothing changes";
  // The second switch has to undo the first completely: numbers, owning palettes and the places
  // within them.
  ASSERT_TRUE(set_standard_colors());
  EXPECT_EQ(form, 0);
  EXPECT_EQ(find_score_card(1), standard);
  EXPECT_EQ(find_score_card(7), small);
  EXPECT_EQ(standard->palette, P);
  EXPECT_EQ(small->palette, Q);
  EXPECT_EQ(numbers_of(P), (std::vector<short>{1, 2})) << "card 1 back in its place";
  EXPECT_EQ(numbers_of(Q).front(), 7) << "card 7 first in the other palette";
}

}  // namespace

// The Arrange Palettes menu: its standard item, then one item a saved layout, each given the
// standard item's command; choosing one puts the palettes where it says and moves the check mark,
// which stays with its layout when another is deleted.
TEST_F(PaletteLayouts, LayoutMenuListsSavedLayoutsAndChoosingOneRestoresIt) {
  // Static because the hooks below capture nothing and still need to reach it. A static menu keeps
  // its items if the test runs again in the same process, so it is emptied before the standard
  // item is added.
  static platform::Menu menu(300, "Arrange Palettes");
  static std::vector<short> tagged;
  while (menu.itemCount() > 0) menu.removeItem(menu.itemCount());
  menu.appendItem("Default Palette Layout");
  tagged.clear();
  palette_layout_hooks().layout_menu = [] { return &menu; };
  palette_layout_hooks().tag_layout_item = [](platform::Menu& m, short item) {
    EXPECT_EQ(&m, &menu);
    tagged.push_back(item);
  };
  // Item 1 is the standard arrangement and saved layouts start at item 2. Layout n of
  // choose_palette_layout is therefore menu item n + 1, and 0 stands for the standard one.
  palette_layout_state.first_pal_layout_menu_id = 2;

  add_state(2, 40);
  const score_card_element_descriptor list[] = {card(2)};
  palette* p = build_new_score_card_palette(6, list);
  ASSERT_NE(p, nullptr);
  p->window->setVisible(true);
  auto place = [&](int x, int y) { p->window->moveTo({x, y}); };
  auto where = [&] { return platform::Point{p->window->bounds().x, p->window->bounds().y}; };
  place(40, 50);
  ASSERT_TRUE(save_palette_layout("Left"));
  place(300, 120);
  ASSERT_TRUE(save_palette_layout("Right"));
  // Each save adds its item at once: one standard item and two layouts make 3.
  ASSERT_EQ(menu.itemCount(), 3);
  EXPECT_EQ(menu.item(2)->text, "Left");
  EXPECT_EQ(menu.item(3)->text, "Right");
  EXPECT_EQ(tagged.back(), 3);
  // Saving a layout does not choose it, so after two saves the mark has not moved.
  EXPECT_TRUE(menu.isItemChecked(1)) << "the standard arrangement is checked at first";

  // Moves the palette somewhere neither layout has it, so that a choice that did nothing could not
  // pass.
  place(10, 200);
  ASSERT_TRUE(choose_palette_layout(1));
  EXPECT_EQ(where().x, 40);
  EXPECT_EQ(where().y, 50);
  EXPECT_EQ(get_palette_layout(), 1);
  EXPECT_FALSE(menu.isItemChecked(1));
  EXPECT_TRUE(menu.isItemChecked(2));
  ASSERT_TRUE(choose_palette_layout(2));
  EXPECT_EQ(where().x, 300);
  EXPECT_TRUE(menu.isItemChecked(3));
  EXPECT_FALSE(menu.isItemChecked(2));

  // A layout that is not there changes nothing.
  place(10, 200);
  // Only layouts 1 and 2 exist. The palette must stay at 10 and the earlier choice, 2, must
  // remain.
  EXPECT_FALSE(choose_palette_layout(3));
  EXPECT_EQ(where().x, 10);
  EXPECT_EQ(get_palette_layout(), 2);

  // Deleting the layout above the checked one: the mark moves up with its layout.
  remove_palette_layout("Left");
  ASSERT_EQ(menu.itemCount(), 2);
  EXPECT_EQ(menu.item(2)->text, "Right");
  EXPECT_TRUE(menu.isItemChecked(2));
  EXPECT_EQ(get_palette_layout(), 1);
  // Deleting the checked one: the standard arrangement is checked again.
  remove_palette_layout("Right");
  EXPECT_EQ(menu.itemCount(), 1);
  EXPECT_TRUE(menu.isItemChecked(1));
  EXPECT_EQ(get_palette_layout(), 0);
}

// Saving without a name asks for one (the name dialog, mode 1, starting with the default name);
// cancelling it saves nothing.
TEST_F(PaletteLayouts, SavingWithoutANameAsksForOne) {
  add_state(2, 40);
  const score_card_element_descriptor list[] = {card(2)};
  ASSERT_NE(build_new_score_card_palette(6, list), nullptr);
  static std::vector<std::pair<std::string, short>> asked;
  // Null stands for a cancelled dialog; otherwise it is the text the user is taken to have
  // entered.
  static const char* reply = nullptr;
  asked.clear();
  palette_layout_hooks().ask_layout_name = [](std::string& name, short mode) {
    // The name goes both ways: it arrives holding the suggestion and leaves holding the reply, so
    // it must be recorded before it is overwritten.
    asked.emplace_back(name, mode);
    if (!reply) return false;
    name = reply;
    return true;
  };
  reply = nullptr;
  EXPECT_FALSE(save_palette_layout(""));
  EXPECT_FALSE(has_resource(kPLYT, kFirstNamedLayout));
  reply = "Evening";
  EXPECT_TRUE(save_palette_layout(""));
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], (std::pair<std::string, short>{"Untitled Layout", 1}));
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  store.UseFile(file);
  auto res = store.GetOne(kPLYT, kFirstNamedLayout);
  ASSERT_TRUE(res);
  // A layout's name is kept as the name of its resource, so it can be checked there without
  // decoding the bytes.
  EXPECT_EQ(res->name(), "Evening");
  store.Release(res);
}

// Palette 1, the Toolbox, comes back at its own height when it has one (at least 1), else at
// the height the layout saved; other palettes always at the saved height.
TEST_F(PaletteLayouts, TheToolboxTakesItsOwnHeightWhenItHasOne) {
  palette* toolbox = add(20, 40, 60, 200, 1);
  palette* other = add(200, 40, 60, 200, 2);
  static short own = 0;
  palette_layout_hooks().toolbox_default_height = [] { return own; };
  PaletteLayout l;
  for (short number : {1, 2}) {
    PaletteLayoutEntry e;
    e.number = number;
    e.visible = e.open = true;
    // Palette 1 gets left 150 and right 210, palette 2 gets 300 and 360. Both are 60 wide and run
    // from 100 to 300.
    e.rect = {100, short(number * 150), 300, short(number * 150 + 60)};  // 200 high
    l.entries.push_back(e);
  }
  struct Case {
    short own;
    int toolbox_height;
  } const cases[] = {{0, 200}, {-5, 200}, {1, 1}, {320, 320}};
  // One layout is restored four times over, so each height must come from the hook or the layout
  // and not from the round before. 0 and -5 fall back to the saved 200, and 1 is the smallest
  // height that is used.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.own);
    own = c.own;
    ASSERT_TRUE(restore_palette_layout(l));
    EXPECT_EQ(platform::contentRect(*toolbox->window).height, c.toolbox_height);
    // The palette keeps a height of its own beside the window's, and the two must not drift apart.
    EXPECT_EQ(toolbox->height, c.toolbox_height);
    EXPECT_EQ(platform::contentRect(*other->window).height, 200) << "not the Toolbox";
    for (palette* p : {toolbox, other}) {
      EXPECT_EQ(p->width, 60) << "the saved width";
      EXPECT_EQ(platform::contentRect(*p->window).width, 60);
    }
  }
}

// The quit step writes the arrangement, the palettes' hidden state with it, to 'PLOC' 2 of the
// settings file, and the next run's start-up brings both back.
TEST_F(PaletteLayouts, TheArrangementWrittenAtQuitBringsBackWhetherThePalettesWereHidden) {
  palette* p = add(20, 40, 60, 200, 2);
  ASSERT_NE(p, nullptr);
  for (bool was_hidden : {true, false}) {
    palettes_state.palettes_hidden = was_hidden;
    ASSERT_TRUE(save_palette_arrangement());
    ASSERT_TRUE(has_resource(kPLOC, kInterfaceDataId));
    // Turning the live flag round before loading means the expected value can only come from the
    // file. Running with both values rules out a restore that sets the flag the same way each
    // time.
    palettes_state.palettes_hidden = !was_hidden;
    ASSERT_TRUE(load_interface_data());
    ASSERT_TRUE(palette_layout_state.interface_data);
    // A saved arrangement asks for the palettes to be relocated; the program's own one, in the
    // next test, does not.
    EXPECT_TRUE(palette_layout_state.relocate_palettes);
    restore_palette_layout();
    EXPECT_EQ(palettes_state.palettes_hidden, was_hidden);
  }
}

// Without an arrangement of the user's, start-up takes the program's own (its 'PLOC' 2, in the
// files opened before the settings file) and has the palettes cleaned up; the standard item of the
// layout menu puts the palettes there again.
TEST_F(PaletteLayouts, WithoutASavedArrangementTheProgramsOwnIsTheStandardOne) {
  palette* p = add(300, 200, 60, 100, 2);
  ASSERT_NE(p, nullptr);
  p->window->setVisible(true);
  PaletteLayout standard;
  PaletteLayoutEntry e;
  e.number = 2;
  e.visible = e.open = true;
  e.rect = {80, 40, 180, 100};  // top 80, left 40
  standard.entries = {e};
  // The program's resources open first, the settings file after them.
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  // The files have to be opened in the right order, and SetUp has already opened the settings
  // file. It is closed here and opened again after the program's file.
  store.CloseFile(file);
  const std::string program = (folder / "Program.rsrc").string();
  ASSERT_EQ(store.CreateFile(program), platform::kResOK);
  const std::int16_t own = store.OpenFile(program, platform::kResPermReadWrite);
  ASSERT_GE(own, 0);
  // No file is selected first: the resource is meant for the program's file, which was opened just
  // before.
  auto res = store.Add(encode_layout(standard), kPLOC, kInterfaceDataId, "");
  ASSERT_TRUE(res);
  store.Write(res);
  store.Release(res);
  store.UpdateFile(own);
  // The new number goes into the shared member, so the settings_file hook and TearDown both use
  // the reopened file.
  file = store.OpenFile((folder / "Settings.rsrc").string(), platform::kResPermReadWrite);
  ASSERT_GE(file, 0);

  ASSERT_TRUE(load_interface_data());
  // The same flags as after damaged data, but here interface_data is filled, from the program's
  // file.
  EXPECT_TRUE(palette_layout_state.bCallCleanupPalettes);
  EXPECT_FALSE(palette_layout_state.relocate_palettes);
  ASSERT_TRUE(palette_layout_state.interface_data);
  PaletteLayoutEntry read;
  ASSERT_TRUE(get_interface_palette_data(2, &read));
  EXPECT_EQ(read.rect.left, 40);

  ASSERT_TRUE(choose_palette_layout(0));
  EXPECT_EQ(platform::contentRect(*p->window).x, 40);
  EXPECT_EQ(platform::contentRect(*p->window).y, 80);
  EXPECT_EQ(get_palette_layout(), 0);
  // TearDown closes only the settings file, so the program's file is closed here, before the
  // folder is removed.
  store.CloseFile(own);
}

// A named layout's companion ('PLYT' of its number + 1000) goes with it, whether the layout is
// replaced by one of the same name or removed.
TEST_F(PaletteLayouts, ANamedLayoutsCompanionGoesWithIt) {
  ASSERT_NE(add(20, 40, 60, 200, 2), nullptr);
  const std::vector<std::uint8_t> bytes = encode_layout(sample_layout());
  ASSERT_TRUE(save_palette_layout("Painting"));
  // The companion is planted by hand. Its contents don't matter to the test, only whether it is
  // still there.
  put_resource(kPLYT, kFirstLayoutCompanion, bytes);
  // SetUp left the answer at 1, so the alert about the name in use lets the layout be replaced.
  ASSERT_TRUE(save_palette_layout("Painting"));
  EXPECT_TRUE(has_resource(kPLYT, kFirstNamedLayout)) << "saved again in the same place";
  EXPECT_FALSE(has_resource(kPLYT, kFirstLayoutCompanion));

  ASSERT_TRUE(save_palette_layout("Evening"));
  ASSERT_TRUE(has_resource(kPLYT, kFirstNamedLayout + 1));
  // "Evening" is the second layout, so its companion is one number on as well. Removing it must
  // leave "Painting" alone.
  put_resource(kPLYT, kFirstLayoutCompanion + 1, bytes);
  remove_palette_layout("Evening");
  EXPECT_FALSE(has_resource(kPLYT, kFirstNamedLayout + 1));
  EXPECT_FALSE(has_resource(kPLYT, kFirstLayoutCompanion + 1));
  EXPECT_TRUE(has_resource(kPLYT, kFirstNamedLayout)) << "the other layout stays";
  EXPECT_EQ(palette_layout_names(), std::vector<std::string>{"Painting"});
}
