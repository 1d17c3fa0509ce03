// Plug-in brushes: registration through the Brush suite, the lock kept on exactly the current
// brush's plug-in, choosing by identifier, the identifier and data a variant keeps, and strokes a
// plug-in drives through track: samples left out, the middle one smoothed, the calls it gets, and
// the checks before the program's own drawing.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "brushengine/PluginBrushSuite.h"
#include "brushengine/core/HostRecords.h"
#include "brushengine/core/PenProcedures.h"
#include "brushengine/stores/Stores.h"
#include "brushlibrary/BrushDefinition.h"
#include "brushlibrary/BrushMethods.h"
#include "brushlibrary/BrushVariables.h"
#include "kvcore/KVTablet.h"
#include "platform/menus/Menu.h"
#include "picture/model/Canvas.h"
#include "picture/model/PictureState.h"
#include "picture_test_support.h"
#include "plugin_fixture.h"
#include "plugins/PluginBrushes.h"
#include "plugins/PluginResults.h"
#include "plugins/PluginShellHooks.h"
#include "plugins/PluginTrack.h"
#include "plugins/Suites.h"
#include "strokes/Spooler.h"

using namespace plugintest;

namespace {

// Positions and pressures are 16.16 fixed point: 0x10000 is one pixel, so x = 13 is stored as
// 851968 and `>> 16` gives 13 back. The same value is the default pressure.
constexpr int32_t kOne = 0x10000;

// The cast drops what is below 1/65536 pixel, so 11.6 becomes 760217. The last four values differ
// from one another, so a field copied into the wrong place shows; the smoothing test reads the
// first of them as tilt and the last as rotation.
BrushSavePnt Sample(double x, double y, int32_t ticks, int32_t pressure = kOne) {
  return BrushSavePnt{int32_t(x * kOne), int32_t(y * kOne), ticks, pressure, 7, 8, 9, 10};
}

// Thinning: a sample counts when it moved more than 3 pixels or came more than 2 ticks later.
TEST(TrackSmoother, LeavesOutSamplesThatBarelyMovedInTime) {
  // Every second sample is measured from (10, 20) at tick 100. Both limits are strict: 3 px in 2
  // ticks reaches each without passing it and is left out. In the diagonal case 1.6 counts as 2 on
  // each axis, about 2.83 px long; adding the axes instead would give 4 and accept it.
  struct Case {
    const char* what;
    BrushSavePnt second;
    bool accepted;
  } const cases[] = {
      {"3 px in 2 ticks", Sample(13, 20, 102), false},
      {"3 px diagonally rounded (2, 2) in 2 ticks", Sample(11.6, 21.6, 102), false},
      {"4 px in 2 ticks", Sample(14, 20, 102), true},
      {"3 px 3 ticks later", Sample(13, 20, 103), true},
      {"no move, 3 ticks later", Sample(10, 20, 103), true},
      {"far, at once", Sample(400, 20, 100), true},
  };
  for (Case const& c : cases) {
    TrackSmoother s;
    s.start(Sample(10, 20, 100));
    BrushSavePnt out;
    // Starts true so that the check below proves add clears it, for a refused sample as well as
    // for an accepted one.
    bool ready = true;
    EXPECT_EQ(s.add(c.second, &out, &ready), c.accepted) << c.what;
    EXPECT_FALSE(ready) << c.what << ": two samples give nothing smoothed yet";
    // A refused sample leaves the count at the 1 that start gave.
    EXPECT_EQ(s.count(), c.accepted ? 2 : 1) << c.what;
  }
}

// From the third accepted sample on, the middle one is drawn: on the line (closer than 5 px) it
// moves to (A + 2B + C) / 4; its time and pressure are always averaged, the rest stay its own.
TEST(TrackSmoother, SmoothsTheMiddleSampleOnlyNearTheLine) {
  // A is (0, 0) and C is (20, 0), so the line is the x axis and B's y is its distance from it.
  // Collinear: x = (0 + 24 + 20) / 4 = 11. At 4 px: y = (0 + 8 + 0) / 4 = 2. At exactly 5 px B
  // keeps its place, so the limit itself is already too far.
  struct Case {
    const char* what;
    BrushSavePnt b;
    double want_x, want_y;
  } const cases[] = {
      {"collinear", Sample(12, 0, 10, 0x8000), 11, 0},
      {"4 px off the line", Sample(10, 4, 10, 0x8000), 10, 2},
      {"just under 5 px", Sample(10, 4.9, 10, 0x8000), 10, 2.45},
      {"6 px off the line", Sample(10, 6, 10, 0x8000), 10, 6},
      {"5 px off the line", Sample(10, 5, 10, 0x8000), 10, 5},
  };
  for (Case const& c : cases) {
    TrackSmoother s;
    s.start(Sample(0, 0, 0, 0));
    BrushSavePnt out;
    bool ready = false;
    ASSERT_TRUE(s.add(c.b, &out, &ready)) << c.what;
    ASSERT_TRUE(s.add(Sample(20, 0, 30, kOne), &out, &ready)) << c.what;
    ASSERT_TRUE(ready) << c.what;
    // One fixed-point unit of tolerance, since 4.9 has no exact 16.16 form and the division by 4
    // may drop a fraction.
    EXPECT_NEAR(out.x / 65536.0, c.want_x, 1.0 / 65536) << c.what;
    EXPECT_NEAR(out.y / 65536.0, c.want_y, 1.0 / 65536) << c.what;
    // The middle time 10 counts twice: 50 / 4 is 12 in whole ticks. The pressure 0x8000 doubled is
    // 0x10000, which gives 0x8000 after the average. Both hold in the rows where the position is
    // left alone, too.
    EXPECT_EQ(out.ticks, (0 + 20 + 30) / 4) << c.what;
    EXPECT_EQ(out.pressure, (0 + 0x10000 + kOne) / 4) << c.what;
    EXPECT_EQ(out.tilt, 7) << c.what << ": the other values are the middle sample's";
    EXPECT_EQ(out.rotation, 10) << c.what;
    // Smoothing writes to out only. The newest sample must stay raw because it is the C of this
    // step and the point a stroke ends on.
    EXPECT_EQ(s.newest().x, 20 * kOne) << c.what << ": the newest stays as it came";
  }
}

// Hands out queued mouse packets; the last one lifts the button.
class QueueTablet : public TKVTablet {
 public:
  QueueTablet() {
    has_tablet = true;
    pressure_levels = 1024;
  }
  // True for any arguments, so the end of a stroke has to come from a queued packet whose button
  // is up.
  bool SyncOSMouseDown(long, long, long) override { return true; }
  // Packets leave in the order they were pressed. An empty queue answers false and leaves the
  // caller's packet as it was.
  bool ReadPacket(TKVTabletPacket& packet) override {
    if (packets.empty()) return false;
    packet = packets.front();
    packets.pop_front();
    return true;
  }
  bool ReadHoverPacket(TKVTabletPacket&) override { return false; }
  // Coordinates are whole pixels here, unlike the 16.16 values in BrushSavePnt: Press(10, 10, ...)
  // reaches First as a point whose x >> 16 is 10. Passing down = false queues the release.
  void Press(int32_t x, int32_t y, uint32_t ticks, bool down = true) {
    TKVTabletPacket p;
    p.fKind = TKVTabletPacket::kMouse;
    p.fButtonDown = down;
    p.fX = x;
    p.fY = y;
    p.fEventTicks = ticks;
    packets.push_back(p);
  }
  std::deque<TKVTabletPacket> packets;
};

// Points at a tablet on the running test's stack and is read each time the spooler hook is called,
// so it has to go back to null before that tablet goes out of scope.
QueueTablet* gTablet = nullptr;

// Equality compares all four fields, so callbacks that receive no point or no modifiers record
// zeros, and the expected lists carry the same zeros.
struct Call {
  char kind;  // 'f' first, 'n' next, 'e' end
  int32_t x, y;
  uint16_t modifiers;
  bool operator==(Call const&) const = default;
};
// The track callbacks take no context argument, so what they see is gathered in globals, which
// SetUp empties before each test.
std::vector<Call> gCalls;
std::vector<short> gAlerts;
// What the caution alert answers. With a changed brush, 1 leads to a rebuild and 2 does not.
short gCautionAnswer = 2;
int gRebuilds = 0;

void First(BrushSavePnt* p, uint16_t modifiers) {
  gCalls.push_back({'f', p->x >> 16, p->y >> 16, modifiers});
}
void Next(BrushSavePnt* p) { gCalls.push_back({'n', p->x >> 16, p->y >> 16, 0}); }
void End() { gCalls.push_back({'e', 0, 0, 0}); }

std::string Name(AI_plugin_instance const* p) { return p ? instance_name_utf8(*p) : "none"; }

// The brushes the fixture registers at startup: name, identifier, options.
struct BrushRow {
  std::u32string name;
  std::string identifier;
  uint32_t options;
};
std::vector<BrushRow> gBrushes;

// The hooks and both brush definitions are saved while the members are constructed, before SetUp
// overwrites them. TearDown puts the definitions back by hand.
class PluginBrushes : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetHost();
    gCalls.clear();
    gAlerts.clear();
    gCautionAnswer = 2;
    gRebuilds = 0;
    gBrushes = {{U"Ribbon", "ribbon", kBrushIsMethod | kBrushHasOptions | kBrushKeepsVariantData},
                {U"Dots", "dots", kBrushIsMethod},
                {U"Streak", "streak", kBrushIsStroke}};
    plugin_shell_hooks() = PluginShellHooks{};
    PluginShellHooks& host = plugin_shell_hooks();
    host.has_edit_area = [](canvas* doc) { return doc != nullptr; };
    host.stop_alert = [](short id, const char*, const char*) { gAlerts.push_back(id); };
    host.caution_alert = [](short id) {
      gAlerts.push_back(id);
      return gCautionAnswer;
    };
    host.rebuild_brush = [] { ++gRebuilds; };
    spooler_hooks() = SpoolerHooks{};
    spooler_hooks().tablet = [] { return static_cast<TKVTablet*>(gTablet); };
    CSpooler::dispose();
    // Plug-in numbers start at 100 for methods and 10 for strokes, so zeros leave no plug-in brush
    // current. Copying bdef to built_bdef makes the brush count as unchanged; a difference between
    // the two is what raises the changed-brush alert.
    bdef.pen_type = 0;
    bdef.stroke_type = 0;
    built_bdef = bdef;
    // Has to be in place before plugin_.Add() below, because the startup call made there is what
    // registers the brushes.
    fixture().on_startup = [](void* m) {
      auto* words = static_cast<AIPluginMessage*>(m);
      void* suite = nullptr;
      ASSERT_EQ(words->basic->AcquireSuite(kBrushSuiteName, 2, &suite), 0);
      auto* brushes = static_cast<AIBrushSuite*>(suite);
      for (BrushRow const& row : gBrushes) {
        // Zeroed first, so the name ends at the zero after its last copied character. The
        // identifier is a Pascal string and carries its length in its first byte.
        AddBrushData data{};
        std::copy(row.name.begin(), row.name.end(), data.name);
        auto const id = Pascal(row.identifier);
        std::copy(id.begin(), id.end(), data.identifier);
        data.options = row.options;
        EXPECT_EQ(brushes->add_brush(words->plugin, &data), 0);
      }
    };
    // Which brush each lock and unlock went to.
    fixture().actions[kSelLock] = [this](void*) {
      locks_.push_back("lock " + Name(plugin_calls().gPcp));
      return 0;
    };
    fixture().actions[kSelUnlock] = [this](void*) {
      locks_.push_back("unlock " + Name(plugin_calls().gPcp));
      return 0;
    };
    ASSERT_EQ(plugin_.Add(), 0);
    doc_ = picturetest::make_document(40, 40, 0xFFFFFF);
  }
  void TearDown() override {
    delete doc_;
    CSpooler::dispose();
    gTablet = nullptr;
    bdef = saved_bdef_;
    built_bdef = saved_built_;
    ResetHost();
  }

  // Callers use the result without a null check, so pass only identifiers registered in SetUp.
  AI_plugin_instance* Brush(const char* identifier) {
    return lookup_plugin_brush(Pascal(identifier).c_str());
  }
  // The event's 0x0200 is the modifier word that First receives. Its point (5, 5) is not where the
  // stroke begins: the expected calls start at the first queued packet, such as (10, 10).
  int32_t Track(PluginTrackFirstProc first, PluginTrackNextProc next, PluginTrackEndProc end, canvas* doc) {
    AIEventRecord event{1, 0, 100, Point{5, 5}, 0x0200};
    auto* suite = static_cast<AIBrushSuite*>(get_suite(kBrushSuiteName, 2));
    return suite->track(&event, doc, first, next, end);
  }

  ScopedRestore<PluginShellHooks> shell_{plugin_shell_hooks()};
  ScopedRestore<SpoolerHooks> spooler_{spooler_hooks()};
  BrushDefinition saved_bdef_ = bdef, saved_built_ = built_bdef;
  AI_Integrated_Plugin plugin_{FixtureEntry};
  std::vector<std::string> locks_;
  canvas* doc_ = nullptr;
};

TEST_F(PluginBrushes, TheSuiteIsServedUpToVersion2WithTheHostsOwnEntries) {
  auto* suite = static_cast<AIBrushSuite*>(get_suite(kBrushSuiteName, 2));
  ASSERT_NE(suite, nullptr);
  EXPECT_EQ(get_suite(kBrushSuiteName, 3), nullptr);
  EXPECT_EQ(get_suite(kBrushSuiteName, 1), suite) << "one record, kept";
  EXPECT_EQ(suite->add_brush, &add_brush);
  EXPECT_EQ(suite->track, &track);
  EXPECT_EQ(suite->kdwSetBrushEnables, &kdwSetBrushEnables);
  EXPECT_EQ(suite->clone_screen_update, &clone_screen_update);
  EXPECT_NE(suite->get_vector_proc, nullptr) << "the engine filled its slots";
  EXPECT_NE(suite->kdwSetPictureUpdateProc, nullptr);

  std::vector<std::string> notes;
  static std::vector<std::string>* seen = &notes;
  plugin_shell_hooks().unimplemented_note = [](const char* name, int32_t result) {
    seen->push_back(std::string(name) + (result == kPluginNotImplemented ? " !IMP" : " ?"));
  };
  // The caller gets 0 although nothing is done; kPluginNotImplemented goes to the note hook only,
  // with the name given without its kdw prefix.
  EXPECT_EQ(suite->kdwSetBrushEnables(nullptr, 3), 0);
  EXPECT_EQ(notes, (std::vector<std::string>{"SetBrushEnables !IMP"}));
}

// Method brushes are numbered from 100 and stroke brushes from 10, in registration order.
TEST_F(PluginBrushes, RegistrationNumbersEachKindAndListsItsMenu) {
  // The two kinds count separately: Streak is registered third and still gets 10, the first stroke
  // number.
  EXPECT_EQ(Brush("ribbon")->brush_index, 100);
  EXPECT_EQ(Brush("dots")->brush_index, 101);
  EXPECT_EQ(Brush("streak")->brush_index, 10);
  EXPECT_EQ(Brush("ribbon")->kind, kPluginBrush);
  EXPECT_TRUE(plugin_brush_is_loaded(Pascal("dots").c_str()));
  EXPECT_FALSE(plugin_brush_is_loaded(Pascal("Dots").c_str())) << "identifiers compare exactly";
  EXPECT_FALSE(plugin_brush_is_loaded(Pascal("dot").c_str()));
  // The menu may be absent, and then nothing is checked. Items count from 1 and new ones go to the
  // end. Streak, registered last, would be the last item if stroke brushes were listed, so finding
  // Dots there shows they are not.
  if (platform::Menu* menu = plugin_registry().method_brush_menu) {
    ASSERT_GE(menu->itemCount(), 2);
    EXPECT_EQ(menu->item(short(menu->itemCount() - 1))->text, "Ribbon");
    EXPECT_EQ(menu->item(menu->itemCount())->text, "Dots");
  }
}

TEST_F(PluginBrushes, ExactlyTheCurrentBrushsPluginIsLocked) {
  // The steps run as one sequence, each starting from the lock the one before left, so their order
  // matters. When the brush changes, the old plug-in is unlocked before the new one is locked. In
  // the last row 100 is Ribbon's number, but as a stroke type it matches nothing.
  struct Step {
    const char* what;
    int16_t pen_type, stroke_type;
    std::vector<std::string> sent;
    const char* current;
  } const steps[] = {
      {"a plug-in method", 100, 0, {"lock Ribbon"}, "Ribbon"},
      {"the same again", 100, 0, {}, "Ribbon"},
      {"another plug-in method", 101, 0, {"unlock Ribbon", "lock Dots"}, "Dots"},
      {"a built-in method", 3, 0, {"unlock Dots"}, "none"},
      {"a plug-in stroke type", 3, 10, {"lock Streak"}, "Streak"},
      {"a method number nobody has", 140, 0, {"unlock Streak"}, "none"},
      {"a stroke number of a method brush", 0, 100, {}, "none"},
  };
  for (Step const& s : steps) {
    locks_.clear();
    bdef.pen_type = s.pen_type;
    bdef.stroke_type = s.stroke_type;
    update_plugin_brushes();
    EXPECT_EQ(locks_, s.sent) << s.what;
    EXPECT_EQ(Name(plugin_brush_pcp()), s.current) << s.what;
    EXPECT_EQ(plugin_brush_is_active(), std::string(s.current) != "none") << s.what;
  }
}

TEST_F(PluginBrushes, OnlyMethodBrushesAreChosenByIdentifier) {
  bdef.pen_type = 2;
  EXPECT_FALSE(set_plugin_brush_by_identifier(Pascal("streak").c_str()));
  EXPECT_FALSE(set_plugin_brush_by_identifier(Pascal("nobody").c_str()));
  EXPECT_EQ(bdef.pen_type, 2);
  EXPECT_TRUE(locks_.empty());
  // Success both writes the number and moves the lock, with no separate call to
  // update_plugin_brushes. The two refusals above left number and lock alone.
  EXPECT_TRUE(set_plugin_brush_by_identifier(Pascal("dots").c_str()));
  EXPECT_EQ(bdef.pen_type, 101);
  EXPECT_EQ(locks_, (std::vector<std::string>{"lock Dots"}));
  // The method pop-up's hooks reach the same brush.
  PluginMethodHooks const& hooks = plugin_method_hooks();
  if (hooks.current_plugin_brush) {
    // Element 0 is the Pascal string's length: 4 for Dots, where Ribbon would give 6.
    EXPECT_EQ(hooks.current_plugin_brush()[0], 4);
  }
}

TEST_F(PluginBrushes, OptionsGoToTheCurrentBrushOnly) {
  EXPECT_FALSE(plugin_brush_options()) << "no plug-in brush is current";
  bdef.pen_type = 101;
  update_plugin_brushes();
  EXPECT_FALSE(plugin_brush_has_options());
  bdef.pen_type = 100;
  update_plugin_brushes();
  EXPECT_TRUE(plugin_brush_has_options());
  // Drops the startup and lock calls seen so far. What remains is the options request alone, with
  // no reload or unload around it, because the current brush's lock keeps its module loaded.
  fixture().seen.clear();
  EXPECT_TRUE(plugin_brush_options());
  EXPECT_EQ(selectors(), (std::vector<std::string>{kSelBrushOptions}));
}

// A variant keeps the brush's identifier (flag 0x100) and, for a brush that asks, its data string
// of at most 44 characters; reopened, the identifier finds the brush's number again and the data
// goes back to it.
TEST_F(PluginBrushes, AVariantKeepsTheIdentifierAndTheBrushsData) {
  static std::string packed, unpacked;
  fixture().actions[kSelBrushPack] = [](void* m) {
    auto* message = static_cast<PluginBrushMessage*>(m);
    auto const text = Pascal(packed);
    std::copy(text.begin(), text.end(), message->data);
    return 0;
  };
  fixture().actions[kSelBrushUnpack] = [](void* m) {
    auto* message = static_cast<PluginBrushMessage*>(m);
    unpacked.assign(reinterpret_cast<char*>(message->data + 1), message->data[0]);
    return 0;
  };
  // Data that is too long is dropped whole, not cut: 45 characters leave an empty string. Dots
  // lacks kBrushKeepsVariantData, so its answer "ignored" must not turn up in the variant.
  struct Case {
    const char* what;
    int16_t pen_type;
    std::string data;
    std::string kept;
  } const cases[] = {
      {"no bit 3: identifier only", 101, "ignored", ""},
      {"a short string", 100, "width=7", "width=7"},
      {"43 characters fill the field", 100, std::string(43, 'a'), std::string(43, 'a')},
      {"45 characters are not kept", 100, std::string(45, 'b'), ""},
  };
  for (Case const& c : cases) {
    bdef.pen_type = c.pen_type;
    update_plugin_brushes();
    // Set before the save, since the pack action reads it while the save is running.
    packed = c.data;
    BrushDefinition variant;
    variant.pen_type = c.pen_type;
    plugin_brush_variant_save(&variant);
    EXPECT_TRUE(variant.pen_control_flags & kPenPluginBrush) << c.what;
    std::string const id(reinterpret_cast<char*>(variant.identifier + 1), variant.identifier[0]);
    EXPECT_EQ(id, instance_name_utf8(*plugin_brush_pcp()) == "Ribbon" ? "ribbon" : "dots") << c.what;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(variant.private_data + 1), variant.private_data[0]), c.kept)
        << c.what;

    // Reopened after the numbers moved: the identifier renumbers it.
    variant.pen_type = 150;
    EXPECT_TRUE(set_brush_type(variant.identifier, &variant)) << c.what;
    EXPECT_EQ(variant.pen_type, c.pen_type) << c.what;
    // The marker tells "never called" from "called with nothing": Ribbon with 45 characters gets
    // an unpack call with an empty string, while Dots gets no call and the marker survives.
    unpacked = "untouched";
    plugin_brush_variant_load(&variant);
    EXPECT_EQ(unpacked, c.pen_type == 100 ? c.kept : "untouched") << c.what;
  }
  // A stroke type renumbers only a stroke brush.
  BrushDefinition stroke;
  // No registered brush has number 12, so the 10 found afterwards can only have come from the
  // identifier.
  stroke.stroke_type = 12;
  EXPECT_TRUE(set_brush_type(Pascal("streak").c_str(), &stroke));
  EXPECT_EQ(stroke.stroke_type, 10);
  EXPECT_FALSE(set_brush_type(Pascal("ribbon").c_str(), &stroke));
}

// Strokes through track: first, the smoothed middles, the newest unsmoothed, end.
TEST_F(PluginBrushes, TrackHandsEveryPointToThePlugin) {
  // With three samples the middle x is (10 + 2 * 22 + 30) / 4 = 21. Two samples have no middle, so
  // only the newest follows the first. A click sends its one point twice, as first and as next. In
  // the last row (12, 10) moved 2 px in 1 tick and is left out.
  struct Case {
    const char* what;
    std::vector<std::array<int32_t, 3>> packets;  // x, y, ticks while held
    std::vector<Call> calls;
  } const cases[] = {
      {"a single click", {{10, 10, 100}}, {{'f', 10, 10, 0x0200}, {'n', 10, 10, 0}, {'e', 0, 0, 0}}},
      {"two samples",
       {{10, 10, 100}, {20, 10, 110}},
       {{'f', 10, 10, 0x0200}, {'n', 20, 10, 0}, {'e', 0, 0, 0}}},
      {"three samples",
       {{10, 10, 100}, {22, 10, 110}, {30, 10, 120}},
       {{'f', 10, 10, 0x0200}, {'n', 21, 10, 0}, {'n', 30, 10, 0}, {'e', 0, 0, 0}}},
      {"one left out",
       {{10, 10, 100}, {12, 10, 101}, {20, 10, 110}},
       {{'f', 10, 10, 0x0200}, {'n', 20, 10, 0}, {'e', 0, 0, 0}}},
  };
  for (Case const& c : cases) {
    QueueTablet tablet;
    for (auto const& p : c.packets) tablet.Press(p[0], p[1], uint32_t(p[2]));
    // The release repeats the last position at tick 200. That is late enough to count as a sample,
    // yet the expected calls hold no extra point for it: it only ends the stroke.
    tablet.Press(c.packets.back()[0], c.packets.back()[1], 200, false);
    gTablet = &tablet;
    // Each case starts without the spooler of the one before, so no stroke state carries over.
    CSpooler::dispose();
    gCalls.clear();
    EXPECT_EQ(Track(First, Next, End, doc_), 0) << c.what;
    EXPECT_EQ(gCalls, c.calls) << c.what;
    EXPECT_FALSE(CSpooler::getInstance()->isActive()) << c.what << ": the spooler was told the stroke ended";
    gTablet = nullptr;
  }
}

// The brush the method pop-up names by identifier paints its own dabs along a tracked stroke: a
// 3 x 3 dot at the first point and at each point after it.
canvas* gCanvas = nullptr;
// Each pixel is tested against the canvas bounds, so a dot at a border is clipped: at (0, 0) only
// 4 of its 9 pixels are painted.
void Dot(BrushSavePnt const* p) {
  int const x = p->x >> 16, y = p->y >> 16;
  for (int v = y - 1; v <= y + 1; ++v)
    for (int h = x - 1; h <= x + 1; ++h)
      if (v >= 0 && h >= 0 && v < gCanvas->height && h < gCanvas->width)
        picturetest::set_pixel(gCanvas, PictureLayerType(0), v, h, 0x00203040);
}
void DotFirst(BrushSavePnt* p, uint16_t) { Dot(p); }
void DotNext(BrushSavePnt* p) { Dot(p); }

// Of the nine samples, (5, 30) and (23, 18) moved 1 px in 1 tick and are left out. The other seven
// give seven dots: the first, five middles and the newest.
TEST_F(PluginBrushes, TheChosenBrushPaintsATrackedStroke) {
  ASSERT_TRUE(set_plugin_brush_by_identifier(Pascal("dots").c_str()));
  ASSERT_EQ(Name(plugin_brush_pcp()), "Dots");
  QueueTablet tablet;
  // A curve across the document, some samples too close to count.
  int const points[][3] = {{4, 30, 100},  {5, 30, 101},  {10, 24, 104}, {16, 20, 108}, {22, 18, 112},
                           {23, 18, 113}, {28, 20, 116}, {33, 25, 120}, {36, 32, 124}};
  for (auto const& p : points) tablet.Press(p[0], p[1], uint32_t(p[2]));
  tablet.Press(36, 32, 130, false);
  gTablet = &tablet;
  // The track callbacks are not handed the canvas, so Dot finds it here; it must be set before
  // Track runs.
  gCanvas = doc_;
  EXPECT_EQ(Track(DotFirst, DotNext, End, doc_), 0);
  gTablet = nullptr;
  // The copy takes the low 24 bits of each layer pixel and sets the top byte to 0xFF, so the
  // layer's own top byte plays no part in the comparison. Note the argument order: get_pixel takes
  // y before x, setPixel x before y.
  platform::Surface shot(doc_->width, doc_->height);
  for (int y = 0; y < doc_->height; ++y)
    for (int x = 0; x < doc_->width; ++x)
      shot.setPixel(x, y, 0xFF000000 | (picturetest::get_pixel(doc_, PictureLayerType(0), y, x) & 0xFFFFFF));
  referencescreens::ExpectLikeReference(shot, "plugin_brush_stroke.png", 0, "jot-image-diffs");
}

TEST_F(PluginBrushes, TrackNeedsADocumentView) {
  EXPECT_EQ(Track(First, Next, End, nullptr), kPluginNoDocument);
  // A document without an edit area gets the same answer as no document at all, and not even the
  // end callback runs.
  plugin_shell_hooks().has_edit_area = [](canvas*) { return false; };
  EXPECT_EQ(Track(First, Next, End, doc_), kPluginNoDocument);
  EXPECT_TRUE(gCalls.empty());
}

// The program's own drawing is checked first; each refusal shows its alert and stops before the
// spooler starts.
TEST_F(PluginBrushes, TheProgramsDrawingIsCheckedBeforeTheStroke) {
  // Each row is arranged to meet one check alone. The cloning and hose rows copy bdef into
  // built_bdef after changing it; otherwise the brush would count as changed and alert 3 would
  // come up instead of their own.
  struct Case {
    const char* what;
    void (*arrange)();
    short caution_answer;
    std::vector<short> alerts;
    int rebuilds;
  } const cases[] = {
      {"a changed brush, rebuilt", [] { bdef.radius += 3; }, 1, {3}, 1},
      {"a changed brush, not rebuilt", [] { bdef.radius += 3; }, 2, {3}, 0},
      {"a cloning brush without a source",
       [] {
         bdef.clone_sample = 1;
         built_bdef = bdef;
         clone_source = nullptr;
       },
       1,
       {30},
       0},
      {"the wet store", [] { set_storeproc(wet_store); }, 1, {130}, 0},
      {"a hidden mask",
       [] { plugin_shell_hooks().selected_mask_paintable = [](canvas*) { return false; }; },
       1,
       {301},
       0},
      {"an image hose without a structured source",
       [] {
         bdef.stroke_type = kStrokeImageHose;
         built_bdef = bdef;
         plugin_shell_hooks().has_structured_clone_source = [] { return false; };
       },
       2,
       {136},
       0},
  };
  // The engine's store slot, as the brush engine host lends it.
  BrushProc store_slot = nullptr;
  // The slot is a local variable lent to the engine, so the old pointer is saved first and comes
  // back when the test ends.
  ScopedRestore<BrushProc*> slot{glbTessary.storeproc};
  glbTessary.storeproc = &store_slot;
  StoreProc const store = active_storeproc();
  for (Case const& c : cases) {
    // Every case begins from the same brush and store, with the two optional hooks unset, so an
    // earlier row's arrangement cannot raise an alert in a later one.
    bdef = saved_bdef_;
    built_bdef = bdef;
    set_storeproc(store);
    plugin_shell_hooks().selected_mask_paintable = nullptr;
    plugin_shell_hooks().has_structured_clone_source = nullptr;
    c.arrange();
    gAlerts.clear();
    gRebuilds = 0;
    gCautionAnswer = c.caution_answer;
    // Null callbacks ask for the program's own drawing, which is what brings the checks in. The
    // answer is kPluginCancelled even where the brush was rebuilt: the rebuild does not let that
    // stroke go on.
    EXPECT_EQ(Track(nullptr, nullptr, nullptr, doc_), kPluginCancelled) << c.what;
    EXPECT_EQ(gAlerts, c.alerts) << c.what;
    EXPECT_EQ(gRebuilds, c.rebuilds) << c.what;
    EXPECT_FALSE(CSpooler::getInstance()->isActive()) << c.what;
  }
  set_storeproc(store);
  // A plug-in that draws itself is not checked.
  bdef.radius += 3;
  gAlerts.clear();
  // The last row's image hose and its refusing hook are still in place and the radius now differs
  // too, yet no alert comes, because callbacks are passed.
  EXPECT_EQ(Track(First, Next, End, doc_), 0);
  EXPECT_TRUE(gAlerts.empty());
}

}  // namespace
