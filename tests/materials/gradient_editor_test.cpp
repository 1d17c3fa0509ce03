// The gradient editor's working state: the points it starts from, clicks on the bar, drags, keys,
// the slope slider and Straight, and Cancel putting back the gradient as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "MaterialAlerts.h"
#include "MaterialScratch.h"
#include "base/Event.h"
#include "base/ResourceStore.h"
#include "colour/CurrentColors.h"
#include "materials/gradients/GradientEditor.h"

namespace {

// Calls the gradient editor's hit, drag, key and slider functions directly and reads the outcome
// from eg_state and from the record bytes in gradient_state.global_ramp. A case makes a gradient
// current first and then calls load_new_ramp, which turns the current gradient into the points
// being edited. Positions run from 0 to 65536, and interps holds one transition for each gap
// between neighbouring points. Since the state is global, clicks and keys in a case build on those
// before them until the next Open.
GradientRecord Table(int n) {
  GradientRecord r;
  r.kind = kGradientColourTable;
  r.count = int16_t(n);
  // Entry i has the value i in all three channels, so a colour tells its index: 0x161616 is entry
  // 22 and 0x1D1D1D is entry 29.
  for (int i = 0; i < n; ++i) r.colors.push_back(uint32_t(i) * 0x010101u);
  return r;
}

// Makes a record of points at the given positions, which must be in rising order and not empty, as
// size() - 1 would wrap round. Point i has the colour 0x100000 * i, so it can be recognised after
// it moves.
GradientRecord Points(std::vector<int32_t> positions) {
  GradientRecord r;
  r.kind = kGradientPoints;
  r.count = int16_t(positions.size());
  for (size_t i = 0; i < positions.size(); ++i)
    r.points.push_back({0, positions[i], uint32_t(0x100000 * i), 0});
  r.transitions.assign(positions.size() - 1, {0, kMixRgb, 32768});
  return r;
}

class GradientEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    // The two-colour gradient takes its ends from these, so the opening case expects white first
    // and red last.
    back_rgb_color = 0x00FFFFFF;
    fore_rgb_color = 0x00FF0000;
  }
  // Opens the editor on `record` as the current gradient named `name`.
  void Open(const GradientRecord& record, const std::string& name = "Mine") {
    set_current_gradient(gradient_record_bytes(record), name);
    load_new_ramp();
  }
  std::vector<int32_t> Positions() const {
    std::vector<int32_t> out;
    for (const GradientPoint& p : eg_state.points) out.push_back(p.position);
    return out;
  }
  // Four rows below the top edge, so the row is inside the bar and the column alone decides the
  // outcome.
  Point OnBar(short column) const { return {short(kRampRect.top + 4), column}; }
  // The row at the bar's lower edge, where a click picks up an existing point and does not add
  // one.
  Point OnPoint(int i) const {
    return {short(kRampRect.bottom), eg_column_of(eg_state.points[size_t(i)].position)};
  }

  // Declared first, so it is destroyed last, after the editor state, the colours and the hooks
  // have been put back.
  MaterialScratch scratch;
  MaterialAlerts alerts;
  ScopedRestore<ColourState> keepColours{colour_state};
  ScopedRestore<GradientEditorState> keepEditor{eg_state};
};

TEST_F(GradientEditor, OpeningTurnsEveryKindIntoPoints) {
  // These two colours are deliberately unlike the current ones; neither may appear among the
  // editor's points.
  GradientRecord two;
  two.kind = kGradientTwoColour;
  two.colors = {0x123456, 0x654321};
  struct Case {
    const char* what;
    GradientRecord record;
    size_t points;
    uint32_t first, last;
  } cases[] = {
      {"two colours: background to current", two, 2, 0xFFFFFF, 0xFF0000},
      {"a table of three", Table(3), 3, 0x000000, 0x020202},
      {"a table of 23", Table(23), 23, 0x000000, 0x161616},
      {"a table of 30: sampled to 24 points", Table(30), 24, 0x000000, 0x1D1D1D},
      {"a table of one", Table(1), 2, 0x000000, 0x000000},
      {"points", Points({0, 20000, 65536}), 3, 0x000000, 0x200000},
  };
  for (const Case& c : cases) {
    Open(c.record);
    ASSERT_EQ(eg_state.points.size(), c.points) << c.what;
    EXPECT_EQ(eg_state.interps.size(), c.points - 1) << c.what;
    EXPECT_EQ(eg_state.points.front().position, 0) << c.what;
    EXPECT_EQ(eg_state.points.back().position, 65536) << c.what;
    EXPECT_EQ(eg_state.points.front().color, c.first) << c.what;
    EXPECT_EQ(eg_state.points.back().color, c.last) << c.what;
    // Opening also writes the points back to the current gradient, whatever kind it was before.
    const GradientRecord now =
        gradient_record_parse(gradient_state.global_ramp.data(), long(gradient_state.global_ramp.size()));
    EXPECT_EQ(now.kind, kGradientPoints) << c.what << ": written back";
    EXPECT_EQ(now.points.size(), c.points) << c.what;
  }
  Open(Table(30));
  // Sampling 30 entries to 24 points leaves 23 gaps, so the second point is at 65536 / 23 = 2849,
  // rounded down.
  EXPECT_EQ(eg_state.points[1].position, 65536 / 23) << "points at i / 23";
}

TEST_F(GradientEditor, ClicksOnTheBarAddPointsInsideItOnly) {
  // Opened once for the whole table: the refused clicks must leave the two points alone, and the
  // accepted one makes three.
  Open(Table(2));
  int drag = -1;
  struct Case {
    const char* what;
    Point where;
    EditorHit hit;
    size_t points;
  } cases[] = {
      {"the first column", OnBar(kRampRect.left), EditorHit::kNothing, 2},
      {"the last column", OnBar(short(kRampRect.right - 1)), EditorHit::kNothing, 2},
      {"above the bar", {short(kRampRect.top - 2), 100}, EditorHit::kNothing, 2},
      {"inside", OnBar(100), EditorHit::kNewPoint, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(grad_editor_hit(c.where, false, drag), c.hit) << c.what;
    EXPECT_EQ(eg_state.points.size(), c.points) << c.what;
  }
  // A new point is selected and handed back as the one to drag, so the same press can go on to
  // move it.
  EXPECT_EQ(eg_state.point_selected, 1);
  EXPECT_EQ(drag, 1);
  EXPECT_EQ(eg_state.points[1].position, eg_position_of(100));
  // The option key takes the current colour.
  grad_editor_hit(OnBar(150), true, drag);
  EXPECT_EQ(eg_state.points[2].color, eg_state.points[1].color) << "the first pick made it current";

  // 24 points is the most the editor holds, the same number to which a longer table is sampled.
  Open(Table(24));
  EXPECT_EQ(grad_editor_hit(OnBar(101), false, drag), EditorHit::kNothing) << "a 25th point";
  EXPECT_EQ(eg_state.points.size(), 24u);
}

TEST_F(GradientEditor, DraggingPastANeighbourReordersAndKeepsTheSelection) {
  Open(Points({0, 16384, 32768, 49152, 65536}));
  const uint32_t dragged = eg_state.points[1].color;
  int drag = -1;
  ASSERT_EQ(grad_editor_hit(OnPoint(1), false, drag), EditorHit::kPoint);
  ASSERT_EQ(drag, 1);
  // Column 160 lies beyond the points at 32768 and 49152, so the dragged point moves from index 1
  // to 3. The returned index has to be passed to the next drag, as the old one now names a
  // neighbour.
  drag = grad_editor_drag(drag, 160);
  EXPECT_EQ(drag, 3);
  EXPECT_EQ(eg_state.point_selected, 3);
  EXPECT_EQ(eg_state.points[3].color, dragged);
  const std::vector<int32_t> positions = Positions();
  EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
  // Never past the last point, nor before the first.
  drag = grad_editor_drag(drag, 500);
  // A column far to the right is held back at the last point, so the index stays 3 and the end
  // keeps its place at 65536.
  EXPECT_EQ(drag, 3);
  EXPECT_EQ(eg_state.points.back().position, 65536);
  drag = grad_editor_drag(drag, -40);
  // Dragging far to the left passes both neighbours again but stops behind the first point, whose
  // colour 0 shows that it was not replaced.
  EXPECT_EQ(drag, 1);
  EXPECT_EQ(eg_state.points.front().color, 0u);
}

TEST_F(GradientEditor, KeysWalkMoveAndDeletePoints) {
  Open(Points({0, 30000, 65536}));
  int drag = -1;
  // Starts from the last point, so that the first Tab has to wrap round.
  grad_editor_hit(OnPoint(2), false, drag);
  // One column to the right of the bar's left edge, as a position: the distance an arrow key moves
  // a point.
  const int32_t step = eg_position_of(short(kRampRect.left + 1));
  struct Case {
    std::uint32_t key;
    int selected;
    std::vector<int32_t> positions;
  } cases[] = {
      {platform::kKeyTab, 0, {0, 30000, 65536}},  // after the last, the first
      {platform::kKeyEnd, 2, {0, 30000, 65536}},
      {platform::kKeyDelete, 2, {0, 30000, 65536}},  // the last point stays
      {platform::kKeyHome, 0, {0, 30000, 65536}},
      {platform::kKeyArrowRight, 0, {0, 30000, 65536}},  // the first point does not move
      {platform::kKeyTab, 1, {0, 30000, 65536}},
      {platform::kKeyArrowRight, 1, {0, 30000 + step, 65536}},
      {platform::kKeyArrowLeft, 1, {0, 30000, 65536}},
      {platform::kKeyBackspace, kNoneSelected, {0, 65536}},
  };
  // The rows are one sequence and cannot be reordered: each key acts on the selection and
  // positions left by the row before.
  for (const Case& c : cases) {
    grad_editor_key(c.key);
    EXPECT_EQ(eg_state.point_selected, c.selected) << c.key;
    EXPECT_EQ(Positions(), c.positions) << c.key;
  }
  // Removing the middle point also removes a transition, which keeps interps one shorter than
  // points.
  EXPECT_EQ(eg_state.interps.size(), 1u);
  EXPECT_FALSE(eg_state.slider_visible);
  EXPECT_FALSE(grad_editor_key(platform::kKeyTab)) << "nothing selected";
}

TEST_F(GradientEditor, TheSlopeSliderAndStraightShapeThePoints) {
  Open(Points({0, 30000, 65536}));
  int drag = -1;
  grad_editor_hit(OnPoint(1), false, drag);
  EXPECT_TRUE(eg_state.slider_visible);
  EXPECT_FALSE(eg_state.popup_visible);
  slope_update(0);
  // The slider runs backwards: its low end gives the steepest slope, 3.0 in 16.16 fixed point, and
  // its high end gives 0.
  EXPECT_EQ(eg_state.points[1].slope, 3 * 65536);
  slope_update(65536);
  EXPECT_EQ(eg_state.points[1].slope, 0);
  toggle_eg_straight();
  EXPECT_FALSE(eg_state.slider_visible);
  for (const GradientTransition& t : eg_state.interps) EXPECT_TRUE(t.flags & kTransitionStraight);
  slope_update(0);
  // The slope was 0 before Straight was switched on; had the call taken effect, it would be 3 *
  // 65536 again.
  EXPECT_EQ(eg_state.points[1].slope, 0) << "no slope while straight";
  // A transition: the pop-up shows and sets its mix.
  ASSERT_EQ(grad_editor_hit({short(kRampRect.top - 10), eg_marker_column(1)}, false, drag),
            EditorHit::kTransition);
  // Slider and pop-up go with different selections: a point shows the first, a transition the
  // second, and picking a transition drops the selected point.
  EXPECT_TRUE(eg_state.popup_visible);
  EXPECT_EQ(eg_state.point_selected, kNoneSelected);
  set_eg_mix(kMixHsvFalling);
  const GradientRecord now =
      gradient_record_parse(gradient_state.global_ramp.data(), long(gradient_state.global_ramp.size()));
  // Read from the stored bytes and not from eg_state, to show that setting the mix writes the
  // gradient back at once.
  EXPECT_EQ(now.transitions[1].mix, kMixHsvFalling);
}

TEST_F(GradientEditor, CancelPutsBackTheGradientAsItWas) {
  // One stored in the library reloads from it.
  const std::string library = scratch.path("Gradients");
  {
    platform::ResourceStore& store = platform::ResourceStore::Instance();
    platform::CurrentResourceFileScope keep;
    ASSERT_EQ(store.CreateFile(library), platform::kResOK);
    const std::int16_t file = store.OpenFile(library, platform::kResPermReadWrite);
    store.Add(gradient_record_bytes(Table(3)), kGradientItemType, 128, "Stored");
    // The file is closed before open_ramp_file opens the same path below.
    store.CloseFile(file);
  }
  ASSERT_TRUE(open_ramp_file(library));
  ASSERT_TRUE(set_ramp("Stored"));
  // Copied before load_new_ramp, which rewrites the colour table as points. Cancel must therefore
  // undo that change of kind as well as the added point.
  const std::vector<uint8_t> stored = gradient_state.global_ramp;
  load_new_ramp();
  int drag = -1;
  grad_editor_hit(OnBar(60), false, drag);
  grad_editor_cancel();
  EXPECT_EQ(gradient_state.global_ramp, stored);
  EXPECT_EQ(gradient_state.global_ramp_name, "Stored");

  // One that the library lacks (captured, never saved) comes back from the copy kept at opening.
  set_current_gradient(gradient_record_bytes(Table(5)), "Captured");
  const std::vector<uint8_t> captured = gradient_state.global_ramp;
  load_new_ramp();
  grad_editor_hit(OnBar(60), false, drag);
  // Deletes the point just added, which is still selected. The five points are back, but the bytes
  // still differ from the captured table, so Cancel has work to do.
  grad_editor_key(platform::kKeyDelete);
  grad_editor_cancel();
  EXPECT_EQ(gradient_state.global_ramp, captured);
  EXPECT_EQ(gradient_state.global_ramp_name, "Captured");
}

}  // namespace
