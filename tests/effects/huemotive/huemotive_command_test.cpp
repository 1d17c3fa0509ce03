// Huemotive on a document: a layer is the source with the canvas beneath only read, the canvas
// alone has no destination (a program reading one fails before its first row, and still makes
// its undo step), and Cancel in the editor changes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "effects/effect_document.h"
#include "effects/huemotive/HuemotiveCommand.h"
#include "effects/huemotive/HuemotiveHistory.h"
#include "picture/model/UndoFrame.h"

namespace effecttest {
namespace {

element E(uint16_t token, int16_t value = 0) {
  element e;
  e.token = token;
  e.value = value;
  return e;
}
constexpr uint16_t kSrcRed = 16, kDstGreen = 31, kSrcBlue = 18;

std::vector<element> answer;
bool Editor(std::vector<element>& line) {
  line = answer;
  return true;
}
bool Cancelled(std::vector<element>&) { return false; }

class HuemotiveCommandTest : public EffectDocument {
 protected:
  void SetUp() override {
    EffectDocument::SetUp();
    huemotive_history() = HuemotiveHistory{};
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) Put(x, y, 0x00204060);
  }
  void TearDown() override {
    doc->current_layer = nullptr;
    EffectDocument::TearDown();
  }
};

TEST_F(HuemotiveCommandTest, ALayerChangesAndTheCanvasBeneathIsOnlyRead) {
  layer* l = AddLayer(Rect{10, 10, 20, 30});
  l->selected = true;
  doc->current_layer = l;
  doc->selection_active = 0;
  const std::vector<uint32_t> canvas = All();
  // source red = 1; source blue = destination green
  answer = {E(kSrcRed),         E(kTokenAssign), E(kTokenConstant, 4096),
            E(kTokenStatement), E(kSrcBlue),     E(kTokenAssign),
            E(kDstGreen),       E(kTokenEnd)};
  huemotive(Editor);
  EXPECT_EQ(All(), canvas) << "the canvas is only read";
  const uint32_t p = l->color_db->GetPixel(l->content_top + 2, l->content_left + 3);
  EXPECT_EQ((p >> 16) & 0xFF, 0xFFu);
  EXPECT_EQ(p & 0xFF, 0x40u) << "the canvas's green beneath";
  EXPECT_EQ(Frames(), 1);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kHuemotiveUndo);
  EXPECT_EQ(huemotive_history().n_line_elts, 1) << "the line went into the history";
  l->selected = false;
}

TEST_F(HuemotiveCommandTest, TheCanvasAloneHasNoDestination) {
  const std::vector<uint32_t> before = All();
  answer = {E(kDstGreen), E(kTokenAssign), E(kSrcRed)};
  huemotive(Editor);
  EXPECT_EQ(huemotive_first_error(), kErrorNoDestination);
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 1) << "the undo step is still made";

  huemotive(Cancelled);
  EXPECT_EQ(Frames(), 1);
  answer = {E(kSrcRed), E(kTokenAssign)};  // does not compile
  huemotive(Editor);
  EXPECT_EQ(Frames(), 1);
  EXPECT_EQ(All(), before);
}

}  // namespace
}  // namespace effecttest
