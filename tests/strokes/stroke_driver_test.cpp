// The stroke driver: the drawing target it chooses, the cancel poll, the kept stroke and its
// expression data, centring, the end-of-stroke alerts, and a cancelled stroke through the engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "TestHost.h"  // the brush engine tests' host fixture
#include "brushengine/core/PenProcedures.h"
#include "brushengine/StrokeOutput.h"
#include "brushlibrary/BrushObjectHooks.h"
#include "brushlibrary/BrushVariables.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/model/Canvas.h"
#include "picture/records/CanvasRecords.h"
#include "picture/records/Frisket.h"
#include "picture/hooks/LayerOpsHooks.h"
#include "picture/pixels/MaskReads.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/model/Picture.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoSave.h"
#include "picture/records/UserMask.h"
#include "raster/BrushState.h"
#include "raster/RIP.h"
#include "strokes/BrushCautionIcon.h"
#include "strokes/DrawingTarget.h"
#include "brushengine/core/BrushEngineState.h"
#include "picture/model/PictureState.h"
#include "raster/RandomStreams.h"
#include "strokes/StrokeBuffer.h"
#include "strokes/StrokeDriver.h"
#include "strokes/StrokeHooks.h"
#include "strokes/StrokeReplay.h"
#include "strokes/StrokeUpdates.h"
#include "strokes/UserCancel.h"

namespace {

constexpr int32_t kOne = 0x10000;

uint32_t now;
uint32_t Now() { return now; }
int cancel_polls;
bool cancel_waiting;
bool TakeCancel() {
  ++cancel_polls;
  const bool was = cancel_waiting;
  cancel_waiting = false;
  return was;
}
int aborts;
void Abort() { ++aborts; }
std::vector<short> cautions, stops;
void Caution(short id) { cautions.push_back(id); }
void Stop(short id) { stops.push_back(id); }
bool layer_new;
uint8_t prefs1;

// The engine with a recording store: a 3 x 3 dab of radius 2.
int dabs;
std::vector<Point> dab_places;
void CountingStore(void*, Point at, void*, void*, BrushStateRec*) {
  ++dabs;
  dab_places.push_back(at);
}

struct Engine : TestHost {
  Engine() {
    bdef.advance = 0.25f;
    bdef.min_advance = 1.0f;
    pen.nrows = pen.ncols = 3;
    pen.row_origin = pen.col_origin = 1;
    pen_handle = &pen;
    set.radius = 2 * kOne;
    set.nphases = 1;
    set.phase_pens[0] = &pen_handle;
    sets[0] = &set;
    pen_vector = sets;
    nvector = 1;
    context.draw_extents_timestamp = &timestamp;
    Install();
    set_storeproc(CountingStore);
    for (int i = 0; i < 4; ++i) saved_backwards[i] = pdef_backwards[i];
    pdef_backwards[0] = pdef_backwards[3] = kOne;
    pdef_backwards[1] = pdef_backwards[2] = 0;
    dabs = 0;
    dab_places.clear();
  }
  ~Engine() {
    for (int i = 0; i < 4; ++i) pdef_backwards[i] = saved_backwards[i];
  }
  pen_header pen;
  pen_header* pen_handle = nullptr;
  aa_pen set;
  aa_pen* sets[1] = {};
  uint32_t timestamp = 0;
  int32_t saved_backwards[4] = {};
};

// A document (current), the driver's hooks and a clock of our own; everything restored after.
struct Driver {
  Driver() : saved_host(stroke_hooks()), saved_ticks(stroke_ticks), saved_picture_hooks(picture_hooks()) {
    EXPECT_TRUE(RIP_init());
    EXPECT_TRUE(init_undo_vector(4));
    doc = make_picture(200, 300, TKVStringUTF8(), 0x00FFFFFF, false);
    canvas::main_buffer = doc;
    stroke_ticks = Now;
    now = 1000;
    cancel_polls = aborts = 0;
    cancel_waiting = layer_new = false;
    prefs1 = 0;
    cautions.clear();
    stops.clear();
    StrokeHooks& h = stroke_hooks();
    h.take_cancel_key = TakeCancel;
    h.abort_current_tool = Abort;
    h.caution_alert = Caution;
    h.layer_is_new = [](layer*) { return layer_new; };
    h.prefs_byte1 = [] { return prefs1; };
    picture_hooks().stop_alert = Stop;
    painting_preferences().preserve_transparency = &preserve;
    painting_preferences().pick_up_underlying_color = &pickup;
    reset_user_cancel_poll();
    ::bdef = BrushDefinition{};
  }
  ~Driver() {
    clear_drawing_buffer();
    canvas::main_buffer = nullptr;
    doc->current_layer = nullptr;
    doc->selected_mask = nullptr;
    for (layer* l : layers) l->Dispose();
    delete doc;
    release_undo_vector();
    stroke_hooks() = saved_host;
    stroke_ticks = saved_ticks;
    picture_hooks() = saved_picture_hooks;
    painting_preferences() = saved_prefs;
  }
  layer* AddLayer(unsigned short kind = kCruiserImageLayer, short h = 0, short v = 0) {
    layer* l = make_picture_scrap(50, 60, 0xFF000000);
    l->kind = kind;
    l->origin_h = h;
    l->origin_v = v;
    layers.push_back(l);
    doc->current_layer = l;
    return l;
  }
  void SelectMask(uint8_t type) {
    entry.type = mask_type(type);
    entry.mask = &mask;
    doc->selected_mask = &entry;
  }

  Engine engine;  // the engine's host, for the entries the driver calls
  canvas* doc = nullptr;
  std::vector<layer*> layers;
  user_mask mask;
  mask_entry entry;
  StrokeHooks saved_host;
  uint32_t (*saved_ticks)();
  PictureHooks saved_picture_hooks;
  PaintingPreferences saved_prefs = painting_preferences();
  uint8_t preserve = 0, pickup = 0;
};

BrushSavePnt At(double x, double y, int32_t pressure = kOne) {
  BrushSavePnt p;
  p.x = int32_t(x * kOne);
  p.y = int32_t(y * kOne);
  p.pressure = pressure;
  return p;
}

TEST(DrawingTarget, NoDocumentOrALockedLayerRefusesTheStroke) {
  canvas::main_buffer = nullptr;
  EXPECT_FALSE(set_drawing_buffer());
  EXPECT_EQ(get_drawing_buffer(), nullptr);
  EXPECT_TRUE(IsLayerLocked());

  Driver d;
  layer* l = d.AddLayer();
  l->flags |= kCruiserLocked;
  EXPECT_TRUE(IsLayerLocked());
  EXPECT_FALSE(set_drawing_buffer());
  EXPECT_EQ(main_drawing_picture, nullptr);
  // A mask stroke paints the mask, never the locked layer's pixels.
  d.SelectMask(kMaskFloaterUser);
  EXPECT_FALSE(IsLayerLocked());
  EXPECT_TRUE(set_drawing_buffer());
}

TEST(DrawingTarget, MaskKindsChooseTheirPicture) {
  struct Case {
    uint8_t mask;
    unsigned short layer_kind;
    bool cached;  // the layer's cached picture is the target
    bool document;
  } const cases[] = {
      {kMaskUser, kCruiserImageLayer, false, true},   {kMaskFloaterUser, kCruiserImageLayer, false, false},
      {kMaskLayer, kCruiserImageLayer, false, false}, {kMaskLayer, kCruiserGroup, true, false},
      {kMaskLayer, kCruiserShape, true, false},       {kMaskLayer, kCruiserText, true, false},
  };
  for (Case const& c : cases) {
    Driver d;
    layer* l = d.AddLayer(c.layer_kind);
    picture cache;
    l->cached_picture = &cache;
    d.SelectMask(c.mask);
    picture* want = c.document ? static_cast<picture*>(d.doc) : c.cached ? &cache : static_cast<picture*>(l);
    EXPECT_EQ(get_drawing_buffer(), want) << int(c.mask) << " over kind " << c.layer_kind;
    ASSERT_TRUE(set_drawing_buffer());
    EXPECT_EQ(main_drawing_picture, want);
    EXPECT_EQ(main_drawing_buffer, d.doc);
    EXPECT_EQ(main_drawing_mask, &d.entry);
    l->cached_picture = nullptr;
  }
}

TEST(DrawingTarget, LayerOrDocumentAndTheTwoBrushStateBytes) {
  struct Case {
    bool on_layer, preserve, pickup;
    uint8_t layer_byte, pickup_byte;
  } const cases[] = {
      {false, false, true, 0, 0}, {true, false, false, 1, 0}, {true, true, false, 0, 0},
      {true, false, true, 1, 1},  {true, true, true, 0, 1},
  };
  for (Case const& c : cases) {
    Driver d;
    layer* l = c.on_layer ? d.AddLayer() : nullptr;
    d.preserve = c.preserve;
    d.pickup = c.pickup;
    ASSERT_TRUE(set_drawing_buffer());
    EXPECT_EQ(main_drawing_picture, c.on_layer ? static_cast<picture*>(l) : d.doc);
    EXPECT_EQ(BSR.layer_alpha_write, c.layer_byte);
    EXPECT_EQ(BSR.pick_up_underlying, c.pickup_byte);
  }
}

// A build-up method and a cover method of the brush library's tables.
constexpr int16_t kBuildUpPenType = 3;
constexpr int16_t kCoverPenType = 2;

TEST(DrawingTarget, ANewLayerTakesMethodOneForASubtractiveBrushOnly) {
  for (bool sub : {false, true}) {
    Driver d;
    layer* l = d.AddLayer();
    l->layer_composite_method = 0;
    layer_new = true;
    ::bdef.pen_type = sub ? kBuildUpPenType : kCoverPenType;
    ASSERT_TRUE(set_drawing_buffer());
    EXPECT_EQ(l->layer_composite_method, sub ? 1 : 0);
  }
}

TEST(DrawingTarget, ImpastoOnALayerTakesTheFirstDepthMethod) {
  for (bool impasto : {false, true}) {
    Driver d;
    layer* l = d.AddLayer();
    l->depth_method = 0;
    ::bdef.z_drawing_mask = impasto ? 0x02 : 0;
    ASSERT_TRUE(set_drawing_buffer());
    EXPECT_EQ(l->depth_method, impasto ? 1 : 0);
    EXPECT_EQ(BSR.layer_alpha_write, 1);
  }
}

TEST(CloneSourceSaver, TheRubberStampClonesTheDocumentForTheRunOnly) {
  static short tool;
  Driver d;
  stroke_hooks().current_tool = [] { return tool; };
  picture other;
  for (short t : {kBrushTool, kRubberStampTool}) {
    tool = t;
    clone_source = &other;
    {
      CloneSourceSaver guard;
      EXPECT_EQ(clone_source, t == kRubberStampTool ? static_cast<picture*>(d.doc) : &other) << t;
    }
    EXPECT_EQ(clone_source, &other);
  }
  clone_source = nullptr;
}

TEST(UserCancel, AskedEveryFifteenTicksAndWhenTheClockRunsBack) {
  Driver d;
  struct Step {
    uint32_t at;
    bool key;
    int polls;  // queue polls so far
    bool answer;
  } const steps[] = {
      {1000, false, 1, false},  // the first call asks
      {1014, true, 1, false},   // 14 ticks: the last answer
      {1015, false, 2, true},   // 15 ticks: asks, takes the key
      {1020, false, 2, true},   // the answer stands in between
      {1010, false, 3, false},  // the clock ran back: asks at once
  };
  for (Step const& s : steps) {
    now = s.at;
    if (s.key) cancel_waiting = true;
    EXPECT_EQ(test_stroke_abort(), s.answer) << s.at;
    EXPECT_EQ(cancel_polls, s.polls) << s.at;
  }
}

TEST(StrokeBuffer, KeptStrokeDataFeedsANewStroke) {
  ASSERT_TRUE(init_stroke());
  start_stroke();
  for (int i = 0; i < 3; ++i) {
    BrushSavePnt k = At(i, i, (i + 1) * 1000);
    k.tilt = 10 + i;
    k.bearing = 20 + i;
    k.wheel = 30 + i;
    k.rotation = 40 + i;
    save_stroke(&k);
  }
  use_stroke_data = true;
  struct Want {
    int32_t pressure, tilt;
  } const want[] = {{1000, 10}, {2000, 11}, {3000, 12}, {0, 12}, {0, 12}};
  for (int i = 0; i < 5; ++i) {
    BrushSavePnt p = At(100 + i, 7, kOne);
    p.ticks = 77 + i;
    BrushSavePnt got = stroke_data_point(p, i == 0, false);
    EXPECT_EQ(got.pressure, want[i].pressure) << i;
    EXPECT_EQ(got.tilt, want[i].tilt) << i;
    EXPECT_EQ(got.rotation, want[i].tilt + 30) << i;
    EXPECT_EQ(got.x, p.x);
    EXPECT_EQ(got.ticks, p.ticks);
  }
  // A replay takes the pen as it comes.
  EXPECT_EQ(stroke_data_point(At(1, 1, 5), true, true).pressure, 5);
  use_stroke_data = false;
  EXPECT_EQ(stroke_data_point(At(1, 1, 5), true, false).pressure, 5);
  start_stroke();
}

TEST(StrokeBuffer, CentringAndTheMaxRect) {
  ASSERT_TRUE(init_stroke());
  start_stroke();
  BrushSavePnt pts[] = {At(10, 20), At(30, 60), At(20.25, 40)};
  for (auto& p : pts) save_stroke(&p);
  center_stroke();
  EXPECT_EQ(stroke_original_start[0], 10 * kOne);
  EXPECT_EQ(stroke_original_center[0], 20 * kOne);
  EXPECT_EQ(stroke_original_center[1], 40 * kOne);
  EXPECT_EQ(stroke_array[0].x, -10 * kOne);
  EXPECT_EQ(stroke_array[0].y, -20 * kOne);
  EXPECT_EQ(stroke_bounds[0], -10 * kOne);
  EXPECT_EQ(stroke_bounds[3], 20 * kOne);
  EXPECT_EQ(stroke_center_x, 10 * kOne);
  EXPECT_EQ(stroke_center_y, 20 * kOne);
  Rect r;
  stroke_max_rect(&r);
  EXPECT_EQ(r.top, -21);
  EXPECT_EQ(r.left, -11);
  EXPECT_EQ(r.bottom, 21);
  EXPECT_EQ(r.right, 11);
  uncenter_stroke(true);
  EXPECT_EQ(stroke_array[0].x, 0);
  uncenter_stroke(false);
  unoffset_stroke(true);
  EXPECT_EQ(stroke_array[2].x, pts[2].x);
  EXPECT_EQ(stroke_array[1].y, pts[1].y);
  unoffset_stroke(false);

  // Points past the buffer's end are dropped without complaint.
  start_stroke();
  for (int i = 0; i < kStrokeBufferPoints + 5; ++i) save_stroke(&pts[0]);
  EXPECT_EQ(nstroke, kStrokeBufferPoints);
  start_stroke();
}

// Read before any case runs: the count the program starts with.
short const kKeptAtStartUp = nstroke;

TEST(StrokeBuffer, NoStrokeIsKeptAtStartUp) {
  // The menus offer the kept stroke only once one has been recorded.
  EXPECT_EQ(kKeptAtStartUp, 0);
}

// The box of the kept points, 16.16: min x, min y, max x, max y.
std::vector<int32_t> BoxOfPoints() {
  std::vector<int32_t> b = {stroke_array[0].x, stroke_array[0].y, stroke_array[0].x, stroke_array[0].y};
  for (short i = 1; i < nstroke; ++i) {
    b[0] = std::min(b[0], stroke_array[i].x);
    b[1] = std::min(b[1], stroke_array[i].y);
    b[2] = std::max(b[2], stroke_array[i].x);
    b[3] = std::max(b[3], stroke_array[i].y);
  }
  return b;
}

TEST(StrokeBuffer, EachMoveTakesTheBoundsAndTheMaxRectWithThePoints) {
  ASSERT_TRUE(init_stroke());
  start_stroke();
  for (BrushSavePnt const& p : {At(10, 20), At(30, 60), At(20.25, 40)}) save_stroke(&p);
  struct Step {
    char const* what;
    void (*move)();
    double first_x, first_y;  // where the first point is then
    Rect rect;                // the max rect: the box in whole pixels, one wider each side
  } const steps[] = {
      {"centred", center_stroke, -10, -20, {-21, -11, 21, 11}},
      {"first point at the origin", [] { uncenter_stroke(true); }, 0, 0, {-1, -1, 41, 21}},
      {"centred again", [] { uncenter_stroke(false); }, -10, -20, {-21, -11, 21, 11}},
      {"back where it was drawn", [] { unoffset_stroke(true); }, 10, 20, {19, 9, 61, 31}},
      {"centred from there", [] { unoffset_stroke(false); }, -10, -20, {-21, -11, 21, 11}},
  };
  for (Step const& s : steps) {
    SCOPED_TRACE(s.what);
    s.move();
    EXPECT_EQ(stroke_array[0].x, int32_t(s.first_x * kOne));
    EXPECT_EQ(stroke_array[0].y, int32_t(s.first_y * kOne));
    EXPECT_EQ(std::vector<int32_t>(stroke_bounds, stroke_bounds + 4), BoxOfPoints());
    Rect r;
    stroke_max_rect(&r);
    EXPECT_EQ((std::vector<short>{r.top, r.left, r.bottom, r.right}),
              (std::vector<short>{s.rect.top, s.rect.left, s.rect.bottom, s.rect.right}));
  }
  start_stroke();
}

TEST(StrokeBuffer, TheMaxRectIsTheKeptStrokesNotAnEarlierOnes) {
  ASSERT_TRUE(init_stroke());
  start_stroke();
  for (BrushSavePnt const& p : {At(10, 20), At(30, 60)}) save_stroke(&p);
  center_stroke();
  // New strokes beside and inside the last one's centred box (-10, -20) - (10, 20).
  struct Case {
    char const* what;
    BrushSavePnt from, to;
    Rect rect;
  } const cases[] = {
      {"far away", At(100, 100), At(102, 103), {99, 99, 104, 103}},
      {"inside", At(1, 2), At(3, 5), {1, 0, 6, 4}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    start_stroke();
    save_stroke(&c.from);
    save_stroke(&c.to);
    Rect r;
    stroke_max_rect(&r);
    EXPECT_EQ((std::vector<short>{r.top, r.left, r.bottom, r.right}),
              (std::vector<short>{c.rect.top, c.rect.left, c.rect.bottom, c.rect.right}));
  }
  start_stroke();
}

// A document whose painting is limited to outside a rendered selection path with bounds
// (100, 100, 150, 150), the warning preference on and one dab's extents reported.
void EndStrokeAt(Driver& d, Rect dab) {
  d.doc->selection_limits_drawing = 1;
  d.doc->draw_outside_selection = 1;
  d.doc->selection_bounds = {100, 100, 150, 150};
  prefs1 = 0x10;
  ASSERT_TRUE(set_drawing_buffer());
  reset_stroke_bookkeeping();
  draw_in_output_point = false;
  output_point_update(&dab, 1, false);
  draw_in_output_point = true;
  draw_end();
}

TEST(StrokeEnd, SelectionWarningAtElevenPixelsNotTen) {
  struct Case {
    short gap;
    bool warned;
  } const cases[] = {{10, false}, {11, true}};
  for (Case const& c : cases) {
    Driver d;
    frisket path;
    path.flags = kFrisketRendered;
    insqueue(&d.doc->friskets, &path);
    // The stroke lies wholly right of the selection, `gap` pixels away.
    EndStrokeAt(d, Rect{110, short(150 + c.gap), 120, short(160 + c.gap)});
    EXPECT_EQ(cautions, c.warned ? std::vector<short>{kAlertStrokeOutsideSelection} : std::vector<short>{})
        << c.gap;
    remqueue(&path);
  }
  // Without rendered paths every stroke in that mode warns.
  Driver d;
  EndStrokeAt(d, Rect{110, 110, 120, 120});
  EXPECT_EQ(cautions.size(), 1u);
}

TEST(StrokeEnd, UndoSaveErrorsShowAlert249Once) {
  Driver d;
  ASSERT_TRUE(set_drawing_buffer());
  undo_errors_in_operation = 2;
  draw_end();
  EXPECT_EQ(stops, std::vector<short>{kAlertUndoPlaneCopy});
  EXPECT_EQ(undo_errors_in_operation, 0);
  EXPECT_TRUE(global_extents_virgin);
}

TEST(StrokeCancel, EscapeMidStrokeDropsTheRestAndAbortsTheToolOnce) {
  Driver d;
  Engine& e = d.engine;
  e.main_drawing_picture = d.doc;
  e.main_buffer = d.doc;
  BrushSavePnt p0 = At(10, 10);
  draw_first_point(&p0);
  ASSERT_EQ(main_drawing_picture, d.doc);
  BrushSavePnt p1 = At(30, 10);
  draw_next_point(&p1);
  const int before = dabs;
  EXPECT_GT(before, 1);
  now += 15;
  cancel_waiting = true;
  for (int i = 0; i < 5; ++i) {
    now += 20;
    BrushSavePnt p = At(40 + 10 * i, 10);
    draw_next_point(&p);
  }
  EXPECT_EQ(dabs, before);
  EXPECT_EQ(aborts, 1);
  EXPECT_TRUE(stroke_aborted);
  draw_end();
  EXPECT_EQ(aborts, 1);
}

TEST(StrokeTarget, ALayersPointsMoveByItsOrigin) {
  Driver d;
  Engine& e = d.engine;
  layer* l = d.AddLayer(kCruiserImageLayer, 100, 50);
  e.main_drawing_picture = l;
  e.main_buffer = d.doc;
  ASSERT_TRUE(init_stroke());
  stroke_record = true;
  BrushSavePnt p = At(130, 70);
  draw_first_point(&p);
  ASSERT_EQ(nstroke, 1);
  EXPECT_EQ(stroke_array[0].x, 30 * kOne);
  EXPECT_EQ(stroke_array[0].y, 20 * kOne);
  draw_end();
  EXPECT_FALSE(stroke_record);  // recording takes one stroke
  start_stroke();
}

TEST(StrokeUndo, ACopyingClonerKeepsTheSelectionInItsFrame) {
  for (bool copies : {false, true}) {
    Driver d;
    d.engine.functions.get_methods_category = [] { return short(5); };
    d.engine.Install();
    ::bdef.clone_flags = copies ? 2 : 0;
    d.doc->selection_bounds = {5, 6, 70, 80};
    ASSERT_TRUE(set_drawing_buffer());
    start_undo_stroke_start();
    undo_stack_entry* f = top_undo_frame(d.doc);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->selection_saved, copies ? 1 : 0);
    if (copies) {
      EXPECT_EQ(f->saved_selection_rect.right, 80);
    }
    done_with_undo();
  }
}

TEST(StrokeMulti, TheGuideIsKeptAndMarkedNotPaintedThenEmptied) {
  static std::vector<Point> marks;
  static Rect erased;
  marks.clear();
  erased = {};
  Driver d;
  d.engine.main_drawing_picture = d.doc;
  ASSERT_TRUE(init_stroke());
  stroke_hooks().mark_guide_pixel = [](canvas*, int32_t x, int32_t y, Point* w) {
    *w = Point{short(y >> 16), short(x >> 16)};
    marks.push_back(*w);
    return true;
  };
  stroke_hooks().inval_window_rect = [](canvas*, Rect const& r) { erased = r; };
  ::bdef.stroke_type = kStrokeTypeMulti;
  BrushSavePnt pts[] = {At(10, 20), At(30, 5), At(25, 40)};
  draw_first_point(&pts[0]);
  draw_next_point(&pts[1]);
  draw_next_point(&pts[2]);
  EXPECT_EQ(dabs, 0);
  EXPECT_EQ(nstroke, 3);
  EXPECT_EQ(marks.size(), 3u);
  draw_end();
  // The guide's rectangle, one pixel wider to the right and bottom, is erased; the kept stroke
  // goes (the replay that paints it joins at the end).
  EXPECT_EQ(erased.top, 5);
  EXPECT_EQ(erased.left, 10);
  EXPECT_EQ(erased.bottom, 41);
  EXPECT_EQ(erased.right, 31);
  EXPECT_EQ(nstroke, 0);
  EXPECT_FALSE(recording_stroke);
  EXPECT_FALSE(recording_for_multi);
}

TEST(StrokeStart, ACloningBrushWithoutASourceDoesNothing) {
  for (int16_t type : {int16_t(0), kStrokeTypeMulti}) {
    Driver d;
    d.engine.main_drawing_picture = d.doc;
    ASSERT_TRUE(init_stroke());
    start_stroke();
    stroke_record = true;
    ::bdef.stroke_type = type;
    ::bdef.clone_sample = true;
    clone_source = nullptr;
    BrushSavePnt p = At(10, 10), q = At(40, 10);
    draw_first_point(&p);
    draw_next_point(&q);
    draw_end();
    EXPECT_EQ(dabs, 0) << type;
    EXPECT_EQ(nstroke, 0) << type;
    EXPECT_EQ(main_drawing_picture, nullptr) << type;
    EXPECT_EQ(top_undo_frame(d.doc), nullptr) << type;
    stroke_record = false;
    recording_stroke = recording_for_multi = false;
  }
}

// Keeps `points` as the driver keeps a recorded stroke, centred on their bounds.
void Keep(std::vector<BrushSavePnt> const& points) {
  ASSERT_TRUE(init_stroke());
  start_stroke();
  for (BrushSavePnt const& p : points) save_stroke(&p);
  if (!points.empty()) center_stroke();
}

// A replay plays the kept points from the first to the last, moved by its position; with nothing
// kept it plays one all-zero point (never a point before the array), with one point that point as
// both ends; a cloner without a source plays nothing.
TEST(StrokeReplay, ItPlaysTheKeptPointsAtItsPosition) {
  struct Case {
    const char* what;
    std::vector<BrushSavePnt> kept;
    bool cloner;
    bool played;
    int least_dabs, most_dabs;
    Point first;  // where the first dab lands (v, h)
  } const cases[] = {
      {"nothing kept", {}, false, true, 1, 1, {50, 100}},
      {"one point", {At(10, 10)}, false, true, 1, 1, {50, 100}},
      {"a line", {At(10, 10), At(30, 10), At(50, 10)}, false, true, 5, 100, {50, 80}},
      {"a cloner without a source", {At(10, 10), At(50, 10)}, true, false, 0, 0, {0, 0}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    Driver d;
    d.engine.main_drawing_picture = d.doc;
    Keep(c.kept);
    ::bdef.clone_sample = c.cloner;
    clone_source = nullptr;
    ASSERT_TRUE(set_drawing_buffer());
    stroke_playback = true;
    draw_in_output_point = true;
    EXPECT_EQ(replay_stroke(100 * kOne, 50 * kOne, 0, 0, 0, true, 1, 0), c.played);
    stroke_playback = false;
    EXPECT_GE(dabs, c.least_dabs);
    EXPECT_LE(dabs, c.most_dabs);
    if (dabs > 0) {
      EXPECT_EQ(dab_places.front().h, c.first.h);
      EXPECT_EQ(dab_places.front().v, c.first.v);
    }
    EXPECT_EQ(replaying_stroke, 0);
    done_with_undo();
  }
}

// A range of the kept stroke lays the dabs the whole stroke lays for those points and no others;
// an end past the last point stops there, and a range without a kept point plays nothing.
TEST(StrokeReplay, ARangePlaysOnlyItsPointsAsTheWholeStrokeDoes) {
  struct Case {
    long first, end;
    bool played;
    long from, to;  // the whole stroke's dabs [from, to) the range lays
  } const cases[] = {
      {0, 40, true, 0, 40},    {5, 15, true, 5, 15},  {39, 40, true, 39, 40},
      {30, 100, true, 30, 40}, {12, 12, false, 0, 0}, {40, 41, false, 0, 0},
  };
  Driver d;
  d.engine.main_drawing_picture = d.doc;
  std::vector<BrushSavePnt> line;
  for (int i = 0; i < 40; ++i) line.push_back(At(10 + i, 20));
  Keep(line);
  ASSERT_TRUE(set_drawing_buffer());
  stroke_playback = true;
  draw_in_output_point = true;
  ASSERT_TRUE(prepare_stroke_replay(100 * kOne, 50 * kOne, 0, 0, 0));
  ASSERT_TRUE(replay_stroke_range(0, 40));
  const std::vector<Point> whole = dab_places;
  ASSERT_EQ(whole.size(), 40u) << "one dab a point at this spacing";
  for (Case const& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " … " << c.end);
    dab_places.clear();
    EXPECT_EQ(replay_stroke_range(c.first, c.end), c.played);
    ASSERT_EQ(dab_places.size(), std::size_t(c.to - c.from));
    for (long i = c.from; i < c.to; ++i) {
      EXPECT_EQ(dab_places[std::size_t(i - c.from)].h, whole[std::size_t(i)].h) << i;
      EXPECT_EQ(dab_places[std::size_t(i - c.from)].v, whole[std::size_t(i)].v) << i;
    }
    EXPECT_EQ(replaying_stroke, 0);
  }
  stroke_playback = false;
  done_with_undo();
}

// A click plays the kept stroke with its bounding box centred on the point, or, uncentred, its
// first point there; the kept stroke stays centred afterwards.
TEST(StrokeReplay, ACentredClickPutsTheBoxThereAnUncentredOneTheFirstPoint) {
  for (bool centred : {true, false}) {
    SCOPED_TRACE(centred);
    Driver d;
    d.engine.main_drawing_picture = d.doc;
    Keep({At(10, 10), At(50, 30)});
    const int32_t kept = stroke_array[0].x;
    stroke_playback = true;
    const int32_t at[2] = {150 * kOne, 100 * kOne};
    EXPECT_TRUE(play_stroke(at, centred, true, 1, 0));
    stroke_playback = false;
    ASSERT_FALSE(dab_places.empty());
    // Centred, the first point lies 20 left and 10 above the box's centre.
    EXPECT_EQ(dab_places.front().h, centred ? 130 : 150);
    EXPECT_EQ(dab_places.front().v, centred ? 90 : 100);
    EXPECT_EQ(stroke_array[0].x, kept);
    done_with_undo();
  }
}

// The points a brush object (a computed dab type) is handed, in the target's coordinates.
std::vector<Point> object_places;
void ObjectFirst(BrushTrackingState* s, bool) {
  object_places.push_back(Point{short(s->point->y >> 16), short(s->point->x >> 16)});
}
void ObjectNext(BrushTrackingState*, BrushTrackingState* s, bool) { ObjectFirst(s, false); }

// A played stroke reaches a brush object where it is played, as it reaches the dabs: on the
// document, and on a layer whose origin lies in the document's margin (as the watercolour layer
// of a stroke preview does) or inside it, moved by the layer's origin. The kept stroke stays put.
TEST(StrokeReplay, ABrushObjectPaintsTheStrokeWhereItIsPlayed) {
  struct Case {
    const char* what;
    int32_t dab_type;  // 23 the watercolour airbrush, 9 the airbrush
    bool layer;
    short origin_h, origin_v;
    Point first, last;  // (v, h) in the target's coordinates
  } const cases[] = {
      {"a brush object on the document", 23, false, 0, 0, {50, 100}, {50, 140}},
      {"a brush object on a layer in the margin", 23, true, -50, -50, {100, 150}, {100, 190}},
      {"a brush object on a moved layer", 9, true, 30, 20, {30, 70}, {30, 110}},
  };
  const BrushObjectHooks kept_hooks = brush_object_hooks();
  brush_object_hooks().first_point = ObjectFirst;
  brush_object_hooks().next_point = ObjectNext;
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    Driver d;
    d.engine.main_drawing_picture =
        c.layer ? static_cast<picture*>(d.AddLayer(kCruiserImageLayer, c.origin_h, c.origin_v)) : d.doc;
    std::vector<BrushSavePnt> line;
    for (int i = 0; i <= 40; i += 2) line.push_back(At(10 + i, 10));
    Keep(line);
    const int32_t kept = stroke_array[0].x;
    d.engine.bdef.dab_type = c.dab_type;
    object_places.clear();
    stroke_playback = true;
    const int32_t at[2] = {100 * kOne, 50 * kOne};
    EXPECT_TRUE(play_stroke(at, false, true, 1, 0));
    stroke_playback = false;
    const std::vector<Point>& places = object_places;
    ASSERT_FALSE(places.empty());
    EXPECT_EQ(places.front().h, c.first.h);
    EXPECT_EQ(places.front().v, c.first.v);
    EXPECT_EQ(places.back().h, c.last.h);
    EXPECT_EQ(places.back().v, c.last.v);
    EXPECT_EQ(stroke_array[0].x, kept);
    done_with_undo();
  }
  brush_object_hooks() = kept_hooks;
}

// A replay that falls behind its time limit before a tenth of the stroke gives up.
TEST(StrokeReplay, FarBehindItsTimeLimitItGivesUp) {
  Driver d;
  d.engine.main_drawing_picture = d.doc;
  std::vector<BrushSavePnt> line;
  for (int i = 0; i < 40; ++i) line.push_back(At(10 + i, 10));
  Keep(line);
  ASSERT_TRUE(set_drawing_buffer());
  stroke_ticks = [] { return now += 100; };
  EXPECT_FALSE(replay_stroke(0, 0, 0, 0, 0, true, 1, 2));
  EXPECT_EQ(replaying_stroke, 0);
  stroke_ticks = [] { return now; };
  EXPECT_TRUE(replay_stroke(0, 0, 0, 0, 0, true, 1, 2)) << "on time it plays to the end";
  done_with_undo();
}

// A Multi stroke lays one copy of its guide for each of the brush's njitter, none for 0.
TEST(StrokeReplay, AMultiStrokeLaysOneCopyForEachJitter) {
  for (int16_t copies : {int16_t(0), int16_t(3)}) {
    SCOPED_TRACE(copies);
    // The dabs the copies lay depend on their offsets, drawn at random: the stream starts from a
    // known seed, not from where earlier tests in the process left it.
    rnd_seed() = 1;
    eng_rnd_seed() = 1;
    Driver d;
    d.engine.main_drawing_picture = d.doc;
    Keep({At(10, 10)});
    ::bdef.stroke_type = kStrokeTypeMulti;
    ::bdef.njitter = copies;
    ::bdef.jitter = 2;
    ASSERT_TRUE(set_drawing_buffer());
    replay_multi(0, 0, false);
    EXPECT_EQ(dabs, copies);
    EXPECT_TRUE(draw_in_output_point);
    done_with_undo();
  }
}

// The copies of a Multi stroke take the clone colour under the point for any cloning brush, the
// cloning method's too (which need not sample the source); a plain brush leaves it alone.
TEST(StrokeReplay, MultiCopiesOfACloningBrushTakeTheCloneColour) {
  constexpr uint32_t kUntouched = 0x12345678;
  struct Case {
    const char* what;
    bool samples, cloning_method, picks;
  } const cases[] = {
      {"a brush that samples the source", true, false, true},
      {"a brush of the cloning method", false, true, true},
      {"a plain brush", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Driver d;
    if (c.cloning_method) {
      d.engine.functions.get_methods_category = [] { return short(5); };
      d.engine.Install();
    }
    picture* source = make_picture(40, 40, TKVStringUTF8(), 0x000000FF, false);
    ASSERT_NE(source, nullptr);
    clone_source = source;
    Keep({At(10, 10)});
    ::bdef.stroke_type = kStrokeTypeMulti;
    ::bdef.njitter = 1;
    ::bdef.clone_sample = c.samples;
    jitter_color = kUntouched;
    const int32_t at[2] = {20 * kOne, 20 * kOne};
    EXPECT_TRUE(play_stroke(at, true, true, 1, 0));
    if (c.picks) EXPECT_EQ(jitter_color & 0x00FFFFFF, 0x0000FFu);
    else EXPECT_EQ(jitter_color, kUntouched);
    done_with_undo();
    clone_source = nullptr;
    delete source;
  }
}

TEST(BrushCautionIcon, ShowsWhenTheBrushsMixDisagreesWithTheLayer) {
  static short tool;
  struct Case {
    bool lerp, gel;
    short method, tool;
    bool is_new, preserve, mask;
    bool shown;
  } const cases[] = {
      {true, false, 1, 1, false, false, false, true},   // cover brush on a build-up layer
      {true, false, 0, 1, false, false, false, false},  // cover brush on a cover layer
      {false, true, 0, 1, false, false, false, true},   // build-up brush on a cover layer
      {false, true, 1, 1, false, false, false, false},
      {false, false, 1, 1, false, false, false, false},  // neither: any method will do
      {false, true, 0, 1, true, false, false, false},    // a new layer takes the brush's method
      {false, true, 0, 1, false, true, false, false},    // preserve transparency
      {false, true, 0, 26, false, false, false, false},  // not the brush tool
      {false, true, 0, 1, false, false, true, false},    // a mask stroke
  };
  for (Case const& c : cases) {
    Driver d;
    layer* l = d.AddLayer();
    l->layer_composite_method = c.method;
    // A build-up, a cover, or a neither brush.
    ::bdef.pen_type = c.gel ? kBuildUpPenType : c.lerp ? kCoverPenType : 0;
    tool = c.tool;
    layer_new = c.is_new;
    d.preserve = c.preserve;
    if (c.mask) d.SelectMask(kMaskUser);
    stroke_hooks().current_tool = [] { return tool; };
    show_brush_caution_icon = !c.shown;
    EXPECT_TRUE(update_show_brush_caution_icon());
    EXPECT_EQ(show_brush_caution_icon, c.shown);
    EXPECT_FALSE(update_show_brush_caution_icon());
  }
  show_brush_caution_icon = false;
}

TEST(BrushCautionIcon, ItsControlsRefreshOnlyWhenItChanges) {
  static std::vector<short> updates;
  updates.clear();
  PaletteHooks const saved = palette_hooks();
  palette_hooks().update_void_dispatcher = [](short category, bool) { updates.push_back(category); };
  Driver d;
  layer* l = d.AddLayer();
  l->layer_composite_method = 0;
  stroke_hooks().current_tool = [] { return kBrushTool; };
  ::bdef.pen_type = kBuildUpPenType;
  show_brush_caution_icon = false;
  display_brush_caution_icon();
  display_brush_caution_icon();
  EXPECT_EQ(updates, std::vector<short>{kUpdateBrushCautionIcon});
  palette_hooks() = saved;
  show_brush_caution_icon = false;
}

}  // namespace
