// What the stroke commands check and prepare before they paint, in the started program: an
// auto-playback run starts a cloner from no offset, asks for a nozzle for the image hose (a
// refusal paints nothing), shows the busy cursor while it runs and gives an impasto brush its
// depth plane; watercolour and liquid-ink brushes get their layers; Stroke Selection refuses what
// the brush cannot paint, with the alert that says why.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "ScopedRestore.h"
#include "app/dialogs/Alerts.h"
#include "app/strokes/PlaybackChecks.h"
#include "app/strokes/StrokePlaybackCommands.h"
#include "brushengine/core/BrushEngineState.h"
#include "brushlibrary/BrushDabTypes.h"
#include "brushlibrary/BrushVariables.h"
#include "materials/patterns/NozzleState.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerKinds.h"
#include "strokes/MediaLayers.h"
#include "strokes/StrokeDriver.h"
#include "strokes/StrokeHooks.h"

namespace {

using namespace inprocess;

// Notes each alert (messages by their text) and answers with `answer`.
class AnsweringAlerts : public AlertPresenter {
 public:
  bool hasTemplate(short) const override { return true; }
  short show(AlertKind, short id, const AlertTexts& texts) override {
    shown.push_back(id == kGenericAlert ? texts[0] : std::to_string(id));
    return answer;
  }
  void beep() override {}

  short answer = 1;
  std::vector<std::string> shown;
};

std::vector<int>& cursors() {
  static std::vector<int> ids;
  return ids;
}

// The first dab type of a set, to make a brush of that kind.
int DabTypeIn(std::uint32_t set) {
  for (int t = 0; t <= 26; ++t)
    if (brush_dab_type_in(t, set)) return t;
  return -1;
}

class PlaybackChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    doc = canvas::main_buffer;
    ASSERT_NE(doc, nullptr);
    SetAlertPresenter(&alerts);
    cursors().clear();
    picture_hooks().set_cursor = [](int id) { cursors().push_back(id); };
  }
  void TearDown() override {
    SetAlertPresenter(nullptr);
    // Layers a case made go with their undo steps.
    for (; made_layers > 0; --made_layers) program.Key('z', platform::kControl);
    doc->current_layer = nullptr;
  }
  long RunOnce(long count) {
    const Rect area{100, 100, 200, 200};
    Rect changed{};
    return auto_stroker(doc, doc, &area, &changed, true, count);
  }
  std::string Message(short index) { return EntryText(kMessagesList, index); }

  Program program;
  canvas* doc = nullptr;
  AnsweringAlerts alerts;
  int made_layers = 0;
  ScopedRestore<BrushDefinition> brush_{bdef};
  ScopedRestore<picture*> source_{clone_source};
  ScopedRestore<PictureHooks> hooks_{picture_hooks()};
  ScopedRestore<BrushEngineState> engine_{brush_engine_state};
  ScopedRestore<NozzleState> nozzle_{nozzle_state};
};

TEST_F(PlaybackChecks, ARunStartsACloneFromNoOffsetOnlyWhenOneIsSetUp) {
  struct Case {
    const char* what;
    bool cloning, source, reset;
  } const cases[] = {
      {"a cloner with a source", true, true, true},
      {"a cloner without a source", true, false, false},
      {"a plain brush", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bdef.clone_sample = c.cloning;
    clone_source = c.source ? doc : nullptr;
    clone_delta_h = 7;
    clone_delta_v = -3;
    master_clone_delta_h = 5;
    master_clone_delta_v = 2;
    clone_awaiting = 1;
    RunOnce(0);
    const short kept = c.reset ? 0 : 1;
    EXPECT_EQ(clone_delta_h, c.reset ? 0 : 7);
    EXPECT_EQ(clone_delta_v, c.reset ? 0 : -3);
    EXPECT_EQ(master_clone_delta_h, c.reset ? 0 : 5);
    EXPECT_EQ(master_clone_delta_v, c.reset ? 0 : 2);
    EXPECT_EQ(clone_awaiting, kept);
  }
}

TEST_F(PlaybackChecks, TheImageHoseAsksForANozzleAndARefusalPaintsNothing) {
  bdef.stroke_type = kStrokeImageHose;
  nozzle_state.nozzle = nullptr;
  alerts.answer = 2;
  EXPECT_EQ(RunOnce(3), 0);
  EXPECT_EQ(alerts.shown, std::vector<std::string>{"136"});
  EXPECT_TRUE(cursors().empty()) << "refused before the run starts";
}

TEST_F(PlaybackChecks, ARunShowsTheBusyCursorAndGivesAnImpastoBrushItsDepthPlane) {
  ASSERT_FALSE(doc->depth_db.valid()) << "the document starts without depth";
  bdef.z_drawing_mask = std::uint16_t(bdef.z_drawing_mask | 0x2);
  RunOnce(0);
  EXPECT_TRUE(doc->depth_db.valid());
  EXPECT_EQ(cursors(), (std::vector<int>{4, -1})) << "busy while it runs, the arrow after";
  EXPECT_TRUE(alerts.shown.empty());
}

std::vector<BrushDefinition>& builds() {
  static std::vector<BrushDefinition> made;
  return made;
}

// A brush changed since it was built asks first (caution alert 3): a refusal strokes nothing and
// builds nothing; agreeing builds the brush and goes on.
TEST_F(PlaybackChecks, StrokeSelectionAsksBeforeBuildingAChangedBrush) {
  ScopedRestore<BrushDefinition> built{built_bdef};
  ScopedRestore<StrokeHooks> strokes{stroke_hooks()};
  clone_source = doc;
  bdef.clone_sample = false;
  stroke_hooks().build_current_variant = [](bool) {
    builds().push_back(bdef);
    built_bdef = bdef;
  };
  struct Case {
    short answer;
    bool goes_on;
  } const cases[] = {{2, false}, {1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    builds().clear();
    alerts.shown.clear();
    built_bdef = bdef;
    bdef.radius = built_bdef.radius + 1;
    ASSERT_TRUE(pdef_modified());
    alerts.answer = c.answer;
    EXPECT_EQ(stroke_selection_checks(doc), c.goes_on);
    EXPECT_EQ(alerts.shown, std::vector<std::string>{"3"});
    EXPECT_EQ(builds().size(), c.goes_on ? 1u : 0u);
    EXPECT_EQ(pdef_modified(), !c.goes_on);
  }
  // A brush as built asks nothing.
  alerts.shown.clear();
  EXPECT_TRUE(stroke_selection_checks(doc));
  EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(PlaybackChecks, MediaBrushesGetTheirLayersAndStrokeSelectionRefusesWhatCannotPaint) {
  const int watercolour = DabTypeIn(kDabWaterColor), liquidInk = DabTypeIn(kDabLiquidInk);
  ASSERT_GE(watercolour, 0);
  ASSERT_GE(liquidInk, 0);
  const BrushDefinition plain = bdef;
  ScopedRestore<BrushDefinition> built{built_bdef};
  enum class Layer { kDocument, kWatercolour, kLiquidInk };
  struct Case {
    const char* what;
    int dab_type;  // -1: the brush as it is
    bool cloning;
    Layer start;
    bool (*check)(canvas*);
    bool passes;
    std::string alert;  // a template's number or a message's text; empty: none
    LayerMedium ends_on;
  } const cases[] = {
      {"auto playback: a watercolour brush gets its layer", watercolour, false, Layer::kDocument,
       media_layer_checks, true, "", LayerMedium::kWatercolour},
      {"auto playback: a liquid-ink brush gets its layer", liquidInk, false, Layer::kDocument,
       media_layer_checks, true, "", LayerMedium::kLiquidInk},
      {"auto playback: a plain brush needs no layer", -1, false, Layer::kDocument, media_layer_checks, true,
       "", LayerMedium::kNone},
      {"stroke selection: a cloner without a source", -1, true, Layer::kDocument, stroke_selection_checks,
       false, "30", LayerMedium::kNone},
      {"stroke selection: a plain brush on a watercolour layer", -1, false, Layer::kWatercolour,
       stroke_selection_checks, false, "130", LayerMedium::kWatercolour},
      {"stroke selection: a plain brush on a liquid-ink layer", -1, false, Layer::kLiquidInk,
       stroke_selection_checks, false, Message(627), LayerMedium::kLiquidInk},
      {"stroke selection: a watercolour brush gets its layer", watercolour, false, Layer::kDocument,
       stroke_selection_checks, true, "", LayerMedium::kWatercolour},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bdef = plain;
    clone_source = nullptr;
    if (c.start == Layer::kWatercolour) {
      ASSERT_TRUE(do_new_water_color_layer(true, false));
      ++made_layers;
    }
    if (c.start == Layer::kLiquidInk) {
      ASSERT_TRUE(do_new_liquid_ink_layer(true, false));
      ++made_layers;
    }
    if (c.dab_type >= 0) bdef.dab_type = c.dab_type;
    bdef.clone_sample = c.cloning;
    built_bdef = bdef;  // the brush as built: a changed one asks first (its own case above)
    alerts.shown.clear();
    const cruiser* before = doc->current_layer;
    EXPECT_EQ(c.check(doc), c.passes);
    EXPECT_EQ(alerts.shown, c.alert.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.alert});
    EXPECT_EQ(kind_of(doc->current_layer ? doc->current_layer : doc).medium, c.ends_on);
    if (doc->current_layer != before) ++made_layers;  // a new layer made current
    bdef = plain;
    for (; made_layers > 0; --made_layers) program.Key('z', platform::kControl);
    doc->current_layer = nullptr;
  }
}

}  // namespace
