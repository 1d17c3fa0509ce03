// The Brush Creator's scratch pad in the program started in process, as screens of the pad: a
// stroke painted on it through the document window; Clear by the creator's button and by the
// program's Clear Canvas command, both filling the current background again and drying the wet
// paint; and each background of its File menu, the image list's item run by its legacy command
// among them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BrushCreatorOpening.h"
#include "InProcessProgram.h"
#include "MenuBarPointing.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "StrokePath.h"
#include "app/commands/CommandsTypes.h"
#include "app/menus/CommandBarMenus.h"
#include "app/menus/CommandsTable.h"
#include "app/menus/FunctionDispatcher.h"
#include "app/menus/MenuChoices.h"
#include "brushengine/wet/DigitalWet.h"
#include "brushlab/BrushEngines.h"
#include "brushlab/creator/BLBackgrounds.h"
#include "brushlab/creator/BLControls.h"
#include "brushlab/creator/BLEventHandler.h"
#include "brushlab/creator/BLPreviews.h"
#include "brushlab/creator/BLSettings.h"
#include "brushlibrary/BrushObjectHooks.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "colour/ColourHooks.h"
#include "docwindow/DocWindow.h"
#include "docwindow/Documents.h"
#include "docwindow/newfile/NewFile.h"
#include "docwindow/view/TsryEditArea.h"
#include "materials_selectors/PatternLibrary.h"
#include "picture/model/Canvas.h"
#include "picture/model/Sampling.h"
#include "platform/menus/Menu.h"
#include "platform/windows/Window.h"
#include "raster/RandomStreams.h"

namespace {

using namespace inprocess;
using menubar::ItemOf;

constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0xFF0000, kLight = 0xE6E6E6, kDark = 0xCCCCCC;
// Pixels a screen may differ by beyond the tolerance (stroke edges).
constexpr std::size_t kAllowed = 200;

class BrushCreatorPad : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    // The background is the program's for the whole run: as at a start, whatever ran before.
    bl_background() = BLBackgroundState{};
    RandomizerEngine::sRand().SetSeed(19088743);
    rnd_seed() = eng_rnd_seed() = 1;
    if (auto seed = brush_object_hooks().set_seed) seed(1);
  }
  void TearDown() override {
    for (canvas* doc : std::vector<canvas*>(open_documents()))
      if (doc && doc->edit_area && doc->edit_area->GetBrushLabEvents())
        doc->edit_area->GetDocWindow()->CloseFile(false);
    program.Settle();
  }

  void open() {
    pad = open_brush_creator(program);
    ASSERT_NE(pad, nullptr) << "Window > Brush Creator";
    handler = dynamic_cast<BLEventHandler*>(pad->edit_area->GetBrushLabEvents());
    ASSERT_NE(handler, nullptr);
    // A window just large enough for the pad's canvas, all of it on the screen.
    BLSettings s;
    handler->getSettings(s);
    const platform::Rect c = platform::contentRect(*handler->getWindow());
    s.windowBounds =
        Rect{short(c.y), short(c.x), short(c.y + 33 + pad->height + 32), short(c.x + 379 + pad->width + 7)};
    handler->setSettings(s);
    settle();
  }
  // Every queued preview drawn: they come a few at a time.
  void settle() {
    program.Settle();
    for (int turn = 0; turn < 50 && !BLPreviewButton::dirtyList().empty(); ++turn) program.Settle();
    EXPECT_TRUE(BLPreviewButton::dirtyList().empty()) << "every preview computed";
  }
  void run(const char* key) {
    const UIITEM_DATA* row = find_command_row(key);
    ASSERT_TRUE(row && row->handler) << key;
    row->handler(CMDParams(0, 0, false));
    program.Settle();
  }
  // An item of the creator's own menu, chosen as a user chooses it.
  void choose(const char* menuKey, const char* itemKey) {
    platform::Menu* menu = GetMenuInfo(menuKey).menu;
    ASSERT_NE(menu, nullptr) << menuKey;
    UpdateMenuItems(*menu);
    const short item = ItemOf(*menu, itemKey);
    ASSERT_GT(item, 0) << itemKey;
    ASSERT_TRUE(menu->isItemEnabled(item)) << itemKey;
    do_menu((long(menu->id()) << 16) | item, 0, nullptr);
    program.Settle();
  }

  void clickClear() {
    Rect const r = handler->getClearButton()->getViewRect();
    program.Click(onScreen(Point{short((r.top + r.bottom) / 2), short((r.left + r.right) / 2)}));
  }
  platform::Point onScreen(Point p) const {
    const platform::Rect c = platform::contentRect(*handler->getWindow());
    return platform::Point{c.x + p.h, c.y + p.v};
  }
  // The part of the screen `r` (a rectangle of the creator's window) covers.
  platform::Surface screenOf(Rect const& r) {
    const platform::Surface screen = program.Screen();
    const platform::Point from = onScreen(Point{r.top, r.left});
    platform::Surface out(r.right - r.left, r.bottom - r.top);
    for (int y = 0; y < out.height(); ++y)
      for (int x = 0; x < out.width(); ++x) out.row(y)[x] = screen.pixel(from.x + x, from.y + y);
    out.markDirty();
    return out;
  }
  // The pad's canvas as the screen shows it.
  void expectPad(std::string const& name) {
    settle();
    const platform::Point from = program.ScreenPoint(0, 0), to = program.ScreenPoint(pad->width, pad->height);
    const platform::Rect c = platform::contentRect(*handler->getWindow());
    const Point local{short(from.y - c.y), short(from.x - c.x)};
    referencescreens::ExpectNearReference(
        screenOf(Rect{local.v, local.h, short(local.v + to.y - from.y), short(local.h + to.x - from.x)}),
        name, 8, kAllowed);
  }

  uint32_t at(int x, int y) const { return load_pixel(pad, short(x), short(y)) & 0xFFFFFF; }
  // Pixels of the pad that are not `background(x, y)`.
  template <class Background>
  int differing(Background background) const {
    int n = 0;
    for (int y = 0; y < pad->height; ++y)
      for (int x = 0; x < pad->width; ++x) n += at(x, y) != background(x, y);
    return n;
  }
  // The first square is a pixel narrower and lower than the others.
  static uint32_t checker(int x, int y) { return (((x + 1) / 11 + (y + 1) / 11) % 2) ? kDark : kLight; }

  // A wave across the middle of the pad, as a user paints it.
  void paintStroke() {
    std::vector<strokepath::Sample> path;
    const double w = pad->width, h = pad->height;
    for (int i = 0; i <= 40; ++i) {
      const double t = i / 40.0;
      path.push_back({w * (0.15 + 0.7 * t), h * (0.5 + 0.2 * std::sin(t * 6.2831853)), 0.8});
    }
    ASSERT_EQ(canvas::main_buffer, pad);
    program.Stroke(StrokeEvents(program, path, false));
  }

  Program program{1024, 768};
  canvas* pad = nullptr;
  BLEventHandler* handler = nullptr;
};

TEST_F(BrushCreatorPad, AStrokeShowsAndBothClearsFillTheBackgroundAgain) {
  open();
  run("MenuFile|None");
  ASSERT_EQ(differing([](int, int) { return kWhite; }), 0);
  paintStroke();
  EXPECT_GT(differing([](int, int) { return kWhite; }), 300) << "the stroke is on the pad";
  expectPad("brush-creator-pad-stroke.png");

  // The clear button: white again.
  clickClear();
  EXPECT_EQ(differing([](int, int) { return kWhite; }), 0) << "the clear button";

  // Wet paint over the checkerboard, then the program's Clear Canvas: the checkerboard again,
  // nothing wet.
  run("MenuFile|Checkerboard");
  goto_brush_by_key("Watercolour", "Digital Wash");
  program.Settle();
  make_buffer_active(pad);
  program.Settle();
  paintStroke();
  brush_wet::DigitalWet* wet = brush_wet::digital_wet_of(pad);
  ASSERT_NE(wet, nullptr) << "the variant paints wet";
  EXPECT_FALSE(wet->AllDry());
  expectPad("brush-creator-pad-wet.png");
  run("MenuFile|Clear");
  EXPECT_EQ(differing(checker), 0) << "the program's Clear Canvas";
  EXPECT_TRUE(wet->AllDry()) << "the wet paint dried";
  expectPad("brush-creator-pad-cleared.png");
}

TEST_F(BrushCreatorPad, EachBackgroundAndTheImageListsLegacyCommand) {
  // A document of 800 x 600: its four quarters red, green, blue and black on white paper.
  const TKVStringUTF8 title("Quarters");
  ASSERT_TRUE(new_file(800, 600, 72.0, 1, 1, 1, 0xFFFFFFFF, 0, &title));
  program.Settle();
  canvas* quarters = canvas::main_buffer;
  ASSERT_EQ(quarters->width, 800);
  const uint32_t colours[2][2] = {{0xFFFF0000, 0xFF00FF00}, {0xFF0000FF, 0xFF000000}};
  for (short y = 0; y < 600; ++y)
    for (short x = 0; x < 800; ++x) save_pixel_layer(quarters, kColourPlane, x, y, colours[y / 300][x / 400]);
  open();

  ScopedRestore<ColourHooks> hooks{colour_hooks()};
  colour_hooks().choose_local_color = [](uint32_t, uint32_t* out, const char*) {
    *out = 0x3366CC;
    return true;
  };
  // The library's first pattern current, as the Patterns palette makes it.
  set_pattern_by_index(0);
  program.Settle();
  make_buffer_active(pad);
  program.Settle();
  struct Case {
    const char* key;
    const char* screen;
    uint32_t (*expected)(int x, int y);  // null: not one colour or a checkerboard
  };
  const Case cases[] = {
      {"MenuFile|Color", "brush-creator-pad-color.png", [](int, int) { return kRed; }},  // before any choice
      {"MenuFile|Checkerboard", "brush-creator-pad-checkerboard.png", checker},
      // Under the checkerboard the colour is kept for later and the checkerboard stays.
      {"MenuFile|Select_Color", "brush-creator-pad-select-color.png", checker},
      {"MenuFile|None", "brush-creator-pad-none.png", [](int, int) { return kWhite; }},
      {"MenuFile|Pattern", "brush-creator-pad-pattern.png", nullptr},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.key);
    choose("Submenu|Brush_Creator", c.key);
    if (c.expected) {
      EXPECT_EQ(differing(c.expected), 0);
    }
    expectPad(c.screen);
  }
  EXPECT_EQ(GetBLUserColor(), 0x3366CCu);
  EXPECT_GT(differing([](int, int) { return kWhite; }), pad->width * pad->height / 10) << "the pattern";
  // A stroke over the pattern, then the clear button: the pattern again, the stroke gone.
  std::vector<uint32_t> pattern;
  for (int y = 0; y < pad->height; ++y)
    for (int x = 0; x < pad->width; ++x) pattern.push_back(at(x, y));
  paintStroke();
  auto asBefore = [&](int x, int y) { return pattern[size_t(y) * size_t(pad->width) + size_t(x)]; };
  EXPECT_GT(differing(asBefore), 300) << "the stroke is on the pattern";
  clickClear();
  EXPECT_EQ(differing(asBefore), 0) << "the clear button fills with the pattern again";
  choose("Submenu|Brush_Creator", "MenuFile|Color");
  EXPECT_EQ(differing([](int, int) { return 0x3366CCu; }), 0) << "Color now fills with the chosen colour";

  // The image list's item for the document, run by its legacy command as a legacy menu runs it.
  platform::Menu* list = GetMenuInfo("MenuFile|Background_Image").menu;
  ASSERT_NE(list, nullptr);
  const std::vector<canvas*> listed = bl_background_documents();
  short item = 0;
  for (size_t i = 0; i < listed.size(); ++i) {
    if (listed[i] == quarters) item = short(i + 1);
  }
  ASSERT_GT(item, 0);
  ASSERT_GE(list->itemCount(), item);
  UpdateMenuItems(*list);
  EXPECT_FALSE(list->isItemChecked(item));
  const std::string name = "Set BrushLab Background Image";
  std::vector<unsigned char> pascal{static_cast<unsigned char>(name.size())};
  pascal.insert(pascal.end(), name.begin(), name.end());
  const DispatchResult r = function_dispatcher(pascal.data(), nullptr, (long(list->id()) << 16) | item, 0);
  EXPECT_EQ(r.status, DispatchStatus::ran);
  EXPECT_TRUE(r.menusUpdated);
  program.Settle();
  EXPECT_TRUE(list->isItemChecked(item)) << "the menus were brought up to date: the item is checked";
  // Stretched to the pad: each quarter of the document over a quarter of the pad.
  const int w = pad->width, h = pad->height;
  EXPECT_EQ(differing([w, h](int x, int y) {
              static constexpr uint32_t q[2][2] = {{0xFF0000, 0x00FF00}, {0x0000FF, 0x000000}};
              return q[y * 600 / h >= 300][x * 800 / w >= 400];
            }),
            0);
  expectPad("brush-creator-pad-image.png");
  // Away from a menu the command does nothing.
  choose("Submenu|Brush_Creator", "MenuFile|None");
  EXPECT_EQ(function_dispatcher(pascal.data(), nullptr, 0, 0).status, DispatchStatus::skipped);
  EXPECT_EQ(differing([](int, int) { return kWhite; }), 0);
  quarters->edit_area->GetDocWindow()->CloseFile(false);
}

}  // namespace
