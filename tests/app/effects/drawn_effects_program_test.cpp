// Distress, Camera Motion Blur (Path Blur), Image Warp and Auto Tarsinel in the started program,
// reached by their menus: Distress's dialog previews live, Path Blur's after a drag in the document
// draws its path, Image Warp's view after two drags (each compared with a reviewed reference);
// Cancel changes nothing, OK applies in one undo step that Ctrl+Z takes back; Auto Tarsinel
// without a clone source does nothing, and with the cloner over a Quick Clone's cleared image
// paints dabs of the source along its rings, one step that Ctrl+Z takes back. JOT_WRITE_REFERENCES=1 writes
// the references anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "InProcessProgram.h"
#include "MenuChoose.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/brushes/clone/CloneCommands.h"
#include "app/core/Prefs.h"
#include "app/menus/CommandsTable.h"
#include "app/menus/MenuChoices.h"
#include "brushengine/core/BrushEngineState.h"
#include "brushlibrary/BrushVariables.h"
#include "picture/model/PictureState.h"
#include "effects/focus/PathBlur.h"
#include "effects/paint/AutoTarsinel.h"
#include "effects/surface/Distress.h"
#include "effects/surface/ImageWarp.h"
#include "picture/model/Canvas.h"
#include "picture/model/Compositor.h"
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

TEST(DrawnEffectsProgram, AutoTarsinelPaintsAlongTheCloneSourcesRings) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  canvas* source = canvas::main_buffer;
  ASSERT_NE(source, nullptr);
  platform::Menu* esoterica = GetMenuInfo("Submenu|Esoterica").menu;
  ASSERT_NE(esoterica, nullptr);
  for (short y = 0; y < source->height; ++y)
    for (short x = 0; x < source->width; ++x) {
      const int r = ((x - source->width / 2) * (x - source->width / 2) +
                     (y - source->height / 2) * (y - source->height / 2)) /
                    600;
      const uint32_t p = r % 2 ? 0x00E0D0C0u : 0x00302010u;
      source->color_db->pb_put(y, x, 1, &p);
    }
  // A Quick Clone that starts from a clear image with the cloner brush, which Auto Tarsinel asks
  // for: the dabs bring the source's colours and follow its rings.
  ScopedRestore<std::uint8_t> options{prefs.quick_clone_options};
  ScopedRestore<BrushDefinition> brush{bdef};
  ScopedRestore<BrushEngineState> engine{brush_engine_state};
  prefs.quick_clone_options = kQuickCloneClearImage | kQuickCloneSwitchBrush;
  ASSERT_EQ(execute_command("MenuFile|Quick_Clone", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  canvas* clone = canvas::main_buffer;
  ASSERT_NE(clone, source);
  ASSERT_EQ(clone_source, source);
  const auto whole = [](canvas* doc) {  // every byte, the mask bytes the worker borrows too
    std::vector<uint32_t> out;
    for (short y = 0; y < doc->height; y += 2)
      for (short x = 0; x < doc->width; x += 2) out.push_back(doc->color_db->GetPixel(y, x));
    return out;
  };
  const std::vector<uint32_t> before = whole(clone);
  undo_stack_entry* const top = top_undo_frame(clone);

  ASSERT_TRUE(Choose(program, *esoterica, "MenuEsoterica|Auto_Tarsinel"));
  ASSERT_NE(top_undo_frame(clone), top) << "one undo step";
  EXPECT_EQ(top_undo_frame(clone)->menu_text_id, kMenuTextAutoTarsinel);
  const std::vector<uint32_t> painted = whole(clone);
  EXPECT_NE(painted, before);
  size_t masks_kept = 0;
  for (size_t i = 0; i < painted.size(); ++i) masks_kept += (painted[i] >> 24) == (before[i] >> 24);
  EXPECT_EQ(masks_kept, painted.size()) << "the mask bytes are put back";
  referencescreens::ExpectLikeReference(DocumentShown(), "auto-tarsinel-clone.png", 24);
  program.Key('z', platform::kControl);
  EXPECT_EQ(whole(clone), before);
  EXPECT_EQ(top_undo_frame(clone), top);
}

}  // namespace
