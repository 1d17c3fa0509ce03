// The Layers card hosts the layers list: its rectangle makes the list as its buddy and passes the
// palette's clicks to it, a press at its bottom edge resizes instead, and the scroll bar beside it
// scrolls the rows by its arrows, its pages and its thumb.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FloatingPalettes.h"
#include "palettes/ControlProcedures.h"
#include "palettes/layers/FloThumbList.h"
#include "palettes/controls/PaletteScrollBar.h"
#include "palettes/controls/QuickDrawRect.h"
#include "palettes/scorecards/StandardCards.h"
#include "palettes/layers/ThumbListSettings.h"
#include "picture/commands/LayerSelect.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "picture/model/Canvas.h"
#include "picture/picture_test_support.h"
#include "picture/tree/LayerQueries.h"
#include "platform/controls/ScrollBar.h"

namespace {

using namespace palettes;
using namespace picturetest;

// Puts the list's rectangle and its scroll bar into a bare palette by hand, without building the
// card, and sends them presses. The list and the bar meet in the document's `list_top`, so the
// tests check scrolling there. Rows run from the top layer down and end with the document's own
// row, the reverse of `layers`.
class LayersCard : public FloatingPalettes {
 protected:
  HostLog log;
  ScopedRestore<canvas*> current_{canvas::main_buffer};
  ScopedRestore<CThumbListSettings> settings_{CThumbListSettings::GetThumbListSettings()};
  ScopedRestore<short> height_{gnFloListHeight};
  ScopedRestore<LayerSelectionHooks> selection_{layer_selection_hooks()};
  std::unique_ptr<canvas> doc_;
  std::vector<layer*> layers;  // bottom first
  palette* p = nullptr;
  const Rect area{0, 0, 120, 185};  // six rows of 20 without thumbnails
  // Starts at the list's right edge, 185, and is 15 wide.
  const Rect bar_area{0, 185, 120, 200};

  void SetUp() override {
    FloatingPalettes::SetUp();
    register_layer_list_procedures();
    doc_.reset(make_document(40, 40, 0x00FFFFFF));
    // Mode 0 gives the rows of 20 that the click positions in the tests count on.
    CThumbListSettings::GetThumbListSettings().FloatersThumbnailModeChange(0);
    // Cleared so that the list takes its height from its rectangle and not from an earlier test.
    gnFloListHeight = 0;
    layer_selection_hooks().deselect_floater = [](canvas* doc, bool) { clear_all_selected(doc); };
    p = add(20, 20, 200, 140);
  }
  // Deletes the objects a test left in the palette, each unlinked first so that Begin() moves on
  // to the next. They go while the document still exists.
  void TearDown() override {
    while (!p->objects.Empty()) {
      TQueue* o = p->objects.Begin();
      TQueue::Remove(o);
      delete static_cast<palette_obj*>(o);
    }
    doc_.reset();
    FloatingPalettes::TearDown();
  }
  // Names follow the vector's size, so a second call goes on counting: layers[0] is "Layer 1", at
  // the bottom.
  void add_layers(int n) {
    for (int i = 0; i < n; ++i) {
      layers.push_back(picturetest::add(doc_.get(), make_layer(0, 0, 4, 4, 0x00FF0000)));
      layers.back()->name = TKVStringUTF8(("Layer " + std::to_string(layers.size())).c_str());
    }
  }
  // The list's rectangle and its bar in the palette, as the card puts them there.
  quickdraw_rect_object* host_list() {
    // Once pushed into the palette the object belongs to it, and TearDown deletes it unless the
    // test has taken it out.
    auto* rect =
        new quickdraw_rect_object(192, kClickable, p, nullptr, area, "Floater List", "", "Floater List", "");
    p->objects.PushBack(rect);
    return rect;
  }
  scroll_bar_object* host_bar() {
    auto* bar = new scroll_bar_object(193, kClickable, p, &bar_area, nullptr);
    // A Pascal string: octal 014 is 12, the length of "Floater List". sizeof also counts the
    // closing zero, so 14 bytes are copied.
    const unsigned char kind[] = "\014Floater List";
    std::copy(kind, kind + sizeof kind, bar->kind);
    bar->make_control(true, 0, 0, 0);
    p->objects.PushBack(bar);
    return bar;
  }
  platform::Event press(Point at, long when = 1000) {
    platform::Event e;
    e.type = platform::EventType::MouseDown;
    e.where = {at.h, at.v};  // palette clicks come in content coordinates
    e.when = std::uint64_t(when);
    e.button = 1;
    return e;
  }
  // For events that are read from the queue during a drag: unlike those of press(), their
  // positions are on the screen, and a release reports no button held.
  platform::Event on_screen(platform::EventType type, Point at) {
    const platform::Rect c = platform::contentRect(*p->window);
    platform::Event e;
    e.type = type;
    e.where = {c.x + at.h, c.y + at.v};
    e.button = 1;
    e.buttons = type == platform::EventType::MouseUp ? 0 : platform::kLeftButton;
    return e;
  }
};

// With rows of 20, v = 10 falls in row 0, the top layer layers[2], and v = 30 in row 1, layers[1].
TEST_F(LayersCard, TheRectangleMakesTheListAndPassesItsClicksOn) {
  add_layers(3);
  quickdraw_rect_object* rect = host_list();
  ASSERT_NE(rect->buddy, nullptr);
  EXPECT_EQ(flo_list_control(), rect->buddy.get());
  EXPECT_EQ(flo_list_object(), rect);
  EXPECT_EQ(qdraw_rect_object(192), rect);
  EXPECT_EQ(gnFloListHeight, 120) << "the list takes its rectangle's height";
  // A click on the first row's name selects the top layer.
  EXPECT_TRUE(rect->hit(press(Point{10, 100})));
  EXPECT_TRUE(layers[2]->selected);
  // A disabled rectangle takes no click.
  rect->Enable(false, false);
  EXPECT_FALSE(rect->hit(press(Point{30, 100})));
  EXPECT_FALSE(layers[1]->selected);
  // The list goes with its rectangle.
  palettes::TQueue::Remove(rect);
  delete rect;
  EXPECT_EQ(flo_list_control(), nullptr);
  EXPECT_EQ(qdraw_rect_object(192), nullptr);
}

// The list ends at 120. The zone begins 3 above that, at 117, and still holds at 125, below the
// edge, while 116 belongs to the rows.
TEST_F(LayersCard, OnlyTheBottomEdgeOfAListIsAResizeZone) {
  quickdraw_rect_object* rect = host_list();
  struct Case {
    short v;
    bool zone;
  } const cases[] = {{116, false}, {117, true}, {119, true}, {125, true}, {60, false}};
  for (const Case& c : cases) EXPECT_EQ(rect->IsInResizeZone(Point{c.v, 50}), c.zone) << c.v;
  // Lives on the stack and is never put into the palette, so TearDown does not try to delete it.
  quickdraw_rect_object other(7, kClickable, p, nullptr, area, "Current Grad", "", "", "");
  EXPECT_FALSE(other.IsInResizeZone(Point{119, 50})) << "not a list";
  EXPECT_EQ(other.buddy, nullptr);
}

TEST_F(LayersCard, TheScrollBarStepsByArrowsAndPagesAndFollowsItsThumb) {
  add_layers(30);  // 31 rows, 6 shown
  host_list();
  scroll_bar_object* bar = host_bar();
  // The bar was made with an empty range; Update works out the maximum, 31 rows less the 6 shown,
  // which is 25.
  bar->Update(false);
  ASSERT_EQ(bar->control->maximum(), 25);
  const platform::Rect up = bar->control->upArrowRect(), down = bar->control->downArrowRect();
  const Point down_arrow{short(down.y + 2), short(down.x + 2)}, up_arrow{short(up.y + 2), short(up.x + 2)};
  // Just above the down arrow, so it lies in the track under the thumb for as long as the list is
  // near its top. From 1, half the range would be 12, but the limit of 6 - 1 = 5 rows applies, and
  // the page ends at 6.
  const Point below_thumb{short(down.y - 4), short(down.x + 2)};
  struct Step {
    const char* what;
    Point at;
    short list_top;
  } const steps[] = {
      {"down arrow", down_arrow, 1},
      {"down arrow again", down_arrow, 2},
      {"up arrow", up_arrow, 1},
      {"page down: half the range, at most the shown rows less one", below_thumb, 6},
      {"up arrow", up_arrow, 5},
  };
  for (const Step& s : steps) {
    EXPECT_TRUE(bar->hit(press(s.at)));
    EXPECT_EQ(doc_->list_top, s.list_top) << s.what;
    // The document and the control each hold the position, and a step must move both.
    EXPECT_EQ(bar->control->value(), s.list_top) << s.what;
  }
  doc_->list_top = 0;
  // Writing `list_top` directly does not move the control, so it is brought up to date before the
  // next press.
  bar->Update(false);
  // The up arrow at the top stays at the top.
  EXPECT_TRUE(bar->hit(press(up_arrow)));
  EXPECT_EQ(doc_->list_top, 0);
  // The thumb dragged to the bottom shows the last rows.
  const platform::Rect thumb = bar->control->thumbRect();
  const Point on_thumb{short(thumb.y + 2), short(thumb.x + 2)};
  // The move and the release wait in the queue before the press, because hit() follows the thumb
  // until it meets a release. They aim at the last pixel above the down arrow, the end of the
  // track.
  backend.inject(on_screen(platform::EventType::MouseMoved, Point{short(down.y - 1), on_thumb.h}));
  backend.inject(on_screen(platform::EventType::MouseUp, Point{short(down.y - 1), on_thumb.h}));
  EXPECT_TRUE(bar->hit(press(on_thumb)));
  EXPECT_EQ(doc_->list_top, 25);
  // Row 0 is layers[29], so row 25 is layers[29 - 25], the fifth from the bottom.
  EXPECT_EQ(get_indexed_floating_picture(short(doc_->list_top)), layers[4]);
}

TEST_F(LayersCard, TheLayersCardHoldsTheListBesideItsBar) {
  palette* source = build_standard_card_states();
  ASSERT_NE(source, nullptr);
  // Looks at the first state only, and the order of its objects matters to the comparison as well
  // as their types.
  auto* state = static_cast<palette_state*>(source->states.Begin());
  std::vector<short> types;
  for (TQueue* q = state->objects.Begin(); q != &state->objects; q = q->next)
    types.push_back(static_cast<palette_obj*>(q)->type);
  EXPECT_EQ(types,
            (std::vector<short>{kSliderType, kQuickDrawRectType, kScrollBarType, kPopupType, kPopupType}));
  EXPECT_NE(flo_list_control(), nullptr);
  // The list belongs to the card states, so disposing of them must also clear the global list
  // control.
  dispose_standard_card_states();
  EXPECT_EQ(flo_list_control(), nullptr);
}

}  // namespace
