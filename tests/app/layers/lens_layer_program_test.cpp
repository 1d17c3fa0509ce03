// A liquid lens layer in the started program: made through the plug-in's menu hit, then edited in
// Layers ▸ Plug-in Layer Options… by every stroke tool and a create drag in the document window.
// OK is one undo step and the page shows each edit's displacement as the reviewed reference does;
// Ctrl+Z puts the pixels back; Cancel after a brush stroke and a create drag leaves no trace.
// JOT_WRITE_REFERENCES=1 writes the reference anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "MenuChoose.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "builtins/lens/LensField.h"
#include "builtins/lens/LiquidLens.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/DialogRecorder.h"
#include "platform/menus/Menu.h"
#include "platform/windows/Frame.h"
#include "plugins/PluginLayers.h"
#include "plugins/PluginRegistry.h"

namespace {

using namespace inprocess;

constexpr std::int16_t kLensDialog = 15201;
constexpr int kOK = 1, kCancel = 16, kCreate = 9;

// The lens kind's place in the plug-in layer kinds, counted from 1 as the menu hit takes it.
short LensIndex() {
  std::basic_string<unsigned char> name(1, static_cast<unsigned char>(LiquidLens::kIdentifier.size()));
  name.append(LiquidLens::kIdentifier.begin(), LiquidLens::kIdentifier.end());
  AI_plugin_instance* const lens = lookup_plugin_floater(name.c_str());
  PluginList const& kinds = plugin_registry().plugin_floater_pcps;
  for (size_t i = 0; i < kinds.size(); ++i)
    if (lens && kinds[i] == lens) return short(i + 1);
  return 0;
}

// The document window's content as the screen shows it.
platform::Surface Page(Program& program) {
  const platform::Surface screen = program.Screen();
  const platform::Rect c = platform::contentRect(*program.Area()->GetWindow());
  const int x0 = std::max(c.x, 0), y0 = std::max(c.y, 0);
  const int w = std::min(c.x + c.width, screen.width()) - x0,
            h = std::min(c.y + c.height, screen.height()) - y0;
  platform::Surface page(std::max(w, 0), std::max(h, 0));
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) page.row(y)[x] = screen.row(y0 + y)[x0 + x];
  return page;
}

std::vector<uint32_t> Pixels(const platform::Surface& s) {
  std::vector<uint32_t> out;
  for (int y = 0; y < s.height(); ++y) out.insert(out.end(), s.row(y), s.row(y) + s.width());
  return out;
}

// Whether two pages differ anywhere outside `hidden` (page coordinates).
bool DifferOutside(const platform::Surface& a, const platform::Surface& b, const platform::Rect& hidden) {
  for (int y = 0; y < std::min(a.height(), b.height()); ++y)
    for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
      const bool covered =
          x >= hidden.x && x < hidden.x + hidden.width && y >= hidden.y && y < hidden.y + hidden.height;
      if (!covered && a.row(y)[x] != b.row(y)[x]) return true;
    }
  return false;
}

class LensLayerProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    doc = canvas::main_buffer;
    ASSERT_NE(doc, nullptr);
    // A checker of 6-pixel squares, for the lens to bend.
    for (short v = 0; v < doc->height; ++v)
      for (short h = 0; h < doc->width; ++h) {
        const uint32_t p = (v / 6 + h / 6) % 2 ? 0xF0E0C0u : 0x305080u;
        doc->color_db->pb_put(v, h, 1, &p);
      }
    inval_picture_rect(doc, nullptr);
    program.Settle();
    LiquidLens::settings() = LiquidLens::Settings{};
    const short index = LensIndex();
    ASSERT_NE(index, 0) << "the liquid lens is installed";
    dialogs().script().push(platform::DialogAnswer::hit(kOK, kLensDialog));
    ASSERT_EQ(invoke_AIplugin_floater(index), 0);
    program.Settle();
    EXPECT_TRUE(dialogs().script().empty());
    ASSERT_TRUE(doc->current_layer && is_plugin_layer(doc->current_layer)) << "the new lens is current";
  }
  void TearDown() override { LiquidLens::settings() = LiquidLens::Settings{}; }
  platform::DialogHost& dialogs() { return *program.context.dialogs; }
  // A drag along picture points, with its samples spaced as a moving hand gives them.
  void Drag(double h0, double v0, double h1, double v1, int steps = 8) {
    std::vector<Sample> path;
    for (int i = 0; i <= steps; ++i)
      path.push_back({h0 + (h1 - h0) * i / steps, v0 + (v1 - v0) * i / steps, 1.0});
    // Read by the dialog's own loop, which the look returns to.
    for (const Event& e : StrokeEvents(program, path, false)) {
      program.clock.advance(kSampleMs);
      program.context.backend->events().post(e);
    }
  }
  bool Options() {
    platform::Menu* layers = GetMenuInfo("MenuBar|Layers").menu;
    EXPECT_NE(layers, nullptr);
    return layers && Choose(program, *layers, "MenuLayers|Options");
  }

  Program program;
  canvas* doc = nullptr;
  ScopedRestore<LiquidLens::Settings> kept{LiquidLens::settings()};
};

TEST_F(LensLayerProgram, EveryToolBendsThePageInOneUndoStep) {
  const platform::Surface before = Page(program);
  undo_stack_entry* const top = top_undo_frame(doc);

  // Each tool picked, then its drag, then a click on the tool again (it changes nothing) so that
  // the drag is read before the next pick.
  struct Edit {
    int tool;
    double h0, v0, h1, v1;
  } const edits[] = {
      {11, 55, 12, 95, 12},         // brush
      {12, 130, 15, 160, 25},       // twirl clockwise
      {13, 195, 15, 225, 25},       // twirl anticlockwise
      {14, 260, 15, 290, 25},       // bulge
      {15, 315, 15, 335, 25},       // pinch
      {kCreate, 100, 28, 115, 28},  // a drop
      {10, 75, 4, 75, 30},          // erase, across the brush stroke
  };
  platform::DialogAnswer answer;
  answer.templateId = kLensDialog;
  for (const Edit& e : edits) {
    answer.thenHit(e.tool);
    answer.thenLook([&, e](platform::Dialog&) { Drag(e.h0, e.v0, e.h1, e.v1); });
    answer.thenHit(e.tool);
  }
  answer.thenHit(kOK);
  dialogs().script().push(std::move(answer));
  ASSERT_TRUE(Options());
  EXPECT_TRUE(dialogs().script().empty());

  undo_stack_entry* const step = top_undo_frame(doc);
  ASSERT_NE(step, top) << "OK keeps an undo step";
  const platform::Surface edited = Page(program);
  EXPECT_NE(Pixels(edited), Pixels(before));
  referencescreens::ExpectLikeReference(edited, "lens-layer-edited.png", 8, "jot-image-diffs");

  program.Key('z', platform::kControl);
  EXPECT_EQ(top_undo_frame(doc), top) << "the edits were one step";
  EXPECT_EQ(Pixels(Page(program)), Pixels(before)) << "Ctrl+Z puts the pixels back";
}

TEST_F(LensLayerProgram, CancelLeavesNoTrace) {
  const platform::Surface before = Page(program);
  undo_stack_entry* const top = top_undo_frame(doc);
  bool bent = false;
  platform::DialogAnswer answer = platform::DialogAnswer::hit(11, kLensDialog);
  answer.thenLook([&](platform::Dialog&) { Drag(60, 20, 110, 30); });
  answer.thenHit(kCreate);
  answer.thenLook([&](platform::Dialog&) { Drag(200, 50, 215, 50); });
  answer.thenHit(kCreate);
  answer.thenLook([&](platform::Dialog& d) {
    const platform::Rect c = platform::contentRect(*program.Area()->GetWindow());
    platform::Rect over = d.windowBounds();
    over.x -= c.x, over.y -= c.y;
    bent = DifferOutside(Page(program), before, over);
  });
  answer.thenHit(kCancel);
  dialogs().script().push(std::move(answer));
  ASSERT_TRUE(Options());
  EXPECT_TRUE(dialogs().script().empty());
  EXPECT_TRUE(bent) << "the drags showed while the dialog was up";
  EXPECT_EQ(top_undo_frame(doc), top);
  EXPECT_EQ(Pixels(Page(program)), Pixels(before));
}

}  // namespace
