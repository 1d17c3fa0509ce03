/*
 * Checks how brush objects are chosen and driven: a dab type picks a slot, the host table holds
 * the object for that slot, and the stroke entries pass points to the current object.
 * RecordingBrush and StepBitmapBrush stand in for real brushes and log the calls they get, so the
 * tests compare call order instead of pixels. StrokeFixture replaces the host's update and touch
 * functions to catch what a stroke reports. CBrushInit has to run before a test uses host.globals
 * or host.table, and a brush has to be selected before a stroke can reach it.
 */
#include <gtest/gtest.h>

#include <set>

#include "BrushObjectsHost.h"
#include "brushengine/core/BrushObjectCalls.h"
#include "brushes/BrushSlots.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/RenderedBrushUpdate.h"

namespace {

TEST(BrushSlots, DabTypesSelectTheirSlotsAndPredicates) {
  struct Case {
    int32_t dab_type;
    CBrushType slot;
    bool flat, spray, ink;
  };
  const Case cases[] = {
      {5, 0, false, false, false},   {6, 1, true, false, false},    {9, 2, false, false, false},
      {10, 3, false, false, false},  {12, 4, false, false, false},  {13, 5, false, false, false},
      {7, 6, false, false, false},   {8, 7, false, true, false},    {11, 8, false, false, false},
      {14, 9, false, false, true},   {15, 10, true, false, true},   {16, 11, false, false, true},
      {17, 12, false, true, true},   {18, 13, false, false, false}, {19, 14, false, false, false},
      {20, 15, true, false, false},  {21, 16, false, false, false}, {22, 17, false, true, false},
      {23, 18, false, false, false}, {24, 19, false, false, false}, {25, 20, true, false, false},
      {26, 21, false, false, false},
  };
  CBrushGlobals g;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dab_type);
    ASSERT_EQ(brush_slot_of_dab_type(c.dab_type), c.slot);
    RecordingBrush b(c.slot, &g);
    EXPECT_EQ(b.IsFlat(), c.flat);
    EXPECT_EQ(b.IsBristleSpray(), c.spray);
    EXPECT_EQ(b.IsLiquidInkBristleBrush(), c.ink);
  }
  // Values on either side of the range 5 to 26, and far from it, must not be given a slot.
  for (int32_t dab : {-1, 0, 4, 27, 1000}) EXPECT_FALSE(brush_slot_of_dab_type(dab)) << dab;
  // A set drops duplicates, so its size equals the slot count only if no two table entries share a
  // slot number.
  std::set<int> slots;
  for (const BrushSlot& s : kBrushSlots) slots.insert(s.slot);
  EXPECT_EQ(slots.size(), size_t(kBrushSlotCount));
}

// Host calls the stroke reports make.
std::vector<Rect> reported;
// Kept apart from the rectangles but filled in step with them: entry i is the force flag of
// rectangle i.
std::vector<bool> reported_force;
int touched = 0;

// The host functions are captureless lambdas that write to the globals above, so the constructor
// clears those first to keep one test's reports out of the next. CBrushInit follows host.Install()
// and fills the globals and table that the tests read.
struct StrokeFixture : ::testing::Test {
  StrokeFixture() {
    reported.clear(), reported_force.clear(), touched = 0;
    host.functions.output_point_update = [](Rect* r, short update, bool force) {
      EXPECT_EQ(update, 1);
      reported.push_back(*r);
      reported_force.push_back(force);
    };
    host.functions.kdwTouchCanvas = [] {
      ++touched;
      return int32_t(0);
    };
    host.Install();
    EXPECT_TRUE(CBrushInit());
    host.bdef.radius = 8;
    host.bdef.boost = 1;
    host.fore_rgb_color = 0x00123456;
  }
  // Some tests write to the global bdef directly, so it is set back to its defaults for whichever
  // test comes next.
  ~StrokeFixture() override { bdef = BrushDefinition{}; }

  // Puts a recording object in slot 0 (CamelHair) and selects it.
  RecordingBrush* SelectRecorder() {
    // The fixture owns the recorder, and the table gets a plain pointer to it. Selecting dab type
    // 5 looks up slot 0 and makes the recorder current, which already logs one SetUp, so stroke
    // tests clear the log before they start.
    recorder = std::make_unique<RecordingBrush>(CBrushType(0), host.globals);
    host.table->slot[0] = recorder.get();
    select_brush_object(5, host.fore_rgb_color);
    return recorder.get();
  }

  BrushObjectsHost host;
  std::unique_ptr<RecordingBrush> recorder;
};

// The returned state points at p instead of copying it, so p must outlive the state. Calling this
// again with the same p also moves the points of earlier states.
BrushTrackingState At(BrushSavePnt& p, int x, int y) {
  p.x = x << 16, p.y = y << 16;
  return BrushTrackingState{&p, 0, 0, 0};
}

TEST_F(StrokeFixture, InitStoresGlobalsAndAnEmptyTableThroughTheHostWords) {
  ASSERT_NE(host.globals, nullptr);
  ASSERT_NE(host.table, nullptr);
  EXPECT_EQ(host.globals->currentBrush, nullptr);
  EXPECT_EQ(host.globals->color.v, 0u);
  ASSERT_TRUE(host.globals->random);
  // Without the speckle pattern the bristle classes leave their slots empty; classes not in the
  // program too. The digital oil tool, the palette knives, the spatter brushes, the cone airbrush
  // and the rendered brush need no pattern and fill theirs.
  for (int slot = 0; slot < kBrushSlotCount; ++slot) {
    CBrush* b = host.table->slot[slot];
    const BrushClass k = kBrushSlots[slot].brush_class;
    if (slot == 21 || k == BrushClass::Knife || k == BrushClass::Spatter || k == BrushClass::PureAirbrush ||
        k == BrushClass::Rendered) {
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->Type(), slot);
    } else {
      EXPECT_EQ(b, nullptr) << slot;
    }
  }
}

// With no speckle pattern slot 0 stays empty, so a computed dab type ends up with no current
// object. The stroke entries must cope with that: the next point still answers true, and the end
// reports no rectangle and does not touch the canvas.
TEST_F(StrokeFixture, ComputedVariantWithEmptySlotHasNoObjectAndItsStrokeLaysNothing) {
  bdef.dab_type = 5;
  bdef.radius = 8;
  rendered_brush_update();
  EXPECT_EQ(host.globals->currentBrush, nullptr);
  BrushSavePnt p;
  BrushTrackingState s = At(p, 10, 10);
  brush_objects_first_point(&s);
  s = At(p, 40, 10);
  EXPECT_TRUE(brush_objects_next_point(&s));
  brush_objects_draw_end();
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(touched, 0);
}

TEST_F(StrokeFixture, SelectionChargesTheForegroundColourAndSetsUp) {
  RecordingBrush* b = SelectRecorder();
  EXPECT_EQ(host.globals->currentBrush, b);
  EXPECT_EQ(host.globals->color.v, 0x00123456u);
  EXPECT_EQ(b->calls, std::vector<std::string>{"SetUp"});

  // A colour change recharges and sets up again.
  host.fore_rgb_color = 0x00ABCDEF;
  brush_object_hooks().color_change(host.fore_rgb_color);
  EXPECT_EQ(host.globals->color.v, 0x00ABCDEFu);
  EXPECT_EQ(b->calls.size(), 2u);

  // Non-computed variants leave the objects alone; computed ones set the object up again.
  bdef.dab_type = 3;
  set_up_new_brushes();
  EXPECT_EQ(b->calls.size(), 2u);
  bdef.dab_type = 5;
  set_up_new_brushes();
  EXPECT_EQ(b->calls.size(), 3u);
}

TEST_F(StrokeFixture, StrokeStepsFollowTheQuarterRadiusRule) {
  RecordingBrush* b = SelectRecorder();
  b->calls.clear();
  BrushSavePnt p;
  // radius 8 x boost 1 x 0.25 = 2 pixels.
  BrushTrackingState s = At(p, 10, 10);
  brush_objects_first_point(&s, true);
  // The distance is taken from the last painted point, not from the last one delivered. From 10, x
  // = 12 is exactly 2 away and is skipped, while 13 is 3 away and is painted. After that 14 is
  // measured from 13 and is skipped.
  s = At(p, 12, 10);  // exactly 2: not more
  EXPECT_FALSE(brush_objects_next_point(&s));
  s = At(p, 13, 10);
  EXPECT_TRUE(brush_objects_next_point(&s));
  s = At(p, 14, 10);
  EXPECT_FALSE(brush_objects_next_point(&s));
  // CRect takes top, left, bottom, right, as the four checks on the reported rectangle show.
  b->end_rect = CRect(1, 2, 5, 6);
  brush_objects_draw_end();
  // Mirror was passed to the first point alone, yet the next step has it too, so the stroke
  // remembers it. The skipped points leave no entry.
  EXPECT_EQ(b->calls, (std::vector<std::string>{"SetUpStroke", "first mirror", "next mirror", "EndStroke"}));
  // All the points share the one variable p, which holds 13 by the time of this step. Seeing 10 as
  // the previous x shows that the engine keeps its own copy of the last painted point.
  EXPECT_EQ(b->previous_x, std::vector<int>{10});
  EXPECT_EQ(b->current_x, (std::vector<int>{10, 13}));
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].top, 1);
  EXPECT_EQ(reported[0].left, 2);
  EXPECT_EQ(reported[0].bottom, 5);
  EXPECT_EQ(reported[0].right, 6);
  EXPECT_TRUE(reported_force[0]);
  EXPECT_EQ(touched, 1);
}

TEST_F(StrokeFixture, ContinuousDepositionPaintsEveryPoint) {
  RecordingBrush* b = SelectRecorder();
  // Turns the distance rule off. Both next points repeat the place of the first one and would
  // otherwise be skipped as zero distance.
  host.bdef.continuous_time_deposition = true;
  BrushSavePnt p;
  BrushTrackingState s = At(p, 10, 10);
  brush_objects_first_point(&s);
  EXPECT_TRUE(brush_objects_next_point(&s));
  EXPECT_TRUE(brush_objects_next_point(&s));
  EXPECT_EQ(b->current_x.size(), 3u);
  // An end with an empty rectangle reports nothing and leaves the document untouched.
  brush_objects_draw_end();
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(touched, 0);
}

TEST_F(StrokeFixture, BrushSeedGetAndSet) {
  set_new_brush_seed(4242);
  EXPECT_EQ(get_new_brush_seed(), 4242);
  // Setting the same seed again has to restart the sequence, so the first draw after each set must
  // match.
  const int32_t first = host.globals->random->Random();
  set_new_brush_seed(4242);
  EXPECT_EQ(host.globals->random->Random(), first);
}

}  // namespace

#include "brushes/BitmapBrush.h"

namespace {

// Fills in the steps that CBitmapBrush leaves to its subclasses and logs their order.
// PaintNextPoint also returns a fixed rectangle through changed, while PaintFirstPoint has no such
// parameter, so the base class has something to report from the next step on.
class StepBitmapBrush : public CBitmapBrush {
 public:
  using CBitmapBrush::CBitmapBrush;
  void SetUpStroke(picture*, canvas*, user_mask*) override {}
  CPixel GetColor() override { return kPixelBlack; }
  void SetColor(CPixel) override {}
  void DoSetUp() override { calls.push_back("DoSetUp"); }
  void ComputeBristles(BrushTrackingState*, BrushTrackingState*, bool mirror) override {
    calls.push_back(mirror ? "ComputeBristles mirror" : "ComputeBristles");
  }
  void PaintFirstPoint(BrushTrackingState*, BrushTrackingState*) override {
    calls.push_back("PaintFirstPoint");
  }
  void PaintNextPoint(BrushTrackingState*, BrushTrackingState*, bool, CRect& changed) override {
    calls.push_back("PaintNextPoint");
    changed = CRect(10, 20, 30, 40);
  }
  std::vector<std::string> calls;
};

TEST_F(StrokeFixture, BitmapBrushStepsReportWhatTheyChanged) {
  StepBitmapBrush b(CBrushType(5), host.globals);
  b.SetUp();
  BrushSavePnt p;
  BrushTrackingState s = At(p, 1, 1);
  // The first point has no predecessor, so the previous state is null. The base class still
  // computes the bristles before it paints, with the mirror flag passed along.
  b.PaintVector(nullptr, &s, true, false, true);
  EXPECT_TRUE(reported.empty());  // the first point changed nothing here
  b.PaintVector(&s, &s, false, false, false);
  EXPECT_EQ(b.calls, (std::vector<std::string>{"DoSetUp", "ComputeBristles mirror", "PaintFirstPoint",
                                               "ComputeBristles", "PaintNextPoint"}));
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].top, 10);
  EXPECT_EQ(reported[0].right, 40);
  // A step in the middle of a stroke reports without force, unlike the report at the stroke's end,
  // which sets it.
  EXPECT_FALSE(reported_force[0]);
  EXPECT_EQ(touched, 1);
}

}  // namespace

#include "brushengine/StrokeOutput.h"

namespace {

// The same stroke as through the brush_objects calls, but entered with raw save points. With
// radius 8 and boost 1 the step is 2 pixels, so x = 11 is dropped and x = 20 is painted from 10,
// the last painted point.
TEST_F(StrokeFixture, EngineEntriesDriveTheCurrentObject) {
  RecordingBrush* b = SelectRecorder();
  b->calls.clear();
  host.bdef.dab_type = 5;
  host.bdef.resat = 1;
  StrokeParams params;
  StructuredCloneParams clone{};
  BrushSavePnt p{};
  p.x = 10 << 16, p.y = 10 << 16, p.pressure = 1 << 16;
  BrushEngine_brush_first_point(&p, params, clone, true);
  p.x = 11 << 16;  // within 2 pixels of the last step
  BrushEngine_brush_next_point(&p, params, clone, true);
  p.x = 20 << 16;
  BrushEngine_brush_next_point(&p, params, clone, true);
  BrushEngine_brush_draw_end();
  EXPECT_EQ(b->calls, (std::vector<std::string>{"SetUpStroke", "first mirror", "next mirror", "EndStroke"}));
  EXPECT_EQ(b->previous_x, std::vector<int>{10});
  EXPECT_EQ(b->current_x, (std::vector<int>{10, 20}));
}

}  // namespace
