// The pattern tokens: each line reads into its token, prints back as the same line and reads back
// to the same bytes; a line that misses a value writes nothing; playing a token changes what it
// names and records it again, and Define Pattern played over a movie's frames leaves another
// document's pattern alone.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "materials/MaterialHooks.h"
#include "materials/patterns/PatternCapture.h"
#include "materials/patterns/PatternSource.h"
#include "materials/patterns/PatternState.h"
#include "materials/patterns/PatternTokens.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/PictureState.h"
#include "scripting/Playback.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenStream.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
// Copies the channel's bytes out, so they can be compared whole with a token written as a list.
Bytes bytes_of(const session_channel& channel) {
  const auto span = memory_stream_bytes(channel);
  return Bytes(span.begin(), span.end());
}

class PatternTokens : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registers the pattern handlers, without which neither find_keyword in Parse nor
    // handler_for_token in Run could find them. terminate_scripts undoes this after each test.
    ASSERT_TRUE(initialize_scripts(pattern_script_handlers()));
    reset_script_parse_error();
    clone_source = nullptr;
  }
  void TearDown() override {
    terminate_scripts();
    clone_source = nullptr;
  }

  // Finds the handler by the line's first word and passes it the cursor, which by then stands just
  // past that word, so the handler reads only the values. An unknown keyword returns false and no
  // handler is called.
  bool Parse(std::string line, session_channel* to) {
    // The handlers get the line ended by a carriage return. The cursor points into this string, so
    // it must not change once the cursor is taken.
    line += "\r";
    char* cursor = line.data();
    skwhit(&cursor);
    std::string keyword;
    while (std::isalnum(static_cast<unsigned char>(*cursor)) || *cursor == '_') keyword += *cursor++;
    const int index = find_keyword(keyword);
    if (index < 0) return false;
    return script_tables()->kw_table[size_t(index)].handler(kHandlerParseText, to, nullptr, &cursor, false);
  }
  // Reads 8 header bytes, then lets the handler read the token's values from the same channel. A
  // handler has to consume its values exactly, or the next header would be read from the wrong
  // place. The first token that is unknown or fails stops the run.
  bool Run(const Bytes& stream, short mode, playback_state* state = nullptr) {
    auto reader = open_memory_reader(stream);
    token_header header;
    while (session_get_bytes(reader.get(), &header, 8, kValueHeader) == kReadOk) {
      // The playback state travels in the parameter that Parse uses for the text cursor;
      // as_handler_text makes the conversion, and without a state the handler gets null.
      script_handler h = handler_for_token(header);
      if (!h || !h(mode, reader.get(), &header, state ? as_handler_text(state) : nullptr, false))
        return false;
    }
    return true;
  }
  std::string Print(const Bytes& stream) {
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    script_output_file() = out;
    EXPECT_TRUE(Run(stream, kHandlerPrintText));
    script_output_file() = nullptr;
    // The stream has to be closed before text and size are read, since open_memstream brings them
    // up to date only on a flush or close. The buffer then belongs to the caller, hence the free.
    std::fclose(out);
    std::string s(text, size);
    std::free(text);
    return s;
  }

  ScopedRestore<PatternLibraryState> keepLibrary{pattern_library_state};
  ScopedRestore<PatternSourceState> keepSource{pattern_source_state};
  ScopedRestore<PatternCaptureState> keepCapture{pattern_capture_state};
  ScopedRestore<PictureState> keepPicture{picture_state};
  ScopedRestore<MaterialHooks> keepHooks{material_hooks()};
};

// Byte 7 is the token's length, header included. For Bricks that is 8 + 2 for the type + 4 for the
// float + 7 for the counted name = 21, padded to 22. Numbers are stored high byte first:
// 0x3F000000 is the float 0.5, while pattern_options holds 0.5 as 0x8000, in 65536ths.
TEST_F(PatternTokens, LinesReadPrintAndReadBackToTheSameBytes) {
  struct Case {
    const char* line;
    Bytes token;
  } cases[] = {
      {"capture_pattern wrap_around 1 half_drop_offset   0.5000 name \"Bricks\"",
       {0, 128, 0, 0, 0, 0, 0, 22, 0, 1, 0x3F, 0, 0, 0, 6, 'B', 'r', 'i', 'c', 'k', 's', 0}},
      {"capture_pattern wrap_around 2 half_drop_offset   0.2500 name \"Tiles\"",  // odd: no pad
       {0, 128, 0, 0, 0, 0, 0, 20, 0, 2, 0x3E, 0x80, 0, 0, 5, 'T', 'i', 'l', 'e', 's'}},
      {"capture_pattern", {0, 128, 0, 0, 0, 0, 0, 8}},
      {"define_pattern", {0, 129, 0, 0, 0, 0, 0, 8}},
      {"toggle_pattern", {1, 33, 0, 0, 0, 0, 0, 8}},
      {"pattern_options pattern_type 2 offset 0.500", {0, 253, 0, 0, 0, 0, 0, 14, 0, 2, 0, 0, 0x80, 0}},
      {"pattern_options pattern_type 0 offset 0.000", {0, 253, 0, 0, 0, 0, 0, 14, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto writer = open_memory_writer(false);
    ASSERT_TRUE(Parse(c.line, writer.get()));
    EXPECT_EQ(bytes_of(*writer), c.token);
    const std::string printed = Print(c.token);
    // The comparison is exact, spaces included, so the lines above must carry the padding and the
    // decimals the handlers print.
    EXPECT_EQ(printed, std::string(c.line) + "\n");
    auto again = open_memory_writer(false);
    // The printed newline is cut off because Parse adds its own line end.
    ASSERT_TRUE(Parse(printed.substr(0, printed.size() - 1), again.get()));
    EXPECT_EQ(bytes_of(*again), c.token);
  }
}

TEST_F(PatternTokens, ALineMissingAValueWritesNothing) {
  // Each line lacks one value its keyword needs, except the last, which has a word too many. Not
  // even a header may be written, as a half token would put every later read of the stream out of
  // step.
  for (const char* line :
       {"capture_pattern wrap_around 1 name \"x\"", "capture_pattern wrap_around 1 half_drop_offset 0.5",
        "pattern_options pattern_type 1", "pattern_options offset 0.5", "define_pattern now"}) {
    SCOPED_TRACE(line);
    auto writer = open_memory_writer(false);
    EXPECT_FALSE(Parse(line, writer.get()));
    EXPECT_TRUE(bytes_of(*writer).empty());
    // Clears the error this line left, so the next one is judged by itself.
    reset_script_parse_error();
  }
}

// The pattern was of type 1 when the offset came: it still ends with the token's offset in pixels.
TEST_F(PatternTokens, OptionsPlayIntoTheLibraryPatternAndRecordAgain) {
  // Type and offset depend on order: set_pat_offset leaves the shift alone in mode 1, so the
  // token's type has to be applied before its offset. Type 1 in the token is mode 2, and half of
  // 75 becomes 38 pixels.
  picture pattern;
  pattern.width = 75;
  pattern.height = 40;
  pattern.wrap_enabled = 1;
  pattern.wrap_mode = 1;
  pattern_library_state.current_pattern_from_library = &pattern;
  auto recording = open_memory_writer(true);
  const Bytes token = {0, 253, 0, 0, 0, 0, 0, 14, 0, 1, 0, 0, 0x80, 0};  // type 2, half
  ASSERT_TRUE(Run(token, kHandlerPlayBack));
  EXPECT_EQ(pattern.wrap_mode, 2);
  EXPECT_EQ(pattern.wrap_shift, 38);
  EXPECT_EQ(pattern_source_state.pattern_offset, 32768);
  EXPECT_EQ(bytes_of(*recording), token);
  // The pattern is local to this test, while the saved library state comes back only with the
  // fixture, so the pointer is cleared here.
  pattern_library_state.current_pattern_from_library = nullptr;
}

std::vector<PatternCaptureState>& captures() {
  static std::vector<PatternCaptureState> made;
  return made;
}

TEST_F(PatternTokens, ACapturePlaysQuietlyWithItsValuesOrTheStartValues) {
  captures().clear();
  // The hook stands in for the capture itself and copies the state as it is at the call, since the
  // second token overwrites it.
  material_hooks().capture_pattern = [](bool quiet) {
    EXPECT_TRUE(quiet);
    captures().push_back(pattern_capture_state);
  };
  // These values match neither token, so any of them turning up in a capture would mean that
  // playing had failed to set it.
  pattern_capture_state.cp_wrap_around_type = 3;
  pattern_capture_state.cp_half_drop_offset = 0.75;
  pattern_capture_state.cp_name_string = "Kept";
  ASSERT_TRUE(Run({0, 128, 0, 0, 0, 0, 0, 22, 0, 1, 0x3F, 0, 0, 0, 6, 'B', 'r', 'i', 'c', 'k', 's', 0},
                  kHandlerPlayBack));
  // A token that is only a header means the start values: type 1, offset 0 and the default name,
  // not those of the capture before it. The token above stores type 1 for state type 2, one lower.
  ASSERT_TRUE(Run({0, 128, 0, 0, 0, 0, 0, 8}, kHandlerPlayBack));
  ASSERT_EQ(captures().size(), 2u);
  EXPECT_EQ(captures()[0].cp_wrap_around_type, 2);
  EXPECT_DOUBLE_EQ(captures()[0].cp_half_drop_offset, 0.5);
  EXPECT_EQ(captures()[0].cp_name_string, "Bricks");
  EXPECT_EQ(captures()[1].cp_wrap_around_type, 1);
  EXPECT_DOUBLE_EQ(captures()[1].cp_half_drop_offset, 0.0);
  EXPECT_EQ(captures()[1].cp_name_string, default_pattern_name());
}

TEST_F(PatternTokens, DefinePatternOverAMoviesFramesLeavesAnotherDocumentAlone) {
  ScopedRestore<canvas*> keepDocument(canvas::main_buffer);
  canvas* doc = make_picture(20, 30, TKVStringUTF8(), 0xFF000000, false);
  ASSERT_TRUE(doc);
  canvas::main_buffer = doc;
  picture movie;
  // Define Pattern is skipped only when all three hold: playback mode 3, a movie as clone source,
  // and that source being another picture. Each later case breaks at least one of them.
  struct Case {
    short mode;
    bool movieSource, otherSource, defined;
  } cases[] = {
      {3, true, true, false},  // the frames of another movie: nothing
      {3, true, false, true},  // the document is the movie source
      {3, false, true, true},
      {1, true, true, true},
  };
  for (const Case& c : cases) {
    // An earlier case may have turned the pattern on, so it is switched off again for the check
    // below to show this case's result.
    doc->wrap_enabled = 0;
    clone_source = c.otherSource ? &movie : static_cast<picture*>(doc);
    picture_state.clone_movie = c.movieSource;
    playback_state state;
    state.mode = c.mode;
    ASSERT_TRUE(Run({0, 129, 0, 0, 0, 0, 0, 8}, kHandlerPlayBack, &state));
    EXPECT_EQ(doc->wrap_enabled != 0, c.defined) << "mode " << c.mode << " movie " << c.movieSource;
    if (c.defined) {
      EXPECT_EQ(clone_source, doc);
      // The movie flag stays only over frames of a document that already was the source.
      EXPECT_EQ(picture_state.clone_movie, c.mode == 3 && c.movieSource && !c.otherSource);
    }
  }
  // Either global may still point at the document or the local movie, so both are cleared before
  // these go away.
  clone_source = nullptr;
  canvas::main_buffer = nullptr;
  dispose_picture(doc);
}

// The list editor's rows of each token: a row per value at that value's place in the token, so
// that an edit writes where the value is.
std::vector<std::pair<std::uint16_t, std::int32_t>>& rows() {
  static std::vector<std::pair<std::uint16_t, std::int32_t>> listed;
  return listed;
}

TEST_F(PatternTokens, TheEditorListsEachValueAtItsPlace) {
  ScriptListModel& model = script_list_model();
  ScopedRestore<ScriptListModel> keepModel(model);
  // Every kind of element is switched on, so that no row is missing from the list because of a
  // display setting.
  model.display_element.fill(true);
  model.script_group_level = 1;
  // Takes the place of the list's own procedure and notes only the kind and offset of each row the
  // handler offers.
  model.sl_elt_proc = [](script_list_element* e, short) {
    rows().emplace_back(e->kind, e->offset);
    return short(0);
  };
  // Offsets count from the start of the token: the type follows the 8 header bytes, the offset
  // comes 2 bytes later at 10, and the name after the 4-byte float at 14. Tokens without values
  // give no rows.
  struct Case {
    Bytes token;
    std::vector<std::pair<std::uint16_t, std::int32_t>> listed;
  } cases[] = {
      {{0, 128, 0, 0, 0, 0, 0, 22, 0, 1, 0x3F, 0, 0, 0, 6, 'B', 'r', 'i', 'c', 'k', 's', 0},
       {{kSlRadioButtons, 8}, {kSlSliderFloat, 10}, {kSlPascalString, 14}}},
      {{0, 128, 0, 0, 0, 0, 0, 8}, {}},
      {{0, 253, 0, 0, 0, 0, 0, 14, 0, 2, 0, 0, 0x80, 0}, {{kSlRadioButtons, 8}, {kSlSliderFixed, 10}}},
      {{0, 129, 0, 0, 0, 0, 0, 8}, {}},
  };
  for (const Case& c : cases) {
    // The list is static and grows with each run, so rows of the previous token have to go first.
    rows().clear();
    ASSERT_TRUE(Run(c.token, kHandlerEditorElement)) << c.token[1];
    EXPECT_EQ(rows(), c.listed) << "token " << int(c.token[1]);
  }
}

}  // namespace
