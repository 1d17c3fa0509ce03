// The tokens that name open documents: "change_file" and "set_clone_source" parse from script
// text, print back the same line, and play back without harm when no open document has the name.
#include <gtest/gtest.h>

#include "ScopedRestore.h"
#include "app/files/DocumentTokens.h"
#include "app/menus/MenuChoices.h"
#include "picture/model/PictureState.h"
#include "scripting/script_stream_support.h"
#include "picture/undo_test_support.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/StreamHelpers.h"

namespace {

using namespace picturetest;

class DocumentTokensTest : public UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    ASSERT_TRUE(initialize_scripts(document_script_handlers()));
    recording = open_memory_writer(true);  // after the tables, which start without channels
  }
  SessionChannelPtr recording = open_memory_writer(true);
  ScopedRestore<picture*> source_{clone_source};
};

TEST_F(DocumentTokensTest, NamesParsePrintAndPlayBackWhetherOrNotADocumentHasThem) {
  struct Case {
    const char* keyword;
    std::uint16_t token;
  } const cases[] = {{"change_file", kChangeFileToken}, {"set_clone_source", kSetCloneSourceToken}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword);
    auto stream = open_memory_writer(false);
    ASSERT_TRUE(parse_script_line(stream.get(), std::string(c.keyword) + " \"Sketch 1\""));
    const Bytes bytes = picturetest::bytes_of(*stream);
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ((bytes[0] << 8) | bytes[1], c.token);
    EXPECT_EQ(print_stream(bytes), std::string(c.keyword) + " \"Sketch 1\"\n");

    for (const char* bad : {" Sketch\r", " \"Sketch 1\" extra\r", "\r"}) {
      auto nothing = open_memory_writer(false);
      std::string line = std::string(c.keyword) + bad;
      line.pop_back();
      EXPECT_FALSE(parse_script_line(nothing.get(), line)) << bad;
    }

    // No open document is called that: the current document and the clone source stay.
    canvas* const current = canvas::main_buffer;
    clone_source = nullptr;
    EXPECT_TRUE(run_stream(bytes, kHandlerPlayBack));
    EXPECT_EQ(canvas::main_buffer, current);
    EXPECT_EQ(clone_source, nullptr);
  }
  // Changing files records its token again, found or not.
  EXPECT_FALSE(picturetest::bytes_of(*recording).empty());
}

}  // namespace
