// Icon buttons in a palette on a headless screen: how two clicks make a double click, how holding a
// button with alternatives opens them, which buttons draw and answer a point, their stored record,
// and the second-picture kind that only takes part in its group.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "PaletteDrawingFixture.h"
#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "base/ResourceStore.h"
#include "palettes/PalettesState.h"
#include "base/ByteWriter.h"
#include "base/Clock.h"
#include "palettes/ControlProcedures.h"
#include "palettes/UpdateTable.h"
#include "palettes/WindowObjects.h"
#include "palettes/iconbuttons/IconButton.h"
#include "palettes/iconbuttons/IconButtonX.h"
#include "picture/pixels/PicBuffers.h"
#include "raster/MemoryHelpers.h"

namespace {

using namespace palettes;

// The two colours differ so that one pixel can tell whether the icon was painted there or the
// content was left alone.
constexpr std::uint32_t kIconColour = 0x2050C0;
constexpr std::uint32_t kContent = 0x00FF00;

// The hooks set in SetUp capture nothing, so they report what ran through these three vectors.
// SetUp empties them, and tests that run several successful clicks in a loop empty them again per
// case.
std::vector<std::string> gRuns;  // procedure name and position
std::vector<short> gDoubleClicks;
std::vector<const palette_obj*> gPopups;

// The caller keeps ownership of the returned handle, even after passing it to a button's
// constructor. SetUp disposes it once the buttons exist, and the drawing test still finds its
// colour afterwards. The fill treats the rows as contiguous, side * side pixels in all.
char** icon(short side, std::uint32_t rgb) {
  char** pic = make_new_pic(side, side);
  std::uint32_t* p = pic_pixels(pic);
  std::fill(p, p + side * side, rgb);
  return pic;
}

// Writes a counted string: the length goes in the first byte, the characters follow, and no
// terminator is added. The text may have at most 63 characters.
void set_text(unsigned char (&to)[64], const char* text) {
  to[0] = static_cast<unsigned char>(std::strlen(text));
  std::memcpy(to + 1, text, to[0]);
}

// Three buttons with ids 1 to 3 form one group, at positions 0 to 2, with the first selected.
// Tests drive them by queueing moves and a release first and then handing the press straight to
// hit, which reads the queue. A fake clock measured in ticks decides what counts as quick or long.
// The mirror group starts unattached, and tests that need alternatives hook it up themselves.
class IconButtons : public PaletteDrawingFixture {
 public:
  ScopedRestore<ControlProcTable> procs_{control_procedures()};
  ScopedRestore<IconButtonRelease> release_{last_rb_mouse_up()};
  // The clock has to be declared before the override that refers to it: members are destroyed in
  // reverse order, so the override is gone before the clock it uses.
  platform::FakeClock fake_;
  platform::ClockOverride clock_{fake_};
  palette* p = nullptr;
  rb_group group;
  rb_group mirror;
  std::vector<rect_rb_icon_object*> buttons;

  void SetUp() override {
    PaletteDrawingFixture::SetUp();
    gRuns.clear();
    gDoubleClicks.clear();
    gPopups.clear();
    // The last release is shared state that the next press is compared with, so a release left
    // from elsewhere could turn a test's first click into a double click.
    last_rb_mouse_up() = {};
    window_object_hooks().run_procedure = [](const unsigned char* name, palette_obj* control, long, short) {
      // The name is a counted string, and the control's value is its position in the group, so the
      // button with id 2 is logged as "Set Tool 1".
      gRuns.push_back(std::string(reinterpret_cast<const char*>(name + 1), name[0]) + " " +
                      std::to_string(control->GetShort()));
    };
    window_object_hooks().popup_tool_change = [](rect_rb_icon_object* b, rb_group*) { gPopups.push_back(b); };
    register_control_procedure<ProcSlot::tool_double_click>(
        [](short position) { gDoubleClicks.push_back(position); });
    p = add(20, 20, 200, 60);
    group.first_id = -1;
    group.group_kind = 0;
    set_text(group.procedure, "Set Tool");
    set_text(group.dblclick, "Tool");
    char** pic = icon(20, kIconColour);
    for (short i = 0; i < 3; ++i) {
      auto* b =
          new rect_rb_icon_object(short(1 + i), kIconButtonType, kClickable, p, nullptr, pic, false, &group);
      // Rect is top, left, bottom, right. Each button is 28 wide and 24 high with a gap of 2 to
      // the next: button 1 spans 34 to 62 across, with its middle at 48, 16. The literal points in
      // later tests rely on these numbers.
      b->rect = b->update_rect = Rect{4, short(4 + 30 * i), 28, short(32 + 30 * i)};
      p->objects.PushBack(b);
      buttons.push_back(b);
    }
    FullDisposeHandle(pic);
    // The button's own flag and the group's pointer describe the same selection, so both are set
    // together.
    buttons[0]->selected = true;
    group.selected = buttons[0];
  }
  void TearDown() override {
    // The list does not free its members, so this loop owns that job. Each button is unlinked
    // before it is deleted, which keeps the queue from pointing at freed memory, and all of it
    // happens while the palette still exists.
    while (!p->objects.Empty()) {
      TQueue* o = p->objects.Begin();
      TQueue::Remove(o);
      delete static_cast<palette_obj*>(o);
    }
    PaletteDrawingFixture::TearDown();
  }

  void at_tick(std::uint64_t tick) {
    const std::uint64_t ms = platform::millisecondsFromTicks(tick);
    // The clock moves forward or stays. After a release is queued for tick 101, a press at tick
    // 100 leaves the clock at 101, and the press carries its own time in e.when.
    if (ms > fake_.milliseconds()) fake_.advance(ms - fake_.milliseconds());
  }
  // Turns the middle of a button from palette content coordinates into screen coordinates, which
  // queued events use. The press given directly to hit stays in content coordinates.
  platform::Point screen(const palette_obj& o, int dx = 0, int dy = 0) const {
    const platform::Rect content = platform::contentRect(*p->window);
    return {content.x + (o.rect.left + o.rect.right) / 2 + dx,
            content.y + (o.rect.top + o.rect.bottom) / 2 + dy};
  }
  void post(platform::EventType type, platform::Point where, std::uint64_t tick) {
    // The event gets no time of its own here, so the clock must stand at the tick before posting.
    // Calls therefore have to come in rising tick order.
    at_tick(tick);
    platform::Event e;
    e.type = type;
    e.where = where;
    backend.events().post(e);
  }
  // A press on `b` at `tick`, (dx, dy) off its middle; the moves and the release already queued.
  bool press(rect_rb_icon_object& b, std::uint64_t tick, int dx = 0, int dy = 0) {
    at_tick(tick);
    platform::Event e;
    e.type = platform::EventType::MouseDown;
    e.where = {(b.rect.left + b.rect.right) / 2 + dx, (b.rect.top + b.rect.bottom) / 2 + dy};
    e.when = tick;
    return b.hit(e);
  }
  // A click: pressed at `tick`, released one tick later where it was pressed.
  void click(rect_rb_icon_object& b, std::uint64_t tick, int dx = 0, int dy = 0) {
    at_tick(tick + 1);
    // The release goes into the queue before the press is handled, because hit follows the mouse
    // until the button is let go and would otherwise find no release waiting.
    post(platform::EventType::MouseUp, screen(b, dx, dy), tick + 1);
    press(b, tick, dx, dy);
  }
  // Buttons 3, 4 and 5 stacked in one slot, a mirror group whose current one is `current`.
  void stack_mirror_group(short current) {
    // The mirror group's value is a button id, not a position, so current is 3, 4 or 5 here. With
    // all three rects equal, a point hits every button's area and the mirror group alone decides
    // which one answers.
    mirror.first_id = 3;
    mirror.count = 3;
    mirror.group_kind = kMirrorGroup;
    mirror.value = current;
    for (short i = 0; i < 3; ++i) {
      buttons[std::size_t(i)]->id = short(3 + i);
      buttons[std::size_t(i)]->mirror = &mirror;
      buttons[std::size_t(i)]->rect = buttons[std::size_t(i)]->update_rect = Rect{4, 4, 28, 32};
    }
  }
};

// The time runs from the first release to the second press: 116 - 101 is 15 ticks and still a
// double click, while 117 - 101 is 16 and is not. An offset of 2 pixels passes on either axis and
// 3 does not. A double click runs the group's procedure for its first click only, and the second
// goes to the double-click procedure with the position.
TEST_F(IconButtons, TwoQuickClicksCloseTogetherAreADoubleClick) {
  const struct Case {
    const char* what;
    std::uint64_t second;  // tick of the second press; the first is pressed at 100, released at 101
    int dx, dy;
    std::vector<std::string> runs;
    std::vector<short> double_clicks;
  } cases[] = {
      {"10 ticks and 2 px apart", 111, 2, 0, {"Set Tool 1"}, {1}},
      {"2 px up", 111, 0, -2, {"Set Tool 1"}, {1}},
      {"15 ticks after the release", 116, 0, 0, {"Set Tool 1"}, {1}},
      {"3 px apart: two single clicks", 111, 3, 0, {"Set Tool 1", "Set Tool 1"}, {}},
      {"3 px down: two single clicks", 111, 0, 3, {"Set Tool 1", "Set Tool 1"}, {}},
      {"16 ticks after the release: two single clicks", 117, 0, 0, {"Set Tool 1", "Set Tool 1"}, {}},
  };
  std::uint64_t base = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gRuns.clear();
    gDoubleClicks.clear();
    // A gap of 1000 ticks keeps the last click of one case from pairing with the first click of
    // the next.
    base += 1000;
    click(*buttons[1], base + 100);
    click(*buttons[1], base + c.second, c.dx, c.dy);
    EXPECT_EQ(gRuns, c.runs);
    EXPECT_EQ(gDoubleClicks, c.double_clicks);
    EXPECT_TRUE(buttons[1]->selected);
    EXPECT_EQ(group.selected, buttons[1]);
    EXPECT_FALSE(buttons[1]->pressed);
  }
}

// Refusing a click means three things together: hit returns false, no procedure runs and the
// selection stays where it was.
TEST_F(IconButtons, ClicksTheButtonDoesNotTake) {
  const struct Case {
    const char* what;
    void (*set_up)(IconButtons&);
  } cases[] = {
      {"disabled", [](IconButtons& f) { f.buttons[1]->disabled = true; }},
      {"hidden", [](IconButtons& f) { f.buttons[1]->hidden = true; }},
      {"the group runs a procedure of its own", [](IconButtons& f) { f.group.proc_number = 4; }},
      {"no group", [](IconButtons& f) { f.buttons[1]->group = nullptr; }},
      {"the function keys are being customised",
       [](IconButtons&) { window_object_hooks().customizing_keys = [] { return true; }; }},
      {"a menu is being torn off",
       [](IconButtons&) { window_object_hooks().tearing_off_menu = [] { return true; }; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Hooks replaced by a case are put back when its iteration ends, so they cannot be what
    // refuses the click in the next case.
    ScopedWindowObjectHooks hooks(window_object_hooks());
    c.set_up(*this);
    at_tick(11);
    post(platform::EventType::MouseUp, screen(*buttons[1]), 11);
    EXPECT_FALSE(press(*buttons[1], 10));
    EXPECT_TRUE(gRuns.empty());
    EXPECT_FALSE(buttons[1]->selected);
    // A refused press can leave its release in the queue. It is drained with a zero wait so that
    // the next case does not read it as its own.
    while (backend.waitNextEvent(platform::kMouseEvents, 0).type != platform::EventType::Null) {
    }
    buttons[1]->disabled = buttons[1]->hidden = false;
    buttons[1]->group = &group;
    group.proc_number = -1;
  }
}

// Alternatives open when the mouse stays down long enough, on or off the button, provided the
// button has a mirror group. In the case that leaves and comes back, the last move at tick 50 is
// well past the 31 that suffices in the second case, but it is just 25 ticks after the return at
// 25, so the release is an ordinary click.
TEST_F(IconButtons, HoldingAButtonWithAlternativesOpensThem) {
  const struct Case {
    const char* what;
    bool mirrored;
    // An offset of 60 puts the pointer at 48 + 60 = 108, beyond the button's right edge at 62,
    // while an offset of 1 stays inside.
    std::vector<std::pair<int, std::uint64_t>> moves;  // dx off the middle, tick
    std::uint64_t release;
    bool popup;
    std::vector<std::string> runs;
  } cases[] = {
      {"held off the button past the double-click time", true, {{60, 10}, {60, 40}}, 45, true, {}},
      {"held on the button past the time", true, {{1, 31}}, 35, true, {}},
      {"released off the button before the time", true, {{60, 10}}, 20, false, {}},
      {"released on it before the time", true, {{1, 10}}, 20, false, {"Set Tool 1"}},
      {"left and came back: the time starts again",
       true,
       {{60, 10}, {0, 25}, {1, 50}},
       52,
       false,
       {"Set Tool 1"}},
      {"no alternatives: held long is a click", false, {{1, 40}}, 45, false, {"Set Tool 1"}},
  };
  std::uint64_t base = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gRuns.clear();
    gPopups.clear();
    base += 1000;
    buttons[0]->mirror = buttons[1]->mirror = buttons[2]->mirror = nullptr;
    if (c.mirrored) {
      mirror.group_kind = kMirrorGroup;
      // The button has to be the current member of its mirror group, which is recorded by id.
      mirror.value = buttons[1]->id;
      buttons[1]->mirror = &mirror;
    }
    // Queued at their times before the press is handled: the handling reads them in order.
    const std::uint64_t start = base;
    for (const auto& [dx, tick] : c.moves)
      post(platform::EventType::MouseMoved, screen(*buttons[1], dx), start + tick);
    // The release happens where the last move ended, so a case needs at least one move.
    post(platform::EventType::MouseUp, screen(*buttons[1], c.moves.back().first), start + c.release);
    platform::Event e;
    e.type = platform::EventType::MouseDown;
    // The middle of button 1 in content coordinates: 18 for the first button plus one step of 30.
    e.where = {18 + 30, 16};
    e.when = start;
    // The press counts as taken even when it is released off the button and nothing runs.
    EXPECT_TRUE(buttons[1]->hit(e));
    EXPECT_EQ(gPopups.size(), c.popup ? 1u : 0u);
    if (c.popup && !gPopups.empty()) {
      EXPECT_EQ(gPopups[0], buttons[1]);
    }
    EXPECT_EQ(gRuns, c.runs);
    EXPECT_FALSE(buttons[1]->pressed);
    while (backend.waitNextEvent(platform::kMouseEvents, 0).type != platform::EventType::Null) {
    }
  }
}

TEST_F(IconButtons, WhatDrawsAndWhatAnswersAPoint) {
  const struct Case {
    const char* what;
    short pass;
    std::int8_t state;  // 0 enabled, 1 disabled, -1 hidden
    bool alternative;   // a mirror group's member that is not its current one
    bool drawn;
  } cases[] = {
      {"enabled, in the window pass", 3, 0, false, true},
      {"disabled: drawn inactive", 3, 1, false, true},
      {"hidden (disabled -1): never drawn", 3, -1, false, false},
      {"the offscreen pass", 2, 0, false, false},
      {"an alternative not current in its mirror group", 3, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Repainting the content removes what the previous case drew, which the pixel checks would
    // otherwise find again.
    paint_content(p, kContent);
    rect_rb_icon_object& b = *buttons[0];
    b.disabled = c.state == 1;
    b.hidden = c.state < 0;
    mirror.group_kind = kMirrorGroup;
    // No button has the id 99, so the mirror group's current member is some other one.
    mirror.value = c.alternative ? short(99) : b.id;
    b.mirror = &mirror;
    const Rect area = b.update_rect;
    EXPECT_EQ(b.draw(nullptr, &area, c.pass), c.drawn);
    EXPECT_EQ(at(p, 18, 16) == kIconColour, c.drawn) << "the icon in the middle";
    // The icon is 20 wide in a button 28 by 24, so when centred it starts at 8 across and 6 down.
    // The pixel at 5, 5 lies outside it and shows the button's own edge.
    EXPECT_EQ(at(p, 5, 5) != kContent, c.drawn) << "the bevel at the edge";
    b.mirror = nullptr;
  }
}

TEST_F(IconButtons, OnlyTheCurrentMemberOfAMirrorGroupIsFound) {
  for (short current : {3, 4, 5}) {
    SCOPED_TRACE(current);
    stack_mirror_group(current);
    // Point takes the vertical coordinate first, so this is 16 down and 18 across.
    const Point middle{16, 18};
    for (rect_rb_icon_object* b : buttons)
      EXPECT_EQ(b->FindObject(middle) != nullptr, b->id == current) << "button " << b->id;
  }
  buttons[0]->mirror = nullptr;
  EXPECT_EQ(buttons[0]->FindObject(Point{16, 18}), buttons[0]) << "without a mirror group: the base answer";
}

TEST_F(IconButtons, ASetValueSelectsTheGroupsButtonAndItsMirrorMember) {
  // Buttons 1, 2, 3 are values 0, 1, 2 of the group; the mirror group's members are 2 and 3.
  mirror.first_id = 2;
  mirror.count = 2;
  mirror.group_kind = kMirrorGroup;
  mirror.value = 2;
  mirror.selected = buttons[1];
  buttons[1]->mirror = buttons[2]->mirror = &mirror;
  // The value is set through the first button but applies to its whole group: value 2 selects the
  // button with id 3. The two groups then record the same choice differently, as position 2 in one
  // and id 3 in the other.
  buttons[0]->SetShort(2, false);
  EXPECT_TRUE(buttons[2]->selected);
  EXPECT_EQ(group.value, 2);
  EXPECT_EQ(mirror.value, 3) << "the mirror group's value is the id of the value's button";
  EXPECT_EQ(mirror.selected, buttons[2]);
  EXPECT_EQ(buttons[1]->FindObject(Point{16, 48}), nullptr) << "no longer the mirror group's current one";
}

TEST_F(IconButtons, EnablingTheGroupLeavesSecondPictureButtonsAsTheyAre) {
  char** pic = icon(8, 0);
  auto* x = new rect_rb_icon_X_object(4, kIconButtonXType, kClickable, p, nullptr, pic, true, &group);
  FullDisposeHandle(pic);
  // Joining the palette's list leaves the deletion to TearDown.
  p->objects.PushBack(x);
  EXPECT_EQ(x->position, 3);
  EXPECT_EQ(group.count, 4);
  buttons[1]->Enable(false, false);
  for (rect_rb_icon_object* b : buttons) EXPECT_TRUE(b->disabled) << b->id;
  EXPECT_FALSE(x->disabled);
  EXPECT_FALSE(x->draw(nullptr, nullptr, 3)) << "it draws nothing";
  // Selected like an icon button outside score-card palettes.
  update_rb_group(&group, 3, false);
  EXPECT_EQ(group.selected, x);
  EXPECT_TRUE(x->selected);
  // The picture passed in was filled with 0, so white shows that the true argument asks for a
  // blank second picture instead of a copy. The file test below passes false and gets its own
  // colour back.
  EXPECT_EQ(pic_pixels(x->second_picture)[0], 0xFFFFFFu) << "a blank second picture is white";
}

// The stored record: what is written comes back; groups are found by the id's range.
std::vector<std::uint8_t> packed(palette_obj& o) {
  // The header must come first, since the reading constructor takes both parts from one cursor in
  // this order.
  std::vector<std::uint8_t> bytes;
  o.pack_header(bytes);
  o.packdeep(bytes, 1);
  return bytes;
}

TEST_F(IconButtons, RecordsComeBackAsTheyWereWritten) {
  rect_rb_icon_object& b = *buttons[1];
  b.hidden = true;
  b.aux1 = 77;
  set_text(b.spare_text, "spare");
  set_text(b.category, "Current Tool");
  std::vector<std::uint8_t> bytes = packed(b);
  ASSERT_EQ(bytes.size(), kObjectHeaderSize + 140);
  EXPECT_EQ(bytes[kObjectHeaderSize + 4], 0xFF) << "hidden is stored as disabled -1";
  EXPECT_EQ(bytes[kObjectHeaderSize + 10], 0xFF);
  EXPECT_EQ(bytes[kObjectHeaderSize + 11], 0xFF);

  TQueue groups;
  // Both ranges include id 2, tools covering 2 to 3 and alternatives 2 alone. The kind of each
  // group then decides which becomes the button's group and which its mirror.
  rb_group tools, alternatives;
  tools.first_id = 2;
  tools.count = 2;
  tools.group_kind = 0;
  alternatives.first_id = 2;
  alternatives.count = 1;
  alternatives.group_kind = kMirrorGroup;
  groups.PushBack(&tools);
  groups.PushBack(&alternatives);
  const std::uint8_t* cursor = bytes.data();
  bool ok = false;
  rect_rb_icon_object back(cursor, bytes.size(), p, &groups, &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(cursor, bytes.data() + bytes.size());
  EXPECT_TRUE(back.hidden);
  EXPECT_EQ(back.aux1, 77);
  // The position comes from the record: worked out from this group's first id it would be 2 - 2 =
  // 0.
  EXPECT_EQ(back.position, 1);
  EXPECT_EQ(back.group, &tools);
  EXPECT_EQ(back.mirror, &alternatives);
  EXPECT_EQ(alternatives.selected, &back) << "the first of a mirror group is its current one";
  EXPECT_EQ(alternatives.value, 2);
  EXPECT_NE(back.flags & 0x10000, 0);
  const std::vector<std::uint8_t> again = packed(back);
  EXPECT_EQ(std::vector<std::uint8_t>(again.begin() + kObjectHeaderSize, again.end()),
            std::vector<std::uint8_t>(bytes.begin() + kObjectHeaderSize, bytes.end()))
      << "read and written again: the same record";
  EXPECT_EQ(back.home_top, back.update_rect.top);
  back.translate(5, 7);
  EXPECT_EQ(back.home_left, back.update_rect.left) << "the home moves with the button";
  EXPECT_EQ(back.home_top, back.update_rect.top);
  // The groups are local objects linked into a local queue, so they are unlinked while all three
  // still exist.
  for (TQueue* g : {static_cast<TQueue*>(&tools), static_cast<TQueue*>(&alternatives)}) TQueue::Remove(g);

  // Cut anywhere inside the class record: refused, nothing of it read.
  for (std::size_t cut : {std::size_t(0), std::size_t(40), kObjectHeaderSize + 1, bytes.size() - 1}) {
    SCOPED_TRACE(cut);
    const std::uint8_t* c = bytes.data();
    // Starts true so that the constructor has to report the failure itself. The cursor may have
    // passed the header by then, but it must not have moved into the class record.
    bool whole = true;
    rect_rb_icon_object shorter(c, cut, p, nullptr, &whole);
    EXPECT_FALSE(whole);
    EXPECT_LE(c, bytes.data() + kObjectHeaderSize);
  }
}

// Its second picture goes into the file being written, and the record carries the id it got there.
class SecondPictureFile : public IconButtons {
 protected:
  // The process id in the name keeps test runs going on at the same time out of each other's
  // folder.
  std::filesystem::path folder_ = ScratchRoot() / ("jot-icon-x-" + std::to_string(::getpid()));
  platform::ResourceStore& store_ = platform::ResourceStore::Instance();
  platform::CurrentResourceFileScope current_;
  // Writing a picture advances this shared counter, so it is put back for other tests.
  ScopedRestore<short> id_{palettes_state.T3PC_id};
  std::int16_t file_ = -1;

  void SetUp() override {
    IconButtons::SetUp();
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    const std::string path = (folder_ / "Palette.rsrc").string();
    ASSERT_EQ(store_.CreateFile(path), platform::kResOK);
    file_ = store_.OpenFile(path, platform::kResPermReadWrite);
    ASSERT_GE(file_, 0);
  }
  void TearDown() override {
    // The file is closed before its folder is deleted.
    store_.CloseFile(file_);
    std::filesystem::remove_all(folder_);
    IconButtons::TearDown();
  }
};

TEST_F(SecondPictureFile, ASecondPictureButtonStoresItsPictureUnderTheIdItWrites) {
  palettes_state.T3PC_id = 500;
  char** pic = icon(8, 0x123456);
  rect_rb_icon_X_object x(9, kIconButtonXType, 0, p, nullptr, pic, false, nullptr);
  FullDisposeHandle(pic);
  ASSERT_NE(x.second_picture, nullptr);
  EXPECT_EQ(x.second_picture_id, -1) << "made in memory";
  x.name[0] = 4;
  std::memcpy(x.name + 1, "Wash", 4);
  std::vector<std::uint8_t> bytes = packed(x);
  // The record is that of a plain icon button, 140 bytes, plus two for the picture's id.
  ASSERT_EQ(bytes.size(), kObjectHeaderSize + 142);
  EXPECT_EQ(bytes[bytes.size() - 2], 0x01);
  // The id is stored high byte first: 0x01F4 is 500.
  EXPECT_EQ(bytes[bytes.size() - 1], 0xF4) << "the id the picture was written under: 500";
  platform::ResourceHandle written = store_.GetOne(platform::MakeResType("T3PC"), 500);
  ASSERT_TRUE(written);
  EXPECT_EQ(written->name(), "Wash");
  EXPECT_EQ(packed(x), bytes) << "written again under the same id";
  // Two writes used one id. The first took 500 and moved the counter to 501, and the second reused
  // the id the button had kept.
  EXPECT_EQ(palettes_state.T3PC_id, 501);

  const std::uint8_t* cursor = bytes.data();
  bool ok = false;
  rect_rb_icon_X_object back(cursor, bytes.size(), p, nullptr, &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(cursor, bytes.data() + bytes.size());
  EXPECT_EQ(back.second_picture_id, 500);
  ASSERT_NE(back.second_picture, nullptr);
  EXPECT_EQ(pic_pixels(back.second_picture)[0], 0x123456u);

  // Both bytes 0xFF make the id -1, which reads back as a button without a second picture.
  bytes[bytes.size() - 2] = bytes[bytes.size() - 1] = 0xFF;  // no second picture
  cursor = bytes.data();
  rect_rb_icon_X_object none(cursor, bytes.size(), p, nullptr, &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(none.second_picture, nullptr);
  cursor = bytes.data();
  // One byte less leaves half of the two-byte id, and the constructor reports failure instead of
  // using it.
  rect_rb_icon_X_object cut(cursor, bytes.size() - 1, p, nullptr, &ok);
  EXPECT_FALSE(ok) << "the id cut short";
}

}  // namespace
