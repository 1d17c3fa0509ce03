// Distress, Camera Motion Blur (Path Blur), Image Warp and Auto Tarsinel in the started program,
// reached by their menus: Distress's dialog previews live, Path Blur's after a drag in the document
// draws its path, Image Warp's view after two drags (each compared with a reviewed reference);
// Cancel changes nothing, OK applies in one undo step that Ctrl+Z takes back; Auto Tarsinel
// without a clone source does nothing. JOT_WRITE_REFERENCES=1 writes the references anew.
#include <gtest/gtest.h>

#include <vector>

#include "InProcessProgram.h"
#include "MenuChoose.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/menus/MenuChoices.h"
#include "effects/focus/PathBlur.h"
#include "effects/surface/Distress.h"
#include "effects/surface/ImageWarp.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/menus/Menu.h"

namespace {

using namespace inprocess;

// A drag in the dialog's user item 3 from (x, y) by (dx, dy), followed by the item's own tracking.
void DragInView(Program& program, platform::Dialog& d, int x, int y, int dx, int dy) {
  const platform::Rect content = d.contentBounds(), item = d.itemRect(3);
  const platform::Point from{content.x + item.x + x, content.y + item.y + y};
  std::vector<platform::Event> drag = StraightDrag(from, dx, dy, 0);
  program.context.backend->events().post(drag.front());
  program.backend().hold(std::vector<platform::Event>(drag.begin() + 1, drag.end()));
}

// A drag in the document window behind the dialog, every event through the dialog's loop.
void DragInDocument(Program& program, double h, double v, int dx, int dy) {
  for (const platform::Event& e : StraightDrag(program.ScreenPoint(h, v), dx, dy, 0, 8))
    program.context.backend->events().post(e);
}

std::vector<uint32_t> Pixels(canvas* doc) {
  std::vector<uint32_t> out;
  for (short y = 0; y < doc->height; y += 3)
    for (short x = 0; x < doc->width; x += 3) out.push_back(doc->color_db->GetPixel(y, x) & 0xFFFFFF);
  return out;
}

TEST(DrawnEffectsProgram, EachPreviewsAppliesAndUndoes) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  canvas* doc = canvas::main_buffer;
  ASSERT_NE(doc, nullptr);
  platform::Menu* surface = GetMenuInfo("Submenu|Surface_Control").menu;
  platform::Menu* focus = GetMenuInfo("Submenu|Focus").menu;
  platform::Menu* esoterica = GetMenuInfo("Submenu|Esoterica").menu;
  ASSERT_TRUE(surface && focus && esoterica);
  ScopedRestore<effects::DistressSettings> distress{effects::distress_settings()};
  ScopedRestore<effects::PathBlurState> blur{effects::path_blur_state()};
  ScopedRestore<effects::ImageWarpSettings> warp{effects::image_warp_settings()};
  // Rings of light and dark for the edges and a diagonal ramp for the blur.
  for (short y = 0; y < doc->height; ++y)
    for (short x = 0; x < doc->width; ++x) {
      const int r =
          ((x - doc->width / 2) * (x - doc->width / 2) + (y - doc->height / 2) * (y - doc->height / 2)) / 400;
      const uint32_t v = r % 2 ? 0xE0u : 0x30u;
      const uint32_t p = v << 16 | uint32_t((x + y) & 0xFF) << 8 | v;
      doc->color_db->pb_put(y, x, 1, &p);
    }
  effects::path_blur_state().pb_buf = {{0, 0}, {6 << 16, 3 << 16}, {12 << 16, 6 << 16}};
  effects::path_blur_state().pb_bias = 0.5;
  const std::vector<effects::PathPoint> drawn = effects::path_blur_state().pb_buf;
  const std::vector<uint32_t> before = Pixels(doc);
  platform::DialogHost& dialogs = *program.context.dialogs;

  struct Case {
    platform::Menu* menu;
    const char* key;
    short dialog;
    const char* reference;
    // Drags before the look: in the document (Path Blur's path) or in the view (Image Warp's fields).
    void (*drags)(Program&, platform::Dialog&);
  } const cases[] = {
      {surface, "MenuSurfaceControl|Distress", effects::kDistressDialog, "distress-dialog.png", nullptr},
      {focus, "MenuFocus|Camera_Motion_Blur", effects::kPathBlurDialog, "path-blur-dialog.png",
       // Along the strip of the document above the dialog.
       [](Program& p, platform::Dialog&) { DragInDocument(p, 20, 3, 48, 8); }},
      {surface, "MenuSurfaceControl|Image_Warp", effects::kImageWarpDialog, "image-warp-dialog.png",
       [](Program& p, platform::Dialog& d) {
         DragInView(p, d, 194, 100, 40, 0);
         DragInView(p, d, 150, 60, 0, 30);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    undo_stack_entry* const top = top_undo_frame(doc);
    dialogs.script().push(platform::DialogAnswer::hit(2, c.dialog));
    ASSERT_TRUE(Choose(program, *c.menu, c.key));
    EXPECT_TRUE(dialogs.script().empty());
    EXPECT_EQ(Pixels(doc), before);
    EXPECT_EQ(top_undo_frame(doc), top);

    platform::Surface shown;
    platform::DialogAnswer answer;
    answer.templateId = c.dialog;
    if (c.drags) answer.thenLook([&](platform::Dialog& d) { c.drags(program, d); });
    answer.thenLook([&](platform::Dialog&) { shown = program.Screen(); });
    answer.thenHit(1);
    dialogs.script().push(std::move(answer));
    ASSERT_TRUE(Choose(program, *c.menu, c.key));
    EXPECT_TRUE(dialogs.script().empty());
    referencescreens::ExpectLikeReference(shown, c.reference, 24);
    EXPECT_NE(Pixels(doc), before);
    ASSERT_NE(top_undo_frame(doc), top);
    program.Key('z', platform::kControl);
    EXPECT_EQ(Pixels(doc), before);
  }
  EXPECT_GT(effects::path_blur_state().pb_buf.size(), 2u) << "the drag in the document drew a new path";
  EXPECT_NE(effects::path_blur_state().pb_buf, drawn);
  // Without a clone source Auto Tarsinel paints nothing and opens no step.
  undo_stack_entry* const top = top_undo_frame(doc);
  Choose(program, *esoterica, "MenuEsoterica|Auto_Tarsinel");
  EXPECT_EQ(Pixels(doc), before);
  EXPECT_EQ(top_undo_frame(doc), top);
}

}  // namespace
