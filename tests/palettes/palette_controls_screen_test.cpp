// Palettes built in code drawn on a headless screen and compared with a reference image: score
// cards closed and open with a menu arrow, a titled pop-up, a picture menu hilited and not, a menu
// bar of three titles, score-card chrome with and without a grow box, and a palette whose objects
// draw nothing. Run with JOT_WRITE_REFERENCES=1 to write the image anew (then look at it).
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "PaletteDrawingFixture.h"
#include "TestPaths.h"
#include "base/ByteWriter.h"
#include "kvcore/strings/KVString.h"
#include "palettes/controls/MenuControls.h"
#include "palettes/windows/PaletteDrawing.h"
#include "palettes/scorecards/ScoreCards.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/menus/Menu.h"
#include "platform/surfaces/Png.h"
#include "text_outline/OutlineState.h"

namespace {

using namespace palettes;

constexpr short kMethods = 3311, kFile = 3312, kEdit = 3313, kWindow = 3314;

std::vector<std::uint8_t> header(short type, Rect r, const char* name, std::int32_t flags = kClickable) {
  palette_obj o;
  o.type = type;
  o.flags = flags;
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

// An object that paints nothing in either pass.
class Blank : public palette_obj {
 public:
  explicit Blank(Rect r) { rect = update_rect = r; }
};

class PaletteControlsScreen : public PaletteDrawingFixture {
 protected:
  void SetUp() override {
    PaletteDrawingFixture::SetUp();
    std::string error;
    ASSERT_TRUE(init_object_procs(TKVDynamicString("DejaVu Sans"), error)) << error;
    if (!UI_font) GTEST_SKIP() << "DejaVu Sans is not installed";
    auto& menus = platform::MenuList::instance();
    using P = platform::MenuList::Placement;
    for (const char* item : {"Default", "Multiply", "Screen"})
      menus.insert(kMethods, "Methods", P::Hierarchical).appendItem(item);
    menus.insert(kFile, "File", P::Hierarchical).appendItem("Open");
    menus.insert(kEdit, "Transformations", P::Hierarchical).appendItem("Rotate");
    menus.insert(kWindow, "Window", P::Hierarchical).appendItem("Arrange");
  }
  void TearDown() override {
    for (short id : {kMethods, kFile, kEdit, kWindow}) platform::MenuList::instance().remove(id);
    term_object_procs();
    FcConfigSetCurrent(nullptr);  // the font list's configuration is made again when asked for
    PaletteDrawingFixture::TearDown();
  }
  void list(TQueue& where, palette_obj* o) {
    where.PushBack(o);
    listed.push_back(o);
  }
  std::vector<palette_obj*> listed;
  // Takes the listed objects out of their lists before the objects of a case go.
  struct Unlist {
    std::vector<palette_obj*>& objects;
    ~Unlist() {
      for (palette_obj* o : objects) TQueue::Remove(o);
      objects.clear();
    }
  };
};

// A 16 x 16 eye: a dark ring with a light centre, transparent corners.
char** eye_picture() {
  char** pic = make_new_pic(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const int dx = 2 * x - 15, dy = 2 * y - 15, d = dx * dx + dy * dy;
      std::uint32_t v = 0xFF000000;  // outside: transparent
      if (d < 196) v = 0x00303040;   // the ring
      if (d < 64) v = 0x0060A0E0;    // the iris
      if (d < 16) v = 0x00000000;    // the pupil
      pic_pixels(pic)[y * 16 + x] = v;
    }
  return pic;
}

TEST_F(PaletteControlsScreen, ControlsDrawAsTheReferenceShows) {
  backend.screen().setDesktopColor(0xFF5A6470);
  set_background(0xE6E6E6);
  // A score-card palette with a grow box.
  palette* cards = add(20, 40, 260, 190);
  cards->flags = kScoreCardPalette | kPaletteGrowBox;
  const unsigned char title1[] = {6, 'L', 'a', 'y', 'e', 'r', 's'};
  const unsigned char title2[] = {7, 'C', 'o', 'l', 'o', 'u', 'r', 's'};
  const unsigned char none[] = {0};
  Rect bar1{0, 1, 17, 244};
  auto open_card =
      std::make_unique<score_card_object>(1, kScoreCardType, kClickable, cards, &bar1, title1, 0, none);
  open_card->menu_id = kMethods;
  open_card->open_height = 110;
  Rect bar2{17, 1, 34, 244};
  auto closed_card =
      std::make_unique<score_card_object>(2, kScoreCardType, kClickable, cards, &bar2, title2, 0, none);
  list(cards->objects, open_card.get());
  list(cards->objects, closed_card.get());

  std::vector<std::uint8_t> bytes = header(kPopupType, {10, 80, 30, 220}, "Method");
  {
    platform::ByteWriter out(bytes);
    out.write(short(-1));
    out.write(short(-1));
    for (short v : {short(10), short(80), short(30), short(220)}) out.write(v);
    for (short v : {short(10), short(20), short(30), short(76)}) out.write(v);
    out.write(kMethods);
    out.write(std::uint8_t(1));
    out.write(std::uint8_t(0));
    out.write(short(0));
    out.write(std::uint8_t(1));
    out.write(std::uint8_t(0));
    name64(out, "");
    name64(out, "Composite Method");
    name64(out, "");
  }
  const std::uint8_t* cursor = bytes.data();
  popup_object popup(cursor, bytes.size(), cards);
  char** eye = eye_picture();
  const unsigned char procedure[] = {0};
  rect_picture_menu_object plain(3, kClickable, cards, Rect{40, 20, 64, 48}, eye, nullptr, procedure);
  rect_picture_menu_object lit(4, kClickable, cards, Rect{40, 60, 64, 88}, eye, nullptr, procedure);
  lit.flags |= kHilited;
  FullDisposeHandle(eye);
  // Children of a closed card are kept relative to its bottom; opening moves them under the bar.
  for (palette_obj* o : {static_cast<palette_obj*>(&popup), static_cast<palette_obj*>(&plain),
                         static_cast<palette_obj*>(&lit)}) {
    o->translate(0, -17);
    list(open_card->children, o);
  }
  open_card->open(false);

  // A palette with a menu bar, score-card chrome without a grow box (its
  // bottom strip erased).
  palette* menus = add(300, 40, 240, 60);
  menus->flags = kScoreCardPalette | kPaletteBottomStrip;  // the chrome without a grow box
  std::vector<std::uint8_t> bar_bytes = header(kMenuBarType, {0, 1, 22, 224}, "");
  {
    platform::ByteWriter out(bar_bytes);
    for (short v : {short(8), short(64), short(3), kFile, kEdit, kWindow, short(0), short(0)}) out.write(v);
    out.write(std::uint32_t(0xE4E4E4));
    out.write(std::uint32_t(0x202020));
    out.write(short(0));
    out.write(short(0));
  }
  cursor = bar_bytes.data();
  menu_bar_object menu_bar(cursor, bar_bytes.size(), menus);
  list(menus->objects, &menu_bar);

  // A plain palette whose object draws nothing: its content is the theme background.
  palette* blank = add(300, 140, 120, 60);
  Blank nothing({10, 10, 50, 100});
  list(blank->objects, &nothing);
  const Unlist unlist{listed};

  for (palette* p : {cards, menus, blank}) {
    p->window->surface().fill(0xFFFF00FF);  // what draw_palette does not paint shows up magenta
    platform::drawFrame(*p->window, true);
    draw_palette(p, nullptr, 0);
  }

  const std::string reference = TestDataDir() + "/palette-controls.png";
  backend.screen().compose();
  if (std::getenv("JOT_WRITE_REFERENCES")) {
    std::string error;
    ASSERT_TRUE(platform::writePng(backend.screen().surface(), reference, error)) << error;
    GTEST_SKIP() << "reference written anew: " << reference;
  }
  platform::ImageCompareOptions options;
  options.tolerance = 24;  // anti-aliased text
  const platform::ImageCompareResult r =
      platform::compareWithReference(backend.screen().surface(), reference, options);
  EXPECT_TRUE(r.same) << r.message;
}

}  // namespace
