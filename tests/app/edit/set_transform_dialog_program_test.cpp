// Set Transform on the program started in process: the dialog opens on the reference layer's
// transform in percent and degrees, copies a scale typed with proportions kept, refuses a skew
// near a right angle with a beep (the dialog stays), and applies a transform with the source's
// centre kept in place as one undo step and a set_transform step that replays to the same
// transform. Cancel changes nothing. The dialog over a 50 % by 200 % layer is compared with a
// reviewed reference (JOT_WRITE_REFERENCES=1 writes it anew; look at it before keeping it).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "EventBuilders.h"
#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "app/edit/SetTransformDialog.h"
#include "app/menus/CommandsTable.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/DialogRecorder.h"
#include "scripting/script_stream_support.h"
#include "transform/ReferenceMapping.h"
#include "transform_layers/ReferenceLayers.h"

namespace {

using namespace inprocess;

constexpr int kHScale = 3, kVScale = 4, kKeep = 5, kRotation = 6, kSkew = 7, kOk = 1, kCancel = 2;
constexpr int32_t kOne = 65536;

class SetTransformProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    doc = canvas::main_buffer;
    ASSERT_NE(doc, nullptr);
    Rect r{40, 60, 100, 140};  // 80 wide, 60 high
    layer* l = make_floating_picture(doc, &r, 0xFF000000);
    ASSERT_NE(l, nullptr);
    l->bounds = r;
    l->origin_h = short(r.left - l->content_left);
    l->origin_v = short(r.top - l->content_top);
    l->opacity = 65535;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        uint32_t const v = uint32_t((x * 3) & 0xFF) << 16 | uint32_t((y * 5) & 0xFF);  // opaque
        l->color_db->pb_put(y - l->origin_v, x - l->origin_h, 1, &v);
      }
    insqueue(doc->members.prev, l);
    set_floating_picture(doc, l);
    ref = floater_to_reference();
    ASSERT_NE(ref, nullptr);
    program.Settle();
  }
  platform::DialogHost& Host() { return *program.context.dialogs; }
  void Answer(platform::DialogAnswer a) {
    a.templateId = kSetTransformDialog;
    Host().script().push(std::move(a));
  }
  // The source's centre on the document under the layer's transform.
  std::vector<int32_t> Centre() const {
    Rect s;
    EXPECT_TRUE(reference_source_bounds(ref, &s));
    int32_t p[2] = {(s.left + s.right) * kOne / 2, (s.top + s.bottom) * kOne / 2};
    reference_to_instance(&ref->reference_transform, p);
    return {p[0], p[1]};
  }
  static double Degrees(int32_t radians) { return radians / 65536.0 * 180.0 / std::numbers::pi; }

  Program program;
  canvas* doc = nullptr;
  layer* ref = nullptr;
};

TEST_F(SetTransformProgram, ASkewNearARightAngleIsRefusedWithABeep) {
  EXPECT_FALSE(skew_too_steep(79.9));
  EXPECT_FALSE(skew_too_steep(-79.9));
  EXPECT_FALSE(skew_too_steep(0));
  EXPECT_FALSE(skew_too_steep(180));
  for (double steep : {80.0, 85.0, 90.0, 100.0, -80.0, -85.0, -90.0, -100.0, 270.0, -270.0, 450.0})
    EXPECT_TRUE(skew_too_steep(steep)) << steep;

  struct Case {
    const char* skew;
    bool taken;
  } const cases[] = {{"85", false}, {"-85", false}, {"270", false}, {"79.9", true}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.skew);
    ref_trans const before = ref->reference_transform;
    int const beeps = Host().beepCount();
    platform::DialogAnswer a;
    a.type(kSkew, c.skew).thenHit(kOk);
    if (!c.taken) a.thenHit(kCancel);  // the dialog stayed after the beep
    Answer(a);
    EXPECT_EQ(set_transform_dialog(), c.taken);
    program.Settle();
    EXPECT_EQ(Host().beepCount() - beeps, c.taken ? 0 : 1);
    if (!c.taken) {
      EXPECT_EQ(ref->reference_transform, before) << "nothing changed";
      continue;
    }
    standard_xform s;
    transform_to_standard_xform(&ref->reference_transform, &s);
    EXPECT_NEAR(Degrees(s.skew), 79.9, 0.05);
    EXPECT_NEAR(s.h_scale, kOne, 2);
    undo(false);
    EXPECT_EQ(ref->reference_transform, before);
  }
}

// Each applied transform: the source's centre stays, one undo step puts the old transform back,
// and the recorded step played on the old transform gives the same one.
TEST_F(SetTransformProgram, AnAppliedTransformKeepsTheCentreIsOneStepAndReplays) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, const char*>> typed;
    std::vector<int> hits;  // before OK
    double h, v, rotation;  // percent, degrees
    bool swapped;           // a quarter turn: the bounds' sides change places
  } const cases[] = {
      {"150 copied with proportions kept", {{kHScale, "150"}}, {kHScale}, 150, 150, 0, false},
      {"a quarter turn", {{kRotation, "90"}}, {}, 100, 100, 90, true},
      {"proportions let go",
       {{kHScale, "50"}, {kVScale, "200"}},
       {kKeep, kHScale, kVScale},
       50,
       200,
       0,
       false},
      {"no change at all", {}, {}, 100, 100, 0, false},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    ref_trans const before = ref->reference_transform;
    Rect const bounds = ref->bounds;
    std::vector<int32_t> const centre = Centre();
    undo_stack_entry const* top = top_undo_frame(doc);
    platform::DialogAnswer a;
    for (auto const& [item, text] : c.typed) a.type(item, text);
    for (int hit : c.hits) a.thenHit(hit);
    std::string copied;
    a.thenLook([&](platform::Dialog& d) { copied = d.itemText(kVScale); });
    a.thenHit(kOk);
    Answer(a);
    SessionChannelPtr recording = open_memory_writer(true);
    ASSERT_TRUE(set_transform_dialog());
    program.Settle();
    picturetest::Bytes const step = picturetest::bytes_of(*recording);
    recording.reset();
    if (c.h == c.v) {
      EXPECT_EQ(copied, std::to_string(int(c.v)) + ".0") << "the vertical field";
    }

    standard_xform s;
    transform_to_standard_xform(&ref->reference_transform, &s);
    EXPECT_NEAR(s.h_scale / 655.36, c.h, 0.01);
    EXPECT_NEAR(s.v_scale / 655.36, c.v, 0.01);
    EXPECT_NEAR(std::remainder(Degrees(s.rotation) - c.rotation, 360.0), 0.0, 0.01);
    std::vector<int32_t> const now = Centre();
    EXPECT_NEAR(now[0], centre[0], 2) << "the centre stays on the document";
    EXPECT_NEAR(now[1], centre[1], 2);
    int const w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
    int const nw = ref->bounds.right - ref->bounds.left, nh = ref->bounds.bottom - ref->bounds.top;
    EXPECT_NEAR(nw, (c.swapped ? h : w) * c.h / 100, 2);
    EXPECT_NEAR(nh, (c.swapped ? w : h) * c.v / 100, 2);
    ASSERT_NE(top_undo_frame(doc), top) << "an undo step";
    EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kMenuTextSetTransform);
    ASSERT_GE(step.size(), 60u);
    EXPECT_EQ(step[1], 183) << "a set_transform step";

    ref_trans const applied = ref->reference_transform;
    undo(false);
    program.Settle();
    EXPECT_EQ(ref->reference_transform, before) << "one undo step";
    EXPECT_TRUE(picturetest::run_stream(step, kHandlerPlayBack));
    EXPECT_EQ(ref->reference_transform, applied) << "the step replays";
    undo(false);
    program.Settle();
    ASSERT_EQ(ref->reference_transform, before);
  }
}

// Up Arrow steps the focused scale by a tenth, the other following with proportions kept; Down
// Arrow steps the rotation down.
TEST_F(SetTransformProgram, TheArrowKeysStepTheFields) {
  platform::EventQueue& events = program.context.backend->events();
  std::vector<std::string> seen;
  platform::DialogAnswer a;
  a.thenLook([&](platform::Dialog&) { events.post(testevents::Key(platform::kKeyArrowUp, 0, 0)); });
  a.thenLook([&](platform::Dialog& d) {
    seen.push_back(d.itemText(kHScale));
    seen.push_back(d.itemText(kVScale));
    d.setFocus(kRotation);
    events.post(testevents::Key(platform::kKeyArrowDown, 0, 0));
  });
  a.thenLook([&](platform::Dialog& d) { seen.push_back(d.itemText(kRotation)); });
  a.thenHit(kCancel);
  Answer(a);
  EXPECT_FALSE(set_transform_dialog());
  EXPECT_EQ(seen, (std::vector<std::string>{"100.1", "100.1", "-0.1"}));
}

// A scale out of range or not a number gives its alert and the dialog stays, the layer as it was.
TEST_F(SetTransformProgram, ABadScaleIsRefusedWithItsAlert) {
  for (const char* scale : {"0", "1001", "12x"}) {
    SCOPED_TRACE(scale);
    ref_trans const before = ref->reference_transform;
    std::size_t const shown = Host().recorder().records().size();
    Answer(platform::DialogAnswer().type(kVScale, scale).thenHit(kOk).thenHit(kCancel));
    EXPECT_FALSE(set_transform_dialog()) << "the dialog stayed for Cancel";
    EXPECT_EQ(ref->reference_transform, before);
    auto const& all = Host().recorder().records();
    ASSERT_EQ(all.size(), shown + 2) << "the dialog and its alert";
    EXPECT_NE(all.back().templateId, kSetTransformDialog);
  }
}

TEST_F(SetTransformProgram, CancelChangesNothing) {
  ref_trans const before = ref->reference_transform;
  undo_stack_entry const* top = top_undo_frame(doc);
  Answer(platform::DialogAnswer().type(kHScale, "300").type(kRotation, "45").thenHit(kCancel));
  SessionChannelPtr recording = open_memory_writer(true);
  EXPECT_FALSE(set_transform_dialog());
  EXPECT_TRUE(picturetest::bytes_of(*recording).empty()) << "nothing recorded";
  EXPECT_EQ(ref->reference_transform, before);
  EXPECT_EQ(top_undo_frame(doc), top);
}

TEST_F(SetTransformProgram, TheMenuCommandOpensTheDialogOnlyOverAReferenceLayer) {
  Answer(platform::DialogAnswer::hit(kCancel));
  EXPECT_EQ(execute_command("MenuOrientation|Set_Transform", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  platform::DialogRecord const* shown = Host().recorder().last();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->templateId, kSetTransformDialog);

  reference_to_floater(ref);  // an ordinary layer now
  program.Settle();
  EXPECT_FALSE(set_transform_dialog()) << "no dialog";
  EXPECT_EQ(Host().recorder().last(), shown);
}

// A layer at 50 % across and 200 % down shows its fields as such, proportions not kept.
TEST_F(SetTransformProgram, TheFieldsOfAHalfWideDoubleHighLayer) {
  ref_trans t = ref->reference_transform;
  t.forwards_xx = kOne / 2;
  t.forwards_yy = 2 * kOne;
  ASSERT_TRUE(recompute_backwards(&t));
  ASSERT_TRUE(do_set_transform(&t, false, 0));
  program.Settle();
  std::vector<std::string> fields;
  int keep = -1;
  platform::DialogAnswer a;
  a.thenLook([&](platform::Dialog& d) {
    for (int item : {kHScale, kVScale, kRotation, kSkew}) fields.push_back(d.itemText(item));
    keep = d.itemValue(kKeep);
    referencescreens::ExpectLikeReference(program.Screen(), "set-transform-dialog.png", 24);
  });
  a.thenHit(kCancel);
  Answer(a);
  EXPECT_FALSE(set_transform_dialog());
  EXPECT_EQ(fields, (std::vector<std::string>{"50.0", "200.0", "0.0", "0.0"}));
  EXPECT_EQ(keep, 0);
}

}  // namespace
