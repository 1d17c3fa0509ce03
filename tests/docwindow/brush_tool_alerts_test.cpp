// A paint press the brush tool refuses shows its alert from the program's resources (seen through
// the headless dialog recorder) and leaves no stroke, no tool action and the brush as it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "docwindow/brush_tool_fixture.h"
#include "app/dialogs/Alerts.h"
#include "RecordedDialogs.h"
#include "app/hooks/BrushToolHooks.h"
#include "brushengine/core/BrushBuffers.h"
#include "brushengine/core/HostRecords.h"
#include "brushlibrary/BrushVariables.h"
#include "docwindow/brushtool/BrushTool.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/Documents.h"
#include "docwindow/DocumentWindow.h"
#include "docwindow/brushtool/DrawPointProcessor.h"
#include "docwindow/input/EditPointer.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/view/TsryEditArea.h"
#include "framework/IndexString.h"
#include "framework/StringTable.h"
#include "materials/patterns/NozzleState.h"
#include "platform/dialogs/FileDialog.h"
#include "picture/model/Shape.h"
#include "plugins/PluginShellHooks.h"
#include "ScopedRestore.h"
#include "palettes/WindowObjects.h"
#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "picture/model/LayerKinds.h"
#include "picture/hooks/ScopedHook.h"
#include "platform/dialogs/Dialog.h"
#include "strokes/Spooler.h"
#include "TestPaths.h"

namespace {

using Vonti::Tessary::Tools::DrawPointProcessor;
using Vonti::Tessary::Tools::DrawPointSink;

int gPoints = 0;
void CountPoint(BrushSavePnt*) { ++gPoints; }
void FakeStore() {}

class BrushToolAlerts : public ::testing::Test {
 protected:
  RecordedDialogs recorded{640, 480, RecordedDialogs::Texts::WithBundle};
  platform::HeadlessBackend& backend = recorded.backend;
  platform::DialogHost& dialogs = recorded.host;
  ScopedWindowObjectHooks host{{.backend = &backend, .fill_edit_slots = fill_document_window_slots}};
  BrushToolScope scope;  // the tool's hooks, the variant and the sink come back after the test
  canvas* doc = nullptr;

  void SetUp() override {
    ASSERT_TRUE(recorded.ready()) << "the program's resource file is missing";
    SetIndexStringSource(nullptr);
    app::installBrushToolHooks();
    brush_tool_hooks().build_current_variant = nullptr;
    brush_tool_hooks().build_problem = nullptr;  // no brush engine here to build with
    DrawPointProcessor::Instance().SetSink({CountPoint, CountPoint});
    gPoints = 0;
    make_window_queue();
    doc = make_picture(200, 300, "alerts", 0x00FFFFFF, false);
    ASSERT_TRUE(make_edit_window(doc));
    bdef.radius = 10;
    bdef.dab_type = 1;
  }
  void TearDown() override {
    while (!open_documents().empty()) open_documents().front()->edit_area->GetDocWindow()->CloseFile(false);
    reset_window_queue();
  }
  // Presses the brush on the picture; the tool stays inactive when refused.
  void Press() {
    DocEvent press(doc->edit_area->GetWindow(), WinPoint(60, 60), true, 0);
    CToolSelector::GetCurrentTool()->OnMouseDown(press);
  }
};

TEST_F(BrushToolAlerts, EachRefusalShowsItsAlertAndLeavesNoStroke) {
  std::unique_ptr<layer, void (*)(layer*)> const item(make_picture_scrap(20, 20, 0x00FFFFFF),
                                                      [](layer* l) { dispose_picture_scrap(l); });
  ASSERT_NE(item, nullptr);
  BrushProc store = FakeStore;
  // The engine's records and stores that a case changes come back however the test ends.
  ScopedHook<BrushProc*> const engineStore{glbTessary.storeproc, glbTessary.storeproc};
  ScopedHook<BrushDefinition*> const engineDefinition{glbTessary.bdef, glbTessary.bdef};
  ScopedHook<BrushProc> const cloneStore{clone_buffer_stores().clone, clone_buffer_stores().clone};
  ScopedHook<uint32_t*> const cloneBuffer{clone_buf, clone_buf};

  struct Case {
    const char* what;
    void (*arrange)(canvas* doc, layer* item, BrushProc* store);
    std::int16_t alert;  // the template shown
    const char* text;    // a part of its message
  } const cases[] = {
      {"the current layer is a group",
       [](canvas* d, layer* l, BrushProc*) {
         l->kind = kCruiserGroup;
         d->current_layer = l;
       },
       219, "group"},
      {"the current layer is locked",
       [](canvas* d, layer* l, BrushProc*) {
         l->flags |= kCruiserLocked;
         d->current_layer = l;
       },
       kGenericAlert, "locked"},
      {"the clone buffer the brush's store needs is missing",
       [](canvas*, layer*, BrushProc* s) {
         glbTessary.bdef = &bdef;
         glbTessary.storeproc = s;
         bdef.pen_type = -1;  // no procedure choice replaces the store
         clone_buffer_stores().clone = FakeStore;
         clone_buf = nullptr;
       },
       kGenericAlert, "memory"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    dialogs.recorder().clear();
    c.arrange(doc, item.get(), &store);
    Press();
    platform::DialogRecord const* shown = dialogs.recorder().last();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->templateId, c.alert);
    EXPECT_EQ(shown->kind, platform::DialogKind::Stop);
    EXPECT_NE(shown->allStaticText().find(c.text), std::string::npos) << shown->allStaticText();
    EXPECT_EQ(dialogs.recorder().records().size(), 1u);
    EXPECT_FALSE(CToolSelector::GetCurrentTool()->IsActive());
    EXPECT_FALSE(brush_stroke_state().tracking);
    EXPECT_FALSE(CSpooler::getInstance()->notDoneStroke());
    EXPECT_EQ(gPoints, 0);
    // Put the document back as it was.
    doc->current_layer = nullptr;
    item->kind = kCruiserImageLayer;
    item->flags &= ~kCruiserLocked;
  }
}

// The image hose paints only with a nozzle: without one the press asks (caution alert 136) and
// ends; OK opens the dialog that loads one. With a nozzle loaded nothing is asked.
TEST_F(BrushToolAlerts, AnImageHosePressWithoutANozzleOffersToLoadOne) {
  ScopedRestore<NozzleState> const keepNozzle{nozzle_state};
  ScopedRestore<int16_t> const keepType{bdef.stroke_type};
  bdef.stroke_type = kStrokeImageHose;
  nozzle_state = NozzleState{};
  // The file dialog answers from the same script and recorder as the alerts.
  platform::DialogHost* const saved = platform::DialogHost::current();
  platform::DialogHost::setCurrent(&dialogs);

  dialogs.recorder().clear();
  dialogs.script().push(platform::DialogAnswer::hit(2));
  Press();
  ASSERT_EQ(dialogs.recorder().records().size(), 1u);
  EXPECT_EQ(dialogs.recorder().records()[0].templateId, 136);
  EXPECT_EQ(dialogs.recorder().records()[0].kind, platform::DialogKind::Caution);
  EXPECT_FALSE(CToolSelector::GetCurrentTool()->IsActive());
  EXPECT_EQ(gPoints, 0);

  // OK: the open dialog, cancelled; still no nozzle and no stroke.
  dialogs.recorder().clear();
  dialogs.script().push(platform::DialogAnswer::hit(1));
  Press();
  ASSERT_EQ(dialogs.recorder().records().size(), 2u);
  EXPECT_EQ(dialogs.recorder().records()[1].templateId, platform::kOpenFileDialogId);
  EXPECT_EQ(nozzle_state.nozzle, nullptr);
  EXPECT_FALSE(CToolSelector::GetCurrentTool()->IsActive());
  EXPECT_EQ(gPoints, 0);

  // With a nozzle the press goes on to the next check: a locked layer refuses it.
  std::unique_ptr<layer, void (*)(layer*)> const nozzle(make_picture_scrap(8, 16, 0),
                                                        [](layer* l) { dispose_picture_scrap(l); });
  std::unique_ptr<layer, void (*)(layer*)> const locked(make_picture_scrap(20, 20, 0x00FFFFFF),
                                                        [](layer* l) { dispose_picture_scrap(l); });
  locked->flags |= kCruiserLocked;
  doc->current_layer = locked.get();
  nozzle_state.nozzle = nozzle.get();
  dialogs.recorder().clear();
  Press();
  ASSERT_EQ(dialogs.recorder().records().size(), 1u);
  EXPECT_EQ(dialogs.recorder().records()[0].templateId, kGenericAlert);
  EXPECT_FALSE(CToolSelector::GetCurrentTool()->IsActive());
  doc->current_layer = nullptr;
  nozzle_state.nozzle = nullptr;
  platform::DialogHost::setCurrent(saved);
}

}  // namespace

// Nothing paints on a text or a reference layer, nor with a substituted tool on a shape: the press
// offers to turn the layer into an image layer and starts no stroke; declined, the layer stays.
TEST_F(BrushToolAlerts, ALayerWithoutPixelsOfItsOwnIsOfferedToBeCommitted) {
  static int questions = 0;
  ScopedHook<short (*)(const std::string&, bool (*)())> const ask{
      plugin_shell_hooks().ask_commit, [](const std::string&, bool (*)()) -> short {
        ++questions;
        return 0;  // declined
      }};
  std::unique_ptr<layer, void (*)(layer*)> const image(make_picture_scrap(20, 20, 0x00FFFFFF),
                                                       [](layer* l) { dispose_picture_scrap(l); });
  std::unique_ptr<shape> const filled(new shape());
  filled->flags |= kCruiserFilled;
  struct Case {
    const char* what;
    short tool;  // 1 the brush, 19 the dodge tool (a substituted brush tool)
    cruiser* target;
    int16_t kind;
    int16_t reference;
  } const cases[] = {
      {"the brush on a text layer", 1, image.get(), kCruiserText, 0},
      {"the brush on a reference layer", 1, image.get(), kCruiserImageLayer, 1},
      {"dodge on a shape", 19, filled.get(), kCruiserShape, 0},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    questions = 0;
    if (c.target == image.get()) {
      image->kind = c.kind;
      image->reference_kind = c.reference;
    }
    doc->current_layer = c.target;
    std::unique_ptr<CTool> previous =
        CToolSelector::Instance().SwapCurrentTool(CToolSelector::CreateTool(c.tool));
    Press();
    EXPECT_EQ(questions, 1);
    EXPECT_FALSE(CToolSelector::GetCurrentTool()->IsActive());
    EXPECT_FALSE(brush_stroke_state().tracking);
    EXPECT_FALSE(CSpooler::getInstance()->notDoneStroke());
    EXPECT_EQ(gPoints, 0);
    EXPECT_EQ(doc->current_layer, c.target) << "declined: the layer stays as it was";
    CToolSelector::Instance().SwapCurrentTool(std::move(previous));
    doc->current_layer = nullptr;
  }
  image->kind = kCruiserImageLayer;
  image->reference_kind = 0;
}
