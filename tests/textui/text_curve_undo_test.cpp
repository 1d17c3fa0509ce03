// The undo record of a text layer's path: a step that reshapes the path and moves the text is
// undone and redone exactly, through the document's undo stack; a record without its block (no
// memory when it was made) changes nothing.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>

#include "TextSettingsFixture.h"
#include "base/BigEndian.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"

namespace {

class TextCurveUndo : public textuitest::TextSettings {
 protected:
  std::string Packed() {
    char** h = X().PackData();
    std::string s(*h, std::size_t(GetHandleSize(h)));
    FullDisposeHandle(h);
    return s;
  }
  // Bends the path another way: its first segment ends elsewhere and it turns.
  void Reshape() {
    std::string block(std::size_t(X().GetPackedCurveSize()), '\0');
    char* at = block.data();
    X().PackCurveData(at);
    auto* b = reinterpret_cast<uint8_t*>(block.data());
    ASSERT_GE(platform::loadBE32(b), 1u);
    platform::storeBE32(b + 4, std::bit_cast<uint32_t>(0.5f));          // the path's angle
    platform::storeBE32(b + 12 + 16, std::bit_cast<uint32_t>(120.0f));  // first end point x
    platform::storeBE32(b + 12 + 20, std::bit_cast<uint32_t>(-40.0f));  // first end point y
    char const* from = block.data();
    ASSERT_TRUE(X().UnpackCurveData(from, long(block.size())));
    X().SetCenter(Vector2D(60, 140));
    X().TotalUpdate();
  }
};

TEST_F(TextCurveUndo, AReshapedPathComesBackExactlyAndGoesAgain) {
  X().SetCurveMode(1);
  const std::string before = Packed();
  init_operations_undo(12);
  add_undo_text_curve_parameters(text_);
  done_with_undo();
  Reshape();
  const std::string after = Packed();
  ASSERT_NE(after, before);

  undo(false);
  EXPECT_EQ(Packed(), before);
  redo();
  EXPECT_EQ(Packed(), after);
  undo(false);
  EXPECT_EQ(Packed(), before);
  EXPECT_EQ(Frames(), 0);
}

TEST_F(TextCurveUndo, ARecordWithoutItsBlockChangesNothing) {
  Reshape();
  const std::string now = Packed();
  undo_record r;
  r.rec_kind = kRecTextCurveParameters;
  r.item = text_;
  r.text_curve = new text_curve_parameters;
  r.text_curve->centre_x = 5;
  text_record(&r, true);
  EXPECT_EQ(Packed(), now);
  delete r.text_curve;
}

}  // namespace
