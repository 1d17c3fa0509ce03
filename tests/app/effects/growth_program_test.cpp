// Effects ▸ Esoterica ▸ Growth… in the started program: while its dialog is open (compared with a
// reviewed reference, the pane's figure and two grown ones showing) a click in the document grows
// nothing and two drags grow two different figures; Cancel takes both back, OK keeps them as one
// undo step that Ctrl+Z takes back. JOT_WRITE_REFERENCES=1 writes the reference anew.
#include <gtest/gtest.h>

#include <vector>

#include "InProcessProgram.h"
#include "MenuChoose.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "effects/paint/Growth.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoFrame.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/DialogRecorder.h"
#include "platform/menus/Menu.h"
#include "raster/BrushState.h"
#include "raster/RandomStreams.h"

namespace {

using namespace inprocess;
using platform::Event;
using platform::EventType;

std::vector<uint32_t> Pixels(canvas* doc) {
  std::vector<uint32_t> out;
  for (short y = 0; y < 200 && y < doc->height; ++y)
    for (short x = 0; x < 240 && x < doc->width; ++x) out.push_back(doc->color_db->GetPixel(y, x) & 0xFFFFFF);
  return out;
}

int Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  int n = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
  return n;
}

// A press at picture point (h, v) dragged by (dh, dv) screen pixels and released, outside the dialog.
void DragInDocument(Program& program, platform::Dialog& d, double h, double v, int dh, int dv) {
  const platform::Point from = program.ScreenPoint(h, v);
  ASSERT_FALSE(d.contentBounds().contains(from)) << "the document shows beside the dialog";
  const platform::Point mid{from.x + dh / 2, from.y + dv / 2}, to{from.x + dh, from.y + dv};
  Event first = Program::Pointer(EventType::MouseMoved, mid),
        second = Program::Pointer(EventType::MouseMoved, to);
  first.buttons = second.buttons = platform::kLeftButton;
  // Queued as a whole: the dialog takes the press, the moves and the release in turn.
  for (const Event& e : {Program::Pointer(EventType::MouseDown, from), first, second,
                         Program::Pointer(EventType::MouseUp, to)})
    program.context.backend->events().post(e);
}

TEST(GrowthProgram, FiguresGrownWhileTheDialogIsOpenAreOneUndoStepOrTakenBack) {
  Program program(800, 600);
  ASSERT_TRUE(program.started) << program.failure;
  canvas* doc = canvas::main_buffer;
  ASSERT_NE(doc, nullptr);
  platform::Menu* esoterica = GetMenuInfo("Submenu|Esoterica").menu;
  ASSERT_NE(esoterica, nullptr);
  ScopedRestore<GrowthSettings> settings{growth_settings()};
  ScopedRestore<uint32_t> colour{pBSR->cur_color};
  // The figures follow the program's random stream: each case starts it at the same place.
  ScopedRestore<int32_t> seed{rnd_seed()};
  pBSR->cur_color = 0x203060;
  const std::vector<uint32_t> before = Pixels(doc);
  platform::DialogHost& dialogs = *program.context.dialogs;

  struct Case {
    int button;
    const char* what;
  } const cases[] = {{2, "Cancel"}, {1, "OK"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rnd_seed() = 20261229;
    std::vector<uint32_t> clicked, first, both;
    platform::Surface shown;
    platform::DialogAnswer answer;
    answer.templateId = kGrowthDialog;
    answer.thenLook([&](platform::Dialog& d) { DragInDocument(program, d, 40, 60, 0, 0); })
        .thenLook([&](platform::Dialog& d) {
          clicked = Pixels(doc);
          DragInDocument(program, d, 40, 60, 30, 0);
        })
        .thenLook([&](platform::Dialog& d) {
          first = Pixels(doc);
          DragInDocument(program, d, 60, 180, 0, 24);
        })
        .thenLook([&](platform::Dialog&) {
          both = Pixels(doc);
          shown = program.Screen();
        })
        .thenHit(c.button);
    dialogs.script().push(std::move(answer));
    ASSERT_TRUE(Choose(program, *esoterica, "MenuEsoterica|Growth"));
    EXPECT_TRUE(dialogs.script().empty());
    EXPECT_EQ(clicked, before) << "a click without a drag grows nothing";
    EXPECT_GT(Differing(first, before), 100) << "the first drag grew a figure";
    EXPECT_GT(Differing(both, first), 100) << "the second drag grew another";
    if (c.button == 2) {
      referencescreens::ExpectLikeReference(shown, "growth-dialog.png", 24);
      EXPECT_EQ(Pixels(doc), before) << "Cancel takes both back";
      EXPECT_EQ(top_undo_frame(doc), nullptr);
    } else {
      EXPECT_EQ(Pixels(doc), both) << "OK keeps them";
      ASSERT_NE(top_undo_frame(doc), nullptr);
      EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kMenuTextGrowth);
      program.Key('z', platform::kControl);
      EXPECT_EQ(Pixels(doc), before) << "one undo step takes both back";
    }
  }
}

}  // namespace
