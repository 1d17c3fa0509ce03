// The layers list as the Layers card shows it, compared with reviewed reference pictures: a
// document with three image layers (one hidden, one locked), an open group with a member and a
// layer with a layer mask at each thumbnail size; then after a click and a Shift-click, an eye drag
// over three rows, a drag into the group, a renamed row, and thirty layers scrolled by the bar.
// Run with JOT_WRITE_REFERENCES=1 to write the pictures anew (then look at them before keeping them).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FloatingPalettes.h"
#include "ReferenceScreens.h"
#include "TestPaths.h"
#include "base/ResourceStore.h"
#include "palettes/layouts/PaletteLayoutHooks.h"
#include "palettes/layers/FloThumbList.h"
#include "palettes/controls/PaletteScrollBar.h"
#include "palettes/layers/ThumbListSettings.h"
#include "palettes/layers/Thumbnails.h"
#include "picture/commands/LayerSelect.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerMask.h"
#include "picture/picture_test_support.h"
#include "picture/tree/LayerQueries.h"
#include "platform/controls/ScrollBar.h"

namespace {

using namespace palettes;
using namespace picturetest;

constexpr int kTolerance = 24;  // anti-aliased text

class LayersListScreen : public FloatingPalettes {
 protected:
  HostLog log;
  ScopedRestore<canvas*> current_{canvas::main_buffer};
  ScopedRestore<CThumbListSettings> settings_{CThumbListSettings::GetThumbListSettings()};
  ScopedRestore<short> height_{gnFloListHeight};
  ScopedRestore<LayerSelectionHooks> selection_{layer_selection_hooks()};
  std::unique_ptr<canvas> doc_;
  palette* p = nullptr;
  CFloThumbList list;
  const Rect area{0, 0, 300, 185};
  std::vector<layer*> layers;  // bottom first
  cruiser_group* group = nullptr;

  void SetUp() override {
    FloatingPalettes::SetUp();
    resources = platform::ResourceStore::Instance().OpenFile(BinaryDir() + "/resources/Jotterine.rsrc");
    ASSERT_NE(resources, -1) << "the program's resource file holds the list's pictures";
    palette_layout_hooks().list_string = [](short list, short index) {
      return list == kFloListTextList && index == kFloListDocumentText ? std::string("Canvas")
                                                                       : std::string();
    };
    register_layer_list_procedures();
    doc_.reset(make_document(60, 80, 0x00FFFFFF));
    doc_->thumbnails = new CThumbnailCache;
    layer_selection_hooks().deselect_floater = [](canvas* doc, bool) { clear_all_selected(doc); };
    gnFloListHeight = 0;
    p = add(20, 20, 200, 300);
  }
  void TearDown() override {
    doc_.reset();
    if (resources != -1) platform::ResourceStore::Instance().CloseFile(resources);
    FloatingPalettes::TearDown();
  }
  std::int16_t resources = -1;
  ScopedRestore<PaletteLayoutHooks> texts_{palette_layout_hooks()};
  layer* image(const char* name, Rect at, std::uint32_t colour, cruiser_group* into = nullptr) {
    layer* l = picturetest::add(
        into ? into : doc_.get(),
        make_layer(at.top, at.left, short(at.bottom - at.top), short(at.right - at.left), colour));
    l->name = TKVStringUTF8(name);
    return l;
  }
  // Bottom to top: a masked layer, a hidden one, the open group with its member, a locked one.
  void build() {
    layers.push_back(image("Masked", {10, 10, 50, 50}, 0x003060C0));
    EXPECT_TRUE(new_layer_mask(layers.back(), layers.back()->bounds, 0x80));
    layers.push_back(image("Hidden", {0, 30, 30, 80}, 0x0020A040));
    layers.back()->flags |= kCruiserHidden;
    group = picturetest::add(doc_.get(), make_empty_cruiser_group());
    group->name = TKVStringUTF8("Group");
    group->open = true;
    layers.push_back(image("Member", {20, 20, 40, 60}, 0x00C0A020, group));
    layers.push_back(image("Locked", {30, 0, 60, 40}, 0x00C03030));
    layers.back()->flags |= kCruiserLocked;
  }
  void size(short mode) {
    CThumbListSettings::GetThumbListSettings().FloatersThumbnailModeChange(mode);
    gnFloListHeight = 0;
  }
  // The list drawn afresh, and only the palette compared.
  void look(const std::string& name) {
    p->window->surface().fill(0xFFFF00FF);  // what the list does not paint shows up magenta
    list.OnDraw(p->window, area);
    const platform::Point o = platform::contentOrigin(*p->window);
    platform::Surface shot(area.right - area.left, area.bottom - area.top);
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x)
        shot.setPixel(x, y, p->window->surface().pixel(o.x + x, o.y + y));
    referencescreens::ExpectLikeReference(shot, name, kTolerance);
  }
  short row_height() {
    return short(CFloThumbList::ThumbSize() + 6 > 20 ? CFloThumbList::ThumbSize() + 6 : 20);
  }
  Point name_of_row(short row) { return Point{short(row * row_height() + row_height() / 2), 150}; }
  Point eye_of_row(short row) { return Point{short(row * row_height() + row_height() / 2), 8}; }
  platform::Event mouse(platform::EventType type, Point at, bool held) {
    const platform::Rect c = platform::contentRect(*p->window);
    platform::Event e;
    e.type = type;
    e.where = {c.x + at.h, c.y + at.v};
    e.button = 1;
    e.buttons = held ? platform::kLeftButton : 0;
    return e;
  }
  bool click(Point where, unsigned short modifiers = 0, long when = 1000) {
    return list.OnHit(p->window, area, where, when, modifiers);
  }
};

TEST_F(LayersListScreen, TheRowsAtEachThumbnailSize) {
  build();
  const struct {
    short mode;
    const char* name;
  } sizes[] = {{0, "layers-list-14.png"}, {1, "layers-list-32.png"}, {3, "layers-list-96.png"}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(s.name);
    size(s.mode);
    look(s.name);
  }
}

TEST_F(LayersListScreen, ClicksEyesAndADragIntoTheGroup) {
  build();
  size(0);
  list.OnResizeHeight(short(area.bottom - area.top));
  // Rows: Locked, Group, Member, Hidden, Masked, the document.
  EXPECT_TRUE(click(name_of_row(0)));
  EXPECT_TRUE(click(name_of_row(4), platform::kShift, 2000));
  look("layers-list-selected.png");
  // Over the eyes of Member, Hidden and Masked: Member and Masked hide, Hidden stays hidden.
  backend.inject(mouse(platform::EventType::MouseMoved, eye_of_row(3), true));
  backend.inject(mouse(platform::EventType::MouseUp, eye_of_row(4), false));
  EXPECT_TRUE(click(eye_of_row(2), 0, 3000));
  EXPECT_TRUE(layers[0]->is_hidden() && layers[1]->is_hidden() && layers[2]->is_hidden());
  look("layers-list-eyes.png");
  // Locked dragged onto the group's row lands above its member, inside the group.
  backend.inject(mouse(platform::EventType::MouseMoved, name_of_row(1), true));
  backend.inject(mouse(platform::EventType::MouseUp, name_of_row(1), false));
  EXPECT_TRUE(click(name_of_row(0), 0, 4000));
  bool in_group = false;
  for (queue* q = group->members.next; q != &group->members; q = q->next)
    in_group = in_group || q == layers[3];
  EXPECT_TRUE(in_group);
  // And renamed, as the options dialog renames it.
  layers[3]->name = TKVStringUTF8("Renamed");
  look("layers-list-moved.png");
}

TEST_F(LayersListScreen, ThirtyLayersScrolledByTheBar) {
  for (int i = 1; i <= 30; ++i)
    image(("Layer" + std::to_string(i)).c_str(), {0, 0, 10, 10}, 0x00101010u * std::uint32_t(i % 16));
  size(0);
  list.OnResizeHeight(short(area.bottom - area.top));
  const Rect bar_area{area.top, area.right, area.bottom, short(area.right + 15)};
  scroll_bar_object bar(1, kClickable, p, &bar_area, nullptr);
  const unsigned char kind[] = "\014Floater List";
  std::copy(kind, kind + sizeof kind, bar.kind);
  bar.make_control(true, 0, 0, 0);
  bar.Update(false);
  const platform::Rect down = bar.control->downArrowRect();
  platform::Event press;
  press.type = platform::EventType::MouseDown;
  press.where = {down.x + 2, down.y - 4};  // below the thumb: a page
  press.button = 1;
  EXPECT_TRUE(bar.hit(press));
  EXPECT_GT(doc_->list_top, 0);
  look("layers-list-scrolled.png");
}

}  // namespace
