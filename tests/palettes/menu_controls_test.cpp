// The menu-bearing controls: the legacy menu-id map, pop-ups and picture menus read from their
// records, the menu bar's record, and the interface text they measure and draw.
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <filesystem>

#include "EventBuilders.h"
#include "PaletteDrawingFixture.h"
#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "base/ByteWriter.h"
#include "base/ResourceStore.h"
#include "kvcore/strings/KVString.h"
#include "app/windows/PaletteHooks.h"
#include "palettes/UpdateTable.h"
#include "palettes/controls/MenuControls.h"
#include "palettes/controls/OutlineText.h"
#include "palettes/windows/PaletteTheme.h"
#include "palettes/windows/ThemeText.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Picture.h"
#include "picture/pixels/PicBuffers.h"
#include "raster/MemoryHelpers.h"
#include "platform/menus/Menu.h"
#include "platform/menus/PopupMenu.h"
#include "text_outline/OutlineState.h"

namespace {

using namespace palettes;

// Builds menu-bearing controls and drives them with made-up presses, then checks what they run,
// show, measure and draw. Most controls start as record bytes: header() packs the common part, a
// helper appends the class fields, and a constructor reads both through a moving cursor.
// MenuControls lists a three-item menu and notes procedure runs; MenuChoices adds hooks that note
// menu commands, errors and choices handed back. The hooks are lambdas without captures, so their
// notes live in static members that SetUp clears. A press needs its release queued before hit() is
// called, because hit() follows the menu to the choice before it returns.
short floaters_menu() { return 77; }

TEST(GetMenuIDFromMap, MapsLegacyIdsAndLeavesOthers) {
  // 149 is answered by this hook, so the hooks must be in place before the lookups begin.
  ScopedWindowObjectHooks host{[] {
    WindowObjectHooks h;
    h.floaters_menu_id = floaters_menu;
    return h;
  }()};
  // Ids 132, 26 and 225 are translated. The last four cases come back unchanged, the negative id
  // among them.
  const struct {
    short legacy, current;
  } cases[] = {{149, 77} /* the floaters menu, not the table's 185 */,
               {132, 179},
               {26, 16},
               {225, 50},
               {526, 526},
               {206, 206},
               {999, 999},
               {-1, -1}};
  for (const auto& c : cases) EXPECT_EQ(GetMenuIDFromMap(c.legacy), c.current) << c.legacy;
}

// The bytes of a stored object: the header, then the class record.
std::vector<std::uint8_t> header(short type, Rect r, const char* name) {
  // Packs only the part shared by all object types. The caller appends the class record straight
  // after it, so the returned vector must not be padded or reordered.
  palette_obj o;
  o.type = type;
  o.flags = kLeftStays | kTopStays;  // as records are read
  o.rect = o.update_rect = r;
  // The name is length-prefixed: "Method" is stored as 6 followed by its six letters, and no
  // terminating zero is counted.
  o.name[0] = static_cast<unsigned char>(std::strlen(name));
  std::memcpy(o.name + 1, name, o.name[0]);
  std::vector<std::uint8_t> bytes;
  o.pack_header(bytes);
  return bytes;
}

// Writes a fixed 64-byte field: a length byte, the text, then zeros. "Composite Method" gives 16,
// sixteen letters and 47 zeros. Text must be at most 63 characters to fit after the length byte.
void name64(platform::ByteWriter& out, const char* text) {
  unsigned char raw[64] = {};
  raw[0] = static_cast<unsigned char>(std::strlen(text));
  std::memcpy(raw + 1, text, raw[0]);
  out.writeBytes(raw, 64);
}

// The order and width of these writes are the record's layout, so a change here must match what
// the popup_object constructor reads. The box is the area that takes the press; the title
// rectangle lies to its left.
std::vector<std::uint8_t> popup_bytes(Rect box, short menu_id, bool show_title) {
  std::vector<std::uint8_t> bytes = header(kPopupType, box, "Method");
  platform::ByteWriter out(bytes);
  out.write(short(-1));
  out.write(short(-1));
  for (short v : {box.top, box.left, box.bottom, box.right}) out.write(v);
  // For a box whose left is 80 the title runs from 20 to 76. The casts are needed because the
  // subtraction yields int, and a braced list in a range-for must hold a single type.
  for (short v : {box.top, short(box.left - 60), box.bottom, short(box.left - 4)}) out.write(v);
  out.write(menu_id);
  out.write(std::uint8_t(1));
  out.write(std::uint8_t(0));
  out.write(short(0));
  out.write(std::uint8_t(show_title));
  out.write(std::uint8_t(0));
  name64(out, "");
  // The second of the three names is the procedure a new choice runs; the pop-up test expects
  // exactly this text back from the hook.
  name64(out, "Composite Method");
  name64(out, "");
  return bytes;
}

// Fixture for tests that need a listed menu. It gives kMenu three items, "Default", "Multiply" and
// "Screen", which the tests count as items 1 to 3.
class MenuControls : public PaletteDrawingFixture {
 protected:
  void SetUp() override {
    PaletteDrawingFixture::SetUp();
    platform::Menu& m =
        platform::MenuList::instance().insert(kMenu, "Methods", platform::MenuList::Placement::Hierarchical);
    for (const char* item : {"Default", "Multiply", "Screen"}) m.appendItem(item);
    ran.clear();
    // The name arrives with a length byte in front, so the text starts at name + 1 and its length
    // is name[0].
    window_object_hooks().run_procedure = [](const unsigned char* name, palette_obj*, long item, short) {
      ran.push_back({std::string(reinterpret_cast<const char*>(name + 1), name[0]), item});
    };
  }
  void TearDown() override {
    // The menu list is shared by the whole process, so the menu is taken out here and the next
    // test's SetUp inserts a fresh one without leftover check marks or changed item text.
    platform::MenuList::instance().remove(kMenu);
    PaletteDrawingFixture::TearDown();
  }
  static constexpr short kMenu = 3301;
  struct Ran {
    std::string name;
    long item;
  };
  // Static so that the hook, which captures nothing, can append to it. It therefore outlives a
  // test and has to be cleared in SetUp.
  static inline std::vector<Ran> ran;
};

TEST_F(MenuControls, APopupReadFromItsRecordShowsItsFirstItemAndRunsItsProcedureOnANewChoice) {
  palette* p = add(10, 30, 240, 60);
  const std::vector<std::uint8_t> bytes = popup_bytes({10, 80, 30, 220}, kMenu, true);
  const std::uint8_t* cursor = bytes.data();
  bool ok = false;
  popup_object popup(cursor, bytes.size(), p, &ok);
  ASSERT_TRUE(ok);
  // The constructor takes the cursor by reference and leaves it just past the record, which is how
  // a following object would be found.
  EXPECT_EQ(cursor, bytes.data() + bytes.size());
  EXPECT_EQ(popup.GetShort(), 0);
  unsigned char text[256];
  popup.GetString(text);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "Default");
  EXPECT_LT(popup.update_rect.left, 80) << "the title widens the update rectangle to the left";

  // Press on the box, release over the third item of the menu that drops there.
  const platform::Rect content = platform::contentRect(*p->window);
  const platform::Rect menu =
      platform::popupMenuBounds(backend.screen(), *popup.popup.menu, {content.x + 80, content.y + 10}, 1);
  // Two item heights skip the first two items, and the few extra pixels put the point inside the
  // third rather than on its edge.
  const platform::Point third{menu.x + 20, menu.y + 1 + 2 * platform::kPopupItemHeight + 5};
  platform::Event down =
      testevents::PressQueuingRelease(backend.events(), {content.x + 90, content.y + 20}, third);
  // The event is built with screen points, while hit() wants the press relative to the window's
  // content. The same spot is thus (content.x + 90, content.y + 20) in one form and (90, 20) in
  // the other.
  down.where = {90, 20};
  EXPECT_TRUE(popup.hit(down));
  // GetShort counts from 0 while menu items count from 1, so the third item reads as 2.
  EXPECT_EQ(popup.GetShort(), 2);
  ASSERT_EQ(ran.size(), 1u);
  EXPECT_EQ(ran[0].name, "Composite Method");
  // The check mark moves with the choice: the new item gains it and the old one loses it.
  EXPECT_TRUE(popup.popup.menu->isItemChecked(3));
  EXPECT_FALSE(popup.popup.menu->isItemChecked(1));
}

TEST_F(MenuControls, APopupWithoutACurrentItemGivesNoTextAndMinusOne) {
  palette* p = add(10, 30, 240, 60);
  const std::vector<std::uint8_t> bytes = popup_bytes({10, 80, 30, 220}, kMenu, false);
  const std::uint8_t* cursor = bytes.data();
  popup_object popup(cursor, bytes.size(), p);
  // The stored value is the 1-based item number and 0 means no item. GetShort returns one less,
  // which gives -1 here, and SetShort(1) below stores 2.
  popup.popup.value = 0;
  // The length byte starts out non-zero, so reading 0 afterwards shows that GetString really wrote
  // an empty string.
  unsigned char text[256] = {5};
  popup.GetString(text);
  EXPECT_EQ(text[0], 0);
  EXPECT_EQ(popup.GetShort(), -1);
  popup.SetShort(1, false);
  EXPECT_EQ(popup.popup.value, 2);
}

// The brush cards are built before the program lists its own pop-up menus: a pop-up made in code
// before its menu is listed finds it when first reached, by the value its category sends, by a
// press or by a draw, and then shows and checks the item. It stayed empty and took no press.
TEST_F(MenuControls, APopupMadeBeforeItsMenuIsListedFindsItWhenFirstReached) {
  constexpr short kLater = 3302;
  palette* p = add(10, 30, 240, 60);
  const platform::Rect content = platform::contentRect(*p->window);
  enum class Reach { value, press, draw };
  for (Reach reach : {Reach::value, Reach::press, Reach::draw}) {
    SCOPED_TRACE(int(reach));
    // Made from arguments instead of a record, with a menu id that nothing has listed yet. The
    // constructor must accept this and leave the menu pointer null.
    popup_object popup(7, kClickable, p, nullptr, Rect{10, 80, 30, 220}, kLater, "", "Pick", "");
    ASSERT_EQ(popup.popup.menu, nullptr) << "not listed yet";
    unsigned char text[256] = {3};
    popup.GetString(text);
    EXPECT_EQ(text[0], 0);
    platform::Menu& m =
        platform::MenuList::instance().insert(kLater, "Later", platform::MenuList::Placement::Hierarchical);
    for (const char* item : {"One", "Two", "Three"}) m.appendItem(item);
    popup.GetString(text);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "One") << "its text once listed";
    ran.clear();
    switch (reach) {
      case Reach::value:
        popup.SetShort(1, false);
        break;
      case Reach::press: {
        const platform::Rect menu =
            platform::popupMenuBounds(backend.screen(), m, {content.x + 80, content.y + 10}, 1);
        const platform::Point third{menu.x + 20, menu.y + 1 + 2 * platform::kPopupItemHeight + 5};
        platform::Event down =
            testevents::PressQueuingRelease(backend.events(), {content.x + 90, content.y + 20}, third);
        down.where = {90, 20};
        EXPECT_TRUE(popup.hit(down));
        ASSERT_EQ(ran.size(), 1u) << "the choice runs the procedure";
        EXPECT_EQ(ran[0].name, "Pick");
        break;
      }
      case Reach::draw: {
        // Covers the pop-up's whole box, so the draw is not skipped for lying outside the area to
        // be redrawn.
        const Rect everything{0, 0, 60, 240};
        EXPECT_TRUE(popup.draw(nullptr, &everything, 3));
        break;
      }
    }
    EXPECT_EQ(popup.popup.menu, &m);
    // SetShort(1) counts from 0 and so picks item 2, the press is released over item 3, and a draw
    // changes no value and stays on item 1.
    const short item = reach == Reach::value ? 2 : reach == Reach::press ? 3 : 1;
    EXPECT_TRUE(m.isItemChecked(item));
    popup.GetString(text);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), m.item(item)->text);
    // Removed at the end of each pass so that the next one again starts with the menu unlisted. It
    // comes last because m refers to the listed menu and is used in the checks above.
    platform::MenuList::instance().remove(kLater);
  }
}

// Start-up makes the cards' pop-ups long before one is drawn: making one, moving it into a palette
// and setting its value leave a menu its lister makes still waiting (made after ready, or at first
// use). The first read or draw makes it, checks the value set before and shows its item.
TEST_F(MenuControls, APopupLeavesAWaitingMenuUnmadeUntilItIsFirstUsed) {
  constexpr short kWaiting = 3303;
  // Counts the lister's runs. It is static because the lister captures nothing, and it is set back
  // to 0 at the start of each pass.
  static int listed = 0;
  palette* p = add(10, 30, 240, 60);
  enum class Reach { text, draw };
  for (Reach reach : {Reach::text, Reach::draw}) {
    SCOPED_TRACE(int(reach));
    listed = 0;
    platform::MenuList::instance().listWhenNeeded({kWaiting}, [] {
      ++listed;
      platform::Menu& m = platform::MenuList::instance().insert(kWaiting, "Waiting",
                                                                platform::MenuList::Placement::Hierarchical);
      for (const char* item : {"One", "Two", "Three"}) m.appendItem(item);
    });
    // Made without a palette and moved into one afterwards, so both steps are shown to leave the
    // lister alone.
    popup_object popup(7, kClickable, nullptr, nullptr, Rect{10, 80, 30, 220}, kWaiting, "", "Pick", "");
    popup.MoveToPalette(p);
    // The value is kept although no menu exists to check it against. When the menu is made, item 3
    // gets the check mark, not item 1.
    popup.SetShort(2, false);
    EXPECT_EQ(listed, 0) << "made, moved and set: nothing asked for the menu";
    EXPECT_EQ(popup.GetShort(), 2);
    unsigned char text[256] = {0};
    const Rect everything{0, 0, 60, 240};
    if (reach == Reach::text) popup.GetString(text);
    else EXPECT_TRUE(popup.draw(nullptr, &everything, 3));
    // Read before the find() below, since find() would itself run a lister that is still waiting
    // and hide a pop-up that had not asked.
    EXPECT_EQ(listed, 1);
    platform::Menu* m = platform::MenuList::instance().find(kWaiting);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(popup.popup.menu, m);
    EXPECT_TRUE(m->isItemChecked(3));
    EXPECT_FALSE(m->isItemChecked(1));
    popup.GetString(text);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "Three");
    platform::MenuList::instance().remove(kWaiting);
  }
}

// Asking for a category's pop-up record (as the brush restore does) leaves a menu still waiting
// for its lister to the pop-up's first use; a menu made already is found for the asker.
TEST_F(MenuControls, ACategorysPopupRecordLeavesAWaitingMenuUnmade) {
  // Categories are numbered from 0, so this is the last valid one.
  constexpr short kWaiting = 3304, kCategory = short(kUpdateCategoryCount - 1);
  static int listed = 0;
  // install_palette_hooks replaces the process-wide hooks; the saved copy puts them back when the
  // test ends, so later tests don't inherit them.
  ScopedRestore<PaletteHooks> hooks{palette_hooks()};
  app::install_palette_hooks();
  for (bool waiting : {true, false}) {
    SCOPED_TRACE(waiting);
    listed = 0;
    platform::MenuList::instance().listWhenNeeded({kWaiting}, [] {
      ++listed;
      platform::MenuList::instance().insert(kWaiting, "Waiting", platform::MenuList::Placement::Hierarchical);
    });
    // Looking a menu up is enough to run its waiting lister, so in the second pass the menu
    // already exists when the pop-up is made.
    if (!waiting) platform::MenuList::instance().find(kWaiting);
    popup_object popup(7, kClickable, nullptr, nullptr, Rect{10, 80, 30, 220}, kWaiting, "", "Pick", "");
    palettes::update_table_manager(true, kCategory, &popup);
    // The answer is the record inside the registered object itself, not a copy, so it is valid
    // only as long as that object lives.
    EXPECT_EQ(palette_category_popup(kCategory), &popup.popup);
    EXPECT_EQ(listed, waiting ? 0 : 1);
    // The find() is evaluated only in the pass where the menu was made already; calling it in the
    // waiting pass would make the menu being tested for absence.
    EXPECT_EQ(popup.popup.menu, waiting ? nullptr : platform::MenuList::instance().find(kWaiting));
    // Taken off the table before the pop-up goes out of scope, as the table hands out a pointer
    // into it.
    palettes::update_table_manager(false, kCategory, &popup);
    platform::MenuList::instance().remove(kWaiting);
  }
}

TEST_F(MenuControls, AShortRecordIsRefusedAndLosesNothingAfterIt) {
  std::vector<std::uint8_t> bytes = popup_bytes({10, 80, 30, 220}, kMenu, false);
  // The last field is a 64-byte name, so 10 bytes off the end leave 54 of it. The header and the
  // earlier fields are whole, and only the class record is too short.
  bytes.resize(bytes.size() - 10);
  const std::uint8_t* cursor = bytes.data();
  // Starts as true so that the false below must have come from the constructor.
  bool ok = true;
  popup_object popup(cursor, bytes.size(), nullptr, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(cursor, bytes.data() + kObjectHeaderSize) << "the cursor stays at the class record";
}

TEST_F(MenuControls, AMenuBarRecordRoundTrips) {
  std::vector<std::uint8_t> bytes = header(kMenuBarType, {0, 0, 20, 300}, "");
  platform::ByteWriter out(bytes);
  // The second short reads back as title_spacing and the fourth as menu_ids[0]; the unused menu
  // slots are written as 0.
  for (short v : {short(8), short(70), short(3), kMenu, short(0), short(0), short(0), short(0)}) out.write(v);
  out.write(std::uint32_t(0xDDDDDD));
  out.write(std::uint32_t(0x202020));
  out.write(short(1));
  out.write(short(2));
  const std::uint8_t* cursor = bytes.data();
  bool ok = false;
  menu_bar_object bar(cursor, bytes.size(), nullptr, &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(bar.title_spacing, 70);
  EXPECT_EQ(bar.menu_ids[0], kMenu);
  EXPECT_EQ(bar.back_color, 0xDDDDDDu);
  std::vector<std::uint8_t> again;
  // The header must be packed before the class part, into the same vector, to give the stored
  // order. Comparing whole vectors also covers the fields that have no check of their own above.
  bar.pack_header(again);
  bar.packdeep(again, 1);
  EXPECT_EQ(again, bytes);
}

class InterfaceText : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(init_object_procs(TKVDynamicString("DejaVu Sans"), error)) << error;
    // Set-up can succeed and still leave no font. The tests are then skipped rather than failed,
    // because their widths depend on this typeface.
    if (!UI_font) GTEST_SKIP() << "DejaVu Sans is not installed";
  }
  // GoogleTest calls this even when SetUp failed or skipped, so term_object_procs also has to cope
  // with a set-up that found no font.
  void TearDown() override {
    term_object_procs();
    FcConfigSetCurrent(nullptr);  // the font list's configuration is made again when asked for
  }
};

// The leftmost column with ink at or after `from`, -1 when none.
int first_ink(CPicture& picture, int from) {
  // Columns are the outer loop, so the first hit is the leftmost one; going row by row would find
  // the topmost. The mask drops the high byte, and a pale smoothed edge counts as ink like a solid
  // pixel.
  for (int x = from; x < picture.Width(); ++x)
    for (int y = 0; y < picture.Height(); ++y)
      if ((picture.RowPointer(short(y))[x].Get() & 0xFFFFFF) != 0xFFFFFF) return x;
  return -1;
}

TEST_F(InterfaceText, TabsStopEvery25PixelsAtTenPoints) {
  CRect whole(0, 0, 20, 120);
  CPicture picture(&whole);
  // first_ink treats white as empty, so the background must be filled before drawing.
  picture.Fill(CPixel{0x00FFFFFF});
  const unsigned char text[] = "\tl\tl";
  const CFixedPoint2 pen(0, 14 << 16);
  // Sizes and positions are 16.16 fixed point: 0xA0000 is 10, and the pen's 14 << 16 is 14 pixels
  // down. The second tab goes on to the stop at 50, not to 25 pixels past the end of the first
  // letter.
  DrawCStr(&picture, UI_font, text, 0xA0000, &pen, CPixel{0}, 0x10000, 0, false);
  // Each "l" starts at its stop (its side bearing is a pixel or two).
  const int a = first_ink(picture, 0);
  // Starting at 30 passes over the first narrow letter, which begins at 25 to 27, so this finds
  // the second one.
  const int b = first_ink(picture, 30);
  EXPECT_GE(a, 25);
  EXPECT_LE(a, 27);
  EXPECT_GE(b, 50);
  EXPECT_LE(b, 52);
  EXPECT_EQ(pen.x, 0) << "the caller's point stays";
}

TEST_F(InterfaceText, LimitingLengthLeavesAFittingTextAndShortensAWideOne) {
  unsigned char fits[] = {5, 'B', 'r', 'u', 's', 'h'};
  // The result tells whether the text was changed. A text that fits keeps its length byte as it
  // was.
  EXPECT_FALSE(interface_limit_length(fits, 200));
  EXPECT_EQ(fits[0], 5);
  unsigned char wide[64] = {};
  const char* text = "Brush Controls and Variants";
  wide[0] = static_cast<unsigned char>(std::strlen(text));
  std::memcpy(wide + 1, text, wide[0]);
  // The text is shortened in place: the length byte is lowered and the tail becomes three dots.
  EXPECT_TRUE(interface_limit_length(wide, 60));
  EXPECT_LE(interface_string_width(wide), 60);
  // The last character sits at index wide[0], so the last three begin at wide[0] - 2; with a
  // length of 9 they are at 7, 8 and 9.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(wide + wide[0] - 2), 3), "...");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(wide + 1), 4), "Brus");
}

TEST_F(InterfaceText, StrWidthAddsTheAdvancesAndIsNothingWithoutAFont) {
  const TKVDynamicString s("ab");
  CFixedPoint2 pen(0, 0);
  // Each call adds the character's advance to pen, so after both calls pen.x holds the plain sum
  // for "ab". The tolerance of 0x10000 is one pixel in 16.16.
  CharacterAdvance(UI_font, 'a', 0xA0000, pen, false);
  CharacterAdvance(UI_font, 'b', 0xA0000, pen, false);
  EXPECT_NEAR(StrWidth(UI_font, s, 0xA0000), pen.x, 0x10000) << "kerning moves it by less than a pixel";
  EXPECT_EQ(StrWidth(nullptr, s, 0xA0000), 0);
}

// --- Menu choices while menus are torn off, the closed-palette marker, pictures ---------------

struct MenuRun {
  long selection;
  // Whether closed_palette was null when the handler was entered, that is, whether the control
  // cleared it before running the command.
  bool marker_cleared;
};

// Fixture for what happens to a choice once it is made. Tests set the static flags and
// closes_palette to steer the hooks, then read runs, ran, errors and handed_back to see which way
// the choice went.
class MenuChoices : public MenuControls {
 protected:
  void SetUp() override {
    MenuControls::SetUp();
    runs.clear();
    errors.clear();
    handed_back = 0;
    tearing = customizing = false;
    // Reset because it could otherwise still point to a palette of an earlier test.
    closes_palette = nullptr;
    WindowObjectHooks& h = window_object_hooks();
    h.do_menu = [](long selection, short, palette_obj*) {
      // The marker is noted before the next statement overwrites it. That statement plays the part
      // of a command that closes a palette, or of one that closes none when closes_palette is
      // null.
      runs.push_back({selection, palettes_state.closed_palette == nullptr});
      palettes_state.closed_palette = closes_palette;
    };
    h.tearing_off_menu = [] { return tearing; };
    h.customizing_keys = [] { return customizing; };
    h.set_tear_off_menu_result = [](long selection) { handed_back = selection; };
    // "Flip" is the one name that counts as a command here; -1 means there is no such command.
    h.name_to_command = [](const char* name) { return std::string(name) == "Flip" ? 12 : -1; };
    h.error = [](const char* text) { errors.emplace_back(text); };
  }

  // Presses at content point (h, v) and releases over item `item` of `menu`, which drops with its
  // top left at content point (left, top) and item 1 under the pointer.
  platform::Event choose(palette* p, short h, short v, short left, short top, short item) {
    const platform::Rect content = platform::contentRect(*p->window);
    const platform::Rect bounds =
        platform::popupMenuBounds(backend.screen(), *platform::MenuList::instance().find(kMenu),
                                  {content.x + left, content.y + top}, 1);
    // For item 2 this skips one item height. The bounds are worked out from the menu as it stands,
    // so the item texts must be final before this is called.
    const platform::Point over{bounds.x + 20, bounds.y + 1 + (item - 1) * platform::kPopupItemHeight + 5};
    platform::Event down =
        testevents::PressQueuingRelease(backend.events(), {content.x + h, content.y + v}, over);
    down.where = {h, v};
    return down;
  }

  // A selection packs the menu id into the high 16 bits and the item into the low 16: (3301 << 16)
  // | 2 is 216334338.
  static constexpr long kSecondItem = (long(kMenu) << 16) | 2;
  static inline std::vector<MenuRun> runs;
  static inline std::vector<std::string> errors;
  static inline long handed_back = 0;
  static inline bool tearing = false, customizing = false;
  static inline palette* closes_palette = nullptr;
};

// The same layout as in the round-trip test, with a single menu in the first slot.
std::vector<std::uint8_t> menu_bar_bytes(short menu_id) {
  std::vector<std::uint8_t> bytes = header(kMenuBarType, {0, 0, 20, 300}, "");
  platform::ByteWriter out(bytes);
  for (short v : {short(8), short(70), short(1), menu_id, short(0), short(0), short(0), short(0)})
    out.write(v);
  out.write(std::uint32_t(0xDDDDDD));
  out.write(std::uint32_t(0x202020));
  out.write(short(0));
  out.write(short(0));
  return bytes;
}

// The tests pass -1 as picture_id for a button without a picture. The first name is the procedure,
// which decides who gets the choice.
std::vector<std::uint8_t> picture_menu_bytes(Rect r, short picture_id, short menu_id, const char* procedure) {
  std::vector<std::uint8_t> bytes = header(kPictureMenuType, r, "Tools");
  platform::ByteWriter out(bytes);
  out.write(picture_id);
  out.write(menu_id);
  name64(out, procedure);
  name64(out, "");
  return bytes;
}

TEST_F(MenuChoices, TheMenuBarRunsAChoiceUnlessMenusAreTornOffOrKeysCustomised) {
  palette* p = add(10, 30, 300, 60);
  const std::vector<std::uint8_t> bytes = menu_bar_bytes(kMenu);
  const std::uint8_t* cursor = bytes.data();
  menu_bar_object bar(cursor, bytes.size(), p);
  const struct {
    bool tearing, customizing;
    bool runs;
  } cases[] = {{false, false, true}, {true, false, false}, {false, true, false}};
  for (const auto& c : cases) {
    tearing = c.tearing;
    customizing = c.customizing;
    runs.clear();
    handed_back = 0;
    // Set beforehand on purpose: marker_cleared can be true only if the bar resets the marker
    // before it calls the handler.
    palettes_state.closed_palette = p;
    // The first title starts at 8; its menu drops at (7, 20).
    EXPECT_TRUE(bar.hit(choose(p, 12, 8, 7, 20, 2)));
    // An assertion that stops the test, since runs[0] is read next and must exist.
    ASSERT_EQ(runs.size(), c.runs ? 1u : 0u) << c.tearing << c.customizing;
    if (c.runs) {
      EXPECT_EQ(runs[0].selection, kSecondItem);
      EXPECT_TRUE(runs[0].marker_cleared);
    }
    // A choice goes one way or the other: it is either run, with nothing handed back, or handed
    // back whole without running.
    EXPECT_EQ(handed_back, c.runs ? 0 : kSecondItem);
  }
}

TEST_F(MenuChoices, TheMenuBarDropsItsMenuWrittenSmallAndAPictureMenuAtTheStandardSize) {
  palette* p = add(10, 30, 300, 60);
  platform::Menu& menu = *platform::MenuList::instance().find(kMenu);
  // A long item makes the menu's width depend on the text size, which is how the test tells the
  // two sizes apart.
  menu.setItemText(2, "Multiply the colours of every layer below");
  const std::vector<std::uint8_t> bar_bytes = menu_bar_bytes(kMenu);
  const std::uint8_t* cursor = bar_bytes.data();
  menu_bar_object bar(cursor, bar_bytes.size(), p);
  const std::vector<std::uint8_t> picture_bytes = picture_menu_bytes({4, 4, 24, 24}, -1, kMenu, "");
  cursor = picture_bytes.data();
  rect_picture_menu_object picture(cursor, picture_bytes.size(), p);
  const platform::Rect content = platform::contentRect(*p->window);
  const struct {
    const char* what;
    palette_obj* object;
    // Point lists v before h: {8, 12} is 8 down and 12 across. The picture menu drops at {24, 4},
    // the bottom left corner of its button {4, 4, 24, 24}.
    Point press, drops_at;
    double text_size;
  } cases[] = {{"menu bar", &bar, {8, 12}, {20, 7}, platform::kSmallPopupTextSize},
               {"picture menu", &picture, {10, 10}, {24, 4}, platform::kPopupTextSize}};
  for (const auto& c : cases) {
    const platform::Point top_left{content.x + c.drops_at.h, content.y + c.drops_at.v};
    const platform::Rect small = platform::popupMenuBounds(backend.screen(), menu, top_left, 1, 10);
    const platform::Rect standard = platform::popupMenuBounds(backend.screen(), menu, top_left, 1);
    // With more than 6 pixels between the widths, either wrong size shows. A point 3 past the
    // small menu's edge would still hit a standard menu, and a point 3 inside the standard edge
    // would miss a small one.
    ASSERT_GT(standard.width, small.width + 6) << "the long item sets the width";
    const platform::Rect& shown = c.text_size == platform::kSmallPopupTextSize ? small : standard;
    // Released over item 2 just inside the menu's right edge, then just past it.
    for (int past : {-3, 3}) {
      runs.clear();
      const platform::Point over{shown.x + shown.width + past, shown.y + 1 + platform::kPopupItemHeight + 5};
      platform::Event down = testevents::PressQueuingRelease(
          backend.events(), {content.x + c.press.h, content.y + c.press.v}, over);
      down.where = {c.press.h, c.press.v};
      EXPECT_TRUE(c.object->hit(down)) << c.what;
      // A release past the edge chooses nothing, yet hit() still returns true, as the press itself
      // was taken.
      EXPECT_EQ(runs.size(), past < 0 ? 1u : 0u) << c.what << " released " << past << " from the right edge";
    }
  }
}

TEST_F(MenuChoices, AMenuBarWhosePaletteTheCommandClosedLeavesItsWindowAlone) {
  palette* p = add(10, 30, 300, 60);
  const std::vector<std::uint8_t> bytes = menu_bar_bytes(kMenu);
  const std::uint8_t* cursor = bytes.data();
  menu_bar_object bar(cursor, bytes.size(), p);
  for (bool closes : {false, true}) {
    closes_palette = closes ? p : nullptr;
    // Clears any pending redraw, so what needsUpdate reports below was asked for by this hit
    // alone.
    p->window->validate();
    EXPECT_TRUE(bar.hit(choose(p, 12, 8, 7, 20, 2)));
    // When the handler leaves the bar's own palette in the marker, the bar must not touch the
    // window afterwards. The palette really stays alive here, so its window can still be asked.
    EXPECT_EQ(p->window->needsUpdate(), !closes) << "the inverted title is taken away by a redraw";
  }
}

TEST_F(MenuChoices, APictureMenuRunsItsCommandProcedureOrHandsTheChoiceToTheMenuHandler) {
  palette* p = add(10, 30, 200, 60);
  const struct {
    const char* procedure;
    bool tearing;
    bool procedure_runs, menu_runs;
  } cases[] = {{"Flip", false, true, false},
               {"Flip", true, false, false},
               {"Not A Command", false, false, true},
               {"Not A Command", true, false, true}};
  for (const auto& c : cases) {
    tearing = c.tearing;
    runs.clear();
    ran.clear();
    const std::vector<std::uint8_t> bytes = picture_menu_bytes({4, 4, 24, 24}, -1, kMenu, c.procedure);
    const std::uint8_t* cursor = bytes.data();
    rect_picture_menu_object menu(cursor, bytes.size(), p);
    // The button spans 4 to 24 both ways, so (10, 10) is inside it and its menu drops at its
    // bottom left. While menus are torn off, "Flip" runs neither way, but a name that is no
    // command still reaches the menu handler.
    EXPECT_TRUE(menu.hit(choose(p, 10, 10, 4, 24, 2)));
    ASSERT_EQ(ran.size(), c.procedure_runs ? 1u : 0u) << c.procedure << c.tearing;
    if (c.procedure_runs) {
      EXPECT_EQ(ran[0].item, kSecondItem) << "the whole selection";
    }
    EXPECT_EQ(runs.size(), c.menu_runs ? 1u : 0u) << c.procedure << c.tearing;
    // The button is highlighted only while its menu is down, so the flag must be off again
    // whichever way the choice went.
    EXPECT_FALSE(menu.flags & kHilited);
  }
}

// At namespace scope so that the stop_alert hook can reach it without a capture; each case clears
// it first.
std::vector<short> stop_alerts;

TEST_F(MenuChoices, APictureMenuCopiesItsPictureAndRaisesStopAlert11WhenItCannot) {
  palette* p = add(10, 30, 200, 60);
  const ScopedRestore restore(picture_hooks().stop_alert);
  picture_hooks().stop_alert = [](short id) { stop_alerts.push_back(id); };
  // A 4 x 4 picture as it should be; one whose buffer holds only its rectangle; one upside down.
  const auto picture = [](Rect bounds, long pixels) {
    // The stored pixel count is given apart from the rectangle so the two can disagree: {0, 0, 4,
    // 4} needs 16 pixels, 64 bytes, but the "cut short" case stores none.
    char** pic = FullNewHandle(kPicHeaderBytes + pixels * 4);
    std::memcpy(*pic, &bounds, sizeof bounds);
    std::memset(*pic + kPicHeaderBytes, 0x40, std::size_t(pixels) * 4);
    return pic;
  };
  const struct {
    const char* what;
    char** pic;
    bool copied;
  } cases[] = {{"whole", picture({0, 0, 4, 4}, 16), true},
               {"cut short", picture({0, 0, 4, 4}, 0), false},
               {"upside down", picture({4, 0, 0, 4}, 16), false}};
  const unsigned char procedure[] = "\0";
  for (const auto& c : cases) {
    stop_alerts.clear();
    runs.clear();
    rect_picture_menu_object menu(5, kClickable, p, Rect{4, 4, 24, 24}, c.pic,
                                  platform::MenuList::instance().find(kMenu), procedure);
    EXPECT_EQ(menu.picture != nullptr, c.copied) << c.what;
    EXPECT_NE(menu.picture, c.pic) << c.what << ": a copy, the caller keeps its own";
    if (c.copied) {
      EXPECT_EQ(std::memcmp(*menu.picture, *c.pic, kPicHeaderBytes + 64), 0) << c.what;
    }
    EXPECT_EQ(stop_alerts, c.copied ? std::vector<short>{} : std::vector<short>{11}) << c.what;
    // Without its picture the menu still drops and runs its choice.
    EXPECT_TRUE(menu.hit(choose(p, 10, 10, 4, 24, 2))) << c.what;
    EXPECT_EQ(runs.size(), 1u) << c.what;
    // The caller still owns its handle after the constructor, whether or not the copy worked, and
    // so frees it here.
    FullDisposeHandle(c.pic);
  }
}

TEST_F(MenuChoices, APictureMenuLoadsItsPictureWhenFirstDrawnAndReportsOneThatIsMissing) {
  palette* p = add(10, 30, 200, 60);
  // Green all over, so a red pixel found later can only come from the drawn picture.
  paint_content(p, 0x00FF00);
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  // Opening a resource file can change which one is current, so the earlier one is remembered and
  // chosen again at the end.
  const std::int16_t before = store.CurrentFile();
  // The process id in the name keeps test runs going on at the same time from sharing a file.
  const std::filesystem::path path =
      ScratchRoot() / ("menu-pictures-" + std::to_string(::getpid()) + ".rsrc");
  std::filesystem::remove(path);
  ASSERT_EQ(store.CreateFile(path.string()), 0);
  const std::int16_t file = store.OpenFile(path.string());
  ASSERT_NE(file, -1);
  // A 4 x 4 opaque red picture, and one whose rectangle asks for more pixels than it holds.
  std::vector<std::uint8_t> red(8 + 16 * 4);
  const short bounds[4] = {0, 0, 4, 4};
  std::memcpy(red.data(), bounds, 8);
  for (int i = 0; i < 16; ++i) {
    const std::uint32_t pixel = 0x00FF0000;
    std::memcpy(red.data() + 8 + i * 4, &pixel, 4);
  }
  // 40 bytes are the 8-byte rectangle and 8 pixels of 4 bytes, half of the 16 that the rectangle
  // promises. Id 4242 is never added, so it stands for a picture that is missing altogether.
  std::vector<std::uint8_t> cut(red.begin(), red.begin() + 40);
  ASSERT_TRUE(store.Add(red, platform::MakeResType("T3PC"), 4243));
  ASSERT_TRUE(store.Add(cut, platform::MakeResType("T3PC"), 4244));

  const Rect area{0, 0, 60, 200};
  const struct {
    short id;
    bool drawn;
    const char* error;
  } cases[] = {{4243, true, nullptr},
               {4242, false, "T3PC loaded failed, id = 4242"},
               {4244, false, "T3PC loaded failed, id = 4244"}};
  for (const auto& c : cases) {
    errors.clear();
    const std::vector<std::uint8_t> bytes = picture_menu_bytes({10, 10, 30, 30}, c.id, kMenu, "");
    const std::uint8_t* cursor = bytes.data();
    rect_picture_menu_object menu(cursor, bytes.size(), p);
    EXPECT_EQ(menu.draw(nullptr, &area, 3), c.drawn) << c.id;
    if (c.error) {
      EXPECT_FALSE(errors.empty()) << c.id;
      if (!errors.empty()) {
        // Only the last message is compared, which allows others to be reported before it.
        EXPECT_EQ(errors.back(), c.error);
      }
    } else {
      EXPECT_TRUE(errors.empty()) << c.id;
      // The button runs from 10 to 30, so a centred 4 x 4 picture covers 18 to 22 and takes in
      // (20, 20).
      EXPECT_EQ(at(p, 20, 20), 0xFF0000u) << "centred in the button";
    }
  }
  store.CloseFile(file);
  if (before != -1) store.UseFile(before);
  std::filesystem::remove(path);
}

TEST_F(MenuChoices, WhileMenusAreTornOffAPopupTakesNoClick) {
  palette* p = add(10, 30, 240, 60);
  const std::vector<std::uint8_t> bytes = popup_bytes({10, 80, 30, 220}, kMenu, false);
  const std::uint8_t* cursor = bytes.data();
  popup_object popup(cursor, bytes.size(), p);
  // Turns on one flag at a time, after clearing both, so each is shown to block the click on its
  // own.
  for (bool* flag : {&tearing, &customizing}) {
    tearing = customizing = false;
    *flag = true;
    // No release is queued, since a refused press must return at once without following the mouse.
    platform::Event down;
    down.type = platform::EventType::MouseDown;
    down.where = {90, 20};
    EXPECT_FALSE(popup.hit(down));
  }
}

TEST_F(MenuChoices, APopupMadeFromAPictureIsEmptyAndPutsItsTitleLeftOfTheBox) {
  palette* p = add(10, 30, 240, 60);
  picture pic;
  pic.bounds = {10, 20, 30, 200};
  pic.name.FromCPtr("Method");
  // The string carries its own length byte, 6. The escape ends there because M is not a
  // hexadecimal digit.
  const short title = MeasureQDText(reinterpret_cast<const unsigned char*>("\x06Method"), kThemeLabelFont).h;
  // With a title 40 wide the box would start at 20 + 40 + 4 = 64, and the title would run from 20
  // to 62 and stop 2 above the box's bottom. Without a title the box keeps the picture's bounds
  // and the title rectangle is empty.
  const struct {
    bool show_title;
    Rect item, title;
  } cases[] = {{false, {10, 20, 30, 200}, {0, 0, 0, 0}},
               {true, {10, short(20 + title + 4), 30, 200}, {10, 20, 28, short(20 + title + 2)}}};
  for (const auto& c : cases) {
    popup_object popup(5, kPopupType, kClickable, p, nullptr, &pic, c.show_title);
    EXPECT_EQ(popup.proc_number, -1);
    EXPECT_EQ(popup.popup.menu, nullptr);
    EXPECT_EQ(popup.GetShort(), -1) << "no item is current";
    EXPECT_EQ(popup.show_title, c.show_title ? 1 : 0);
    for (auto [got, want] :
         {std::pair{popup.popup.item_rect, c.item}, std::pair{popup.popup.title_rect, c.title}})
      EXPECT_TRUE(got.top == want.top && got.left == want.left && got.bottom == want.bottom &&
                  got.right == want.right)
          << c.show_title << ": " << got.top << "," << got.left << "," << got.bottom << "," << got.right;
  }
}

}  // namespace
