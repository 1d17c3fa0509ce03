// The interface fonts come from string lists 16031 and 31: classic names map
// to their numbers, families the font list knows to theirs, empty entries to
// the defaults; the keyboard script never changes.
#include <gtest/gtest.h>

#include "kvcore/dejavu_fixture.h"

#include <map>
#include <string>
#include <utility>

#include "app/dialogs/InterfaceFonts.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVTextEncoding.h"
#include "platform/surfaces/TextState.h"

namespace {

// The lists as a test gives them; an entry not given is empty.
std::map<std::pair<short, short>, std::string> g_entries;
// Entries are handed out through this one buffer, a length byte and up to 255 characters, so each
// lookup that finds text overwrites the last one.
unsigned char g_buffer[256];

const unsigned char* Entry(short list, short index) {
  auto it = g_entries.find({list, index});
  // A missing entry and an empty one look the same to the caller: both give null.
  if (it == g_entries.end() || it->second.empty()) return nullptr;
  g_buffer[0] = static_cast<unsigned char>(it->second.size());
  std::copy(it->second.begin(), it->second.end(), g_buffer + 1);
  return g_buffer;
}

class InterfaceFonts : public ::testing::Test {
 protected:
  void SetUp() override {
    dejavu::UseCoreFacesOnly();  // the same faces on every machine
    g_entries.clear();
    SetIndexStringSource(Entry);
    // Loaded fonts stay cached between calls, so without this a test would see the fonts of the
    // one before it.
    ResetInterfaceFonts();
  }
  void TearDown() override {
    SetIndexStringSource(nullptr);
    KVSetJapanSystem(false);
    ResetInterfaceFonts();
  }
};

TEST_F(InterfaceFonts, LabelFontNamesAndSizes) {
  struct Case {
    const char* name;
    const char* size;
    short font, fontSize;
  } cases[] = {
      {"applFont", "10", 1, 10}, {"systemFont", "", 0, 9},  {"geneva", "9", 3, 9},
      {"Monaco", "12", 4, 12},   {"times", "", 20, 9},      {"helvetica", "", 21, 9},
      {"symbol", "", 23, 9},     {"DejaVu Sans", "", 3, 9}, {"", "", 3, 9},
      {"times", "x", 20, 9},     {"times", "-4", 20, 9},
  };
  // A size that is negative or no number ("-4", "x") gives 9 just as an empty one does, and the
  // font found by name still counts.
  for (const Case& c : cases) {
    g_entries = {{{16031, 1}, c.name}, {{16031, 2}, c.size}};
    // No case expects -7, so a load that leaves an output unwritten fails.
    short font = -7, size = -7;
    load_label_fonts(&font, &size);
    EXPECT_EQ(font, c.font) << "'" << c.name << "'";
    EXPECT_EQ(size, c.fontSize) << "'" << c.name << "' size '" << c.size << "'";
  }
}

TEST_F(InterfaceFonts, JapaneseSystemsReadTheirOwnEntries) {
  KVSetJapanSystem(true);
  // Entries 1 and 2 are filled as decoys: reading them would give font 20 and size 20 instead of 1
  // and 11.
  g_entries = {{{16031, 1}, "times"}, {{16031, 2}, "20"}, {{16031, 5}, "11"}};
  short font = 0, size = 0;
  load_label_fonts(&font, &size);
  EXPECT_EQ(font, 1);  // entry 4 is empty
  EXPECT_EQ(size, 11);
}

TEST_F(InterfaceFonts, NumericFontFallsBackListByList) {
  struct Case {
    const char* what;
    std::map<std::pair<short, short>, std::string> entries;
    short font, size;
  } cases[] = {
      {"from 16031", {{{16031, 10}, "times"}, {{16031, 11}, "10"}, {{31, 10}, "geneva"}}, 20, 10},
      {"from 31", {{{31, 10}, "geneva"}, {{31, 11}, "12"}, {{16031, 11}, "10"}}, 3, 12},
      {"neither", {}, 4, 9},
      {"unknown name", {{{16031, 10}, "No Such Face"}}, 4, 9},
      {"symbol", {{{16031, 10}, "symbol"}}, 23, 9},
      {"a family the list has", {{{16031, 10}, "DejaVu Serif"}}, 20, 9},
  };
  // Name and size come from the same list: in "from 31" the name is missing in 16031, so the size
  // is 12 from list 31 although 16031 offers 10.
  for (const Case& c : cases) {
    g_entries = c.entries;
    short font = -7, size = -7;
    load_mono_fonts(&font, &size);
    EXPECT_EQ(font, c.font) << c.what;
    EXPECT_EQ(size, c.size) << c.what;
  }
}

TEST_F(InterfaceFonts, SettersLoadOnceAndMakeTheFontCurrent) {
  // The text state is shared by the whole process; this copy is put back at the end.
  const platform::TextAndColourState saved = platform::currentTextState();
  g_entries = {{{16031, 10}, "times"}, {{16031, 11}, "14"}, {{16031, 1}, "geneva"}, {{16031, 2}, "10"}};
  set_9pt_numeric_font();
  EXPECT_EQ(platform::currentTextState().font, 20);
  EXPECT_EQ(platform::currentTextState().size, 14);
  g_entries.clear();  // cached: the lists are not read again
  EXPECT_EQ(get_numeric_font(), 20);
  EXPECT_EQ(get_numeric_font_size(), 14);
  // These label entries equal the ones given at the start, so the test holds whether the label
  // font was loaded with the numeric one or is loaded only now.
  g_entries = {{{16031, 1}, "geneva"}, {{16031, 2}, "10"}};
  set_9pt_label_font();
  EXPECT_EQ(platform::currentTextState().font, 3);
  EXPECT_EQ(platform::currentTextState().size, 10);
  platform::currentTextState() = saved;
}

TEST_F(InterfaceFonts, KeyboardScriptStaysRoman) {
  // 77 is a marker: it must survive the call, which shows that nothing was stored.
  short saved = 77;
  EXPECT_FALSE(SetRomanKeyScript(&saved));
  EXPECT_EQ(saved, 77);
  SetPreviousKeyScript(1);  // nothing to switch back to
  EXPECT_FALSE(KVIsJapanSystem());
}

}  // namespace
