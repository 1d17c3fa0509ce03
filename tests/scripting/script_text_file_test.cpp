// A script as a text file and back: the keyword lookup the importer finds handlers with, the
// import loop with its errors and alert, and the export that prints every token again.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "RecordingHost.h"
#include "ScratchFolder.h"
#include "StreamHelpers.h"
#include "base/ParamText.h"
#include "framework/IndexString.h"
#include "scripting/Recorders.h"
#include "scripting/Recording.h"
#include "scripting/ScriptSessionHooks.h"
#include "scripting/text/KeywordLookup.h"
#include "scripting/text/ScriptDates.h"
#include "scripting/text/ScriptImport.h"
#include "scripting/text/ScriptPrinters.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenStream.h"

namespace {

// A handler's registration and its parse call have to use the same number, because printing finds
// the handler again from the token that the parse wrote.
constexpr short kParameterOpacity = 12;  // a percentage
constexpr short kParameterScale = 13;    // a decimal number
constexpr short kParameterGrain = 14;    // a check box

// A slider or check box parameter with the text forms the importer and the export share.
template <short Parameter, SliderParameterType Type>
bool proc_slider(short mode, session_channel* channel, token_header*, char** text, bool) {
  // The keyword follows from the parameter number alone: kParameterOpacity takes "opacity" and any
  // other number takes "scale", so a third slider needs its own branch here. The word is used for
  // both registering and printing, which keeps exported text importable.
  static const char* const keyword = Parameter == kParameterOpacity ? "opacity" : "scale";
  switch (mode) {
    case kHandlerRegister:
      register_keyword(keyword, proc_slider<Parameter, Type>);
      register_parameter_number(Parameter, proc_slider<Parameter, Type>, true);
      return true;
    case kHandlerParseText:
      return input_long_parameter(channel, *text, Parameter, Type);
    case kHandlerPrintText: {
      std::int32_t value = 0;
      // The value is a 4-byte long. A read that comes up short makes the handler return false, and
      // the export ends at this token.
      if (session_get_bytes(channel, &value, 4, kValueLongs3) != kReadOk) return false;
      output_slider_change(keyword, value, Type);
      return true;
    }
  }
  return true;
}

bool proc_grain(short mode, session_channel* channel, token_header*, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("grain_on", proc_grain);
      // The sliders pass true as the last argument and store 4 bytes; the check box passes false
      // and stores a 2-byte short, so the read below has to match that width.
      register_parameter_number(kParameterGrain, proc_grain, false);
      return true;
    case kHandlerParseText:
      return input_checkbox(channel, *text, kParameterGrain);
    case kHandlerPrintText: {
      std::int16_t value = 0;
      if (session_get_bytes(channel, &value, 2, kValueShorts) != kReadOk) return false;
      output_check_box("grain_on", value);
      return true;
    }
  }
  return true;
}

// A second handler for a keyword already taken: the lookup must keep finding the first.
bool proc_second_opacity(short mode, session_channel*, token_header*, char**, bool) {
  if (mode == kHandlerRegister) register_keyword("opacity", proc_second_opacity);
  // The other modes succeed without touching the channel. If the lookup found this entry, an
  // opacity line would import without error and write no token.
  return true;
}

// A keyword with no handler behind it stops the import without a message.
bool proc_reserved_word(short mode, session_channel*, token_header*, char**, bool) {
  if (mode == kHandlerRegister) register_keyword("reserved_word", nullptr);
  return true;
}

// The hooks installed in SetUp are lambdas without captures, so they reach the log through this
// function. It outlives a single test, which is why SetUp clears it.
std::vector<std::string>& progress_log() {
  static std::vector<std::string> log;
  return log;
}

bool& cancel_progress() {
  static bool cancel = false;
  return cancel;
}

// Stands in for the message lists: list 10, index 3 gives "message 10/3", so a test can see which
// message was asked for. The result is a length-prefixed string without a closing zero, held in
// one static buffer that the next call overwrites. The longest text two shorts can give is 21
// characters, well inside the 63 available.
unsigned char const* error_messages(short list, short index) {
  static unsigned char text[64];
  const std::string message = "message " + std::to_string(list) + "/" + std::to_string(index);
  text[0] = static_cast<unsigned char>(message.size());
  message.copy(reinterpret_cast<char*>(text + 1), message.size());
  return text;
}

// Fixture for the round trip from text to tokens and back. It registers the handlers above
// together with proc_start_time, logs progress through replaced hooks, and offers import and
// export_text as the two halves. The keyword tables, hooks and message source are global, so
// TearDown has to put them back before the next test.
class ScriptTextFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order matters: the opacity slider stands before proc_second_opacity, so its entry is the
    // one that the lookup has to return for "opacity".
    const script_handler handlers[] = {proc_slider<kParameterOpacity, kSliderPercent>,
                                       proc_slider<kParameterScale, kSliderDecimal>,
                                       proc_grain,
                                       proc_second_opacity,
                                       proc_reserved_word,
                                       proc_start_time};
    ASSERT_TRUE(initialize_scripts(handlers));
    previous_ = script_session_hooks();
    progress_log().clear();
    cancel_progress() = false;
    script_session_hooks().progress_start = [](short title) {
      progress_log().push_back("start " + std::to_string(title));
    };
    // Reports a cancel only when the caller allows an abort and the test has set cancel_progress;
    // the fraction itself is ignored and not logged.
    script_session_hooks().progress_fraction = [](std::uint16_t, bool allow_abort) {
      return allow_abort && cancel_progress();
    };
    script_session_hooks().progress_done = [] { progress_log().push_back("done"); };
    SetIndexStringSource(error_messages);
    // Clears the alert texts, so that what an earlier test left there cannot satisfy the checks on
    // paramText.
    platform::setParamText("", "", "", "");
  }
  void TearDown() override {
    SetIndexStringSource(nullptr);
    script_session_hooks() = previous_;
    term_scriptin_hash_table();
    terminate_scripts();
    reset_script_parse_error();
  }

  // Binary mode keeps the \r and \n of the test text as they are. The temporary stream closes at
  // the end of its statement, so the file is complete when the path is returned. Each call
  // overwrites the same file.
  std::string write_file(const std::string& text) {
    const std::string path = scratch_.file("script.txt");
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // Imports `text` into a fresh memory writer; the tokens written, and whether it succeeded.
  bool import(const std::string& text, Bytes* tokens = nullptr) {
    auto writer = open_memory_writer(false);
    const bool ok = text_file_to_session(writer.get(), write_file(text).c_str());
    // Copied after a failure too, so a test can check what had been written when the import
    // stopped.
    if (tokens) *tokens = bytes_of(*writer);
    return ok;
  }

  // The result of the export is not checked here: when it stops early, the text printed up to that
  // point is returned.
  static std::string export_text(const Bytes& tokens) {
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    auto reader = open_memory_reader(tokens);
    session_channel_to_text(reader.get(), static_cast<std::int32_t>(tokens.size()), out, false);
    // open_memstream guarantees the pointer and size only after a flush or close, so the stream
    // has to be closed before they are read. The buffer then belongs to the caller and is freed
    // below.
    std::fclose(out);
    std::string result(text, size);
    std::free(text);
    return result;
  }

  RecordingHost host;
  ScratchFolder scratch_;
  ScriptSessionHooks previous_;
};

TEST_F(ScriptTextFile, KeywordsHashIntoTheirBuckets) {
  struct Case {
    const char* text;
    short hash;
    int bucket;
  };
  // In each row the bucket is the hash modulo 47: 874 = 18 * 47 + 28, and 32767 = 697 * 47 + 8.
  const Case cases[] = {
      {"ab", 874, 28},
      {"opacity", 30291, 23},
      {"stroke_start", 17270, 21},
      {"playback_reference_rectangle", 581, 17},  // long enough for the rotation to wrap
      {"\xff", 32767, 8},                         // a signed byte: -1
      {"\xe9t\xe9", 32264, 22},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scriptin_hash_function(c.text), c.hash) << c.text;
    EXPECT_EQ(scriptin_bucket(c.text), c.bucket) << c.text;
  }
}

TEST_F(ScriptTextFile, TheLookupFindsTheFirstRegisteredEntryExactly) {
  short index = -1;
  EXPECT_FALSE(lookup_opcode("opacity", &index)) << "no buckets before an import builds them";
  ASSERT_TRUE(init_scriptin_hash_table());
  ASSERT_TRUE(lookup_opcode("opacity", &index));
  EXPECT_EQ(index, find_keyword("opacity"));
  // Comparing handlers, not only indexes, tells the slider's entry from that of
  // proc_second_opacity, which has the same keyword.
  EXPECT_EQ(script_tables()->kw_table[static_cast<std::size_t>(index)].handler,
            (proc_slider<kParameterOpacity, kSliderPercent>));
  ASSERT_TRUE(lookup_opcode("start_time", &index));
  EXPECT_STREQ(keyword_text(index), "start_time");
  // Neither another case nor a mere prefix of a keyword matches.
  EXPECT_FALSE(lookup_opcode("Opacity", &index));
  EXPECT_FALSE(lookup_opcode("opacit", &index));
  term_scriptin_hash_table();
  EXPECT_FALSE(lookup_opcode("opacity", &index));
}

TEST_F(ScriptTextFile, HighCodesAndLineEndsAreOfClassOther) {
  ASSERT_TRUE(init_parsing());
  // The table is indexed by character code, so bytes from 128 up must be passed as 0 to 255 and
  // not as negative chars. Code 13, the carriage return, is no blank although the tab is.
  for (int code : {0, 13, 127, 128, 200, 255}) EXPECT_EQ(tokenset()[code], CharClass::kOther) << code;
  EXPECT_EQ(tokenset()['\t'], CharClass::kBlank);
  EXPECT_EQ(tokenset()['_'], CharClass::kLetter);
}

TEST_F(ScriptTextFile, EmptyAndBlankFilesImportAsEmptyRecordings) {
  for (const char* text : {"", "\n\n", "   \r\n\t\n"}) {
    Bytes tokens;
    EXPECT_TRUE(import(text, &tokens)) << text;
    EXPECT_TRUE(tokens.empty());
  }
  EXPECT_EQ(progress_log().back(), "done");
  EXPECT_TRUE(host.alerts().empty());
}

TEST_F(ScriptTextFile, LinesBecomeTokensAndPrintAgain) {
  // Written exactly as the export prints it, with padding before the number and five decimals, so
  // that the comparison below can be made on the whole text.
  const std::string text =
      "opacity 50 percent\nscale    0.50000\ngrain_on checked\nstart_time date 2026-12-19 time 16:42\n";
  Bytes tokens;
  ASSERT_TRUE(import(text, &tokens));
  EXPECT_EQ(progress_log().front(), "start " + std::to_string(kTitleImportingScript));
  EXPECT_EQ(export_text(tokens), text);
  EXPECT_EQ(progress_log().back(), "done");
  // Lines ended any of the three ways read the same.
  Bytes again;
  ASSERT_TRUE(import(
      "opacity 50 percent\r\nscale 0.5\rgrain_on checked\nstart_time date 2026-12-19 time 16:42\n", &again));
  // Compares the token bytes, so "0.5" must also give the same stored value as "0.50000".
  EXPECT_EQ(again, tokens);
}

TEST_F(ScriptTextFile, ALastLineWithoutItsEndIsNotImported) {
  Bytes tokens;
  // The second line is correct but has no line end. It is dropped without an error, and the import
  // still succeeds.
  ASSERT_TRUE(import("opacity 50 percent\ngrain_on checked", &tokens));
  EXPECT_EQ(export_text(tokens), "opacity 50 percent\n");
}

TEST_F(ScriptTextFile, SyntaxErrorsShowTheirMessageAndLine) {
  struct Case {
    const char* text;
    short code;
    const char* line;
    const char* expected;  // ^2
  };
  const Case cases[] = {
      // Blank lines count; two line feeds in a row are one line end.
      {"opacity 1 percent\n \nscale 1\n\t\ngrain_on unchecked\n\n \nsideways 3\n", kParseErrorUnknownKeyword,
       "7", ""},
      {"opacity 1 percent\n42 opacity\n", kParseErrorNoKeyword, "2", ""},
      {"opacity 20\n", kParseErrorKeywordMissing, "1", "percent"},
      {"grain_on Checked\n", kParseErrorNotCheckBox, "1", ""},
      {"start_time 2026\n", kParseErrorKeywordMissing, "1", "date"},
  };
  for (const Case& c : cases) {
    // Without this, the alert of the previous case would still be in the list and the comparison
    // with exactly one alert would fail.
    host.alerts().clear();
    Bytes tokens;
    EXPECT_FALSE(import(c.text, &tokens)) << c.text;
    ASSERT_EQ(host.alerts(), std::vector<short>{kAlertScriptTextError}) << c.text;
    // The alert has three texts: the message for the error code from list 10, the line number, and
    // the word the parser expected, which is empty when no particular word was missing.
    EXPECT_EQ(platform::paramText(0), "message 10/" + std::to_string(c.code)) << c.text;
    EXPECT_EQ(platform::paramText(1), c.line) << c.text;
    EXPECT_EQ(platform::paramText(2), c.expected) << c.text;
    EXPECT_EQ(progress_log().back(), "done");
  }
  // The buckets and the stream are gone after a failed import.
  short index = 0;
  EXPECT_FALSE(lookup_opcode("opacity", &index));
}

TEST_F(ScriptTextFile, QuietFailuresShowNoAlert) {
  auto writer = open_memory_writer(false);
  EXPECT_FALSE(text_file_to_session(writer.get(), scratch_.file("missing.txt").c_str()));
  // This has to be checked before the imports below, because they log their own start and done.
  EXPECT_TRUE(progress_log().empty()) << "a file that cannot be opened opens no progress";
  EXPECT_FALSE(import("opacity 5 percent\nreserved_word\nopacity 6 percent\n"));
  // Stays set for the rest of the test; SetUp clears it for the next one.
  cancel_progress() = true;
  Bytes tokens;
  EXPECT_FALSE(import("opacity 5 percent\nopacity 6 percent\n", &tokens));
  EXPECT_TRUE(tokens.empty()) << "the cancel is seen before the first line is parsed";
  EXPECT_TRUE(host.alerts().empty());
}

TEST_F(ScriptTextFile, TheExportStopsAtATokenItCannotPrint) {
  auto writer = open_memory_writer(false);
  // 65536 stands for 100 percent. The third token is valid, but it follows the one that fails and
  // so must not appear in the text.
  rec_long_parameter_change_direct(writer.get(), kParameterOpacity, 65536);
  rec_short_parameter_change_direct(writer.get(), kParameterOpacity, 1);  // the wrong width
  rec_long_parameter_change_direct(writer.get(), kParameterOpacity, 0);
  EXPECT_EQ(export_text(bytes_of(*writer)), "opacity 100 percent\n");
}

TEST_F(ScriptTextFile, DatesPrintToTheMinuteAndFallBackToNow) {
  DateTimeRec dtr;
  dtr.year = 2026;
  dtr.month = 3;
  dtr.day = 7;
  dtr.hour = 9;
  dtr.minute = 5;
  dtr.second = 59;
  unsigned char text[256];
  // Gives a length-prefixed string: text[0] holds the length and the characters start at text + 1.
  // The seconds are not printed, so 59 comes back as 0 below.
  DTR2string(&dtr, text);
  const std::string printed(reinterpret_cast<char*>(text + 1), text[0]);
  EXPECT_EQ(printed, "date 2026-03-07 time 09:05");

  // The reader works on a line closed by kScriptLineEnd, and the cursor has to stop on that
  // character, not behind it.
  std::string line = printed + char(kScriptLineEnd);
  char* cursor = line.data();
  DateTimeRec read;
  ASSERT_TRUE(string2DTR(&cursor, &read));
  EXPECT_EQ(*cursor, kScriptLineEnd);
  EXPECT_EQ(std::vector<int>({read.year, read.month, read.day, read.hour, read.minute, read.second}),
            std::vector<int>({2026, 3, 7, 9, 5, 0}));

  // The parts that the text does not give are filled from the clock: here the day 7 comes from the
  // text and the hour from now.
  const DateTimeRec now = current_date_time();
  std::string dateOnly = std::string("date 2026-03-07") + char(kScriptLineEnd);
  cursor = dateOnly.data();
  ASSERT_TRUE(string2DTR(&cursor, &read));
  EXPECT_EQ(err_code, 0) << "a missing time is no error";
  EXPECT_FALSE(err_abort);
  EXPECT_EQ(read.day, 7);
  EXPECT_EQ(read.hour, now.hour);

  std::string garbled = std::string("date someday time later") + char(kScriptLineEnd);
  cursor = garbled.data();
  // Words that are no date or time still count as success, with the current date taken instead.
  ASSERT_TRUE(string2DTR(&cursor, &read));
  EXPECT_EQ(read.year, now.year);
  EXPECT_EQ(read.day, now.day);
}

}  // namespace
