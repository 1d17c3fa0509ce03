// Orientation ▸ Rotate… and Scale… on the program started in process: Rotate's outline follows a
// corner dragged clockwise over the document, which gives a negative angle (the screen with the
// turned outline and the dialog still up is compared with a reviewed reference); Scale's dialog
// shows the outline's eight handles, and an edge dragged out scales the layer in proportion.
// Each OK replaces the layer in one undo step that Ctrl+Z takes back. JOT_WRITE_REFERENCES=1
// writes the references anew; look at them before keeping them.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "BandedLayers.h"
#include "InProcessProgram.h"
#include "MenuChoose.h"
#include "ReferenceScreens.h"
#include "MenuBarPointing.h"
#include "app/menus/CommandBarMenus.h"
#include "app/menus/MenuChoices.h"
#include "effects/orientation/Distort.h"
#include "effects/orientation/RotateLayers.h"
#include "effects/orientation/ScaleLayers.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/DialogRecorder.h"
#include "platform/menus/Menu.h"
#include "raster/Queue.h"

namespace {

using namespace inprocess;

constexpr int kTolerance = 8;
constexpr Rect kLayer{40, 60, 100, 160};  // top, left, bottom, right

// A banded layer over kLayer, selected and current.
layer* AddLayer(canvas* doc) {
  layer* l = bandedlayers::Add(doc, kLayer);
  if (!l) return nullptr;
  l->selected = true;
  set_floating_picture(doc, l);
  inval_picture_rect(doc, nullptr);
  return l;
}

TEST(OrientationProgram, RotateFollowsACornerClockwiseAndScaleShowsItsHandles) {
  Program program(800, 600);
  ASSERT_TRUE(program.started) << program.failure;
  canvas* doc = canvas::main_buffer;
  ASSERT_NE(doc, nullptr);
  ASSERT_NE(program.Area(), nullptr);
  layer* l = AddLayer(doc);
  ASSERT_NE(l, nullptr);
  program.Settle();
  platform::DialogHost& dialogs = *program.context.dialogs;

  // The top-right corner taken 10, 20 and 30 degrees clockwise about the outline's middle.
  double const cx = (kLayer.left + kLayer.right - 1) / 2.0, cy = (kLayer.top + kLayer.bottom - 1) / 2.0;
  double const vx = kLayer.right - 1 - cx, vy = kLayer.top - cy;
  auto turned = [&](double degrees) {
    double const a = degrees * std::numbers::pi / 180.0;
    return program.ScreenPoint(cx + std::cos(a) * vx - std::sin(a) * vy,
                               cy + std::sin(a) * vx + std::cos(a) * vy);
  };
  platform::Surface turnedScreen;
  std::string angleShown;
  platform::DialogAnswer rotate;
  rotate.templateId = kRotateDialog;
  rotate
      .thenLook([&](platform::Dialog&) {
        program.context.backend->events().post(Program::Pointer(EventType::MouseDown, turned(0)));
        std::vector<Event> moves;
        for (double d : {10.0, 20.0, 30.0}) {
          Event e = Program::Pointer(EventType::MouseMoved, turned(d));
          e.buttons = platform::kLeftButton;
          moves.push_back(e);
        }
        moves.push_back(Program::Pointer(EventType::MouseUp, turned(30)));
        program.backend().hold(moves);
      })
      // The drag has ended: the outline stays turned as the pointer left it until OK.
      .thenLook([&](platform::Dialog& d) {
        turnedScreen = program.Screen();
        angleShown = d.itemText(3);
      })
      .thenHit(1);
  dialogs.script().push(rotate);
  platform::Menu* orientation = GetMenuInfo("Submenu|Orientation").menu;
  ASSERT_NE(orientation, nullptr);
  ASSERT_TRUE(Choose(program, *orientation, "MenuOrientation|Rotate"));
  EXPECT_TRUE(dialogs.script().empty());
  EXPECT_NEAR(rotate_state().rotate_angle, -30.0f, 1.0f) << "clockwise on the screen is negative";
  ASSERT_FALSE(angleShown.empty());
  EXPECT_NEAR(std::stod(angleShown), rotate_state().rotate_angle, 0.01)
      << "the field shows the dragged angle";
  referencescreens::ExpectLikeReference(turnedScreen, "orientation-rotate-drag.png", kTolerance);
  ASSERT_NE(doc->current_layer, l) << "a turned copy took its place";
  EXPECT_GT(doc->current_layer->bounds.bottom - doc->current_layer->bounds.top, 60);
  program.Key('z', platform::kControl);
  EXPECT_EQ(doc->current_layer, l);
  EXPECT_EQ(l->bounds.left, kLayer.left);

  platform::Surface handles;
  platform::DialogAnswer scale;
  scale.templateId = kScaleDialog;
  // The right edge's handle dragged 25 pixels out: about the centre and in proportion, the
  // outline grows by 50 of its 99 pixels each way.
  scale.thenLook([&](platform::Dialog&) { handles = program.Screen(); })
      .thenLook([&](platform::Dialog&) {
        double const mid = (kLayer.top + kLayer.bottom - 1) / 2.0;
        platform::Point const from = program.ScreenPoint(kLayer.right - 1, mid);
        program.context.backend->events().post(Program::Pointer(EventType::MouseDown, from));
        Event move = Program::Pointer(EventType::MouseMoved, {from.x + 25, from.y});
        move.buttons = platform::kLeftButton;
        program.backend().hold({move, Program::Pointer(EventType::MouseUp, {from.x + 25, from.y})});
      })
      .thenHit(1);
  dialogs.script().push(scale);
  ASSERT_TRUE(Choose(program, *orientation, "MenuOrientation|Scale"));
  EXPECT_TRUE(dialogs.script().empty());
  referencescreens::ExpectLikeReference(handles, "orientation-scale-handles.png", kTolerance);
  EXPECT_NEAR(scale_state().scale_xfactor, 100.0f * 149 / 99, 0.5f);
  EXPECT_NEAR(scale_state().scale_yfactor, scale_state().scale_xfactor, 0.01f) << "in proportion";
  ASSERT_NE(doc->current_layer, l);
  EXPECT_NEAR(doc->current_layer->bounds.right - doc->current_layer->bounds.left, 150, 1);
  EXPECT_NEAR((doc->current_layer->bounds.left + doc->current_layer->bounds.right) / 2.0, 110, 1)
      << "about the centre";
  program.Key('z', platform::kControl);
  EXPECT_EQ(doc->current_layer, l);
}

// Distort: the bottom-right corner pulled out, the top edge lifted by its handle and a Ctrl-drag on
// the top-left corner turning the whole quadrilateral; the screen with the outline still up and
// the distorted layer after OK are compared with reviewed references. One undo step.
TEST(OrientationProgram, DistortFollowsACornerAnEdgeAndATurn) {
  Program program(800, 600);
  ASSERT_TRUE(program.started) << program.failure;
  canvas* doc = canvas::main_buffer;
  ASSERT_NE(doc, nullptr);
  ASSERT_NE(program.Area(), nullptr);
  layer* l = AddLayer(doc);
  ASSERT_NE(l, nullptr);
  program.Settle();
  platform::DialogHost& dialogs = *program.context.dialogs;

  // The gestures as the outline sees them, to know where each handle is.
  quad q;
  init_quad(&q, kLayer);
  auto drag = [&](platform::Point from, platform::Point to, std::uint16_t modifiers) {
    Event down = Program::Pointer(EventType::MouseDown, from);
    down.modifiers = modifiers;
    program.context.backend->events().post(down);
    std::vector<Event> moves;
    for (int i = 1; i <= 4; ++i) {
      Event e = Program::Pointer(EventType::MouseMoved,
                                 {from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4});
      e.buttons = platform::kLeftButton;
      e.modifiers = modifiers;
      moves.push_back(e);
    }
    moves.push_back(Program::Pointer(EventType::MouseUp, to));
    program.backend().hold(moves);
  };
  platform::Surface shaped;
  platform::DialogAnswer distort;
  distort.templateId = kDistortDialog;
  distort
      .thenLook([&](platform::Dialog&) {
        platform::Point const from = program.ScreenPoint(q.p2[0], q.p2[1]);
        drag(from, {from.x + 30, from.y + 20}, 0);
      })
      .thenLook([&](platform::Dialog&) {
        q.p2[0] += 30;
        q.p2[1] += 20;
        calculate_quad(&q, 1, 1);
        calculate_quad_midpoints(&q);
        platform::Point const from = program.ScreenPoint(q.m01[0], q.m01[1]);
        drag(from, {from.x, from.y - 12}, 0);
      })
      .thenLook([&](platform::Dialog&) {
        platform::Point const from = program.ScreenPoint(q.p0[0], q.p0[1] - 12);
        drag(from, {from.x + 6, from.y - 14}, platform::kControl);
      })
      .thenLook([&](platform::Dialog&) { shaped = program.Screen(); })
      .thenHit(1);
  dialogs.script().push(distort);
  platform::Menu* orientation = GetMenuInfo("Submenu|Orientation").menu;
  ASSERT_NE(orientation, nullptr);
  ASSERT_TRUE(Choose(program, *orientation, "MenuOrientation|Distort"));
  EXPECT_TRUE(dialogs.script().empty());
  referencescreens::ExpectLikeReference(shaped, "orientation-distort-shaped.png", kTolerance);
  quad const& done = distort_state().distortQ;
  EXPECT_LT(done.p0[1], kLayer.top - 10) << "the top edge was lifted";
  EXPECT_GT(done.p0[0], kLayer.left) << "the turn moved the top-left corner right";
  ASSERT_NE(doc->current_layer, l) << "a distorted copy took its place";
  program.Settle();
  referencescreens::ExpectLikeReference(program.Screen(), "orientation-distort-result.png", kTolerance);
  program.Key('z', platform::kControl);
  EXPECT_EQ(doc->current_layer, l);
}

}  // namespace
