// The "plugin_filter" token: its size field (short and long forms), names and data padded to even,
// the text form with 64 bytes a hex line, compiling that text back to the same bytes, a bad hex
// pair refused, and playback that finds the filter by menu title and item text or says which it
// could not find.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "ScriptListRows.h"
#include "platform/menus/Menu.h"
#include "plugins/PluginFilterToken.h"
#include "plugins/PluginShellHooks.h"
#include "plugins/PluginRegistry.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/tokens/TokenStream.h"

namespace {

using Bytes = std::vector<uint8_t>;

// One stop alert as the hook received it. The texts are kept as copies, since the pointers need
// not outlast the call.
struct Alert {
  short id;
  std::string first, second;
};
// Sits at namespace scope because the hook set in SetUp captures nothing. The playback test clears
// it before each case, so a count of one means one alert from that case.
std::vector<Alert> g_alerts;

// Builds a token's bytes, compiles text to bytes, and plays or prints bytes, all through
// proc_plugin, so that a test can compare one route's result with another's.
class PluginFilterToken : public ::testing::Test {
 protected:
  void SetUp() override {
    // Compile and Run look the handler up in the tables set up from this list, so nothing else can
    // work until initialize_scripts has succeeded.
    script_handler const handlers[] = {proc_plugin};
    ASSERT_TRUE(initialize_scripts(handlers));
    reset_script_parse_error();
    g_alerts.clear();
    plugin_shell_hooks().stop_alert = [](short id, const char* a, const char* b) {
      g_alerts.push_back({id, a ? a : "", b ? b : ""});
    };
  }
  void TearDown() override {
    term_scriptin_stream();
    terminate_scripts();
  }

  // Puts an eight-byte header before the body: 77 in the second byte, then a big-endian length
  // that counts the header too. With Sharpen, More and three data bytes the body is 2 + 8 + 6 + 4
  // = 20 bytes, so the length reads 28.
  static Bytes Token(const std::string& menu, const std::string& item, const std::string& data) {
    Bytes const body = plugin_filter_body(menu, item, data.data(), data.size());
    uint32_t const length = uint32_t(8 + body.size());
    Bytes token = {
        0, 77, 0, 0, uint8_t(length >> 24), uint8_t(length >> 16), uint8_t(length >> 8), uint8_t(length)};
    token.insert(token.end(), body.begin(), body.end());
    return token;
  }
  // Compiles a script's text: its first line by the keyword's handler, the rest as continuations.
  bool Compile(const std::string& text, Bytes& out) {
    // Continuation lines come from this stream, so it is set up before the handler runs; the first
    // line travels separately through the cursor. The text needs a newline, as the split is made
    // there.
    std::istringstream rest(text.substr(text.find('\n') + 1));
    init_scriptin_stream(rest);
    std::string line = text.substr(0, text.find('\n')) + "\r";
    char* cursor = line.data();
    skwhit(&cursor);
    std::string keyword;
    while (std::isalnum(static_cast<unsigned char>(*cursor)) || *cursor == '_') keyword += *cursor++;
    // A negative index means the keyword is unknown; the && below then skips the handler and ok is
    // false.
    int const index = find_keyword(keyword);
    auto writer = open_memory_writer(false);
    bool const ok = index >= 0 && script_tables()->kw_table[size_t(index)].handler(
                                      kHandlerParseText, writer.get(), nullptr, &cursor, false);
    // Copied out whether or not the handler succeeded, so a test can see that a refused text left
    // nothing in the writer.
    auto const span = memory_stream_bytes(*writer);
    out.assign(span.begin(), span.end());
    term_scriptin_stream();
    return ok;
  }
  // Each handler has to consume its own token's body, because the next eight bytes are taken as
  // the next header. The loop ends with true when no further header can be read, and with false at
  // a token without a handler or one whose handler fails.
  bool Run(const Bytes& stream, short mode) {
    auto reader = open_memory_reader(stream);
    token_header header;
    while (session_get_bytes(reader.get(), &header, 8, kValueHeader) == kReadOk) {
      script_handler h = handler_for_token(header);
      if (!h || !h(mode, reader.get(), &header, nullptr, false)) return false;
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
    // The buffer pointer and size from open_memstream are only settled by a flush or close, so the
    // string is built after this; the buffer is then the caller's to free.
    std::fclose(out);
    std::string s(text, size);
    std::free(text);
    return s;
  }

  // Built before SetUp and destroyed after TearDown, so it brackets the replacement of the alert
  // hook.
  ScopedRestore<PluginShellHooks> host{plugin_shell_hooks()};
};

TEST_F(PluginFilterToken, SizesNamesAndDataKeepTheirFormsThroughText) {
  struct Case {
    const char* what;
    std::string menu, item, data;
    // Blur takes 1 + 4 bytes and a zero to reach 6, while Sharpen takes 1 + 7 = 8 and needs no
    // padding.
    Bytes head;        // the size field and the menu name as they stand after the header
    size_t hex_lines;  // full lines of 64 bytes
    size_t last_line;  // bytes on a last, shorter line
  };
  // Too large for a signed short (32767), so it forces the long form: FF FF, then 00 00 80 E8,
  // where 0x80E8 is 33000. As text it fills 515 lines (32960 bytes) and leaves 40 bytes.
  std::string const big(33000, '\x5A');
  Case const cases[] = {
      {"no data", "Blur", "Soft", "", {0, 0, 4, 'B', 'l', 'u', 'r', 0}, 0, 0},
      {"three bytes", "Sharpen", "More", "\x01\xAB\x7F", {0, 3, 7, 'S', 'h', 'a', 'r', 'p', 'e', 'n'}, 0, 3},
      {"long form", "Blur", "Soft", big, {0xFF, 0xFF, 0, 0, 0x80, 0xE8, 4, 'B', 'l', 'u', 'r', 0}, 515, 40},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes const token = Token(c.menu, c.item, c.data);
    EXPECT_EQ(token.size() % 2, 0u);
    EXPECT_EQ(Bytes(token.begin() + 8, token.begin() + 8 + long(c.head.size())), c.head);
    if (c.data.size() & 1) {
      EXPECT_EQ(token.back(), 0) << "an odd block takes a zero byte";
    }

    std::string const text = Print(token);
    std::string const first =
        "plugin_filter \"" + c.menu + "\" \"" + c.item + "\" size " + std::to_string(c.data.size()) + "\n";
    EXPECT_EQ(text.substr(0, first.size()), first);
    std::vector<std::string> lines;
    std::istringstream in(text.substr(first.size()));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), c.hex_lines + (c.last_line ? 1 : 0));
    for (size_t i = 0; i < lines.size(); ++i) {
      size_t const bytes = i < c.hex_lines ? 64 : c.last_line;
      // The prefix is 12 characters wide and a byte takes two digits, so three bytes make a line
      // of 18.
      EXPECT_EQ(lines[i], "  hex_data  " + lines[i].substr(12)) << i;
      EXPECT_EQ(lines[i].size(), 12 + 2 * bytes) << i;
    }
    if (c.data.size() == 3) {
      EXPECT_EQ(lines[0], "  hex_data  01AB7F");
    }

    Bytes compiled;
    ASSERT_TRUE(Compile(text, compiled));
    EXPECT_EQ(compiled, token);
  }
}

// A recorded run is the token its text compiles to; a run without a block records size 0.
// Opened in the script list: the size as a short, or as a long behind its marker, then the menu
// and item names with their padded sizes; the data has no row.
TEST_F(PluginFilterToken, TheScriptListShowsTheSizeAndBothNames) {
  struct Row {
    uint16_t kind;
    int32_t offset, size;
  };
  struct Case {
    const char* what;
    Bytes token;
    Row rows[3];
    int32_t low, high;  // of the size row
  };
  // Offsets count from the start of the token, header included. In the long form the marker fills
  // bytes 8 and 9, so the size is at 10, Blur at 14 and Soft at 20.
  Case const cases[] = {
      {"short form",
       Token("Sharpen", "More", "\x01\xAB\x7F"),
       {{kSlShort, 8, 2}, {kSlPascalString, 10, 8}, {kSlPascalString, 18, 6}},
       0,
       32767},
      {"long form",
       Token("Blur", "Soft", std::string(33000, 'Z')),
       {{kSlLong, 10, 4}, {kSlPascalString, 14, 6}, {kSlPascalString, 20, 6}},
       0,
       16000000},
  };
  ScriptListRows listed;
  // Bound once, before any describe call; finding three rows after each case shows that describe
  // replaces the earlier rows.
  auto const& rows = ScriptListRows::rows();
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(ScriptListRows::describe(proc_plugin, c.token));
    ASSERT_EQ(rows.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(rows[i].kind, c.rows[i].kind) << i;
      EXPECT_EQ(rows[i].offset, c.rows[i].offset) << i;
      EXPECT_EQ(rows[i].size, c.rows[i].size) << i;
    }
    // A short row carries its limits in the two extra fields, read as signed 16-bit values; a long
    // row uses low_limit and high_limit.
    EXPECT_EQ(rows[0].kind == kSlShort ? int16_t(rows[0].first_extra) : rows[0].low_limit, c.low);
    EXPECT_EQ(rows[0].kind == kSlShort ? int16_t(rows[0].second_extra) : rows[0].high_limit, c.high);
  }
  Bytes damaged = Token("Blur", "Soft", "");
  // Byte 10 is the menu name's length, after the header and the two-byte size. The whole token is
  // only 22 bytes.
  damaged[10] = 200;  // a menu name longer than the token
  EXPECT_FALSE(ScriptListRows::describe(proc_plugin, damaged));
}

TEST_F(PluginFilterToken, RecordedRunsMatchTheirCompiledText) {
  struct Case {
    const char* what;
    const char* data;
    long n;
    std::string kept;
  };
  // A null block counts as no data even with a length of 5, and a length of 0 keeps nothing even
  // with a valid pointer.
  for (Case const& c :
       {Case{"block", "xyz", 3, "xyz"}, Case{"no block", nullptr, 5, ""}, Case{"empty", "q", 0, ""}}) {
    SCOPED_TRACE(c.what);
    // Opened before rec_plugin because that call is given no writer and has to find this one by
    // itself.
    auto recording = open_memory_writer(true);
    // The item name is split after its length byte because A and d are hex digits and would
    // otherwise be read as part of the \x03 escape.
    rec_plugin(reinterpret_cast<const unsigned char*>("\x05Noise"),
               reinterpret_cast<const unsigned char*>("\x03"
                                                      "Add"),
               c.data, c.n);
    auto const span = memory_stream_bytes(*recording);
    EXPECT_EQ(Bytes(span.begin(), span.end()), Token("Noise", "Add", c.kept));
  }
}

TEST_F(PluginFilterToken, BadTextIsRefusedAndWritesNothing) {
  struct Case {
    const char* what;
    std::string text;
    // A value of -1 leaves the error code unchecked; that case only asks for a refusal with no
    // output.
    short error;
  };
  for (Case const& c :
       {Case{"bad hex pair", "plugin_filter \"Blur\" \"Soft\" size 2\n  hex_data  0G11\n", 22},
        Case{"too few bytes", "plugin_filter \"Blur\" \"Soft\" size 4\n  hex_data  0011\n", 19},
        Case{"size past the limit", "plugin_filter \"Blur\" \"Soft\" size 16000001\n", -1}}) {
    SCOPED_TRACE(c.what);
    reset_script_parse_error();
    Bytes compiled;
    EXPECT_FALSE(Compile(c.text, compiled));
    EXPECT_TRUE(compiled.empty());
    if (c.error > 0) {
      EXPECT_EQ(script_parse_error().code, c.error);
    }
  }
}

TEST_F(PluginFilterToken, PlaybackFindsTheFilterByMenuTitleAndItemText) {
  PluginRegistry& r = plugin_registry();
  ScopedRestore<std::array<platform::Menu*, kFilterCategories>> menus{r.filter_menus};
  ScopedRestore<short> last{r.max_filter_menu_id};
  // Two menus share a title, and Hard is only in the second. The search stops at the first menu
  // titled Blur, so Hard is reported as not found.
  platform::Menu blur(60, "Blur"), again(61, "Blur");
  blur.appendItem("Soft");
  again.appendItem("Hard");
  r.filter_menus[0] = &blur;
  r.filter_menus[1] = &again;
  r.max_filter_menu_id = 61;
  struct Case {
    const char* what;
    std::string menu, item, data;
    bool found;
  };
  for (Case const& c :
       {Case{"with parameters", "Blur", "Soft", "ab", true}, Case{"none recorded", "Blur", "Soft", "", true},
        Case{"only the first menu of a title", "Blur", "Hard", "", false},
        Case{"no such menu", "Noise", "Soft", "x", false}}) {
    SCOPED_TRACE(c.what);
    g_alerts.clear();
    EXPECT_EQ(Run(Token(c.menu, c.item, c.data), kHandlerPlayBack), c.found);
    if (c.found) {
      EXPECT_TRUE(g_alerts.empty());
    } else {
      ASSERT_EQ(g_alerts.size(), 1u);
      EXPECT_EQ(g_alerts[0].id, 132);
      EXPECT_EQ(g_alerts[0].first, c.item);
      EXPECT_EQ(g_alerts[0].second, c.menu);
    }
  }
}

}  // namespace
