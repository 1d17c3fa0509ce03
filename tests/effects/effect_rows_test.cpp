// The row loop of the effects of the frame: a worker that samples around its pixels writes into
// a scratch store and reads only pixels it has not replaced; a stop leaves the target as it was,
// takes the frame back and is cleared by the command.
#include <gtest/gtest.h>

#include <vector>

#include "effect_document.h"
#include "effects/core/EffectFrame.h"
#include "effects/core/EffectRows.h"

namespace effecttest {
namespace {

constexpr short kToken = 339;

class EffectRowsTest : public EffectDocument {
 protected:
  void SetUp() override {
    EffectDocument::SetUp();
    Paint();
  }
};

TEST_F(EffectRowsTest, AScratchWorkerReadsOnlyPixelsItHasNotReplaced) {
  // Each pixel becomes the one above it: written in place, the first row would run down the
  // whole picture.
  const std::vector<uint32_t> before = All();
  effects::EffectTarget t;
  ASSERT_TRUE(effects::resolve_target(t, true));
  ASSERT_TRUE(effects::save_target_for_undo(t, t.rect, kToken));
  auto above = [](IPictureDatabase* source, uint32_t* row, short y, short left, short count) {
    if (y > 0) source->pb_get(y - 1, left, count, row);
  };
  ASSERT_TRUE(effects::effect_rows_via_scratch(doc, t.rect, false, false, 1, above));
  for (int y = 1; y < kHeight; ++y)
    for (int x = 0; x < kWidth; x += 7) ASSERT_EQ(At(x, y), before[size_t((y - 1) * kWidth + x)]);
  done_with_undo();
  undo(false);
  ASSERT_EQ(All(), before);

  // Stopped, it leaves the target as it was and takes its frame back.
  const int frames = Frames();
  log.stopAfter = 3;
  ASSERT_TRUE(effects::save_target_for_undo(t, t.rect, kToken));
  EXPECT_FALSE(effects::effect_rows_via_scratch(doc, t.rect, false, false, 1, above));
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), frames);
}

}  // namespace
}  // namespace effecttest
