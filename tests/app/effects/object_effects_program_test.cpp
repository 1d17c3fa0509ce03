// Create Drop Shadow…, Glass Distortion…, Place Elements… and Auto Clone in the started program:
// the drop shadow's dialog (compared with a reviewed reference) and its group, with and without
// collapse, each one Undo step that Ctrl+Z takes back; Glass Distortion's dialog over its preview
// (a reviewed reference) and its undo step; Place Elements' dialog (a reviewed reference) and its
// dabs painted with the real brush and taken back; Auto Clone's rain, stopped at once when no press can come,
// taken back. JOT_WRITE_REFERENCES=1 writes the references anew.
#include <gtest/gtest.h>

#include <vector>

#include "InProcessProgram.h"
#include "MenuBarPointing.h"
#include "MenuChoose.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/menus/CommandBarMenus.h"
#include "brushlibrary/BrushVariables.h"
#include "docwindow/view/TsryEditArea.h"
#include "effects/glass/GlassDistortion.h"
#include "effects/objects/DropShadow.h"
#include "effects/paint/PlaceElements.h"
#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/DialogRecorder.h"
#include "platform/menus/Menu.h"
#include "platform/windows/Window.h"
#include "raster/Queue.h"

namespace {

using namespace inprocess;

std::vector<cruiser*> Members(queue* head) {
  std::vector<cruiser*> out;
  for (queue* q = head->next; q != head; q = q->next) out.push_back(static_cast<cruiser*>(q));
  return out;
}

std::vector<uint32_t> Pixels(canvas* doc) {
  std::vector<uint32_t> out;
  for (short y = 0; y < doc->height; y += 3)
    for (short x = 0; x < doc->width; x += 3) out.push_back(doc->color_db->GetPixel(y, x) & 0xFFFFFF);
  return out;
}

// An opaque image layer over `r`, current.
layer* AddLayer(canvas* doc, Rect r) {
  layer* l = make_floating_picture(doc, &r, 0xFF000000u | 0x2050A0u);
  l->bounds = r;
  l->origin_h = short(r.left - l->content_left);
  l->origin_v = short(r.top - l->content_top);
  l->opacity = 65535;
  l->name.FromCPtr("Ink");
  insqueue(doc->members.prev, l);
  set_floating_picture(doc, l);
  return l;
}

TEST(ObjectEffectsProgram, DropShadowGroupsTheLayerAndCollapseLeavesOneLayer) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  canvas* doc = canvas::main_buffer;
  ASSERT_NE(doc, nullptr);
  platform::Menu* objects = GetMenuInfo("Submenu|Objects").menu;
  ASSERT_NE(objects, nullptr);
  ScopedRestore<DropShadowSettings> settings{drop_shadow_settings()};
  drop_shadow_settings() = DropShadowSettings{};
  layer* source = AddLayer(doc, Rect{20, 30, 60, 90});
  platform::DialogHost& dialogs = *program.context.dialogs;

  platform::Surface shown;
  platform::DialogAnswer answer;
  answer.templateId = kDropShadowDialog;
  answer.thenLook([&](platform::Dialog&) { shown = program.Screen(); });
  answer.thenHit(1);
  dialogs.script().push(std::move(answer));
  ASSERT_TRUE(Choose(program, *objects, "MenuObjects|Create_Drop_Shadow"));
  EXPECT_TRUE(dialogs.script().empty());
  referencescreens::ExpectLikeReference(shown, "drop-shadow-dialog.png", 24);
  std::vector<cruiser*> top = Members(&doc->members);
  ASSERT_EQ(top.size(), 1u);
  ASSERT_TRUE(kind_of(top[0]).group);
  EXPECT_EQ(top[0]->name.ToUTF8(), "Ink with Shadow");
  EXPECT_EQ(Members(&as_group(top[0])->members).size(), 2u);
  ASSERT_NE(top_undo_frame(doc), nullptr);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kMenuTextDropShadow);
  program.Key('z', platform::kControl);
  EXPECT_EQ(Members(&doc->members), std::vector<cruiser*>{source});

  // With the box ticked the group collapses into one layer, which Ctrl+Z takes back too.
  set_floating_picture(doc, source);
  dialogs.script().push(platform::DialogAnswer::hit(9, kDropShadowDialog).thenHit(1));
  ASSERT_TRUE(Choose(program, *objects, "MenuObjects|Create_Drop_Shadow"));
  top = Members(&doc->members);
  ASSERT_EQ(top.size(), 1u);
  EXPECT_TRUE(kind_of(top[0]).real_picture);
  EXPECT_NE(top[0], source);
  program.Key('z', platform::kControl);
  EXPECT_EQ(Members(&doc->members), std::vector<cruiser*>{source});
}

TEST(ObjectEffectsProgram, GlassDistortionShowsItsPreviewAndIsOneUndoStep) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  canvas* doc = canvas::main_buffer;
  ASSERT_NE(doc, nullptr);
  platform::Menu* focus = GetMenuInfo("Submenu|Focus").menu;
  ASSERT_NE(focus, nullptr);
  ScopedRestore<GlassSettings> settings{glass_settings()};
  glass_settings() = GlassSettings{};
  glass_settings().using_source = 3;  // the image's luminance: stripes bend themselves
  for (short y = 0; y < doc->height; ++y)
    for (short x = 0; x < doc->width; ++x) {
      const uint32_t p = (x + y) / 8 % 2 ? 0x303030u : 0xE0E0E0u;
      doc->color_db->pb_put(y, x, 1, &p);
    }
  const std::vector<uint32_t> before = Pixels(doc);
  platform::DialogHost& dialogs = *program.context.dialogs;
  platform::Surface shown;
  platform::DialogAnswer answer;
  answer.templateId = kGlassDialog;
  answer.thenLook([&](platform::Dialog&) { shown = program.Screen(); });
  answer.thenHit(1);
  dialogs.script().push(std::move(answer));
  ASSERT_TRUE(Choose(program, *focus, "MenuFocus|Glass_Distortion"));
  referencescreens::ExpectLikeReference(shown, "glass-distortion-dialog.png", 24);
  EXPECT_NE(Pixels(doc), before);
  ASSERT_NE(top_undo_frame(doc), nullptr);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kMenuTextGlassDistortion);
  program.Key('z', platform::kControl);
  EXPECT_EQ(Pixels(doc), before);
}

TEST(ObjectEffectsProgram, PlaceElementsAndAutoClonePaintWithTheBrushAndUndo) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  canvas* doc = canvas::main_buffer;
  ASSERT_NE(doc, nullptr);
  platform::Menu* esoterica = GetMenuInfo("Submenu|Esoterica").menu;
  ASSERT_NE(esoterica, nullptr);
  ScopedRestore<PlaceSettings> settings{place_settings()};
  place_settings() = PlaceSettings{};
  place_settings().display_iteration = true;  // shown on the window's overlay, taken away after
  place_settings().delaytime = 0;
  place_settings().totallevels = 1;
  place_settings().n_iterations = 10;
  const std::vector<uint32_t> before = Pixels(doc);
  platform::DialogHost& dialogs = *program.context.dialogs;
  platform::Surface shown;
  platform::DialogAnswer answer;
  answer.templateId = kPlaceElementsDialog;
  answer.thenLook([&](platform::Dialog&) { shown = program.Screen(); }).thenHit(13).thenHit(1);
  dialogs.script().push(std::move(answer));
  ASSERT_TRUE(Choose(program, *esoterica, "MenuEsoterica|Place_Elements"));
  program.Settle();
  referencescreens::ExpectLikeReference(shown, "place-elements-dialog.png", 24);
  EXPECT_NE(Pixels(doc), before) << "the dabs were painted";
  TsryEditArea* area = TsryEditArea::GetCurrent();
  ASSERT_TRUE(area && area->GetWindow());
  EXPECT_TRUE(area->GetWindow()->overlay().empty()) << "the relaxation's points are gone again";
  ASSERT_NE(top_undo_frame(doc), nullptr);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kMenuTextPlaceElements);
  program.Key('z', platform::kControl);
  EXPECT_EQ(Pixels(doc), before);

  // Auto Clone (offered for a cloning brush): no press can come in the headless program, so the
  // rain stops after its first dab.
  ScopedRestore<BrushDefinition> brush{bdef};
  bdef.clone_sample = true;
  ASSERT_TRUE(Choose(program, *esoterica, "MenuEsoterica|Auto_Clone"));
  program.Settle();
  ASSERT_NE(top_undo_frame(doc), nullptr);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, 73);
  program.Key('z', platform::kControl);
  EXPECT_EQ(Pixels(doc), before);
}

}  // namespace
