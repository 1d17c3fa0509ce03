// The menu-bearing controls: the legacy menu-id map, pop-ups and picture menus read from their
// records, the menu bar's record, and the interface text they measure and draw.
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <cstring>
#include <string>
#include <vector>

#include "EventBuilders.h"
#include "PaletteDrawingFixture.h"
#include "base/ByteWriter.h"
#include "kvcore/KVString.h"
#include "palettes/MenuControls.h"
#include "palettes/OutlineText.h"
#include "platform/Menu.h"
#include "platform/PopupMenu.h"
#include "text/outline/OutlineState.h"

namespace {

using namespace palettes;

short floaters_menu() { return 77; }

TEST(GetMenuIDFromMap, MapsLegacyIdsAndLeavesOthers) {
  ScopedWindowObjectHooks host{[] {
    WindowObjectHooks h;
    h.floaters_menu_id = floaters_menu;
    return h;
  }()};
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
  palette_obj o;
  o.type = type;
  o.flags = kLeftStays | kTopStays;  // as records are read
  o.rect = o.update_rect = r;
  o.name[0] = static_cast<unsigned char>(std::strlen(name));
  std::memcpy(o.name + 1, name, o.name[0]);
  std::vector<std::uint8_t> bytes;
  o.pack_header(bytes);
  return bytes;
}

void name64(platform::ByteWriter& out, const char* text) {
  unsigned char raw[64] = {};
  raw[0] = static_cast<unsigned char>(std::strlen(text));
  std::memcpy(raw + 1, text, raw[0]);
  out.writeBytes(raw, 64);
}

std::vector<std::uint8_t> popup_bytes(Rect box, short menu_id, bool show_title) {
  std::vector<std::uint8_t> bytes = header(kPopupType, box, "Method");
  platform::ByteWriter out(bytes);
  out.write(short(-1));
  out.write(short(-1));
  for (short v : {box.top, box.left, box.bottom, box.right}) out.write(v);
  for (short v : {box.top, short(box.left - 60), box.bottom, short(box.left - 4)}) out.write(v);
  out.write(menu_id);
  out.write(std::uint8_t(1));
  out.write(std::uint8_t(0));
  out.write(short(0));
  out.write(std::uint8_t(show_title));
  out.write(std::uint8_t(0));
  name64(out, "");
  name64(out, "Composite Method");
  name64(out, "");
  return bytes;
}

class MenuControls : public PaletteDrawingFixture {
 protected:
  void SetUp() override {
    PaletteDrawingFixture::SetUp();
    platform::Menu& m =
        platform::MenuList::instance().insert(kMenu, "Methods", platform::MenuList::Placement::Hierarchical);
    for (const char* item : {"Default", "Multiply", "Screen"}) m.appendItem(item);
    ran.clear();
    window_object_hooks().run_procedure = [](const unsigned char* name, palette_obj*, long item, short) {
      ran.push_back({std::string(reinterpret_cast<const char*>(name + 1), name[0]), item});
    };
  }
  void TearDown() override {
    platform::MenuList::instance().remove(kMenu);
    PaletteDrawingFixture::TearDown();
  }
  static constexpr short kMenu = 3301;
  struct Ran {
    std::string name;
    long item;
  };
  static inline std::vector<Ran> ran;
};

TEST_F(MenuControls, APopupReadFromItsRecordShowsItsFirstItemAndRunsItsProcedureOnANewChoice) {
  palette* p = add(10, 30, 240, 60);
  const std::vector<std::uint8_t> bytes = popup_bytes({10, 80, 30, 220}, kMenu, true);
  const std::uint8_t* cursor = bytes.data();
  bool ok = false;
  popup_object popup(cursor, bytes.size(), p, &ok);
  ASSERT_TRUE(ok);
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
  const platform::Point third{menu.x + 20, menu.y + 1 + 2 * platform::kPopupItemHeight + 5};
  platform::Event down =
      testevents::PressQueuingRelease(backend.events(), {content.x + 90, content.y + 20}, third);
  down.where = {90, 20};
  EXPECT_TRUE(popup.hit(down));
  EXPECT_EQ(popup.GetShort(), 2);
  ASSERT_EQ(ran.size(), 1u);
  EXPECT_EQ(ran[0].name, "Composite Method");
  EXPECT_TRUE(popup.popup.menu->isItemChecked(3));
  EXPECT_FALSE(popup.popup.menu->isItemChecked(1));
}

TEST_F(MenuControls, APopupWithoutACurrentItemGivesNoTextAndMinusOne) {
  palette* p = add(10, 30, 240, 60);
  const std::vector<std::uint8_t> bytes = popup_bytes({10, 80, 30, 220}, kMenu, false);
  const std::uint8_t* cursor = bytes.data();
  popup_object popup(cursor, bytes.size(), p);
  popup.popup.value = 0;
  unsigned char text[256] = {5};
  popup.GetString(text);
  EXPECT_EQ(text[0], 0);
  EXPECT_EQ(popup.GetShort(), -1);
  popup.SetShort(1, false);
  EXPECT_EQ(popup.popup.value, 2);
}

TEST_F(MenuControls, AShortRecordIsRefusedAndLosesNothingAfterIt) {
  std::vector<std::uint8_t> bytes = popup_bytes({10, 80, 30, 220}, kMenu, false);
  bytes.resize(bytes.size() - 10);
  const std::uint8_t* cursor = bytes.data();
  bool ok = true;
  popup_object popup(cursor, bytes.size(), nullptr, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(cursor, bytes.data() + kObjectHeaderSize) << "the cursor stays at the class record";
}

TEST_F(MenuControls, AMenuBarRecordRoundTrips) {
  std::vector<std::uint8_t> bytes = header(kMenuBarType, {0, 0, 20, 300}, "");
  platform::ByteWriter out(bytes);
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
  bar.pack_header(again);
  bar.packdeep(again, 1);
  EXPECT_EQ(again, bytes);
}

class InterfaceText : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(init_object_procs(TKVDynamicString("DejaVu Sans"), error)) << error;
    if (!UI_font) GTEST_SKIP() << "DejaVu Sans is not installed";
  }
  void TearDown() override {
    term_object_procs();
    FcConfigSetCurrent(nullptr);  // the font list's configuration is made again when asked for
  }
};

// The leftmost column with ink at or after `from`, -1 when none.
int first_ink(CPicture& picture, int from) {
  for (int x = from; x < picture.Width(); ++x)
    for (int y = 0; y < picture.Height(); ++y)
      if ((picture.RowPointer(short(y))[x].Get() & 0xFFFFFF) != 0xFFFFFF) return x;
  return -1;
}

TEST_F(InterfaceText, TabsStopEvery25PixelsAtTenPoints) {
  CRect whole(0, 0, 20, 120);
  CPicture picture(&whole);
  picture.Fill(CPixel{0x00FFFFFF});
  const unsigned char text[] = "\tl\tl";
  const CFixedPoint2 pen(0, 14 << 16);
  DrawCStr(&picture, UI_font, text, 0xA0000, &pen, CPixel{0}, 0x10000, 0, false);
  // Each "l" starts at its stop (its side bearing is a pixel or two).
  const int a = first_ink(picture, 0);
  const int b = first_ink(picture, 30);
  EXPECT_GE(a, 25);
  EXPECT_LE(a, 27);
  EXPECT_GE(b, 50);
  EXPECT_LE(b, 52);
  EXPECT_EQ(pen.x, 0) << "the caller's point stays";
}

TEST_F(InterfaceText, LimitingLengthLeavesAFittingTextAndShortensAWideOne) {
  unsigned char fits[] = {5, 'B', 'r', 'u', 's', 'h'};
  EXPECT_FALSE(interface_limit_length(fits, 200));
  EXPECT_EQ(fits[0], 5);
  unsigned char wide[64] = {};
  const char* text = "Brush Controls and Variants";
  wide[0] = static_cast<unsigned char>(std::strlen(text));
  std::memcpy(wide + 1, text, wide[0]);
  EXPECT_TRUE(interface_limit_length(wide, 60));
  EXPECT_LE(interface_string_width(wide), 60);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(wide + wide[0] - 2), 3), "...");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(wide + 1), 4), "Brus");
}

TEST_F(InterfaceText, StrWidthAddsTheAdvancesAndIsNothingWithoutAFont) {
  const TKVDynamicString s("ab");
  CFixedPoint2 pen(0, 0);
  CharacterAdvance(UI_font, 'a', 0xA0000, pen, false);
  CharacterAdvance(UI_font, 'b', 0xA0000, pen, false);
  EXPECT_NEAR(StrWidth(UI_font, s, 0xA0000), pen.x, 0x10000) << "kerning moves it by less than a pixel";
  EXPECT_EQ(StrWidth(nullptr, s, 0xA0000), 0);
}

}  // namespace
