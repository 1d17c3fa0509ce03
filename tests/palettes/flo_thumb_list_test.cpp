// The layers palette's list: where the parts of a row lie at each thumbnail size, scrolling to the
// current layer and after a resize, tool tips, and what clicks, Shift-clicks, eye drags, the lock
// and the group triangle do to the layers, with what they record and leave to undo.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FloatingPalettes.h"
#include "palettes/layers/FloThumbList.h"
#include "palettes/layouts/PaletteLayoutHooks.h"
#include "palettes/layers/ThumbListSettings.h"
#include "picture/commands/LayerListCommands.h"
#include "picture/commands/LayerSelect.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoFrame.h"
#include "picture/picture_test_support.h"
#include "picture/tree/LayerQueries.h"
#include "picture/tree/LayerVisitors.h"
#include "picture/commands/LayerOpTokens.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/hooks/SelectionPathHooks.h"
#include "picture/model/UndoRedo.h"
#include "scripting/script_stream_support.h"
#include "scripting/text/ScriptLines.h"
#include <sstream>

namespace {

using namespace palettes;
using namespace picturetest;

TEST(FloRowGeometry, RowsAndTheirPartsAtEachSize) {
  const Rect list{10, 0, 400, 200};
  struct Case {
    short size, list_top, index, depth;
    Rect drawn, hit, thumb, mask, lock, icon;
  } const cases[] = {
      // No thumbnails: rows of 20, the icon after the content's left.
      {14,
       0,
       0,
       0,
       {11, 1, 30, 199},
       {10, 0, 30, 199},
       {14, 23, 28, 37},
       {14, 43, 28, 57},
       {14, 182, 28, 196},
       {14, 25, 28, 39}},
      {14,
       2,
       3,
       2,
       {30, 1, 50, 199},
       {30, 0, 50, 199},
       {33, 45, 47, 59},
       {33, 65, 47, 79},
       {34, 182, 48, 196},
       {33, 47, 47, 61}},
      // Thumbnails: rows of size + 6, the icon at the row's right.
      {32,
       0,
       1,
       1,
       {48, 1, 86, 199},
       {48, 0, 86, 199},
       {51, 23, 83, 55},
       {51, 61, 83, 93},
       {70, 182, 84, 196},
       {51, 183, 65, 197}},
      {96,
       1,
       1,
       3,
       {11, 1, 112, 199},
       {10, 0, 112, 199},
       {14, 231, 110, 327},
       {14, 333, 110, 429},
       {96, 182, 110, 196},
       {14, 183, 28, 197}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(testing::Message() << "size " << c.size << " row " << c.index);
    const FloRowGeometry g = flo_row_geometry(list, c.size, c.list_top, c.index, c.depth);
    auto same = [](const Rect& a, const Rect& b) {
      return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
    };
    EXPECT_TRUE(same(g.drawn, c.drawn));
    EXPECT_TRUE(same(g.hit, c.hit));
    EXPECT_TRUE(same(g.thumb, c.thumb));
    EXPECT_TRUE(same(g.mask, c.mask));
    EXPECT_TRUE(same(g.lock, c.lock));
    EXPECT_TRUE(same(g.icon, c.icon));
    EXPECT_EQ(g.eye.right - g.eye.left, 19);
  }
}

// Where a click picks a masked layer or its mask as the painting target is where their frames are
// drawn: the two thumbnail cells, or without thumbnails the two squares after the kind icon.
TEST(FloRowGeometry, TheTargetFramesAtEachSize) {
  const Rect list{10, 0, 400, 200};
  struct Case {
    short size, index, depth;
    Rect layer_target, mask_target;
  } const cases[] = {
      {14, 0, 1, {12, 43, 30, 61}, {12, 63, 30, 81}},  // the first row, a pixel lower and shorter
      {14, 2, 2, {51, 65, 70, 84}, {51, 85, 70, 104}},
      {32, 1, 1, {51, 23, 83, 55}, {51, 61, 83, 93}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size * 100 + c.index);
    const FloRowGeometry g = flo_row_geometry(list, c.size, 0, c.index, c.depth);
    auto sides = [](const Rect& r) { return std::vector<short>{r.top, r.left, r.bottom, r.right}; };
    EXPECT_EQ(sides(g.layer_target), sides(c.layer_target));
    EXPECT_EQ(sides(g.mask_target), sides(c.mask_target));
  }
}

TEST(FloListScrolling, TheCurrentRowIsBroughtIntoViewCentredWhereItCanBe) {
  struct Case {
    short list_top, row, visible, rows, expected;
    bool moved;
  } const cases[] = {
      {0, 3, 5, 20, 0, false},                          // shows already
      {4, 8, 5, 20, 4, false},                          // the last shown row
      {4, 9, 5, 20, 7, true},                           // below: centred
      {10, 1, 5, 20, 0, true},                          // near the top
      {0, 19, 5, 20, 15, true},                         // near the end: the last rows fill the list
      {0, 17, 6, 20, 14, true}, {3, 0, 0, 1, 0, true},  // no room at all
  };
  for (Case const& c : cases) {
    bool moved = false;
    EXPECT_EQ(accomodated_list_top(c.list_top, c.row, c.visible, c.rows, &moved), c.expected)
        << c.list_top << " " << c.row << " " << c.visible << " " << c.rows;
    EXPECT_EQ(moved, c.moved);
  }
}

TEST(FloListScrolling, PageStepsAreHalfTheRangeWithinTheVisibleRows) {
  struct Case {
    short maximum, visible, step;
  } const cases[] = {{20, 5, 4}, {6, 10, 3}, {2, 10, 2}, {0, 1, 2}, {100, 40, 39}};
  for (Case const& c : cases)
    EXPECT_EQ(flo_page_step(c.maximum, c.visible), c.step) << c.maximum << " " << c.visible;
}

// A document of canvas and layers listed in a palette of the screen.
class FloList : public FloatingPalettes {
 protected:
  HostLog log;
  ScopedRestore<canvas*> current_{canvas::main_buffer};
  ScopedRestore<CThumbListSettings> settings_{CThumbListSettings::GetThumbListSettings()};
  ScopedRestore<short> height_{gnFloListHeight};
  ScopedRestore<LayerSelectionHooks> selection_{layer_selection_hooks()};
  ScopedRestore<LayerCommandHooks> commands_{layer_command_hooks()};
  std::unique_ptr<canvas> doc_;
  palette* p = nullptr;
  CFloThumbList list;
  const Rect area{0, 0, 120, 200};  // six rows of 20 without thumbnails
  std::vector<layer*> layers;       // bottom first

  void SetUp() override {
    FloatingPalettes::SetUp();
    doc_.reset(make_document(40, 40, 0x00FFFFFF));
    for (int i = 0; i < 3; ++i) {
      layers.push_back(picturetest::add(doc_.get(), make_layer(0, 0, 10, 10, 0x00FF0000)));
      layers.back()->name = TKVStringUTF8(("Layer " + std::to_string(i + 1)).c_str());
    }
    CThumbListSettings::GetThumbListSettings().FloatersThumbnailModeChange(0);
    gnFloListHeight = 0;
    p = add(20, 20, 200, 120);
    layer_selection_hooks().deselect_floater = [](canvas* doc, bool) { clear_all_selected(doc); };
  }
  void TearDown() override {
    doc_.reset();
    FloatingPalettes::TearDown();
  }
  canvas* doc() { return doc_.get(); }
  platform::Window* window() { return p->window; }
  // The middle of a row's name, or of its eye box.
  Point name_of_row(short row) { return Point{short(row * 20 + 10), 100}; }
  Point eye_of_row(short row) { return Point{short(row * 20 + 10), 8}; }
  bool click(Point where, unsigned short modifiers = 0, long when = 1000) {
    platform::Window* w = window();
    return list.OnHit(w, area, where, when, modifiers);
  }
  platform::Event mouse(platform::EventType type, Point at, bool held) {
    const platform::Rect c = platform::contentRect(*window());
    platform::Event e;
    e.type = type;
    e.where = {c.x + at.h, c.y + at.v};
    e.button = 1;
    e.buttons = held ? platform::kLeftButton : 0;
    return e;
  }
  int undo_steps() {
    int n = 0;
    for (queue* q = doc()->undo_list.next; q != &doc()->undo_list; q = q->next) ++n;
    return n;
  }
  std::vector<bool> hidden() {
    std::vector<bool> out;
    for (layer* l : layers) out.push_back(l->is_hidden());
    return out;
  }
};

TEST_F(FloList, RowsAreTopFirstWithTheDocumentLast) {
  EXPECT_EQ(list.GetLastIndex(), 4);
  EXPECT_EQ(get_indexed_floating_picture(0), layers[2]);
  EXPECT_EQ(get_indexed_floating_picture(3), static_cast<cruiser*>(doc()));
}

TEST_F(FloList, ToolTipsShowTheNameCutAt32CharactersAndTheDocumentsLabel) {
  ScopedRestore<PaletteLayoutHooks> texts{palette_layout_hooks()};
  palette_layout_hooks().list_string = [](short list, short index) {
    return list == 400 && index == 123 ? std::string("Canvas") : std::string();
  };
  layers[2]->name = TKVStringUTF8(std::string(40, 'n').c_str());
  layers[1]->name = TKVStringUTF8(std::wstring(L"\u00e9t\u00e9"));
  unsigned char text[256] = {};
  list.OnToolTip(area, name_of_row(0), text);
  EXPECT_EQ(text[0], 32);
  list.OnToolTip(area, name_of_row(1), text);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "\xC3\xA9t\xC3\xA9");
  list.OnToolTip(area, name_of_row(3), text);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "Canvas");
  list.OnToolTip(area, name_of_row(4), text);  // below the rows
  EXPECT_EQ(text[0], 0);
}

TEST_F(FloList, AResizeKeepsTheLastRowsInView) {
  doc()->list_top = 3;
  list.OnResizeHeight(80);  // four rows of 20 for four rows
  EXPECT_EQ(gnFloListHeight, 80);
  EXPECT_EQ(doc()->list_top, 0);
  doc()->list_top = 2;
  list.OnResizeHeight(80);  // unchanged height: nothing happens
  EXPECT_EQ(doc()->list_top, 2);
}

TEST_F(FloList, AClickSelectsShiftAddsAndTakesAwayAndBelowTheRowsDeselects) {
  EXPECT_TRUE(click(name_of_row(0)));
  EXPECT_TRUE(layers[2]->selected);
  EXPECT_EQ(doc()->current_layer, layers[2]);
  EXPECT_TRUE(click(name_of_row(2), platform::kShift));
  EXPECT_TRUE(layers[0]->selected && layers[2]->selected);
  EXPECT_TRUE(click(name_of_row(0), platform::kShift));
  EXPECT_FALSE(layers[2]->selected);
  EXPECT_TRUE(click(name_of_row(3), platform::kShift));  // the document row: nothing
  EXPECT_FALSE(doc()->selected);
  EXPECT_TRUE(layers[0]->selected);
  EXPECT_TRUE(click(name_of_row(4)));  // below the rows
  EXPECT_FALSE(layers[0]->selected);
  EXPECT_FALSE(click(Point{300, 10}));  // outside the list
}

TEST_F(FloList, ADoubleClickOpensTheOptionsOfTheLayersKind) {
  static std::vector<cruiser*> opened;
  opened.clear();
  layer_command_hooks().do_floater_options = [](cruiser* item) {
    opened.push_back(item);
    return true;
  };
  click(name_of_row(1), 0, 1000);
  click(name_of_row(1), 0, 1010);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], layers[1]);
  click(name_of_row(3), 0, 1100);  // the document row opens nothing
  click(name_of_row(3), 0, 1110);
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(FloList, AnEyeDragFlipsEveryRowThatSharedTheFirstRowsStateAndRecordsEach) {
  layers[1]->flags |= kCruiserHidden;  // the second row
  backend.inject(mouse(platform::EventType::MouseMoved, eye_of_row(1), true));
  backend.inject(mouse(platform::EventType::MouseUp, eye_of_row(2), false));
  EXPECT_TRUE(click(eye_of_row(0)));
  EXPECT_EQ(hidden(), (std::vector<bool>{true, true, true}));
  EXPECT_TRUE(doc()->changed);
  // Dragging back up from the bottom row shows them all again.
  backend.inject(mouse(platform::EventType::MouseUp, eye_of_row(0), false));
  EXPECT_TRUE(click(eye_of_row(2)));
  EXPECT_EQ(hidden(), (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(layers[2]->selected);  // the eye does not select
}

TEST_F(FloList, DraggingARowMovesTheLayerAndDraggingItBackLeavesItWhereItWas) {
  list.OnResizeHeight(120);  // as drawing the list sets it
  // The top layer dragged below the last layer row goes to the bottom of the document's list.
  backend.inject(mouse(platform::EventType::MouseMoved, name_of_row(1), true));
  backend.inject(mouse(platform::EventType::MouseMoved, name_of_row(2), true));
  backend.inject(mouse(platform::EventType::MouseUp, name_of_row(2), false));
  EXPECT_TRUE(click(name_of_row(0), 0, 1000));
  EXPECT_EQ(doc()->members.next, static_cast<queue*>(layers[2]));
  EXPECT_EQ(get_indexed_floating_picture(2), layers[2]);
  EXPECT_TRUE(doc()->changed);
  // Away and back again before the release: the order is as it was.
  backend.inject(mouse(platform::EventType::MouseMoved, name_of_row(0), true));
  backend.inject(mouse(platform::EventType::MouseMoved, name_of_row(1), true));
  backend.inject(mouse(platform::EventType::MouseUp, name_of_row(1), false));
  EXPECT_TRUE(click(name_of_row(1), 0, 2000));
  EXPECT_EQ(get_indexed_floating_picture(0), layers[1]);
  EXPECT_EQ(get_indexed_floating_picture(1), layers[0]);
  EXPECT_EQ(get_indexed_floating_picture(2), layers[2]);
}

// Scrolling while dragging leaves the dragged layer's row where it is: the layer moves only to the
// row the pointer reaches. Rows: Layer 3, 2, 1, the open group, its two members, the canvas; six
// show. A bottom member dragged below the list scrolls the canvas row up and stays in its group,
// as it does on its own row when nothing scrolls; a layer dragged below and back to its row stays.
TEST_F(FloList, ADragThatScrollsTheListMovesTheLayerOnlyToTheRowPointedAt) {
  cruiser_group* group = picturetest::add(doc(), make_empty_cruiser_group());
  group->open = true;
  layer* upper = picturetest::add(group, make_layer(0, 0, 4, 4, 0));
  layer* lower = picturetest::add(group, make_layer(0, 0, 4, 4, 0));
  remqueue(lower);
  insqueue(&group->members, lower);  // the bottom member
  remqueue(group);
  insqueue(&doc()->members, group);  // the group at the bottom of the document
  list.OnResizeHeight(120);
  ASSERT_EQ(list.GetLastIndex(), 7);
  ASSERT_EQ(get_indexed_floating_picture(5), lower);
  const Point below{125, 100};

  const Point back_on_row_4{short(4 * 20 + 10 - 20), 100};  // the list scrolled by one
  const struct {
    const char* what;
    short pressed;
    std::vector<Point> path;  // held, then released at the last
    short row;                // where the pressed layer ends
    bool untouched;           // nothing moved at any time
  } cases[] = {
      {"the bottom member below the list", 5, {below, below}, 5, true},
      {"the upper member below and back to its row", 4, {below, back_on_row_4, back_on_row_4}, 4, false},
      {"the bottom member below, then one row up", 5, {below, back_on_row_4, back_on_row_4}, 4, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    doc()->list_top = 0;
    doc()->changed = false;
    cruiser* pressed = get_indexed_floating_picture(c.pressed);
    for (std::size_t i = 0; i + 1 < c.path.size(); ++i)
      backend.inject(mouse(platform::EventType::MouseMoved, c.path[i], true));
    backend.inject(mouse(platform::EventType::MouseUp, c.path.back(), false));
    const int steps = undo_steps();
    EXPECT_TRUE(click(name_of_row(c.pressed), 0, 5000 + c.pressed * 1000));
    EXPECT_EQ(doc()->list_top, 1) << "the canvas row scrolled into view";
    EXPECT_EQ(get_indexed_floating_picture(c.row), pressed);
    EXPECT_EQ(undo_steps(), c.row == c.pressed ? steps : steps + 1);
    EXPECT_EQ(doc()->changed, !c.untouched);
    {
      bool still = false;
      for (queue* q = group->members.next; q != &group->members; q = q->next) still = still || q == pressed;
      EXPECT_TRUE(still) << "the member stays in its group";
    }
  }
  EXPECT_EQ(lower->prev, upper) << "the bottom member ends above the other";
}

// The same upwards: Layer 2, the first row shown, held above the list scrolls Layer 3's member into
// view, where it may not go; brought down a row it then moves down a row.
TEST_F(FloList, ADragScrolledUpAndBlockedByAnImageLayersMembersStillMovesDown) {
  layer* member = picturetest::add(static_cast<cruiser_group*>(layers[2]), make_layer(0, 0, 4, 4, 0));
  list.OnResizeHeight(120);
  ASSERT_EQ(get_indexed_floating_picture(1), member);  // Layer 3, its member, Layer 2, Layer 1
  doc()->list_top = 2;
  backend.inject(mouse(platform::EventType::MouseMoved, Point{-5, 100}, true));
  backend.inject(mouse(platform::EventType::MouseMoved, Point{50, 100}, true));
  backend.inject(mouse(platform::EventType::MouseUp, Point{50, 100}, false));
  EXPECT_TRUE(click(name_of_row(0)));
  EXPECT_EQ(doc()->list_top, 1);
  EXPECT_EQ(get_indexed_floating_picture(3), layers[1]) << "Layer 2 went down below Layer 1";
  EXPECT_EQ(doc()->members.next, static_cast<queue*>(layers[1]));
}

TEST_F(FloList, TheLockFlipsALayerButNotTheDocument) {
  const FloRowGeometry row = flo_row_geometry(area, 14, 0, 0, 1);
  const Point lock{short(row.lock_hit.top + 2), short(row.lock_hit.left + 2)};
  EXPECT_TRUE(click(lock));
  EXPECT_TRUE(layers[2]->flags & kCruiserLocked);
  EXPECT_TRUE(click(lock));
  EXPECT_FALSE(layers[2]->flags & kCruiserLocked);
  const Point doc_lock{short(lock.v + 60), lock.h};
  EXPECT_TRUE(click(doc_lock));
  EXPECT_FALSE(doc()->flags & kCruiserLocked);
}

TEST_F(FloList, TheTriangleOpensAndClosesAGroupAndItsMembersFollowInTheRows) {
  cruiser_group* group = picturetest::add(doc(), make_empty_cruiser_group());
  group->name = TKVStringUTF8("Group");
  picturetest::add(group, make_layer(0, 0, 4, 4, 0));
  ASSERT_EQ(list.GetLastIndex(), 5);
  const FloRowGeometry row = flo_row_geometry(area, 14, 0, 0, 1);
  const Point triangle{short(row.thumb.top + 2), short(row.thumb.left + 2)};
  EXPECT_TRUE(click(triangle));
  EXPECT_TRUE(group->open);
  EXPECT_EQ(list.GetLastIndex(), 6);
  EXPECT_TRUE(click(triangle));
  EXPECT_FALSE(group->open);
}

TEST_F(FloList, DrawingPaintsEveryRowAndTheSeparatorsWithoutADocumentOnlyWhite) {
  platform::Window* w = window();
  list.OnDraw(w, area);
  const platform::Point o = platform::contentOrigin(*w);
  auto at = [&](int h, int v) { return w->surface().pixel(o.x + h, o.y + v) & 0xFFFFFF; };
  EXPECT_EQ(at(100, 20), kRowSeparator);  // between the first two rows
  EXPECT_EQ(at(100, 80), kRowSeparator);  // after the document row
  canvas::main_buffer = nullptr;
  list.OnDraw(w, area);
  EXPECT_EQ(at(100, 20), 0xFFFFFFu);
}

}  // namespace

// The list's actions recorded into a script: printed as text, read back, and played on the list as
// it was before, they leave it as the clicks did; a reorder is also one undo step.
class FloListScript : public FloList {
 protected:
  ScopedHook<SelectionPathHooks> paths_{selection_path_hooks(), SelectionPathHooks{path_of, item_of}};
  SessionChannelPtr recording;

  void SetUp() override {
    FloList::SetUp();
    ASSERT_TRUE(init_undo_vector(kUndoPoolCapacity));
    ASSERT_TRUE(initialize_scripts(layer_script_handlers()));
    playback_script_version() = 5;
    recording = open_memory_writer(true);
    // Blanks anywhere in a name must survive the script's text.
    const char* names[] = {"Lake", " Far hills", "Sky wash "};
    for (int i = 0; i < 3; ++i) layers[std::size_t(i)]->name = TKVStringUTF8(names[i]);
  }
  void TearDown() override {
    recording.reset();
    terminate_scripts();
    playback_script_version() = 0;
    release_undo_vector();
    FloList::TearDown();
  }
  static std::string path_of(canvas* doc, queue const* q) {
    if (q == &doc->members) return "head";
    return q == doc ? "canvas" : name_of(static_cast<cruiser const*>(q));
  }
  static queue* item_of(canvas* doc, std::string_view text) {
    if (text == "head") return &doc->members;
    for (short i = 0; i < number_of_floating_pictures(doc); ++i)
      if (cruiser* c = get_indexed_floating_picture(i); name_of(c) == text) return c;
    return nullptr;
  }
  // The text of the recording read back line by line, as a script file is imported.
  Bytes reread(const std::string& text) {
    auto writer = open_memory_writer(false);
    std::istringstream lines(text);
    std::string line, rest, first;
    std::vector<std::string> all;
    while (std::getline(lines, line)) all.push_back(line);
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (all[i].empty() || all[i][0] == ' ') continue;
      std::string more;
      for (std::size_t j = i + 1; j < all.size() && !all[j].empty() && all[j][0] == ' '; ++j)
        more += all[j] + "\n";
      std::istringstream continuation(more);
      init_scriptin_stream(continuation);
      EXPECT_TRUE(parse_script_line(writer.get(), all[i])) << all[i];
      term_scriptin_stream();
    }
    return bytes_of(*writer);
  }
  std::string order() {
    std::string s;
    for (short i = 0; i < number_of_floating_pictures(doc()); ++i) {
      cruiser* c = get_indexed_floating_picture(i);
      s += name_of(c) + (c->is_hidden() ? "-" : "+") + " ";
    }
    return s;
  }
};

TEST_F(FloListScript, AnEyeDragAndAReorderPlayBackFromTheirTextToTheSameList) {
  list.OnResizeHeight(120);
  const std::string before = order();
  // Hide the top two rows by a drag over their eyes, then drag the top row below the others.
  backend.inject(mouse(platform::EventType::MouseUp, eye_of_row(1), false));
  EXPECT_TRUE(click(eye_of_row(0)));
  backend.inject(mouse(platform::EventType::MouseMoved, name_of_row(1), true));
  backend.inject(mouse(platform::EventType::MouseMoved, name_of_row(2), true));
  backend.inject(mouse(platform::EventType::MouseUp, name_of_row(2), false));
  EXPECT_TRUE(click(name_of_row(0), 0, 5000));
  const std::string after = order();
  ASSERT_NE(after, before);
  const std::string text = print_stream(bytes_of(*recording));
  EXPECT_NE(text.find("floater_list_attributes"), std::string::npos) << text;
  EXPECT_NE(text.find("floater_move"), std::string::npos) << text;

  // The reorder is one step of undo; the eyes are not.
  undo(false);
  EXPECT_EQ(get_indexed_floating_picture(0), layers[2]);
  redo();
  EXPECT_EQ(order(), after);

  // Back to how it was, then the text played.
  undo(false);
  for (layer* l : layers) l->flags &= ~kCruiserHidden;
  ASSERT_EQ(order(), before);
  EXPECT_TRUE(run_stream(reread(text), kHandlerPlayBack));
  EXPECT_EQ(order(), after);
}
