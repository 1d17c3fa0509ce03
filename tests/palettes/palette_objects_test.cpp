// Palette objects: their lists and the iterator over them, the stored header, the base
// operations' defaults, anchoring on a palette resize, redrawing by state, and leaving the
// update categories when destroyed.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "palettes/windows/PaletteClicks.h"
#include "palettes/PaletteObjectIterator.h"
#include "palettes/scorecards/ScoreCards.h"
#include "palettes/UpdateTable.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "RecordingControl.h"
#include "ScopedRestore.h"

namespace {

using palettes::TPaletteObjectIterator;

// Takes an iterator that has already been set up, and runs it to the end. To walk again, the
// caller must call Init or InitBackwards once more.
std::vector<short> walk(TPaletteObjectIterator& it) {
  std::vector<short> ids;
  palette_obj* o = nullptr;
  while (it.Next(o)) ids.push_back(o->id);
  EXPECT_EQ(o, nullptr) << "the walk ends with a null object";
  return ids;
}

TEST(PaletteObjectIterator, EmptyListsAndBothDirections) {
  palette p;
  TPaletteObjectIterator it;
  it.Init(&p, nullptr);
  palette_obj stale;
  // Starts at a real object, so that the null afterwards can only have been written by Next.
  palette_obj* o = &stale;
  EXPECT_FALSE(it.Next(o));
  EXPECT_EQ(o, nullptr);

  RecordingControl a(1), b(2), c(3);
  for (palette_obj* x : {&a, &b, &c}) p.objects.PushBack(x);
  it.Init(&p, nullptr);
  EXPECT_EQ(walk(it), (std::vector<short>{1, 2, 3}));
  it.InitBackwards(&p, nullptr);
  EXPECT_EQ(walk(it), (std::vector<short>{3, 2, 1}));
  // Walking in either direction leaves the list as it was.
  EXPECT_EQ(p.objects.Count(), 3);
}

TEST(PaletteObjectIterator, ChoosesStateThenCardThenPalette) {
  palette p;
  palette_state s;
  score_card_object card;
  RecordingControl inPalette(1), inState(2), inCard(3);
  p.objects.PushBack(&inPalette);
  s.objects.PushBack(&inState);
  card.children.PushBack(&inCard);
  TPaletteObjectIterator it;
  // All three lists are offered and only the state's is walked. Without a state the card's comes
  // next, and the palette's own only when both are null. The lists are never joined.
  it.Init(&p, &s, &card);
  EXPECT_EQ(walk(it), std::vector<short>{2});
  it.Init(&p, nullptr, &card);
  EXPECT_EQ(walk(it), std::vector<short>{3});
  it.InitBackwards(&p, nullptr, nullptr);
  EXPECT_EQ(walk(it), std::vector<short>{1});
}

TEST(PaletteObjectIterator, RemovingTheReturnedNodeKeepsTheWalkGoing) {
  for (bool forward : {true, false}) {
    palette p;
    RecordingControl a(1), b(2), c(3);
    for (palette_obj* x : {&a, &b, &c}) p.objects.PushBack(x);
    TPaletteObjectIterator it;
    if (forward) it.Init(&p, nullptr);
    else it.InitBackwards(&p, nullptr);
    std::vector<short> seen;
    palette_obj* o = nullptr;
    while (it.Next(o)) {
      seen.push_back(o->id);
      // The node just returned is taken out in mid-walk, so the step to the next one can't rely on
      // that node's links. Node 2 has a neighbour on both sides, which tests this in either
      // direction.
      if (o->id == 2) it.Remove(o);
    }
    EXPECT_EQ(seen, forward ? (std::vector<short>{1, 2, 3}) : (std::vector<short>{3, 2, 1}));
    it.Init(&p, nullptr);
    EXPECT_EQ(walk(it), (std::vector<short>{1, 3})) << (forward ? "forward" : "backward");
    // A null object must be accepted and do nothing.
    it.Remove(nullptr);
  }
}

// A stored header, most significant byte first.
std::vector<std::uint8_t> header(std::int32_t flags, const std::vector<std::uint8_t>& name) {
  // The record is 76 bytes: id, type, flags, state and hilite take 12, four rectangles of 8 bytes
  // take 32, and the name field takes 32.
  std::vector<std::uint8_t> b = {0x00, 0x07, 0x00, 0x0C};  // id 7, type 12
  for (int shift : {24, 16, 8, 0}) b.push_back(std::uint8_t(flags >> shift));
  for (std::uint8_t x : {0x00, 0x02, 0xFF, 0xFF}) b.push_back(x);  // state 2, hilite -1
  // Four rectangles, each as top, left, bottom, right: the object's own, the update rectangle, one
  // left at zero and the extra one.
  for (short v : {10, 20, 30, 60, 8, 18, 32, 62, 0, 0, 0, 0, 1, 2, 3, 4}) {
    b.push_back(std::uint8_t(std::uint16_t(v) >> 8));
    b.push_back(std::uint8_t(v));
  }
  std::vector<std::uint8_t> stored(32, 0);
  // The name brings its length byte with it and may take at most 32 bytes in all; anything longer
  // would be copied past the end of the field.
  std::copy(name.begin(), name.end(), stored.begin());
  b.insert(b.end(), stored.begin(), stored.end());
  return b;
}

TEST(PaletteObjectHeader, ReadsStoredOrderDefaultsAndNames) {
  struct Case {
    std::int32_t flags, expected;
    std::vector<std::uint8_t> name;
    // Reading fills in missing anchors, a direction at a time. Flags 0 gain 0x200 for the top and
    // 0x800 for the left, giving 0xA00. With 0x400 the horizontal direction is already settled, so
    // only 0x200 is added, giving 0x600. 0x100 with 0x800 settles both and stays 0x900.
    std::size_t nameLength;
  } const cases[] = {
      {0, 0xA00, {1, '\r'}, 0},               // pinned top left; a lone return is no name
      {0x400, 0x600, {3, 'O', 'p', 'a'}, 3},  // stretches: the top still stays
      {0x100 | 0x800, 0x900, {0}, 0},
      {0x8000000 | 0x200 | 0x800, 0x8000A00, {2, '\r', '\r'}, 2},
  };
  for (auto const& c : cases) {
    const std::vector<std::uint8_t> bytes = header(c.flags, c.name);
    ASSERT_EQ(bytes.size(), palettes::kObjectHeaderSize);
    const std::uint8_t* cursor = bytes.data();
    bool ok = false;
    palette_obj o(cursor, bytes.size(), &ok);
    ASSERT_TRUE(ok);
    // A successful read moves the caller's cursor past the whole record, ready for whatever
    // follows it.
    EXPECT_EQ(cursor, bytes.data() + 76);
    EXPECT_EQ(o.flags, c.expected) << std::hex << c.flags;
    EXPECT_EQ(o.name[0], c.nameLength);
    EXPECT_EQ(o.id, 7);
    EXPECT_EQ(o.type, 12);
    EXPECT_EQ(o.state_number, 2);
    EXPECT_EQ(o.hilite_id, -1);
    EXPECT_EQ(o.rect.top, 10);
    EXPECT_EQ(o.rect.right, 60);
    EXPECT_EQ(o.update_rect.left, 18);
    EXPECT_EQ(o.extra_rect.bottom, 3);
    EXPECT_EQ(o.palette, nullptr);
    EXPECT_EQ(o.command, nullptr);

    std::vector<std::uint8_t> again;
    // Flags and names are compared through a second object and not byte by byte, because reading
    // may have changed them: stored flags of 0 are packed as 0xA00. Bytes 8 to 43 must match
    // exactly.
    o.pack_header(again);
    const std::uint8_t* back = again.data();
    palette_obj copy(back, again.size());
    EXPECT_EQ(copy.flags, o.flags);
    EXPECT_EQ(0, std::memcmp(copy.name, o.name, o.name[0] + 1u));
    EXPECT_EQ(std::vector<std::uint8_t>(again.begin() + 8, again.begin() + 44),
              std::vector<std::uint8_t>(bytes.begin() + 8, bytes.begin() + 44))
        << "state, hilite and rectangles come back as stored";
  }
}

TEST(PaletteObjectHeader, AShortRecordIsRefusedWithoutMovingTheCursor) {
  const std::vector<std::uint8_t> bytes = header(0, {0});
  const std::uint8_t* cursor = bytes.data();
  // Starts as true, so the constructor has to report the refusal itself. 75 is one byte less than
  // a header.
  bool ok = true;
  palette_obj o(cursor, 75, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(cursor, bytes.data());
  EXPECT_EQ(o.type, 0);
}

TEST(PaletteObjectBase, DefaultsAndReadOutHits) {
  palette_obj plain;
  EXPECT_EQ(plain.GetFixed(), -65536);
  EXPECT_EQ(plain.GetShort(), -1);
  EXPECT_FALSE(plain.GetBool());
  EXPECT_EQ(plain.GetCursor(platform::Event{}), -1);

  // Both objects get the same two rectangles, so the only difference is this override. Without it
  // the read-out rectangle takes no part in hits.
  struct Slider : palette_obj {
    bool HasRORect() const override { return true; }
  } slider;
  slider.rect = {0, 0, 10, 100};
  slider.ro_rect = {0, 110, 10, 140};
  plain.rect = slider.rect;
  plain.ro_rect = slider.ro_rect;
  // The point is vertical first: 5 down and 120 across, which lies between the read-out's left 110
  // and right 140 and outside the slider's own 0 to 100.
  EXPECT_EQ(slider.FindObject(Point{5, 120}), &slider) << "the read-out is hit too";
  EXPECT_EQ(plain.FindObject(Point{5, 120}), nullptr);
  EXPECT_EQ(plain.FindObject(Point{5, 50}), &plain);
  EXPECT_EQ(plain.FindObject(Point{10, 50}), nullptr) << "bottom edge is outside";
}

// A copy takes the source's number, type, flags, owners, state, hilite id, name and first three
// rectangles; it is a list of its own, not linked where the source is, and carries no command.
TEST(PaletteObjectBase, ACopyTakesAllButTheLinksTheFourthRectangleAndTheCommand) {
  palette owner;
  palette_state state;
  palettes::score_card_object card;
  // The escape gives the length byte and ends at the S, which is not a hexadecimal digit.
  palette_obj source(7, 12, 0x8000A00, &owner, &state, nullptr, (const unsigned char*)"\x04Size");
  source.score_card = &card;
  source.state_number = 3;
  source.hilite_id = 5;
  source.rect = {1, 2, 3, 4};
  source.update_rect = {0, 1, 4, 5};
  source.ro_rect = {10, 20, 30, 40};
  source.extra_rect = {50, 60, 70, 80};
  owner.objects.PushBack(&source);

  const palette_obj copy(&source);
  EXPECT_EQ(copy.id, 7);
  EXPECT_EQ(copy.type, 12);
  EXPECT_EQ(copy.flags, 0x8000A00);
  EXPECT_EQ(copy.palette, &owner);
  EXPECT_EQ(copy.state, &state);
  EXPECT_EQ(copy.score_card, &card);
  EXPECT_EQ(copy.state_number, 3);
  EXPECT_EQ(copy.hilite_id, 5);
  EXPECT_EQ(std::memcmp(copy.name, "\x04Size", 5), 0);
  for (auto [got, want] : {std::pair{copy.rect, source.rect}, std::pair{copy.update_rect, source.update_rect},
                           std::pair{copy.ro_rect, source.ro_rect}})
    EXPECT_EQ((std::array<short, 4>{got.top, got.left, got.bottom, got.right}),
              (std::array<short, 4>{want.top, want.left, want.bottom, want.right}));
  EXPECT_EQ(copy.extra_rect.bottom, 0) << "the class's own rectangle is not copied";
  // An object in no list points to itself.
  EXPECT_EQ(copy.next, &copy) << "not linked into the source's list";
  EXPECT_EQ(owner.objects.Count(), 1);
  EXPECT_EQ(copy.command, nullptr);
  // Takes the source out of the owner's list before either of them is destroyed.
  palettes::TQueue::Remove(&source);

  // The copying constructor accepts a null source and leaves an object with type 0.
  const palette_obj none(static_cast<const palette_obj*>(nullptr));
  EXPECT_EQ(none.type, 0);
}

TEST(PaletteObjectBase, AnchoringOnParentResize) {
  struct Case {
    // 0x200 holds the top, 0x100 follows the bottom, 0x800 holds the left and 0x400 follows the
    // right. One bit of a pair fixes or moves the object; both together stretch it.
    std::int32_t flags;
    Rect expected;
    const char* what;
  } const cases[] = {
      {0x800 | 0x200, {10, 20, 30, 40}, "pinned top left"},
      {0x400 | 0x800 | 0x200, {10, 20, 30, 45}, "stretches to the right"},
      {0x400 | 0x200, {10, 25, 30, 45}, "moves with the right edge"},
      {0x800 | 0x100, {17, 20, 37, 40}, "moves with the bottom"},
      {0x800 | 0x100 | 0x200, {10, 20, 37, 40}, "stretches downwards"},
  };
  for (auto const& c : cases) {
    palette_obj o;
    o.flags = c.flags;
    o.rect = o.update_rect = {10, 20, 30, 40};
    // The palette grows by 5 across and 7 down. With 0x400 and 0x200, left and right go from 20
    // and 40 to 25 and 45 while top and bottom stay.
    o.OnParentResize(5, 7);
    for (const Rect& r : {o.rect, o.update_rect}) {
      EXPECT_EQ(r.top, c.expected.top) << c.what;
      EXPECT_EQ(r.left, c.expected.left) << c.what;
      EXPECT_EQ(r.bottom, c.expected.bottom) << c.what;
      EXPECT_EQ(r.right, c.expected.right) << c.what;
    }
  }
}

TEST(PaletteObjectBase, TranslateMovesEveryRectangle) {
  // Records the offsets passed to translatedeep, which translate has to call so that a derived
  // class can move what it holds itself.
  struct Moved : palette_obj {
    void translatedeep(short dx, short dy) override { deep = {dx, dy}; }
    std::array<short, 2> deep{};
  } o;
  o.rect = {0, 0, 10, 10};
  o.update_rect = {-1, -1, 11, 11};
  o.ro_rect = {0, 20, 10, 30};
  o.extra_rect = {5, 5, 6, 6};
  // Across comes first, then down: the update rectangle's top goes from -1 to -3 and the
  // read-out's right from 30 to 33.
  o.translate(3, -2);
  EXPECT_EQ(o.rect.left, 3);
  EXPECT_EQ(o.update_rect.top, -3);
  EXPECT_EQ(o.ro_rect.right, 33);
  EXPECT_EQ(o.extra_rect.bottom, 4);
  EXPECT_EQ(o.deep, (std::array<short, 2>{3, -2}));
}

TEST(PaletteObjectBase, UpdateInvalidatesOnlyInTheCurrentState) {
  platform::Window window(1, platform::WindowLayer::Floating, "", {0, 0, 120, 80}, true);
  palette p;
  p.window = &window;
  p.state = 2;
  palette_obj o;
  o.palette = &p;
  o.update_rect = {4, 4, 20, 40};
  for (short state : {1, 2}) {
    // Clears what is still waiting to be drawn, so that needsUpdate answers for the next Update
    // only.
    window.validate();
    o.state_number = state;
    o.Update(false);
    EXPECT_EQ(window.needsUpdate(), state == 2) << "state " << state;
  }
  // The object is left in state 2, the palette's current one, so only the hidden window can
  // explain that nothing is invalidated. Validating after hiding removes any update the hiding
  // itself caused.
  window.setVisible(false);
  window.validate();
  o.Update(false);
  EXPECT_FALSE(window.needsUpdate()) << "a hidden window is not invalidated";
}

TEST(PaletteObjectBase, ADestroyedObjectLeavesItsCategories) {
  ScopedRestore<palettes::PalettesState> state(palettes::palettes_state);
  palettes::init_update_table();
  RecordingControl stays;
  auto gone = std::make_unique<RecordingControl>();
  palettes::update_table_manager(true, short(80), gone.get());
  // Registered twice in the same category on purpose: destruction has to take out every entry, and
  // not just the first it meets.
  palettes::update_table_manager(true, short(80), gone.get());
  palettes::update_table_manager(true, short(80), &stays);
  palettes::update_table_manager(true, short(81), gone.get());
  // The focus is one more pointer to the object that must be cleared when it goes.
  palettes::set_obj_with_focus(gone.get());
  gone.reset();
  palettes::update_fixed_dispatcher(80, 65536, false);  // would call the destroyed object
  palettes::update_void_dispatcher(81, false);
  // The object that shares category 80 must still be told, and once only, so leaving must not
  // disturb the neighbours.
  EXPECT_EQ(stays.told, (std::vector<Told>{{"SetFixed", 65536, false}}));
  EXPECT_EQ(palettes::get_next_obj_in_upd_cat(nullptr, 81), nullptr);
  EXPECT_EQ(palettes::get_obj_with_focus(), nullptr);
}

}  // namespace
