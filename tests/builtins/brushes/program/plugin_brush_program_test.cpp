// The built-in plug-in brushes on the program started in process: the plug-in method's pop-up
// lists all 22, a pick in it makes the variant paint with that brush over a photograph-like
// picture on the canvas or a layer, the stroke paints as the reviewed reference image shows
// (JOT_WRITE_REFERENCES=1 writes them anew: look at them before keeping them) and Ctrl+Z
// restores the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "TestPaths.h"
#include "PaintedRows.h"
#include "ScopedRestore.h"
#include "brushlibrary/BrushMethods.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/VariantManagement.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "colour/CurrentColors.h"
#include "palettes/UpdateTable.h"
#include "palettes/controls/MenuControls.h"
#include "palettes/scorecards/BrushPanelCards.h"
#include "palettes/scorecards/ScoreCardLayout.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/tree/LayerCreate.h"
#include "picture/picture_test_support.h"
#include "platform/menus/Menu.h"
#include "platform/menus/PopupMenu.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/surfaces/Png.h"
#include "platform/surfaces/Surface.h"
#include "platform/windows/Frame.h"
#include "plugins/PluginBrushes.h"
#include "plugins/PluginCalls.h"

namespace {

using namespace inprocess;

// Drives the running program with synthetic pointer and key events and judges brushes by the
// pixels they leave. Each round goes back to the Pencil, picks the plug-in method and then a brush
// from pop-ups on a test-owned card palette, writes a known picture, snapshots it, strokes,
// compares and undoes. The picks act on the global brush definition and the strokes on the open
// document, so the order matters: the picture must be in place before the snapshot, and the
// snapshot before the stroke.
constexpr int kWidth = 640, kHeight = 720;

// The order here is free: the listing test counts each name in the menu, so a missing or doubled
// brush fails, while an additional menu entry goes unnoticed.
const char* const kNames[] = {
    "Hue",
    "Hue Shift",
    "Hue and Saturation",
    "Saturation Add",
    "Value Add",
    "Value Add Saturation Subtract",
    "Bulge",
    "Deep Well",
    "Diffuse Motion",
    "Diffuse Pull",
    "Horizontal Crease",
    "Left Twirl",
    "Liquid",
    "Pinch",
    "Right Twirl",
    "Simple Diffuse",
    "Vertical Crease",
    "Grain Noise",
    "Blur",
    "Comb",
    "Relief",
    "Sharpen",
};

// Smooth colour ramps crossed by hard bars: something for every brush to move, shift or filter.
uint32_t Photograph(int y, int x) {
  // Both ramps stay below 256 inside the 400 x 300 area: column 399 gives 254 and row 299 gives
  // 254, so the masking cuts nothing there. Beyond it they would wrap.
  uint32_t const r = uint32_t(x * 255 / 400) & 0xFF, g = uint32_t(y * 255 / 300) & 0xFF;
  // A checkerboard of 16-pixel squares: (0, 0) gets 0x20, (0, 16) gets 0xE0 and (16, 16) gets 0x20
  // again.
  uint32_t const b = (x / 16 + y / 16) % 2 ? 0xE0 : 0x20;
  return r << 16 | g << 8 | b;
}

// The painted area (400 x 300) as an opaque picture.
platform::Surface AsSurface(std::vector<uint32_t> const& pixels) {
  // Needs exactly the row-by-row layout Pixels() gathers, 120000 entries. A document smaller than
  // 400 x 300 yields fewer, so it cannot be passed here.
  platform::Surface s(400, 300);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) s.setPixel(x, y, 0xFF000000 | pixels[size_t(y) * 400 + size_t(x)]);
  s.markDirty();
  return s;
}

// Compared with this program's own references; a brush with random steps may differ by its
// noise in `allowed` pixels.
void ExpectPainted(std::vector<uint32_t> const& pixels, std::string name, std::size_t allowed = 0) {
  // The test name becomes the file name: "plugin-brush-Left Twirl" reads
  // plugin-brush-left-twirl.png. The cast matters because tolower is undefined for negative char
  // values.
  for (char& c : name) c = c == ' ' ? '-' : char(std::tolower(static_cast<unsigned char>(c)));
  std::string const reference = SourceDir() + "/tests/builtins/brushes/program/data/" + name + ".png";
  platform::Surface const actual = AsSurface(pixels);
  // Being set is enough, whatever the value. The function returns before any comparison, so a
  // writing run says nothing about whether the strokes are right.
  if (std::getenv("JOT_WRITE_REFERENCES")) {
    std::string error;
    ASSERT_TRUE(platform::writePng(actual, reference, error)) << error;
    return;
  }
  platform::ImageCompareResult const r = platform::compareWithReference(actual, reference, {2, ""});
  EXPECT_TRUE(r.same || r.differingPixels <= allowed) << name << ": " << r.message;
}

class PluginBrushProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so the tests may use the program
    // and the panel without checking them again.
    ASSERT_TRUE(program.started) << program.failure;
    ASSERT_NE(program.Area(), nullptr);
    panel = palettes::create_empty_score_card_palette({400, 250, 217, 300});
    ASSERT_NE(panel, nullptr);
    short y = 0;
    palettes::add_score_card(panel, palettes::kStandardCardSource, palettes::kGeneralCard, -1, "",
                             palettes::kNoMenu, true, true, 0, y);
    palettes::ShowHideScoreCard(palettes::find_score_card(palettes::kGeneralCard), true, true);
    palettes::score_card_synch(panel, true, true);
    palettes::score_card_auto_resize(panel, nullptr, true);
    palettes::score_card_redo_scroll_bar(panel, true);
    program.Settle();
    // Fixed colours, so the strokes and their reference images do not depend on the colours the
    // program started with.
    set_fg_bg_colors(0x00203080, 0x00FFFFFF);
  }
  // Takes a position relative to the panel's content area, as the pop-up's item rectangle is
  // given, and adds the content's origin to get the coordinates pointer events use.
  platform::Point At(int h, int v) const {
    const platform::Rect c = platform::contentRect(*panel->window);
    return {c.x + h, c.y + v};
  }
  // Plays a whole drag: a hover to the starting point, the press, a move with the left button held
  // for each point of the path, and the release. The hover goes out on its own before the stroke's
  // events are handed over together.
  void Press(platform::Point down, const std::vector<platform::Point>& path) {
    std::vector<Event> events{Program::Pointer(EventType::MouseDown, down)};
    for (platform::Point p : path) {
      Event e = Program::Pointer(EventType::MouseMoved, p);
      e.buttons = platform::kLeftButton;
      events.push_back(e);
    }
    // The release falls on the last point of the path; with an empty path it falls where the press
    // was, which makes a plain click.
    events.push_back(Program::Pointer(EventType::MouseUp, path.empty() ? down : path.back()));
    program.Deliver(Program::Pointer(EventType::MouseMoved, down));
    program.Stroke(events);
  }
  // Gives null both when the category has no pop-up and when its object is of another type; Pick
  // stops on either.
  static palettes::popup_object* PopupOf(short category) {
    return dynamic_cast<palettes::popup_object*>(palettes::get_popup_object(category));
  }
  // Chooses a 1-based item as a user would, by pressing on the pop-up, dragging to the item and
  // releasing. A failed assertion here leaves only this helper and the caller goes on, which is
  // why the tests check the pen type right after their picks.
  void Pick(short category, short item) {
    palettes::popup_object* popup = PopupOf(category);
    ASSERT_NE(popup, nullptr) << "a pop-up follows category " << category;
    ASSERT_NE(popup->find_menu(), nullptr);
    const Rect& r = popup->popup.item_rect;
    // The menu is not open yet, so its place is worked out beforehand from the pop-up's corner and
    // current value. Reading the value after the pick would give the bounds for the wrong item.
    const platform::Rect menu = platform::popupMenuBounds(
        program.context.backend->screen(), *popup->popup.menu, At(r.left, r.top), popup->popup.value);
    // Aims a few pixels inside the row: item 1 adds no row height, item 3 adds two.
    const platform::Point over{menu.x + 20, menu.y + 1 + (item - 1) * platform::kPopupItemHeight + 5};
    Press(At(r.left + 10, r.top + 5), {over});
  }
  // Drops the mask byte, so comparisons see colour only. The default argument is evaluated at each
  // call and therefore follows whichever document is the main buffer at that moment.
  static std::vector<uint32_t> Pixels(picture* doc = canvas::main_buffer) {
    std::vector<uint32_t> out;
    for (int y = 0; y < 300 && y < doc->height; ++y)
      for (int x = 0; x < 400 && x < doc->width; ++x) out.push_back(doc->color_db->GetPixel(y, x) & 0xFFFFFF);
    return out;
  }
  // On a layer, a mask byte of 0 is opaque paint.
  static void PaintPhotograph(picture* doc = canvas::main_buffer, uint32_t mask = 0xFF000000) {
    // A canvas keeps the mask byte each pixel already has and only its colour is replaced; a layer
    // gets the given mask byte throughout.
    for (int y = 0; y < 300 && y < doc->height; ++y)
      for (int x = 0; x < 400 && x < doc->width; ++x)
        picturetest::set_pixel(
            doc, PictureLayerType(0), y, x,
            (doc->is_document ? doc->color_db->GetPixel(y, x) & 0xFF000000 : mask) | Photograph(y, x));
  }
  Program program{kWidth, kHeight};
  palettes::palette* panel = nullptr;
  // Captured when the fixture is constructed, before SetUp sets its own colours. Being declared
  // after the program, it is also destroyed before it.
  ScopedRestore<ColourState> colours{colour_state};
};

TEST_F(PluginBrushProgram, ThePluginMethodListsAllTwentyTwoBrushes) {
  platform::Menu* menu = platform::MenuList::instance().find(kPluginMethodMenu);
  ASSERT_NE(menu, nullptr);
  std::vector<std::string> listed;
  // Menu items count from 1, hence the inclusive upper bound.
  for (short i = 1; i <= menu->itemCount(); ++i) listed.push_back(menu->item(i)->text);
  for (const char* name : kNames) EXPECT_EQ(std::count(listed.begin(), listed.end(), name), 1) << name;
}

TEST_F(PluginBrushProgram, EachPluginBrushPaintsOverThePictureAndUndoes) {
  const char* const cases[] = {"Hue",        "Hue and Saturation", "Bulge",  "Liquid",
                               "Left Twirl", "Diffuse Motion",     "Relief", "Blur",
                               "Comb",       "Grain Noise"};
  platform::Menu* menu = platform::MenuList::instance().find(kPluginMethodMenu);
  ASSERT_NE(menu, nullptr);
  for (const char* name : cases) {
    SCOPED_TRACE(name);
    // Starting each round from the Pencil keeps the method and brush picked in the previous round
    // from passing for this round's pick.
    goto_brush_by_key("Scrivelle", "Pencil");
    remove_user_variant(0);
    program.Settle();
    // Since items start at 1, 0 stands for "not found" and stops the test before a pick could land
    // outside the menu.
    short item = 0;
    for (short i = 1; i <= menu->itemCount(); ++i)
      if (menu->item(i)->text == name) item = i;
    ASSERT_GT(item, 0);
    // The method has to be picked first, because the submethod pop-up lists the plug-in brushes
    // only for this method. The + 1 turns the 0-based method number into a menu item.
    Pick(kMethodCategory, short(kPluginMethod + 1));
    Pick(kSubmethodCategory, item);
    // Pen types follow the menu's order: item 1 is the base itself, item 5 the base plus 4.
    ASSERT_EQ(bdef.pen_type, kPluginPenTypeBase + item - 1) << "the pick chose the brush";
    ASSERT_NE(plugin_brush_pcp(), nullptr);
    EXPECT_EQ(instance_name_utf8(*plugin_brush_pcp()), name) << "its plug-in is locked";
    // Painted anew for every brush, so no brush works on what an earlier one left and each
    // reference depends on a single stroke.
    PaintPhotograph();
    std::vector<uint32_t> const before = Pixels();
    paintedrows::Paint(program, 150);
    std::vector<uint32_t> const after = Pixels();
    // A low bar that only rules out a stroke doing nothing; whether the right pixels changed is
    // left to the reference image.
    long changed = 0;
    for (size_t i = 0; i < before.size(); ++i) changed += before[i] != after[i];
    EXPECT_GT(changed, 30) << "the stroke changed the picture under it";
    ExpectPainted(after, std::string("plugin-brush-") + name);
    program.Key('z', platform::kControl);
    std::vector<uint32_t> const undone = Pixels();
    long left = 0;
    for (size_t i = 0; i < before.size(); ++i) left += before[i] != undone[i];
    EXPECT_EQ(left, 0) << "Ctrl+Z restores the picture";
  }
}

// The variant keeps the plug-in brush by its identifier: saved, left and opened again, it locks
// the same brush and paints the same stroke over the same picture.
TEST_F(PluginBrushProgram, ASavedVariantReopensWithItsPluginBrush) {
  platform::Menu* menu = platform::MenuList::instance().find(kPluginMethodMenu);
  ASSERT_NE(menu, nullptr);
  goto_brush_by_key("Scrivelle", "Pencil");
  remove_user_variant(0);
  program.Settle();
  short item = 0;
  for (short i = 1; i <= menu->itemCount(); ++i)
    if (menu->item(i)->text == "Liquid") item = i;
  ASSERT_GT(item, 0);
  Pick(kMethodCategory, short(kPluginMethod + 1));
  Pick(kSubmethodCategory, item);
  ASSERT_EQ(bdef.pen_type, kPluginPenTypeBase + item - 1);
  PaintPhotograph();
  std::vector<uint32_t> const before = Pixels();
  paintedrows::Paint(program, 150);
  std::vector<uint32_t> const painted = Pixels();
  ASSERT_NE(painted, before);
  // The second stroke must start from the same picture as the first. These brushes move the pixels
  // they find, so a stroke laid over the first one would come out different.
  program.Key('z', platform::kControl);
  ASSERT_EQ(Pixels(), before);

  ASSERT_TRUE(save_current_variant_as("Liquid Pencil"));
  program.Settle();
  // Going back to the Pencil must release the plug-in; otherwise finding Liquid locked after
  // reopening would prove nothing about the saved variant.
  goto_brush_by_key("Scrivelle", "Pencil");
  program.Settle();
  EXPECT_EQ(plugin_brush_pcp(), nullptr) << "the pencil needs no plug-in";
  goto_brush_by_key("Scrivelle", "Liquid Pencil");
  program.Settle();
  EXPECT_EQ(bdef.pen_type, kPluginPenTypeBase + item - 1) << "the variant names its brush again";
  ASSERT_NE(plugin_brush_pcp(), nullptr);
  EXPECT_EQ(instance_name_utf8(*plugin_brush_pcp()), "Liquid");
  // Compared exactly with the first stroke rather than with a reference, so any setting lost in
  // saving that alters the paint shows up.
  paintedrows::Paint(program, 150);
  EXPECT_EQ(Pixels(), painted) << "the same stroke as before it was saved";
  program.Key('z', platform::kControl);
  // Removes the variant made above, so it does not stay behind in the brush library.
  delete_current_variant(false);
  program.Settle();
}

TEST_F(PluginBrushProgram, PluginBrushesPaintOnALayerAndUndo) {
  canvas* doc = canvas::main_buffer;
  ASSERT_NE(doc, nullptr);
  layer* image = do_new_floater(false, true, kNewLayerFill);
  ASSERT_NE(image, nullptr);
  program.Settle();
  // The stroke goes to the current layer, so the new one has to be selected before anything is
  // painted.
  ASSERT_EQ(doc->current_layer, image);
  platform::Menu* menu = platform::MenuList::instance().find(kPluginMethodMenu);
  ASSERT_NE(menu, nullptr);
  for (const char* name : {"Liquid", "Blur", "Hue"}) {
    SCOPED_TRACE(name);
    goto_brush_by_key("Scrivelle", "Pencil");
    remove_user_variant(0);
    program.Settle();
    short item = 0;
    for (short i = 1; i <= menu->itemCount(); ++i)
      if (menu->item(i)->text == name) item = i;
    ASSERT_GT(item, 0);
    Pick(kMethodCategory, short(kPluginMethod + 1));
    Pick(kSubmethodCategory, item);
    ASSERT_EQ(bdef.pen_type, kPluginPenTypeBase + item - 1);
    // One layer serves all three brushes; refilling its picture area each round removes any trace
    // of the last brush.
    PaintPhotograph(image, 0);
    // Both pictures are recorded, because a stroke that reached the canvas through the layer could
    // leave the layer itself looking right.
    std::vector<uint32_t> const before = Pixels(image), canvas_before = Pixels();
    paintedrows::Paint(program, 150);
    std::vector<uint32_t> const after = Pixels(image);
    long changed = 0;
    for (size_t i = 0; i < before.size(); ++i) changed += before[i] != after[i];
    EXPECT_GT(changed, 30) << "the stroke changed the layer under it";
    ExpectPainted(after, std::string("plugin-brush-on-layer-") + name);
    EXPECT_EQ(Pixels(), canvas_before) << "and left the canvas below";
    program.Key('z', platform::kControl);
    std::vector<uint32_t> const undone = Pixels(image);
    long left = 0;
    for (size_t i = 0; i < before.size(); ++i) left += before[i] != undone[i];
    EXPECT_EQ(left, 0) << "Ctrl+Z restores the layer";
  }
}

}  // namespace
