// The stroke modes' script steps: each keyword alone on its line parses to its token and prints
// back, anything after it is refused, and played back it sets the modes and records itself again;
// the commands record the step of the state they leave.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptHandler.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"
#include "strokes/StrokeDriver.h"
#include "strokes/StrokeModes.h"

namespace {

// The tokens recorded while `action` runs.
template <class Action>
std::vector<std::uint16_t> Recorded(Action action) {
  // Opened with true, unlike the writers handed straight to a parse handler: action gets no
  // channel, so what it records has to reach this one by itself. The writer must therefore exist
  // before action runs.
  SessionChannelPtr writer = open_memory_writer(true);
  action();
  const auto bytes = memory_stream_bytes(*writer);
  SessionChannelPtr reader = open_memory_reader(bytes);
  std::vector<std::uint16_t> tokens;
  token_header h;
  while (session_get_bytes(reader.get(), &h, sizeof h, kValueHeader) == kReadOk) {
    tokens.push_back(h.token);
    // Only the header has been read, so the payload is skipped to bring the next read onto a
    // header. A token cut short ends the loop but keeps its number in the result.
    if (skip_token(reader.get(), &h) != kReadOk) break;
  }
  return tokens;
}

TEST(StrokeModes, EachStepParsesPrintsAndPlaysBack) {
  ScopedRestore<bool> record{stroke_record}, playback{stroke_playback};
  struct Case {
    script_handler handler;
    std::uint16_t token;
    const char* keyword;
    bool record_after, playback_after;
  } const cases[] = {
      {proc_stroke_record, kTokenStrokeRecord, "stroke_record", true, false},
      {proc_stroke_playback, kTokenStrokePlaybackOn, "stroke_playback_on", false, true},
      {proc_stroke_stop_playback, kTokenStrokeStopPlayback, "stroke_stop_playback", false, false},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.keyword);
    // The handler gets only what follows the keyword. An empty rest must parse and leave a token;
    // with 12 there it must return false and leave the writer empty.
    for (const char* rest : {"", " 12"}) {
      SessionChannelPtr writer = open_memory_writer(false);
      std::string line = std::string(rest) + char(kScriptLineEnd);
      char* cursor = line.data();
      reset_script_parse_error();
      EXPECT_EQ(c.handler(kHandlerParseText, writer.get(), nullptr, &cursor, false), *rest == 0);
      const auto bytes = memory_stream_bytes(*writer);
      if (*rest) {
        EXPECT_TRUE(bytes.empty()) << "nothing may follow the keyword";
        continue;
      }
      const std::vector<std::uint8_t> script(bytes.begin(), bytes.end());
      char* text = nullptr;
      std::size_t size = 0;
      std::FILE* out = open_memstream(&text, &size);
      ASSERT_NE(out, nullptr);
      {
        // The inner block puts the script output back before out is closed, so the global is not
        // left pointing at a closed stream.
        ScopedRestore<std::FILE*> output(script_output_file());
        script_output_file() = out;
        SessionChannelPtr reader = open_memory_reader(script);
        token_header h;
        ASSERT_EQ(session_get_bytes(reader.get(), &h, sizeof h, kValueHeader), kReadOk);
        EXPECT_EQ(h.token, c.token);
        EXPECT_TRUE(c.handler(kHandlerPrintText, reader.get(), &h, nullptr, false));
      }
      // Closing comes first because open_memstream settles text and size only on a flush or close;
      // the buffer then belongs to the caller, hence the free.
      std::fclose(out);
      EXPECT_EQ(std::string(text, size), std::string(c.keyword) + "\n");
      std::free(text);

      // Recording starts as the opposite of record_after. Playback starts on for stroke_record,
      // which must turn it off, and off for stroke_playback_on, which must turn it on.
      stroke_record = !c.record_after;
      stroke_playback = c.token == kTokenStrokeRecord;
      const auto again = Recorded([&] {
        SessionChannelPtr reader = open_memory_reader(script);
        token_header h;
        // A failed ASSERT here leaves the lambda only; the comparison of the recorded tokens below
        // still runs.
        ASSERT_EQ(session_get_bytes(reader.get(), &h, sizeof h, kValueHeader), kReadOk);
        EXPECT_TRUE(c.handler(kHandlerPlayBack, reader.get(), &h, nullptr, false));
      });
      EXPECT_EQ(again, std::vector<std::uint16_t>{c.token});
      EXPECT_EQ(stroke_playback, c.playback_after);
      if (c.token == kTokenStrokeRecord) {
        EXPECT_TRUE(stroke_record);
      }
    }
  }
}

TEST(StrokeModes, TheCommandsRecordTheStateTheyLeave) {
  ScopedRestore<bool> record{stroke_record}, playback{stroke_playback};
  // Playback starts on so that record_a_stroke has something to end; the two toggles then go from
  // off to on and back.
  stroke_playback = true;
  EXPECT_EQ(Recorded(record_a_stroke), std::vector<std::uint16_t>{kTokenStrokeRecord});
  EXPECT_TRUE(stroke_record);
  EXPECT_FALSE(stroke_playback) << "keeping a stroke ends playback";
  EXPECT_EQ(Recorded(toggle_playback_stroke), std::vector<std::uint16_t>{kTokenStrokePlaybackOn});
  EXPECT_TRUE(stroke_playback);
  EXPECT_EQ(Recorded(toggle_playback_stroke), std::vector<std::uint16_t>{kTokenStrokeStopPlayback});
  EXPECT_FALSE(stroke_playback);
}

}  // namespace
