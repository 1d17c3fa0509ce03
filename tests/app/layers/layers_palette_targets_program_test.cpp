// The started program's Layers card choosing what the brush paints, and showing a watercolour
// layer at work: a click on a selected layer's mask cell (or, without thumbnails, its mask square)
// makes the layer mask the painting target, and a brush stroke then changes the mask, not the
// layer's pixels, until a click on the layer's cell gives the target back to the image; a
// Watercolor stroke's layer shows its wet drop in its row while the paint spreads, and nothing is
// drawn into the card while it is put away.
// Run with JOT_WRITE_REFERENCES=1 to write the pictures anew (then look at them before keeping them).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "ScopedRestore.h"
#include "ReferenceScreens.h"
#include "StrokePath.h"
#include "app/menus/CommandsTable.h"
#include "app/commands/CommandsCurrentBrush.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "kvcore/KVRandom.h"
#include "palettes/layers/FloThumbList.h"
#include "palettes/controls/QuickDrawRect.h"
#include "palettes/scorecards/ScoreCardLayout.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/scorecards/ScoreCards.h"
#include "palettes/layers/ThumbListSettings.h"
#include "palettes/UpdateTable.h"
#include "picture/commands/LayerSelect.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerMask.h"
#include "picture/picture_test_support.h"
#include "picture/tree/Grouping.h"
#include "picture/tree/LayerQueries.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/windows/Window.h"
#include "raster/RandomStreams.h"
#include "scripting/script_stream_support.h"
#include "strokes/MediaLayers.h"

namespace {

using inprocess::Event;
using inprocess::EventType;

constexpr int kTolerance = 24;  // anti-aliased text
constexpr int kSeed = 271828;

class LayersCardTargets : public ::testing::Test {
 protected:
  inprocess::Program program{800, 600};
  canvas* doc = nullptr;

  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    doc = canvas::main_buffer;
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(Card(), nullptr);
    if (!Visible()) palettes::ToggleScoreCard(30);
    program.Settle();
    ASSERT_TRUE(Visible());
  }

  palettes::score_card_object* Card() { return palettes::find_score_card(30); }
  palettes::palette* Palette() { return Card() ? Card()->palette : nullptr; }
  bool Visible() { return Palette() && Palette()->window && Palette()->window->visible(); }
  palettes::quickdraw_rect_object* ListRect() { return palettes::qdraw_rect_object(192); }

  void Size(const char* command) {
    ASSERT_EQ(execute_command(command, CMDParams(0, 0, true)), CommandStatus::ran);
    program.Settle();
  }
  // Where the parts of a top-level layer's row lie, in the palette window's content.
  palettes::FloRowGeometry Row(short index) {
    return palettes::flo_row_geometry(ListRect()->rect, palettes::CFloThumbList::ThumbSize(),
                                      short(doc->list_top), index, 1);
  }
  platform::Point OnPalette(const Point& p) {
    const platform::Rect c = platform::contentRect(*Palette()->window);
    return {c.x + p.h, c.y + p.v};
  }
  static Point Middle(const Rect& r) {
    return Point{short((r.top + r.bottom) / 2), short((r.left + r.right) / 2)};
  }
  static Event Mouse(EventType type, platform::Point at, bool held, std::uint16_t modifiers = 0) {
    Event e;
    e.modifiers = modifiers;
    e.type = type;
    e.where = at;
    e.button = 1;
    e.buttons = held ? platform::kLeftButton : 0;
    return e;
  }
  void Click(const Point& in_palette) {
    const platform::Point at = OnPalette(in_palette);
    program.Stroke({Mouse(EventType::MouseDown, at, true), Mouse(EventType::MouseUp, at, false)});
    program.clock.advance(2000);  // the next press is no double click
  }
  // A brush drag along document row v from h0 to h1, on the page where the card does not cover it.
  void Paint(double v, double h0, double h1) {
    std::vector<Event> drag;
    const platform::Rect card = Palette()->window->bounds();
    for (double h = h0; h <= h1; h += 4) {
      const platform::Point at = program.ScreenPoint(h, v);
      ASSERT_FALSE(at.x >= card.x && at.x < card.x + card.width && at.y >= card.y &&
                   at.y < card.y + card.height)
          << "the stroke runs under the card";
      drag.push_back(Mouse(drag.empty() ? EventType::MouseDown : EventType::MouseMoved, at, true));
    }
    drag.push_back(Mouse(EventType::MouseUp, drag.back().where, false));
    program.Stroke(drag);
    program.clock.advance(2000);
  }
  void Look(const std::string& name) {
    program.Screen();
    referencescreens::ExpectLikeReference(Palette()->window->surface(), name, kTolerance);
  }
};

std::vector<std::uint8_t> MaskValues(layer_mask* m) {
  const Rect full = m->GetFullRect();
  const int w = full.right - full.left, h = full.bottom - full.top;
  std::vector<std::uint8_t> all(std::size_t(w) * std::size_t(h));
  for (int v = 0; v < h; ++v)
    m->database->pb_get_mask_packed(v, 0, w, all.data() + std::size_t(v) * std::size_t(w), false);
  return all;
}

std::vector<std::uint32_t> Pixels(picture* p) {
  std::vector<std::uint32_t> all(std::size_t(p->width) * std::size_t(p->height));
  for (short v = 0; v < p->height; ++v)
    p->color_db->pb_get(v, 0, p->width, all.data() + std::size_t(v) * p->width);
  return all;
}

// Rows: Plain, Masked, the canvas. Masked is picked, then its mask cell (or square) and its own
// cell in turn, at each size: the target follows, and a click on the cells of a layer that is not
// selected only selects it.
TEST_F(LayersCardTargets, TheMaskCellAndTheLayerCellPickThePaintingTarget) {
  layer* masked = picturetest::add(static_cast<cruiser_group*>(doc),
                                   picturetest::make_layer(20, 20, 100, 160, 0x003060C0));
  masked->name = TKVStringUTF8("Masked");
  ASSERT_TRUE(new_layer_mask(masked, masked->bounds, 0x80));
  layer* plain =
      picturetest::add(static_cast<cruiser_group*>(doc), picturetest::make_layer(30, 30, 40, 40, 0x00C03030));
  plain->name = TKVStringUTF8("Plain");
  redo_flo_list();
  program.Settle();
  for (const char* size : {"MenuLayers|No_Thumbnail_Layer", "MenuLayers|Small_Thumbnail_Layer"}) {
    SCOPED_TRACE(size);
    Size(size);
    Click(Middle(Row(0).thumb));  // Plain, picked
    ASSERT_EQ(doc->current_layer, plain);
    Click(Middle(Row(1).mask_target));  // Masked's mask, while Masked is not selected: only selects it
    ASSERT_EQ(doc->current_layer, masked);
    EXPECT_FALSE(layer_mask::IsLayerMaskSelected(masked, doc));
    Click(Middle(Row(1).mask_target));
    EXPECT_TRUE(layer_mask::IsLayerMaskSelected(masked, doc)) << "the layer mask is the target";
    EXPECT_EQ(doc->current_layer, masked);
    Click(Middle(Row(1).layer_target));
    EXPECT_FALSE(layer_mask::IsLayerMaskSelected(masked, doc)) << "the image again";
    ASSERT_NE(doc->selected_mask, nullptr);
    EXPECT_EQ(doc->selected_mask->type, kMaskCanvas);
  }
  // Plain picked and Masked added with Shift: Plain, the upper, is current and the mask list
  // holds no layer mask. A click on Masked's mask cell makes Masked current, then its mask the
  // target.
  Click(Middle(Row(0).thumb));
  const Point masked_name{Middle(Row(1).drawn).v, short(Row(1).drawn.right - 40)};
  const platform::Point at = OnPalette(masked_name);
  program.Stroke({Mouse(EventType::MouseDown, at, true, platform::kShift),
                  Mouse(EventType::MouseUp, at, false, platform::kShift)});
  program.clock.advance(2000);
  ASSERT_TRUE(plain->selected);
  ASSERT_TRUE(masked->selected);
  ASSERT_EQ(doc->current_layer, plain);
  Click(Middle(Row(1).mask_target));
  EXPECT_EQ(doc->current_layer, masked);
  EXPECT_TRUE(layer_mask::IsLayerMaskSelected(masked, doc));
}

// The brush paints the layer mask picked in the card, near its path only, the layer's and the
// document's pixels untouched, and Edit > Undo gives the mask back; with the layer's cell picked
// again the same stroke paints the layer.
TEST_F(LayersCardTargets, ABrushStrokeAfterPickingTheMaskPaintsTheMask) {
  layer* masked = picturetest::add(static_cast<cruiser_group*>(doc),
                                   picturetest::make_layer(20, 20, 100, 160, 0x003060C0));
  masked->name = TKVStringUTF8("Masked");
  ASSERT_TRUE(new_layer_mask(masked, masked->bounds, 0x80));
  redo_flo_list();
  Size("MenuLayers|Small_Thumbnail_Layer");
  ASSERT_EQ(execute_command("Toolbox|Brush", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  Click(Middle(Row(0).thumb));
  ASSERT_EQ(doc->current_layer, masked);
  program.Screen();
  const platform::Surface image_target = Palette()->window->surface().clone();
  {
    auto recording = open_memory_writer(true);
    Click(Middle(Row(0).mask));
    const std::string printed = picturetest::print_stream(picturetest::bytes_of(*recording));
    EXPECT_NE(printed.find("select_mask mask_type 4 index 1\n"), std::string::npos) << printed;
  }
  ASSERT_TRUE(layer_mask::IsLayerMaskSelected(masked, doc));
  program.Screen();
  EXPECT_GT(platform::countDifferingPixels(image_target, Palette()->window->surface(), 0), 0u)
      << "the frames show the new target";
  Look("layers-palette-mask-target.png");

  const std::vector<std::uint8_t> mask_before = MaskValues(masked->layer_mask);
  const std::vector<std::uint32_t> layer_before = Pixels(masked), doc_before = Pixels(doc);
  const double v = 60, h0 = 40, h1 = 120;
  Paint(v, h0, h1);
  const std::vector<std::uint8_t> painted = MaskValues(masked->layer_mask);
  const Rect full = masked->layer_mask->GetFullRect();
  const int width = full.right - full.left;
  std::size_t changed = 0, stray = 0;
  for (std::size_t i = 0; i < painted.size(); ++i) {
    if (painted[i] == mask_before[i]) continue;
    ++changed;
    const double x = double(i % std::size_t(width)) + full.left + 0.5,
                 y = double(i / std::size_t(width)) + full.top + 0.5;
    const double dx = x < h0 ? h0 - x : x > h1 ? x - h1 : 0, dy = y - v;
    stray += dx * dx + dy * dy > 40.0 * 40.0;
  }
  EXPECT_GT(changed, 100u) << "the stroke painted the mask";
  EXPECT_EQ(stray, 0u) << "painted away from the stroke";
  EXPECT_EQ(Pixels(masked), layer_before) << "the layer's pixels";
  EXPECT_EQ(Pixels(doc), doc_before) << "the document's pixels";

  ASSERT_EQ(execute_command("MenuEdit|Undo", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  EXPECT_EQ(MaskValues(masked->layer_mask), mask_before) << "undone";

  // Layers > Delete Layer with the mask the target deletes the layer mask: the layer stays, with
  // its pixels, and undo gives the mask back.
  execute_command("MenuLayers|Delete_Layer", CMDParams(0, 0, true));
  program.Settle();
  ASSERT_EQ(get_floating_picture_index(masked), 0) << "the layer is still there";
  EXPECT_EQ(Pixels(masked), layer_before);
  EXPECT_EQ(masked->layer_mask, nullptr) << "the layer mask went";
  ASSERT_EQ(execute_command("MenuEdit|Undo", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  ASSERT_NE(masked->layer_mask, nullptr);
  EXPECT_EQ(MaskValues(masked->layer_mask), mask_before) << "the mask back as it was";

  Click(Middle(Row(0).thumb));
  ASSERT_FALSE(layer_mask::IsLayerMaskSelected(masked, doc));
  Paint(v, h0, h1);
  EXPECT_NE(Pixels(masked), layer_before) << "the layer painted";
  EXPECT_EQ(MaskValues(masked->layer_mask), mask_before) << "the mask untouched";
}

// A Watercolor stroke makes its layer, the top row; while the paint spreads at idle, the row's icon
// is a frame of the wet drop, not the still drop the row shows when drawn anew. With the card put
// away, the spreading draws nothing into it.
TEST_F(LayersCardTargets, AWatercolourRowShowsTheWetDropWhileThePaintSpreads) {
  Size("MenuLayers|Small_Thumbnail_Layer");
  goto_brush_by_key(std::string(kPresetBrushCategory), "Watercolor");
  program.Settle();
  ASSERT_EQ(installed_variant, "Watercolor");
  // The spreading from one seed, as a replayed script has it, so that the thumbnail is the same
  // on every run.
  ScopedRestore<std::int32_t> keep_seed{rnd_seed()}, keep_engine_seed{eng_rnd_seed()};
  rnd_seed() = eng_rnd_seed() = kSeed;
  for (IRandomInitializer* g : RandomResetController::instance()->Initializers()) g->Reset(kSeed);
  water_color_layer::cur_icon_number = 0;
  Paint(60, 40, 160);
  auto* wash = dynamic_cast<water_color_layer*>(doc->current_layer);
  ASSERT_NE(wash, nullptr) << "the stroke made a watercolour layer";
  ASSERT_EQ(get_floating_picture_index(wash), 0);
  const Rect icon = Row(0).icon;
  auto icon_pixels = [&] {
    program.Screen();
    const platform::Surface& s = Palette()->window->surface();
    const platform::Point o = platform::contentOrigin(*Palette()->window);
    std::vector<std::uint32_t> out;
    for (int y = icon.top; y < icon.bottom; ++y)
      for (int x = icon.left; x < icon.right; ++x) out.push_back(s.pixel(o.x + x, o.y + y) & 0xFFFFFF);
    return out;
  };
  // Drawn anew, the row shows the still drop.
  palettes::update_void_dispatcher(palettes::kFloaterListCategory, true);
  const std::vector<std::uint32_t> still = icon_pixels();
  // A few idle turns spread the paint and animate the row.
  bool wet_drawn = false;
  for (int turn = 0; turn < 6 && !wet_drawn; ++turn) {
    program.clock.advance(inprocess::kSampleMs * 10);
    program.Settle();
    ASSERT_FALSE(wash->is_dry);
    wet_drawn = water_color_layer::cur_icon_number >= 144 && icon_pixels() != still;
  }
  EXPECT_TRUE(wet_drawn) << "a wet frame shows in the row";
  EXPECT_GE(water_color_layer::cur_icon_number, 144);
  EXPECT_LE(water_color_layer::cur_icon_number, 157);
  Look("layers-palette-watercolour-wet.png");

  // The card closed in its palette, then the palette put away: the spreading goes on, the
  // palette's pixels stay as they were.
  for (const char* how : {"closed", "put away"}) {
    SCOPED_TRACE(how);
    if (std::string(how) == "closed") Card()->close(true);
    else palettes::ToggleScoreCard(30);
    program.Settle();
    program.Screen();
    const platform::Surface before = Palette()->window->surface().clone();
    const short shown_icon = water_color_layer::cur_icon_number;
    for (int turn = 0; turn < 4; ++turn) {
      program.clock.advance(inprocess::kSampleMs * 10);
      program.Settle();
    }
    ASSERT_FALSE(wash->is_dry);
    EXPECT_NE(water_color_layer::cur_icon_number, shown_icon) << "the frames went on";
    program.Screen();
    EXPECT_EQ(platform::countDifferingPixels(before, Palette()->window->surface(), 0), 0u);
  }
}

}  // namespace
