// The substituted brush tools and the substitution that puts their brushes in force: the switches
// in order under a recording build, the engine's pens set aside and put back, the built-in brushes
// (angles in radians, ln(radius)), where a tool's brush is read from and how it is stored (a failed
// store keeps the old one), and the eraser's hard, soft and Option-inverted brushes.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "base/ResourceStore.h"
#include "brush_tool_fixture.h"
#include "brushengine/dabs/DabBuildSteps.h"
#include "brushlibrary/files/BrushAttributes.h"
#include "brushlibrary/files/BrushVariantFile.h"
#include "docwindow/brushtool/BrushSubstitution.h"
#include "docwindow/brushtool/SubstitutedBrushTools.h"
#include "docwindow/brushtool/ToolBrushDefaults.h"
#include "strokes/CloneType.h"
#include "workspace/ContentsManager.h"

namespace {

namespace fs = std::filesystem;
using platform::MakeResType;
using platform::ResourceStore;

constexpr platform::ResType kSBBC = MakeResType("SBBC");
constexpr platform::ResType kSBBD = MakeResType("SBBD");

double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

std::vector<float>& Builds() {
  static std::vector<float> builds;
  return builds;
}

// The substitution's state back to none, the main brush current, whatever a test left.
void ClearSubstitution() { BrushSubstitution::instance().stopSubstitution(); }

class Substitution : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearSubstitution();
    Builds().clear();
    brush_tool_hooks().build_current_variant = [](bool) { Builds().push_back(bdef.radius); };
    bdef = BrushDefinition{};
    bdef.radius = 10;
    tool.radius = 20;
    other.radius = 30;
  }
  void TearDown() override { ClearSubstitution(); }

  BrushToolScope scope;
  ScopedRestore<BrushLibraryState> engine{brush_library_state};
  BrushDefinition tool, other;
};

enum class Op { kSet, kSetOther, kIn, kOut, kStop, kChangeCurrent };

struct SwitchCase {
  char const* name;
  std::vector<Op> ops;
  bool substituted;
  float current;              // bdef's radius at the end
  float painting;             // getCurrentBrush's radius
  float main;                 // getMainBrush's radius
  std::vector<float> builds;  // the radius of bdef at each build, in order
  float toolAfter;            // the tool brush's radius at the end
};

// In, out and again: every switch builds once, from the definition then current.
TEST_F(Substitution, SwitchesInOrder) {
  const std::vector<SwitchCase> cases = {
      {"pending only", {Op::kSet}, false, 10, 20, 10, {}, 20},
      {"in", {Op::kSet, Op::kIn}, true, 20, 20, 10, {20}, 20},
      {"in twice builds once", {Op::kSet, Op::kIn, Op::kIn}, true, 20, 20, 10, {20}, 20},
      {"in and out", {Op::kSet, Op::kIn, Op::kOut}, false, 10, 20, 10, {20, 10}, 20},
      {"out alone does nothing", {Op::kOut}, false, 10, 10, 10, {}, 20},
      {"in with no substitute does nothing", {Op::kIn}, false, 10, 10, 10, {}, 20},
      {"a change in force goes to the tool",
       {Op::kSet, Op::kIn, Op::kChangeCurrent, Op::kOut},
       false,
       10,
       25,
       10,
       {20, 10},
       25},
      {"a new substitute while in stays in",
       {Op::kSet, Op::kIn, Op::kSetOther},
       true,
       30,
       30,
       10,
       {20, 10, 30},
       20},
      {"stop", {Op::kSet, Op::kIn, Op::kStop}, false, 10, 10, 10, {20, 10}, 20},
  };
  for (SwitchCase const& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    BrushSubstitution& s = BrushSubstitution::instance();
    for (Op op : c.ops) switch (op) {
        case Op::kSet:
          s.setSubstitution(&tool);
          break;
        case Op::kSetOther:
          s.setSubstitution(&other);
          break;
        case Op::kIn:
          s.switchToSubstitution();
          break;
        case Op::kOut:
          s.switchToMain();
          break;
        case Op::kStop:
          s.stopSubstitution();
          break;
        case Op::kChangeCurrent:
          bdef.radius = 25;
          break;
      }
    EXPECT_EQ(s.isSubstituted(), c.substituted);
    EXPECT_EQ(bdef.radius, c.current);
    EXPECT_EQ(s.getCurrentBrush().radius, c.painting);
    EXPECT_EQ(s.getMainBrush().radius, c.main);
    EXPECT_EQ(Builds(), c.builds);
    EXPECT_EQ(tool.radius, c.toolAfter);
    if (c.substituted) {
      EXPECT_EQ(s.getSubstitution(), &bdef);
    }
    TearDown();
  }
}

// The main brush's pens are set aside for the substitute's and come back whole; a substitute that
// builds no pens has the main pens back at once, and the switch back keeps them.
TEST_F(Substitution, PensAreSetAsideAndPutBack) {
  aa_pen** mainPens = static_cast<aa_pen**>(std::calloc(1, sizeof(aa_pen*)));
  pen_vector = mainPens;
  nvector = 0;  // no pens inside: disposing of the vector frees only the vector
  n_rad_steps = 3, n_ang_steps = 4, n_squeeze_steps = 5;
  clone_buf_width = 7, clone_buf_height = 8;
  wellbuf_rect = Rect{1, 2, 3, 4};
  built_bdef.radius = 10;

  BrushSubstitution& s = BrushSubstitution::instance();
  s.setSubstitution(&tool);
  // The substitute's build sees the pens set aside and the built brush unset.
  brush_tool_hooks().build_current_variant = [](bool) {
    Builds().push_back(bdef.radius);
    if (bdef.radius == 20) {
      EXPECT_EQ(pen_vector, nullptr);
      EXPECT_EQ(n_rad_steps, 0);
      EXPECT_EQ(n_squeeze_steps, 0);
      EXPECT_EQ(clone_buf_width, 7) << "the clone buffer size is kept";
      EXPECT_EQ(built_bdef.radius, 0) << "the next build starts from scratch";
    }
  };
  s.switchToSubstitution();
  EXPECT_TRUE(s.isSubstituted()) << "still counted as substituted without pens";
  EXPECT_EQ(pen_vector, mainPens) << "no pens built: the main ones are back at once";
  EXPECT_EQ(n_rad_steps, 3);
  s.switchToMain();
  EXPECT_EQ(pen_vector, mainPens) << "the main pens are kept, not disposed of";
  EXPECT_EQ(n_ang_steps, 4);
  EXPECT_EQ(n_squeeze_steps, 5);
  EXPECT_EQ(clone_buf_height, 8);
  EXPECT_EQ(wellbuf_rect.right, 4);
  EXPECT_EQ(built_bdef.radius, 10) << "the restored pens belong to the main brush";
  EXPECT_EQ(Builds(), (std::vector<float>{20, 10}));
  pen_vector = nullptr;
  std::free(mainPens);
}

// ---- the built-in brushes ---------------------------------------------------------------------

TEST(ToolBrushDefaults, EveryRowNamesAnAttribute) {
  for (int row = 0; row < tool_brush_default_row_count(); ++row) {
    std::string const name = tool_brush_default_attribute(row);
    bool found = false;
    for (BrushAttribute const& a : kBrushAttributes) found = found || (a.size != 0 && name == a.name);
    EXPECT_TRUE(found) << name;
  }
}

struct DefaultCase {
  ToolBrushKind kind;
  float radius, radiusLog, baseAngleDegrees, diffuseDegrees, opacity;
  int32_t dabType;
  int16_t penType;
};

// Angles are stored in radians and the radius's logarithm as a float: the file shows 24.9 and 270
// degrees and the size keys start from ln(radius).
TEST(ToolBrushDefaults, AnglesInRadiansAndTheRadiusLogarithm) {
  const DefaultCase cases[] = {
      {ToolBrushKind::kEraser, 15, float(std::log(15.0)), 0, 0, 0.3f, 4, 23},
      {ToolBrushKind::kRubberStamp, 25, 1.05f, 0, 0, 1, 0, 11},
      {ToolBrushKind::kDodge, 44.96f, float(std::log(44.96)), 24.9f, 270, 0.033f, 0, 19},
      {ToolBrushKind::kBurn, 44.96f, float(std::log(44.96)), 24.9f, 270, 0.033f, 0, 20},
  };
  for (DefaultCase const& c : cases) {
    SCOPED_TRACE(int(c.kind));
    BrushDefinition d;
    d.variant_name[0] = 3;
    fill_tool_brush_default(c.kind, d);
    EXPECT_EQ(d.variant_name[0], 0) << "cleared first";
    EXPECT_EQ(d.version_number, 0);
    EXPECT_FLOAT_EQ(d.radius, c.radius);
    EXPECT_NEAR(d.radius_log, c.radiusLog, 1e-5);
    EXPECT_NEAR(Degrees(d.base_angle), c.baseAngleDegrees, 1e-4);
    EXPECT_NEAR(Degrees(d.diffuse_direction), c.diffuseDegrees, 1e-4);
    EXPECT_FLOAT_EQ(d.opacity, c.opacity);
    EXPECT_EQ(d.dab_type, c.dabType);
    EXPECT_EQ(d.pen_type, c.penType);
    DabSteps steps;
    EXPECT_TRUE(compute_dab_steps(d, steps)) << "the engine can build its dab";
    // What the file says is what is read back.
    d.version_number = 8;
    std::stringstream text;
    save_to_XML(d, text);
    BrushDefinition back;
    ASSERT_TRUE(open_from_XML(back, text, "")) << text.str();
    // The file keeps three decimals of the logarithm and one of the angles.
    EXPECT_NEAR(back.radius_log, c.radiusLog, 1e-3);
    EXPECT_NEAR(Degrees(back.base_angle), c.baseAngleDegrees, 0.05);
    EXPECT_NEAR(Degrees(back.diffuse_direction), c.diffuseDegrees, 0.05);
    EXPECT_EQ(back.pen_type, c.penType);
    if (c.baseAngleDegrees != 0) {
      EXPECT_NE(text.str().find("\"24.9\""), std::string::npos) << text.str();
    }
  }
}

// ---- the tools and the settings file ----------------------------------------------------------

std::vector<std::string>& Logged() {
  static std::vector<std::string> logged;
  return logged;
}

std::string VariantText(float radius, char const* extra = nullptr) {
  BrushDefinition d;
  fill_tool_brush_default(ToolBrushKind::kEraser, d);
  d.radius = radius;
  d.version_number = 8;
  std::ostringstream out;
  save_to_XML(d, out);
  std::string text = out.str();
  if (extra) text += extra;
  return text;
}

// A settings resource file of its own under the scratch root, made current for the contents
// manager while the test runs.
class ToolBrushes : public Substitution {
 protected:
  void SetUp() override {
    Substitution::SetUp();
    folder = ScratchRoot() / ("jot-tool-brushes-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    path = (folder / "Settings.rsrc").string();
    fs::remove(path);
    ResourceStore& store = ResourceStore::Instance();
    ASSERT_EQ(store.CreateFile(path), platform::kResOK);
    ref = store.OpenFile(path, platform::kResPermReadWrite);
    ASSERT_NE(ref, -1);
    ContentsManager::GetInstance().GetTessarySettings().SetFRefNum(ref, false, path);
    Logged().clear();
    brush_tool_hooks().log_message = [](char const* text) { Logged().push_back(text); };
  }
  void TearDown() override {
    Substitution::TearDown();
    ContentsManager::GetInstance().GetTessarySettings().SetFRefNum(savedRef, false, savedPath);
    ResourceStore::Instance().CloseFile(ref);
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  void Put(platform::ResType type, short id, std::string const& text) {
    platform::CurrentResourceFileScope scope(ref);
    ResourceStore& store = ResourceStore::Instance();
    if (auto old = store.GetOne(type, id)) store.Remove(old);
    auto res = store.Add(std::vector<std::uint8_t>(text.begin(), text.end()), type, id, std::string());
    ASSERT_TRUE(res);
    ASSERT_EQ(store.UpdateFile(ref), platform::kResOK);
    store.Release(res);
  }
  // The stored text of 'SBBC' `id` as the file on disk holds it now (read by a store of its
  // own, so that nothing held in memory is written first); empty when none.
  std::string StoredOnDisk(short id) {
    ResourceStore disk;
    if (disk.OpenFile(path, platform::kResPermRead) == -1) return {};
    auto res = disk.GetOne(kSBBC, id);
    if (!res) return {};
    return std::string(res->data.begin(), res->data.end());
  }

  std::int16_t savedRef = ContentsManager::GetInstance().GetTessarySettings().GetFRefNum();
  std::string savedPath = ContentsManager::GetInstance().GetTessarySettings().GetPath();
  fs::path folder;
  std::string path;
  std::int16_t ref = -1;
};

struct SourceCase {
  char const* name;
  std::string stored, shipped;  // empty: no such resource
  float radius;                 // of the brush loaded
  int16_t version;
};

// The user's stored brush first, then the shipped one, then the built-in one; a damaged text is
// passed over without a word, and a brush read without a version counts as version 8.
TEST_F(ToolBrushes, ReadStoredThenShippedThenBuiltIn) {
  std::string noVersion = VariantText(33);
  noVersion.replace(noVersion.find("version-number=\"10\""), 19, "version-number=\"0\"");
  const std::vector<SourceCase> cases = {
      {"stored", VariantText(11), VariantText(22), 11, kWrittenVersionNumber},
      {"shipped", "", VariantText(22), 22, kWrittenVersionNumber},
      {"damaged stored", "<brush-variant radius=", VariantText(22), 22, kWrittenVersionNumber},
      {"built in", "", "", 15, 8},
      {"damaged both", "garbage", "<?xml version=\"1.0\"?><nothing/>", 15, 8},
      {"no version", noVersion, "", 33, 8},
  };
  for (SourceCase const& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (!c.stored.empty()) Put(kSBBC, kEraserSoftBrush, c.stored);
    if (!c.shipped.empty()) Put(kSBBD, kEraserSoftBrush, c.shipped);
    CEraserTool eraser;
    eraser.SubstituteTo(kEraserSoftBrush);
    EXPECT_NEAR(eraser.ToolBrush().radius, c.radius, 0.01);
    EXPECT_EQ(eraser.ToolBrush().version_number, c.version);
    EXPECT_NEAR(BrushSubstitution::instance().getCurrentBrush().radius, c.radius, 0.01)
        << "the pending substitute";
    EXPECT_FALSE(BrushSubstitution::instance().isSubstituted()) << "the main brush stays current";
    EXPECT_EQ(bdef.radius, 10);
    EXPECT_TRUE(Logged().empty());
  }
}

// Leaving the tool stores what the stroke changed; the next time the tool reads it back.
TEST_F(ToolBrushes, LeavingStoresTheChangedBrush) {
  {
    CEraserTool eraser;
    eraser.BeginTool(1);
    EXPECT_EQ(eraser.ToolBrushIdInUse(), kEraserSoftBrush) << "soft at first";
    BrushSubstitution::instance().switchToSubstitution();
    bdef.radius = 42;  // the size keys during a stroke
    BrushSubstitution::instance().switchToMain();
    eraser.EndTool(1);
    EXPECT_EQ(bdef.radius, 10);
    EXPECT_EQ(BrushSubstitution::instance().getSubstitution(), nullptr);
  }
  std::istringstream stored(StoredOnDisk(kEraserSoftBrush));
  BrushDefinition read;
  ASSERT_TRUE(open_from_XML(read, stored, ""));
  EXPECT_NEAR(read.radius, 42, 0.01);
  EXPECT_EQ(read.version_number, kWrittenVersionNumber);
  CEraserTool again;
  again.SubstituteTo(kEraserSoftBrush);
  EXPECT_NEAR(again.ToolBrush().radius, 42, 0.01);
}

// Reset reads only the shipped brush (else the built-in one) and stores it over the user's.
TEST_F(ToolBrushes, ResetTakesTheShippedBrushOverTheUsers) {
  Put(kSBBC, kDodgeBrush, VariantText(11));
  Put(kSBBD, kDodgeBrush, VariantText(22));
  CDodgeTool dodge;
  dodge.BeginTool(1);
  EXPECT_NEAR(dodge.ToolBrush().radius, 11, 0.01);
  dodge.ResetTool();
  EXPECT_NEAR(dodge.ToolBrush().radius, 22, 0.01);
  EXPECT_NEAR(BrushSubstitution::instance().getCurrentBrush().radius, 22, 0.01) << "installed again";
  std::istringstream stored(StoredOnDisk(kDodgeBrush));
  BrushDefinition read;
  ASSERT_TRUE(open_from_XML(read, stored, ""));
  EXPECT_NEAR(read.radius, 22, 0.01);
  dodge.EndTool(1);
}

// A store that fails keeps the stored brush as it was on disk and is told once however often it
// fails; the next store that can write does.
TEST_F(ToolBrushes, AFailedStoreKeepsTheOldBrushAndIsToldOnce) {
  Put(kSBBC, kBurnBrush, VariantText(11));
  static const platform::AtomicWriteIO failing = {
      [](int fd, const void* b, size_t n) -> ssize_t { return ::write(fd, b, n); },
      [](int fd) { return ::fsync(fd); },
      [](int fd) { return ::close(fd); },
      [](const char*, const char*) { return errno = EACCES, -1; },
  };
  CBurnTool burn;
  burn.SubstituteTo(kBurnBrush);
  BrushSubstitution::instance().switchToSubstitution();
  bdef.radius = 77;
  BrushSubstitution::instance().switchToMain();
  platform::SetAtomicWriteIO(&failing);
  const bool first = burn.Save(kBurnBrush);
  const bool second = burn.Save(kBurnBrush);
  platform::SetAtomicWriteIO(nullptr);
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  // The report goes out once a run: this run may have told it already in an earlier test.
  EXPECT_LE(Logged().size(), 1u);
  std::istringstream old(StoredOnDisk(kBurnBrush));
  BrushDefinition read;
  ASSERT_TRUE(open_from_XML(read, old, ""));
  EXPECT_NEAR(read.radius, 11, 0.01) << "the old brush is kept";
  EXPECT_TRUE(burn.Save(kBurnBrush));
  std::istringstream now(StoredOnDisk(kBurnBrush));
  ASSERT_TRUE(open_from_XML(read, now, ""));
  EXPECT_NEAR(read.radius, 77, 0.01);
  BrushSubstitution::instance().stopSubstitution();
}

struct EraserModeCase {
  bool hard, inverted;
  short id;
};

// Option swaps hard and soft; resetting while inverted resets the brush in use.
TEST_F(ToolBrushes, EraserHardSoftAndOption) {
  ScopedRestore<bool> mode{const_cast<bool&>(CEraserTool::HardMode().getValue())};
  const EraserModeCase cases[] = {
      {false, false, kEraserSoftBrush},
      {true, false, kEraserHardBrush},
      {false, true, kEraserHardBrush},
      {true, true, kEraserSoftBrush},
  };
  for (EraserModeCase const& c : cases) {
    SCOPED_TRACE(std::to_string(c.hard) + " " + std::to_string(c.inverted));
    CEraserTool eraser;
    CEraserTool::SetMode(c.hard);
    eraser.BeginTool(1);
    eraser.InvertMode(c.inverted);
    EXPECT_EQ(eraser.EffectiveBrushId(), c.id);
    EXPECT_EQ(eraser.ToolBrushIdInUse(), c.id);
    eraser.EndTool(1);
    CEraserTool::SetMode(false);
  }
  Put(kSBBD, kEraserHardBrush, VariantText(5));
  Put(kSBBD, kEraserSoftBrush, VariantText(6));
  CEraserTool eraser;
  eraser.BeginTool(1);
  eraser.InvertMode(true);  // soft mode held inverted: the hard brush
  eraser.ResetTool();
  EXPECT_EQ(eraser.ToolBrushIdInUse(), kEraserHardBrush);
  EXPECT_NEAR(eraser.ToolBrush().radius, 5, 0.01);
  // A mode change from the property bar switches the tool brush over.
  eraser.InvertMode(false);
  CEraserTool::SetMode(true);
  EXPECT_EQ(eraser.ToolBrushIdInUse(), kEraserHardBrush);
  CEraserTool::SetMode(false);
  EXPECT_EQ(eraser.ToolBrushIdInUse(), kEraserSoftBrush);
  eraser.EndTool(1);
}

// The rubber stamp's brush is built without moving the clone points; leaving gives the flag back.
TEST_F(ToolBrushes, RubberStampKeepsTheClonePointsWhileCurrent) {
  ScopedRestore<bool> flag{reset_clone_points_on_brush_build};
  ScopedRestore<bool> mode{const_cast<bool&>(CRubberStampTool::HardMode().getValue())};
  CRubberStampTool stamp;
  stamp.BeginTool(1);
  EXPECT_FALSE(reset_clone_points_on_brush_build);
  EXPECT_EQ(stamp.ToolBrushIdInUse(), kRubberStampSoftBrush);
  CRubberStampTool::SetMode(true);
  EXPECT_EQ(stamp.ToolBrushIdInUse(), kRubberStampHardBrush);
  EXPECT_FALSE(reset_clone_points_on_brush_build);
  stamp.EndTool(1);
  EXPECT_TRUE(reset_clone_points_on_brush_build);
  EXPECT_NE(StoredOnDisk(kRubberStampHardBrush), "") << "stored on leaving";
  EXPECT_NE(StoredOnDisk(kRubberStampSoftBrush), "") << "stored at the mode change";
}

}  // namespace
