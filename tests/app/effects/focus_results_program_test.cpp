// Soften, Sharpen, High Pass, Woodcut, Sketch, Depth of Field, Zoom Blur and Motion Blur in the
// started program, each reached by its menu and applied with OK: once on the canvas and once on a
// layer that is transparent around a painted block. The document with its layer then looks as the reviewed
// reference does, the layer keeps its transparency, and Ctrl+Z puts the canvas and the layer back.
// JOT_WRITE_REFERENCES=1 writes the references anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BandedLayers.h"
#include "InProcessProgram.h"
#include "MenuChoose.h"
#include "ReferenceScreens.h"
#include "app/menus/MenuChoices.h"
#include "picture/commands/LayerBounds.h"
#include "picture/model/Canvas.h"
#include "picture/model/Compositor.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/tree/LayerCreate.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/menus/Menu.h"
#include "resources/ResourceIds.h"
#include "selection/floaters/FloaterSelection.h"

namespace {

using namespace inprocess;

std::vector<uint32_t> Pixels(picture* p) {
  std::vector<uint32_t> out;
  for (short y = 0; y < p->height; y += 2)
    for (short x = 0; x < p->width; x += 2) out.push_back(p->color_db->GetPixel(y, x));
  return out;
}

// The current document's picture with its layers, as its window shows it at full size.
platform::Surface DocumentShown() {
  canvas* doc = canvas::main_buffer;
  platform::Surface out(doc->width, doc->height);
  std::vector<uint32_t> row(size_t(doc->width));
  for (short y = 0; y < doc->height; ++y) {
    pb_get_composited(doc, y, 0, doc->width, row.data(), false);
    for (short x = 0; x < doc->width; ++x) out.row(y)[x] = 0xFF000000u | row[size_t(x)];
  }
  return out;
}

TEST(FocusResultsProgram, EachResultOnTheCanvasAndOnATransparentLayerIsUndone) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  canvas* doc = canvas::main_buffer;
  ASSERT_NE(doc, nullptr);
  platform::Menu* surface = GetMenuInfo("Submenu|Surface_Control").menu;
  platform::Menu* focus = GetMenuInfo("Submenu|Focus").menu;
  platform::Menu* esoterica = GetMenuInfo("Submenu|Esoterica").menu;
  ASSERT_TRUE(surface && focus && esoterica);
  // A layer over the whole document, painted in bands over its middle and clear around.
  const Rect block{short(doc->height / 4), short(doc->width / 4), short(doc->height * 3 / 4),
                   short(doc->width * 3 / 4)};
  layer* l = bandedlayers::Add(doc, block);
  ASSERT_NE(l, nullptr);
  // Each case starts from the same pictures: rings of light and dark over a diagonal ramp on the
  // canvas (edges for the ink and the blurs to show), the layer's bands and its clear border.
  const auto paint = [&] {
    for (short y = 0; y < doc->height; ++y)
      for (short x = 0; x < doc->width; ++x) {
        const int r =
            ((x - doc->width / 2) * (x - doc->width / 2) + (y - doc->height / 2) * (y - doc->height / 2)) /
            300;
        const uint32_t v = r % 2 ? 0xE0u : 0x30u;
        const uint32_t p = v << 16 | uint32_t((x + y) & 0xFF) << 8 | (0xFFu - v);
        doc->color_db->pb_put(y, x, 1, &p);
      }
    const std::vector<uint32_t> clear(size_t(l->width), 0xFF000000u);
    for (short y = 0; y < l->height; ++y) l->color_db->pb_put(y, 0, l->width, clear.data());
    for (short y = block.top; y < block.bottom; ++y)
      for (short x = block.left; x < block.right; ++x) {
        const uint32_t p =
            ((x - block.left) / 20 % 2 ? 0x00D04020u : 0x002050C0u) | uint32_t((y - block.top) * 2) << 8;
        l->color_db->pb_put(y - l->origin_v, x - l->origin_h, 1, &p);
      }
    recompute_mask_bounds(l, false);
    doc->Invalidate();
  };
  platform::DialogHost& dialogs = *program.context.dialogs;

  struct Case {
    platform::Menu* menu;
    const char* key;
    short dialog;
    const char* name;
  } const cases[] = {
      {focus, "MenuFocus|Soften", resources::kDlogSoften, "soften"},
      {focus, "MenuFocus|Sharpen", resources::kDlogSharpen, "sharpen"},
      {esoterica, "MenuEsoterica|Highpass", resources::kDlogHighPass, "high-pass"},
      {surface, "MenuSurfaceControl|Woodcut", resources::kDlogWoodcut, "woodcut"},
      {surface, "MenuSurfaceControl|Sketch", resources::kDlogSketch, "sketch"},
      {focus, "MenuFocus|Depth_Of_Field", resources::kDlogDepthOfField, "depth-of-field"},
      {focus, "MenuFocus|Zoom_Blur", resources::kDlogZoomBlur, "zoom-blur"},
      {focus, "MenuFocus|Motion_Blur", resources::kDlogMotionBlur, "motion-blur"},
  };
  for (const Case& c : cases) {
    for (const bool on_layer : {false, true}) {
      const std::string where = on_layer ? "layer" : "canvas";
      SCOPED_TRACE(std::string(c.key) + " on the " + where);
      paint();
      if (on_layer) select_floater(doc, l, false, false, true);
      else deselect_floater(doc, false);
      doc->Invalidate();
      program.Settle();
      const std::vector<uint32_t> canvas_before = Pixels(doc), layer_before = Pixels(l);
      picture* target = on_layer ? static_cast<picture*>(l) : doc;
      undo_stack_entry* const top = top_undo_frame(doc);
      dialogs.script().push(platform::DialogAnswer::hit(1, c.dialog));
      ASSERT_TRUE(Choose(program, *c.menu, c.key));
      EXPECT_TRUE(dialogs.script().empty());
      ASSERT_NE(top_undo_frame(doc), top) << "OK is one undo step";
      referencescreens::ExpectLikeReference(DocumentShown(), c.name + ("-" + where + ".png"), 24);
      EXPECT_NE(Pixels(target), on_layer ? layer_before : canvas_before);
      if (on_layer) {
        // Outside the painted block the layer stays clear.
        EXPECT_EQ(l->color_db->GetPixel(2, 2) >> 24, layer_before.front() >> 24);
        EXPECT_EQ(Pixels(doc), canvas_before) << "the canvas under the layer is left alone";
      }
      program.Key('z', platform::kControl);
      EXPECT_EQ(Pixels(doc), canvas_before);
      EXPECT_EQ(Pixels(l), layer_before);
      EXPECT_EQ(top_undo_frame(doc), top);
    }
  }
}

}  // namespace
