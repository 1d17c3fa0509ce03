// The tablet spooler over a scripted tablet: the pressure table the tracking settings shape, packet
// conversion with the mouse defaults, the end of a tablet stroke, and the tracking settings read
// from the settings file (damaged records give the defaults).
#include "ScopedFlippers.h"
#include "ScratchRoot.h"
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "brushengine/core/BrushEngineState.h"
#include "brushlibrary/BrushVariables.h"
#include "kvcore/KVTablet.h"
#include "platform/surfaces/CurrentPort.h"
#include "platform/windows/Frame.h"
#include "platform/backends/HeadlessBackend.h"
#include "base/BigEndian.h"
#include "base/ResourceStore.h"
#include "strokes/Spooler.h"

namespace {

constexpr int32_t kOne = 0x10000;

// Hands out the packets queued in it and counts the reads.
class FakeTablet : public TKVTablet {
 public:
  explicit FakeTablet(uint16_t levels) {
    has_tablet = true;
    pressure_levels = levels;
  }
  void SetLevels(uint16_t levels) { pressure_levels = levels; }

  // Keeps the arguments in the order ticks, h, v, the reverse of Point's v, h; the answer decides
  // whether the stroke that follows may read packets.
  bool SyncOSMouseDown(long ticks, long h, long v) override {
    sync_args = {ticks, h, v};
    return knows_mouse_down;
  }
  bool ReadPacket(TKVTabletPacket& packet) override {
    // Failed reads count too, so an unchanged count proves that the spooler did not ask at all.
    ++reads;
    if (packets.empty()) return false;
    packet = packets.front();
    packets.pop_front();
    return true;
  }
  bool ReadHoverPacket(TKVTabletPacket& packet) override {
    if (!hover) return false;
    packet = *hover;
    return true;
  }
  // The tilt and bearing the test wants, whatever the raw tilt.
  void ConvertTiltBearing(TKVScaledTabletPacket& p) override {
    // In 16.16 the defaults come out as 0.3 * 65536 = 19660.8, rounded to 19661, and 0.7 * 65536 =
    // 45875.2, rounded to 45875.
    p.tilt = tilt;
    p.bearing = bearing;
  }

  std::deque<TKVTabletPacket> packets;
  std::optional<TKVTabletPacket> hover;
  bool knows_mouse_down = true;
  std::vector<long> sync_args;
  int reads = 0;
  double tilt = 0.3, bearing = 0.7;
};

// The hook lambdas capture nothing, so they reach the current test's tablet, file and counter
// through these globals.
FakeTablet* gTablet = nullptr;
int16_t gSettingsFile = -1;
int gSwitches = 0;

// A pen packet at (x, y) with the given raw pressure level; every value reported.
TKVTabletPacket PenPacket(int32_t x, int32_t y, int16_t level, bool down = true) {
  TKVTabletPacket p;
  p.fKind = TKVTabletPacket::kTablet;
  p.fButtonDown = down;
  p.fHasPressure = p.fHasTilt = p.fHasWheel = p.fHasRotation = true;
  p.fX = x;
  p.fY = y;
  p.fPressure = level;
  p.fWheel = 2048;
  p.fRotation = 5760;  // a quarter turn
  p.fEventTicks = 4242;
  return p;
}

// The fields start at -1 so that an output the spooler did not write can be told from a zero.
struct Values {
  long x = -1, y = -1, pressure = -1, time = -1, tilt = -1, bearing = -1, wheel = -1, rotation = -1;
};

// Keeps every global the spooler reads or writes as it was.
class Spooler : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_host_ = spooler_hooks();
    saved_ = {vscale, vpower, pscale, ppower, global_mouse_pressure, global_mouse_wheel};
    saved_tilt_ = bdef.mouse_tilt;
    saved_bearing_ = bdef.mouse_bearing;
    spooler_hooks() = SpoolerHooks{};
    spooler_hooks().tablet = [] { return static_cast<TKVTablet*>(gTablet); };
    spooler_hooks().settings_file = [] { return gSettingsFile; };
    spooler_hooks().switch_to_main_brush = [] { ++gSwitches; };
    gSwitches = 0;
  }
  void TearDown() override {
    // A test's tablet is a local of its body and has gone by now, so the spooler and the global
    // pointer to it are dropped before the next test.
    CSpooler::dispose();
    gTablet = nullptr;
    spooler_hooks() = saved_host_;
    vscale = saved_[0], vpower = saved_[1], pscale = saved_[2], ppower = saved_[3];
    global_mouse_pressure = saved_[4], global_mouse_wheel = saved_[5];
    bdef.mouse_tilt = saved_tilt_;
    bdef.mouse_bearing = saved_bearing_;
  }

  // A fresh spooler over `tablet` (null: none), its table built.
  CSpooler* Start(FakeTablet* tablet) {
    // Has to come before init, which finds the tablet through the hook.
    gTablet = tablet;
    // Disposing first makes getInstance build a new object, so a reference to an earlier spooler's
    // table must not be used past this call.
    CSpooler::dispose();
    CSpooler* s = CSpooler::getInstance();
    s->init();
    return s;
  }

  // Unwritten outputs keep their -1. A false in more does not mean that nothing was written: the
  // packet that lifts the pen is converted and still returns false.
  static Values Drag(CSpooler* s, bool* more) {
    Values v;
    *more = s->dragEvent(&v.x, &v.y, &v.pressure, &v.time, &v.tilt, &v.bearing, &v.wheel, &v.rotation);
    return v;
  }

  SpoolerHooks saved_host_;
  std::vector<long> saved_;
  float saved_tilt_ = 0, saved_bearing_ = 0;
};

TEST_F(Spooler, TheScaleIsTheFractionThatReachesFullPressure) {
  pscale = 18350;
  ppower = kOne;
  FakeTablet tablet(1024);
  std::vector<int32_t> const& t = Start(&tablet)->pressureTable();
  ASSERT_EQ(t.size(), 1024u);
  EXPECT_EQ(t[0], 0);
  // 18350 / 65536 is 0.28, and 0.28 * 1023 is 286.4, so level 286 falls just short at 286 / 286.4
  // and level 287 is the first held at full.
  EXPECT_NEAR(t[286] / 65536.0, 0.9985, 0.0005);
  for (size_t i = 287; i < t.size(); ++i) ASSERT_EQ(t[i], kOne) << "level " << i;
  for (size_t i = 1; i < t.size(); ++i) ASSERT_GE(t[i], t[i - 1]) << "level " << i;
}

// With a scale and a power of one, each level is its fraction of the top level in 16.16, rounded
// to the nearest: 130 / 4095 is 2080.51 / 65536, so 2081; 100 / 4095 is 1600.39, so 1600. Three
// levels are a curve too: nothing, half and full.
TEST_F(Spooler, EachLevelIsItsFractionOfTheTopLevelRoundedToTheNearest) {
  pscale = kOne;
  ppower = kOne;
  struct Case {
    uint16_t levels;
    size_t level;
    int32_t pressure;
  } const cases[] = {{4096, 0, 0},       {4096, 100, 1600}, {4096, 130, 2081}, {4096, 2048, 32776},
                     {4096, 4095, kOne}, {3, 0, 0},         {3, 1, 0x8000},    {3, 2, kOne}};
  for (Case const& c : cases) {
    FakeTablet tablet(c.levels);
    std::vector<int32_t> const& t = Start(&tablet)->pressureTable();
    ASSERT_EQ(t.size(), c.levels);
    EXPECT_EQ(t[c.level], c.pressure) << "level " << c.level << " of " << c.levels;
  }
  // A packet's level goes through the table; one beyond the top level is held to it.
  FakeTablet tablet(4096);
  CSpooler* s = Start(&tablet);
  struct Packet {
    int level;
    long pressure;
  } const packets[] = {{130, 2081}, {4095, kOne}, {5000, kOne}};
  for (Packet const& k : packets) {
    TKVScaledTabletPacket p;
    p.fHasPressure = true;
    p.fPressure = k.level;
    Values v;
    s->convertPacket(p, &v.x, &v.y, &v.pressure, &v.time, &v.tilt, &v.bearing, &v.wheel, nullptr);
    EXPECT_EQ(v.pressure, k.pressure) << "level " << k.level;
  }
}

// Building the spooler again over the same tablet takes up changed settings.
TEST_F(Spooler, InitBuildsTheTableAgainForNewSettings) {
  pscale = kOne;
  ppower = kOne;
  // With 1025 levels the top level is 1024, so level 512 is exactly one half; a power of 2 then
  // makes it one quarter, 0x4000.
  FakeTablet tablet(1025);
  CSpooler* s = Start(&tablet);
  EXPECT_EQ(s->pressureTable()[512], 0x8000);
  ppower = 2 * kOne;
  s->init();
  EXPECT_EQ(s->pressureTable()[512], 0x4000);
}

TEST_F(Spooler, APowerBendsTheCurveAndANegativeOneLeavesNoPressureAtZero) {
  pscale = 18350;
  FakeTablet tablet(1024);
  const struct {
    int32_t power;
    // 143 / 1023 / 0.28 is 0.4992; squared it is 0.2492 and inverted 2.0031, so a negative power
    // can give more than full pressure.
    double at143;  // about half the scale
  } cases[] = {{kOne, 0.4992}, {2 * kOne, 0.2492}, {-kOne, 2.0031}};
  for (const auto& c : cases) {
    ppower = c.power;
    std::vector<int32_t> const& t = Start(&tablet)->pressureTable();
    // Level 0 is held at zero for the negative power too, where raising 0 to -1 has no finite
    // result.
    EXPECT_EQ(t[0], 0) << c.power;
    EXPECT_NEAR(t[143] / 65536.0, c.at143, 0.0002) << c.power;
  }
}

TEST_F(Spooler, ATabletOfOneOrTwoLevelsGivesFullPressure) {
  for (uint16_t levels : {0, 1, 2}) {
    FakeTablet tablet(levels);
    CSpooler* s = Start(&tablet);
    EXPECT_EQ(s->pressureTable(), (std::vector<int32_t>{kOne, kOne})) << levels;
    // Raw level 0 still comes out as full pressure, because entry 0 of the two-entry table is kOne
    // rather than zero.
    tablet.packets.push_back(PenPacket(0, 0, 0));
    s->mouseDown(Point{0, 0}, 1);
    bool more = false;
    EXPECT_EQ(Drag(s, &more).pressure, kOne) << levels;
  }
}

TEST_F(Spooler, TheTableFollowsTheTabletsLevelCount) {
  FakeTablet tablet(1024);
  CSpooler* s = Start(&tablet);
  tablet.SetLevels(2);
  // mouseDown takes up the tablet's new level count and rebuilds the table, with no init call in
  // between.
  s->mouseDown(Point{0, 0}, 1);
  EXPECT_EQ(s->pressureTable(), (std::vector<int32_t>{kOne, kOne}));
  tablet.SetLevels(512);
  s->mouseDown(Point{0, 0}, 1);
  EXPECT_EQ(s->pressureTable().size(), 512u);
}

TEST_F(Spooler, NoTabletBuildsNoTableAndTakesTheMousePressure) {
  global_mouse_pressure = 0x8000;
  CSpooler* s = Start(nullptr);
  EXPECT_TRUE(s->pressureTable().empty());
  s->mouseDown(Point{3, 4}, 1);
  EXPECT_FALSE(s->notDoneStroke());
  bool more = true;
  Drag(s, &more);
  EXPECT_FALSE(more);

  TKVScaledTabletPacket p;
  p.fHasPressure = true;
  // The reported level is ignored: with no table to look it up in, the mouse pressure stands in.
  p.fPressure = 100;
  Values v;
  s->convertPacket(p, &v.x, &v.y, &v.pressure, &v.time, &v.tilt, &v.bearing, &v.wheel, nullptr);
  EXPECT_EQ(v.pressure, 0x8000);
}

TEST_F(Spooler, ConvertsWhatThePenReportsAndFillsTheRestFromTheMouseDefaults) {
  pscale = 18350;
  ppower = kOne;
  global_mouse_pressure = 0x4000;
  global_mouse_wheel = 0x6000;
  bdef.mouse_tilt = 0.25f;
  bdef.mouse_bearing = 0.5f;
  FakeTablet tablet(1024);
  CSpooler* s = Start(&tablet);

  TKVTabletPacket bare = PenPacket(7, 9, 500);
  bare.fHasPressure = bare.fHasTilt = bare.fHasWheel = bare.fHasRotation = false;
  TKVTabletPacket subpixel = PenPacket(7, 9, 500);
  subpixel.fHasSubPixel = true;
  // 10.5 * 65536 = 688128 and -2.25 * 65536 = -147456, so the sub-pixel position replaces the
  // whole-pixel 7 and 9 and may be negative.
  subpixel.fSubX = 10.5f;
  subpixel.fSubY = -2.25f;
  TKVTabletPacket mouse = PenPacket(7, 9, 500);
  mouse.fKind = TKVTabletPacket::kMouse;
  mouse.fHasPressure = mouse.fHasTilt = mouse.fHasWheel = mouse.fHasRotation = false;

  const struct {
    const char* what;
    TKVTabletPacket packet;
    // Raw level 500 is already beyond 28 percent of 1023, hence full pressure. Where the pen
    // reports nothing, tilt 0.25 becomes 16384 and bearing 0.5 becomes 32768, while rotation has
    // no mouse default and falls to 0.
    Values want;
  } cases[] = {
      {"every value reported",
       PenPacket(7, 9, 500),
       {7 * kOne, 9 * kOne, kOne, 4242, 19661, 45875, 32776, 16384}},
      {"a level beyond the table",
       PenPacket(7, 9, 4000),
       {7 * kOne, 9 * kOne, kOne, 4242, 19661, 45875, 32776, 16384}},
      {"a negative level", PenPacket(7, 9, -5), {7 * kOne, 9 * kOne, 0, 4242, 19661, 45875, 32776, 16384}},
      {"nothing but the position", bare, {7 * kOne, 9 * kOne, 0x4000, 4242, 16384, 32768, 0x6000, 0}},
      {"sub-pixel position", subpixel, {688128, -147456, kOne, 4242, 19661, 45875, 32776, 16384}},
      {"a mouse sample", mouse, {7 * kOne, 9 * kOne, 0x4000, 4242, 16384, 32768, 0x6000, 0}},
  };
  for (const auto& c : cases) {
    TKVScaledTabletPacket p;
    // Assigns only the raw base part of the scaled packet, which ScalePacket then has to see
    // before convertPacket does.
    static_cast<TKVTabletPacket&>(p) = c.packet;
    tablet.ScalePacket(p);
    Values v;
    s->convertPacket(p, &v.x, &v.y, &v.pressure, &v.time, &v.tilt, &v.bearing, &v.wheel, &v.rotation);
    SCOPED_TRACE(c.what);
    EXPECT_EQ(v.x, c.want.x);
    EXPECT_EQ(v.y, c.want.y);
    EXPECT_EQ(v.pressure, c.want.pressure);
    EXPECT_EQ(v.time, c.want.time);
    EXPECT_EQ(v.tilt, c.want.tilt);
    EXPECT_EQ(v.bearing, c.want.bearing);
    EXPECT_EQ(v.wheel, c.want.wheel);
    EXPECT_EQ(v.rotation, c.want.rotation);
  }
}

TEST_F(Spooler, ThePacketThatLiftsThePenIsConvertedAndEndsTheStroke) {
  FakeTablet tablet(1024);
  CSpooler* s = Start(&tablet);
  EXPECT_FALSE(s->notDoneStroke());  // no stroke yet
  tablet.packets = {PenPacket(1, 1, 900), PenPacket(2, 1, 900), PenPacket(3, 1, 0, false),
                    PenPacket(4, 1, 900)};
  s->mouseDown(Point{20, 10}, 77);  // v, h; no current port: taken as it is
  EXPECT_EQ(tablet.sync_args, (std::vector<long>{77, 10, 20}));
  EXPECT_TRUE(s->isActive());
  EXPECT_TRUE(s->notDoneStroke());

  bool more = false;
  EXPECT_EQ(Drag(s, &more).x, 1 * kOne);
  EXPECT_TRUE(more);
  EXPECT_EQ(Drag(s, &more).x, 2 * kOne);
  EXPECT_TRUE(more);
  EXPECT_EQ(Drag(s, &more).x, 3 * kOne);
  EXPECT_FALSE(more);
  EXPECT_FALSE(s->notDoneStroke());
  // From here the stroke is over, so another drag must neither ask the tablet nor use up the
  // fourth packet, which lies after the lift.
  const int reads = tablet.reads;
  Values after = Drag(s, &more);
  EXPECT_FALSE(more);
  EXPECT_EQ(after.x, -1);
  EXPECT_EQ(tablet.reads, reads);
  EXPECT_EQ(tablet.packets.size(), 1u);

  s->mouseUp();
  EXPECT_FALSE(s->isActive());
  EXPECT_EQ(gSwitches, 1);
}

TEST_F(Spooler, TheMouseDownIsFoundAtItsScreenPoint) {
  FakeTablet tablet(1024);
  CSpooler* s = Start(&tablet);
  platform::HeadlessBackend backend(800, 600);
  platform::Window& w =
      backend.screen().createWindow(platform::WindowLayer::Document, "d", {100, 50, 300, 200});
  platform::Window* saved = platform::currentPort();
  // With a port set, the point is taken as local to the window's content, so the spooler adds the
  // content origin: h 10 + content.x and v 20 + content.y.
  platform::setCurrentPort(&w);
  s->mouseDown(Point{20, 10}, 5);
  // Put back before the assertions, since a failing ASSERT leaves the test at once and the window
  // dies with the backend.
  platform::setCurrentPort(saved);
  const platform::Rect content = platform::contentRect(w);
  // Makes sure the offset is not zero, or an untranslated point would pass as well.
  ASSERT_GE(content.x, 100);
  EXPECT_EQ(tablet.sync_args, (std::vector<long>{5, 10 + content.x, 20 + content.y}));
}

TEST_F(Spooler, AStrokeWithoutPacketsEndsOrWaits) {
  FakeTablet tablet(1024);
  CSpooler* s = Start(&tablet);
  bool more = true;

  tablet.knows_mouse_down = false;  // the tablet did not see this mouse-down
  // A packet is waiting on purpose: reads stays 0 because the refused mouse-down keeps the spooler
  // from the queue.
  tablet.packets = {PenPacket(1, 1, 900)};
  s->mouseDown(Point{0, 0}, 1);
  EXPECT_FALSE(s->notDoneStroke());
  Drag(s, &more);
  EXPECT_FALSE(more);
  EXPECT_EQ(tablet.reads, 0);

  tablet.knows_mouse_down = true;  // nothing waiting yet: the stroke goes on
  tablet.packets.clear();
  s->mouseDown(Point{0, 0}, 1);
  Drag(s, &more);
  // An empty queue and a finished stroke both return false, so the caller needs notDoneStroke to
  // tell waiting from ended.
  EXPECT_FALSE(more);
  EXPECT_TRUE(s->notDoneStroke());
  s->mouseUp();
  EXPECT_FALSE(s->notDoneStroke());
}

TEST_F(Spooler, HoverPacketsAreConvertedWhenThereIsOne) {
  FakeTablet tablet(1024);
  CSpooler* s = Start(&tablet);
  Values v;
  EXPECT_FALSE(s->moveEvent(&v.x, &v.y, &v.pressure, &v.time, &v.tilt, &v.bearing, &v.wheel, nullptr));
  tablet.hover = PenPacket(5, 6, 0, false);
  EXPECT_TRUE(s->moveEvent(&v.x, &v.y, &v.pressure, &v.time, &v.tilt, &v.bearing, &v.wheel, nullptr));
  EXPECT_EQ(v.x, 5 * kOne);
  EXPECT_EQ(v.y, 6 * kOne);
  EXPECT_EQ(v.pressure, 0);
}

// The settings file with or without a 'BTST' 0 record.
class TrackingSettings : public Spooler {
 protected:
  void SetUp() override {
    Spooler::SetUp();
    // The process id keeps test processes that run side by side off each other's file.
    path_ = ScratchRoot().string() + "/spooler-" + std::to_string(::getpid()) + ".rsrc";
    std::remove(path_.c_str());
    platform::ResourceStore& store = platform::ResourceStore::Instance();
    previous_ = store.CurrentFile();
    ASSERT_EQ(store.CreateFile(path_), platform::kResOK);
    gSettingsFile = store.OpenFile(path_);
    ASSERT_NE(gSettingsFile, -1);
    // Leaves the settings file open but not current, so the reader has to switch to it by itself.
    if (previous_ != -1) store.UseFile(previous_);
  }
  void TearDown() override {
    platform::ResourceStore& store = platform::ResourceStore::Instance();
    store.CloseFile(gSettingsFile);
    gSettingsFile = -1;
    std::remove(path_.c_str());
    Spooler::TearDown();
  }

  // bytes sets the length of the stored record apart from the values: four values with 12 bytes
  // lose the last one, and with 0 the record is empty.
  void Store(std::vector<int32_t> const& values, size_t bytes) {
    std::vector<uint8_t> data(values.size() * 4);
    // In host order: the flipper writes the record big-endian, as the program does.
    if (!values.empty()) std::memcpy(data.data(), values.data(), data.size());
    data.resize(bytes);
    platform::CurrentResourceFileScope settings(gSettingsFile);
    platform::ResourceStore& store = platform::ResourceStore::Instance();
    platform::ResourceHandle res = store.Add(data, platform::MakeResType("BTST"), 0);
    ASSERT_TRUE(res);
    ASSERT_EQ(store.UpdateFile(gSettingsFile), platform::kResOK);
    store.Release(res);
  }

  ScopedFlippers flippers_;
  std::string path_;
  int16_t previous_ = -1;
};

TEST_F(TrackingSettings, AreReadAsStoredAndDamagedRecordsGiveTheDefaults) {
  const std::vector<int32_t> kDefaults{0x40000, 91012, 18350, 146145};
  const std::vector<int32_t> kStored{0x20000, 0x18000, 0x8000, 0x10000};
  const struct {
    const char* what;
    bool present;
    std::vector<int32_t> values;
    size_t bytes;
    std::vector<int32_t> want;
  } cases[] = {
      {"missing", false, {}, 0, kDefaults},
      {"whole", true, kStored, 16, kStored},
      {"longer than four values", true, {0x20000, 0x18000, 0x8000, 0x10000, 99}, 20, kStored},
      {"short", true, kStored, 12, kDefaults},
      {"empty", true, kStored, 0, kDefaults},
      {"a pressure scale of 0", true, {0x20000, 0x18000, 0, 0x10000}, 16, kDefaults},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      platform::CurrentResourceFileScope settings(gSettingsFile);
      platform::ResourceStore& store = platform::ResourceStore::Instance();
      // Removes the record of the case before, so that a case without a record cannot find an
      // older whole one.
      if (platform::ResourceHandle old = store.GetOne(platform::MakeResType("BTST"), 0)) store.Remove(old);
    }
    if (c.present) Store(c.values, c.bytes);
    // 7 is in none of the expected sets, so a value left alone shows up.
    vscale = vpower = pscale = ppower = 7;
    const int16_t current = platform::ResourceStore::Instance().CurrentFile();
    get_BTST_resource();
    EXPECT_EQ(platform::ResourceStore::Instance().CurrentFile(), current);
    // Damage to one value brings back the defaults for the whole set: a pressure scale of 0, by
    // which the curve would divide, also discards the good values beside it.
    EXPECT_EQ((std::vector<int32_t>{vscale, vpower, pscale, ppower}), c.want);
  }
}

TEST_F(TrackingSettings, WithoutASettingsFileTheDefaultsHold) {
  spooler_hooks().settings_file = nullptr;
  vscale = vpower = pscale = ppower = 7;
  get_BTST_resource();
  EXPECT_EQ((std::vector<int32_t>{vscale, vpower, pscale, ppower}),
            (std::vector<int32_t>{0x40000, 91012, 18350, 146145}));
}

TEST_F(TrackingSettings, TheStoredScaleShapesTheTable) {
  // With top level 1024 and a scale of one half, level 256 gives 0.25 / 0.5 = 0.5, level 511 gives
  // 0.998046875 * 65536 = 65408, and 512 is the first at full.
  Store({0x40000, 91012, 0x8000, kOne}, 16);  // full pressure at half the range
  get_BTST_resource();
  FakeTablet tablet(1025);
  std::vector<int32_t> const& t = Start(&tablet)->pressureTable();
  EXPECT_EQ(t[256], 0x8000);
  EXPECT_EQ(t[512], kOne);
  EXPECT_EQ(t[511], 65408);
}

}  // namespace
