// Byte strings: fixed-capacity and dynamic strings, stepping, ordering and conversions.
#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kvcore/memory/KVMemory.h"
#include "kvcore/memory/KVMemoryManager.h"
#include "kvcore/strings/KVString.h"
#include "kvcore/strings/KVTextEncoding.h"

namespace {

// Takes the byte count from the string rather than looking for a terminator, so an embedded zero
// byte would show up in a comparison.
std::string Text(TKVString const& s) { return std::string(s.StrGet(), s.ByteLength()); }

// The two string kinds whose editing code differs.
enum class Kind { kFixed255, kDynamic };

// Both kinds come back through the base class, so one table of edits can run on either.
std::unique_ptr<TKVString> Make(Kind kind, char const* text) {
  if (kind == Kind::kFixed255) return std::make_unique<TKVString255>(text);
  return std::make_unique<TKVDynamicString>(text);
}

// Switches to the Japanese script for one test.
class JapaneseScript {
 public:
  // KVSetJapanSystem hands back the setting it replaces. The destructor puts that back, so a test
  // that leaves early on a failed ASSERT does not change the script for the tests after it.
  JapaneseScript() : fPrevious(KVSetJapanSystem(true)) {}
  ~JapaneseScript() { KVSetJapanSystem(fPrevious); }

 private:
  bool fPrevious;
};

// --- Fixed capacity ------------------------------------------------------------------------

TEST(ByteStringCapacity, LongTextIsCutAtEachCapacity) {
  // Longer than the largest capacity, 1023, so each kind has to cut it.
  std::string const longText(2000, 'x');
  struct Case {
    // The capacities are separate classes, so a row carries a function that makes its string and
    // not a string.
    std::function<std::unique_ptr<TKVString>(char const*)> make;
    uint32_t capacity;
  };
  std::vector<Case> const cases = {
      {[](char const* t) { return std::make_unique<TKVString15>(t); }, 15},
      {[](char const* t) { return std::make_unique<TKVString31>(t); }, 31},
      {[](char const* t) { return std::make_unique<TKVString63>(t); }, 63},
      {[](char const* t) { return std::make_unique<TKVString255>(t); }, 255},
      {[](char const* t) { return std::make_unique<TKVString1023>(t); }, 1023},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.capacity);
    auto s = c.make(longText.c_str());
    EXPECT_EQ(s->MaxLength(), c.capacity);
    EXPECT_EQ(s->ByteLength(), c.capacity);
    EXPECT_EQ(s->Length(), c.capacity);
    // The terminator sits just after the last text byte: a capacity of 15 takes a buffer of 16.
    EXPECT_EQ(s->StrGet()[c.capacity], '\0');

    // Appending to, inserting into and assigning to a full string never overflow.
    TKVDynamicString const more(longText.c_str());
    *s += more;
    // The text is x throughout, so this insertion shows in the length alone. A 'y' or one of the
    // letters "ABCD" from the appends below would show in the text too.
    s->InsertStr(more, 3);
    *s = more;
    *s += 'y';
    *s += uint32_t(0x41424344);
    EXPECT_EQ(s->ByteLength(), c.capacity);
    EXPECT_EQ(Text(*s), longText.substr(0, c.capacity));
  }
}

TEST(ByteStringCapacity, Worked) {
  TKVString15 s("abcdefghijklmnopq");
  EXPECT_EQ(Text(s), "abcdefghijklmno");
  EXPECT_EQ(s.Length(), 15u);

  // Fourteen of fifteen bytes are taken, so the first append gets only its 'x' in and the second
  // nothing.
  TKVString15 fourteen("abcdefghijklmn");
  fourteen += TKVString15("xyz");
  EXPECT_EQ(Text(fourteen), "abcdefghijklmnx");
  fourteen += TKVString15("xyz");
  EXPECT_EQ(Text(fourteen), "abcdefghijklmnx");

  // Two more bytes would make sixteen; the insertion stays whole and the last letter, 'n', falls
  // off.
  TKVString15 insertInto("abcdefghijklmn");
  insertInto.InsertStr(TKVString15("XY"), 0);
  EXPECT_EQ(Text(insertInto), "XYabcdefghijklm");
  EXPECT_EQ(insertInto.Length(), 15u);
}

// The result is what an unlimited string would hold, cut to fifteen bytes. In the last row the ten
// digits at position 10 find room for five, and the old tail "klmn" is pushed out altogether.
TEST(ByteStringCapacity, InsertThatDoesNotFitKeepsTheFirstBytes) {
  struct Case {
    char const* text;
    char const* insert;
    uint32_t pos;
    char const* expected;
  };
  Case const cases[] = {
      {"abcdefghijklm", "XYZ", 5, "abcdeXYZfghijkl"},   // the old tail is cut
      {"abcdefghijklm", "XYZ", 13, "abcdefghijklmXY"},  // the insertion is cut
      {"abcdefghijklmn", "0123456789", 10, "abcdefghij01234"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.expected);
    TKVString15 s(c.text);
    s.InsertStr(TKVString255(c.insert), c.pos);
    EXPECT_EQ(Text(s), c.expected);
    EXPECT_EQ(s.Length(), 15u);
  }
}

TEST(ByteStringCapacity, CopiesAndAssignmentsAcrossSizes) {
  TKVString255 const big("0123456789abcdefghij");
  // Twenty bytes go into fifteen through the converting constructor; the copy below is made from
  // the same type, which takes the copy constructor instead.
  TKVString15 small(big);
  EXPECT_EQ(Text(small), "0123456789abcde");
  TKVString15 copy(small);
  EXPECT_EQ(Text(copy), "0123456789abcde");
  TKVString31 other("zz");
  other = small;
  EXPECT_EQ(Text(other), "0123456789abcde");
  // A shorter text replaces a longer one, and nothing of the old one may remain visible behind it.
  copy = TKVString15("q");
  EXPECT_EQ(Text(copy), "q");
  TKVString1023 wide(big);
  wide = wide;  // self-assignment keeps the text
  EXPECT_EQ(Text(wide), "0123456789abcdefghij");
}

// --- Editing, for both kinds -----------------------------------------------------------------

TEST(ByteStringEditing, WorkedOnAbcdef) {
  struct Case {
    char const* name;
    std::function<bool(TKVString&)> edit;  // the edit's own result, true where it has none
    char const* expected;
    bool result;
  };
  // EraseStr cuts its count to what follows the start, so (2,100) takes four characters. It
  // returns false when it erases nothing: start at the end, or count zero. A start of uint32_t(-1)
  // plus a count of 1 wraps to 0 in 32 bits, so a check on the sum alone would let it through.
  std::vector<Case> const cases = {
      {"SetLength(3)",
       [](TKVString& s) {
         s.SetLength(3);
         return true;
       },
       "abc", true},
      {"SetLength(10)",
       [](TKVString& s) {
         // SetLength only shortens; a length beyond the text does not pad it.
         s.SetLength(10);
         return true;
       },
       "abcdef", true},
      {"EraseStr(2,100)", [](TKVString& s) { return s.EraseStr(2, 100); }, "ab", true},
      {"EraseStr(1,2)", [](TKVString& s) { return s.EraseStr(1, 2); }, "adef", true},
      {"EraseStr(6,1)", [](TKVString& s) { return s.EraseStr(6, 1); }, "abcdef", false},
      {"EraseStr(1,0)", [](TKVString& s) { return s.EraseStr(1, 0); }, "abcdef", false},
      {"EraseStr(-1,1)", [](TKVString& s) { return s.EraseStr(uint32_t(-1), 1); }, "abcdef", false},
      {"SubString(1,3)",
       [](TKVString& s) {
         s.SubString(1, 3);
         return true;
       },
       "bcd", true},
      {"SubString(4,10)",
       [](TKVString& s) {
         // Only two characters follow position 4, so the count of 10 is cut to 2.
         s.SubString(4, 10);
         return true;
       },
       "ef", true},
      {"SubString(9,1)",
       [](TKVString& s) {
         // Unlike EraseStr, a start beyond the end is no refusal: the run there is empty, and so
         // is the string.
         s.SubString(9, 1);
         return true;
       },
       "", true},
      {"InsertStr(XY,3)",
       [](TKVString& s) {
         s.InsertStr(TKVString15("XY"), 3);
         return true;
       },
       "abcXYdef", true},
      {"InsertStr(XY,6)",
       [](TKVString& s) {
         // A position equal to the length appends.
         s.InsertStr(TKVString15("XY"), 6);
         return true;
       },
       "abcdefXY", true},
      {"InsertStr(XY,7)",
       [](TKVString& s) {
         // One past the length is out of range and leaves the text alone.
         s.InsertStr(TKVString15("XY"), 7);
         return true;
       },
       "abcdef", true},
      {"InsertStr(empty,0)",
       [](TKVString& s) {
         s.InsertStr(TKVString15(""), 0);
         return true;
       },
       "abcdef", true},
      {"InsertStr(self,1)",
       [](TKVString& s) {
         // Source and target are the same buffer. The inserted text must be the old "abcdef", not
         // what the shifted tail has made of it.
         s.InsertStr(s, 1);
         return true;
       },
       "aabcdefbcdef", true},
      {"+= self",
       [](TKVString& s) {
         // The length has to be taken before the append, and a dynamic string may move its buffer
         // while it is still the source.
         s += s;
         return true;
       },
       "abcdefabcdef", true},
      {"+= char",
       [](TKVString& s) {
         s += 'g';
         return true;
       },
       "abcdefg", true},
      {"+= high char",
       [](TKVString& s) {
         // As a signed char 0xE9 is negative; it must still go in as one byte, without a
         // sign-extended high byte in front.
         s += char(0xE9);
         return true;
       },
       "abcdef\xE9", true},
      {"= other",
       [](TKVString& s) {
         s = TKVString31("xyz");
         return true;
       },
       "xyz", true},
      {"FromPPtr",
       [](TKVString& s) {
         // The first byte is the length, 2, and the text follows it.
         s.FromPPtr(reinterpret_cast<unsigned char const*>("\x02hi"));
         return true;
       },
       "hi", true},
      {"FromPPtr(null)",
       [](TKVString& s) {
         // Null is no empty text: the string keeps what it had, here and in FromCPtr.
         s.FromPPtr(nullptr);
         return true;
       },
       "abcdef", true},
      {"FromCPtr(null)",
       [](TKVString& s) {
         s.FromCPtr(nullptr);
         return true;
       },
       "abcdef", true},
  };
  for (Kind kind : {Kind::kFixed255, Kind::kDynamic}) {
    for (Case const& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (kind == Kind::kDynamic ? " dynamic" : " fixed"));
      // A fresh string for each row, so no edit sees the result of another.
      auto s = Make(kind, "abcdef");
      EXPECT_EQ(c.edit(*s), c.result);
      EXPECT_EQ(Text(*s), c.expected);
      // The expected texts hold single-byte characters under the default script, so characters and
      // bytes count the same.
      EXPECT_EQ(s->Length(), std::strlen(c.expected));
      EXPECT_EQ(s->StrGet()[s->ByteLength()], '\0');
    }
  }
}

TEST(ByteStringEditing, FourCharacterCodes) {
  TKVString255 fixed("t:");
  // The high byte goes first: 0x54, 0x45, 0x58, 0x54.
  fixed += uint32_t(0x54455854);  // 'TEXT'
  EXPECT_EQ(Text(fixed), "t:TEXT");

  // The dynamic string appends the low 16 bits as one character.
  TKVDynamicString dynamic("t:");
  // The low 16 bits are 0x5854. Outside the Japanese script one character is one byte, so 0x58 is
  // dropped and 0x54, 'T', remains.
  dynamic += uint32_t(0x54455854);
  EXPECT_EQ(Text(dynamic), "t:T");
}

TEST(ByteStringDynamic, GrowsToTheTextItHolds) {
  TKVDynamicString s("ab");
  EXPECT_EQ(s.MaxLength(), 2u);
  s += TKVString15("cde");
  // The buffer grows to exactly what the result needs, 2 + 3 bytes, with nothing in reserve.
  EXPECT_EQ(s.MaxLength(), 5u);
  EXPECT_EQ(Text(s), "abcde");

  TKVDynamicString empty;
  EXPECT_EQ(empty.MaxLength(), 0u);
  EXPECT_EQ(Text(empty), "");
  std::string const big(5000, 'q');
  empty += TKVDynamicString(big.c_str());
  EXPECT_EQ(Text(empty), big);
  empty.InsertStr(TKVString15("<>"), 2500);
  EXPECT_EQ(empty.ByteLength(), 5002u);
  // The insertion takes bytes 2500 and 2501, so four bytes from 2499 show it with one old byte on
  // either side.
  EXPECT_EQ(Text(empty).substr(2499, 4), "q<>q");
}

TEST(ByteStringDynamic, TextsBeyondSixteenBitCounts) {
  std::string const text(40000, 'a');
  EXPECT_EQ(KVStrLen(text.c_str()), 32767);  // the 16-bit count saturates
  TKVDynamicString s(text.c_str());
  // The string's own count is 32 bits wide and must not pass through KVStrLen, which would stop at
  // 32767.
  EXPECT_EQ(s.Length(), 40000u);
  EXPECT_EQ(s.GetCharAt(39999), 'a');
  // Ten characters follow position 39990, so the count is cut to ten.
  EXPECT_TRUE(s.EraseStr(39990, 100));
  EXPECT_EQ(s.Length(), 39990u);
  EXPECT_EQ(s.FindCharPosFromRight('a'), 39989u);
}

TEST(ByteStringDynamic, FailedGrowKeepsTheTextAndReportsIt) {
  TKVDynamicString s("abc");
  // The largest 32-bit count: adding even one byte for the terminator wraps to 0 in 32-bit
  // arithmetic, so the request has to be refused before any such sum is relied on.
  EXPECT_FALSE(s.AllocateDynamicString(0xFFFFFFFFu));
  EXPECT_EQ(KVMemGetLastError(), kKVErrOutOfMemory);
  EXPECT_EQ(Text(s), "abc");
  EXPECT_EQ(s.MaxLength(), 3u);

  // There is no result to test here; failure shows in the length, which stays at 3, and the buffer
  // must still be there.
  s.SetByteLength(0xFFFFFFFFu);
  EXPECT_NE(s.StrGet(), nullptr);
  EXPECT_EQ(s.ByteLength(), 3u);

  // The string goes on working.
  s.SetByteLength(3);
  s += 'd';
  EXPECT_EQ(Text(s), "abcd");
}

// A dynamic string whose buffer cannot grow once refuse is set: every growth asks the
// allocator for more than it can give.
class RefusingDynamicString : public TKVDynamicString {
 public:
  using TKVDynamicString::TKVDynamicString;
  // Edits reach this through the virtual call. The base constructor does not, since the derived
  // part is not built yet, so the first text gets its buffer in the ordinary way.
  bool AllocateDynamicString(uint32_t n) override {
    return TKVDynamicString::AllocateDynamicString(refuse ? 0xFFFFFFFFu : n);
  }
  bool refuse = false;
};

TEST(ByteStringDynamic, EveryEditThatCannotGrowLeavesTheText) {
  struct Case {
    char const* what;
    std::function<void(TKVDynamicString&)> edit;
    // Counted for a string that holds "abc": appending "wxyz" needs 3 + 4 = 7.
    uint32_t needs;  // bytes the result needs
  };
  TKVString15 const tail("wxyz");
  // The leading 7 is the length byte of a length-prefixed string.
  unsigned char const pascal[] = {7, 't', 'u', 'v', 'w', 'x', 'y', 'z'};
  std::vector<Case> const cases = {
      {"append a string", [&](TKVDynamicString& s) { s += tail; }, 7},
      {"append itself", [](TKVDynamicString& s) { s += s; }, 6},
      {"append a character", [](TKVDynamicString& s) { s += 'q'; }, 4},
      {"append a code", [](TKVDynamicString& s) { s += uint32_t('q'); }, 4},
      {"assign", [](TKVDynamicString& s) { s = TKVString255("0123456789"); }, 10},
      {"assign a C string", [](TKVDynamicString& s) { s.FromCPtr("0123456789"); }, 10},
      {"assign a length-prefixed string", [&](TKVDynamicString& s) { s.FromPPtr(pascal); }, 7},
      {"insert", [&](TKVDynamicString& s) { s.InsertStr(tail, 1); }, 7},
  };
  // A buffer that is exactly full, and one with room left over from an erase: neither may
  // take part of what did not fit.
  struct Start {
    char const* text;
    // Characters erased from position 3 on, which brings both starts to the text "abc".
    uint32_t erase;
  } const starts[] = {{"abc", 0}, {"abcdef", 3}};
  for (Start const& start : starts) {
    for (Case const& c : cases) {
      // With room for six bytes, appending one character (4) or the string itself (6) needs no
      // growth and would rightly succeed, so those rows run only on the full buffer.
      if (c.needs <= std::strlen(start.text)) continue;  // fits the spare room: no growth to refuse
      SCOPED_TRACE(std::string(start.text) + ": " + c.what);
      RefusingDynamicString s(start.text);
      if (start.erase) s.EraseStr(3, start.erase);
      uint32_t const capacity = s.MaxLength();
      // Set only now, so the constructor and the erase above are not disturbed.
      s.refuse = true;
      // Clears what an earlier row left, so the error found below comes from this edit.
      KVMemSetLastError(kKVNoErr);
      c.edit(s);
      EXPECT_EQ(Text(s), "abc");
      EXPECT_EQ(s.Length(), 3u);
      // A failed growth must not leave a capacity that the buffer does not have.
      EXPECT_EQ(s.MaxLength(), capacity);
      EXPECT_EQ(KVMemGetLastError(), kKVErrOutOfMemory);
      s.refuse = false;
      s += 'd';
      EXPECT_EQ(Text(s), "abcd") << "the string goes on working";
    }
  }
}

TEST(ByteStringDynamic, ConstructorsAndWideForm) {
  // The explicit count of 3 keeps the zero byte; the literal alone would end at it.
  std::string const withNul("a\0b", 3);
  TKVDynamicString const fromStd(withNul);
  EXPECT_EQ(fromStd.ByteLength(), 3u);
  EXPECT_EQ(fromStd.Length(), 1u);  // characters stop at the terminator

  // Outside the Japanese script the bytes are Mac Roman, where e-acute is 0x8E.
  TKVDynamicString const fromWide(std::wstring(L"caf\u00e9"));
  EXPECT_EQ(Text(fromWide), "caf\x8E");
  EXPECT_EQ(static_cast<std::wstring>(fromWide), L"caf\u00e9");

  // This character has no Mac Roman code, and the whole text comes out empty.
  TKVDynamicString const unrepresentable(std::wstring(L"\u65e5"));
  EXPECT_EQ(Text(unrepresentable), "");

  TKVDynamicString const copy(fromWide);
  EXPECT_EQ(Text(copy), "caf\x8E");
  // A copy has a buffer of its own, so editing or destroying one string cannot reach the other.
  EXPECT_NE(copy.StrGet(), fromWide.StrGet());
}

// --- Searching -------------------------------------------------------------------------------

TEST(ByteStringSearch, Table) {
  TKVString255 const s("abcdcd");
  struct Case {
    char const* pattern;
    uint32_t start;
    uint32_t expected;
  };
  // From 3 the match at 2 is already passed, so the one at 4 is found. An empty pattern matches at
  // its start as long as that lies before the end: 2 gives 2, but 6 gives not found. "cdx" matches
  // two bytes at 4 and must stop at the end of the text.
  Case const cases[] = {
      {"cd", 3, 4},
      {"cd", 0, 2},
      {"x", 0, kKVStringNotFound},
      {"cdx", 0, kKVStringNotFound},
      {"", 2, 2},
      {"", 6, kKVStringNotFound},
      {"a", 7, kKVStringNotFound},
      {"a", uint32_t(-2), kKVStringNotFound},
      {"abcdcd", 0, 0},
      {"abcdcdx", 0, kKVStringNotFound},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + "@" + std::to_string(c.start));
    EXPECT_EQ(s.SearchStr(TKVString255(c.pattern), c.start), c.expected);
  }
}

TEST(ByteStringSearch, CharacterCodes) {
  TKVString255 const s("x\xE9yx");
  // Reading gives the plain byte, 0x00E9, but searching compares with 0xFFE9. A code above 0x7F
  // read here cannot be handed to FindCharPos as it is.
  EXPECT_EQ(s.GetCharAt(1), 0x00E9);
  EXPECT_EQ(s[1], 0x00E9);
  // An index at the length reads as 0, the same value as the terminator.
  EXPECT_EQ(s.GetCharAt(4), 0);
  // Characters compare as sign-extended codes.
  EXPECT_EQ(s.FindCharPos(0x00E9, 0), kKVStringNotFound);
  EXPECT_EQ(s.FindCharPos(0xFFE9, 0), 1u);
  EXPECT_EQ(s.FindCharPos('x', 1), 3u);
  EXPECT_EQ(s.FindCharPos('x', 4), kKVStringNotFound);
  EXPECT_EQ(s.FindCharPosFromRight('x'), 3u);
  // The second argument is the last position looked at: from 2 the match at 3 is out of reach, and
  // the one at 0 is found.
  EXPECT_EQ(s.FindCharPosFromRight('x', 2), 0u);
  EXPECT_EQ(s.FindCharPosFromRight('q'), kKVStringNotFound);
  EXPECT_EQ(TKVString15().FindCharPosFromRight('x'), kKVStringNotFound);
  // The terminator is no character; nor are the bytes a shortening left behind it.
  EXPECT_EQ(s.FindCharPos(0, 0), kKVStringNotFound);
  TKVString255 cut("abcdef");
  // Shortening to 2 puts the old 'e' at index 4 beyond the text, where neither reading nor
  // searching may find it.
  cut.SetLength(2);
  EXPECT_EQ(cut.GetCharAt(4), 0);
  EXPECT_EQ(cut.FindCharPos('e', 0), kKVStringNotFound);
}

// A run's byte length is cut to the characters there are from its start.
TEST(ByteStringSearch, SubStringByteLengths) {
  TKVString255 const s("abcdef");
  struct Case {
    // From 4 only two characters remain, so five asked for give 2 bytes; a start at or beyond the
    // end gives 0.
    uint32_t start, count, bytes;
  } const cases[] = {{0, 6, 6}, {2, 3, 3}, {4, 5, 2}, {6, 1, 0}, {9, 3, 0}};
  for (Case const& c : cases)
    EXPECT_EQ(s.GetSubStringByteLength(c.start, c.count), c.bytes) << c.start << " + " << c.count;
}

// --- Comparing and converting ----------------------------------------------------------------

TEST(ByteStringCompare, EqualityAndCase) {
  // The operators tell case apart; folding it takes the separate call.
  EXPECT_FALSE(TKVString15("ABC") == TKVString15("abc"));
  EXPECT_TRUE(TKVString15("ABC") != TKVString15("abc"));
  EXPECT_TRUE(TKVString15("ABC").IsEqualNotCaseSensitive(TKVString15("abc")));
  // Accented letters too: e-acute and E-acute in Mac Roman.
  EXPECT_TRUE(TKVString15("caf\x8E").IsEqualNotCaseSensitive(TKVString15("CAF\x83")));
  // Folding case does not fold accents: plain e and e-acute stay different.
  EXPECT_FALSE(TKVString15("cafe").IsEqualNotCaseSensitive(TKVString15("caf\x8E")));
  EXPECT_TRUE(TKVString15("abc") == TKVDynamicString("abc"));
}

// Three levels decide in turn: letters with case and accent ignored, then accents, then case with
// capitals first. So "ABd" comes after "abc" because d against c outweighs the capitals, while
// "abC" comes before "abc" only because nothing else differs.
TEST(ByteStringCompare, Ordering) {
  struct Case {
    char const* a;
    char const* b;
    int expected;
  };
  // 'Z' is 0x5A and '_' is 0x5F, so raw bytes would put "aZb" first; folded to 'z', 0x7A, it comes
  // after. Likewise 'A' folds to 0x61, above '[' at 0x5B.
  Case const cases[] = {
      {"apple", "Banana", -1},  // letters before case
      {"Banana", "apple", 1},
      {"cote", "cot\x8E", -1},  // unaccented before accented
      {"cot\x8E", "cotf", -1},  // ...but the letter decides first
      {"Abc", "abc", -1},
      {"abc", "abc", 0},
      {"", "a", -1},
      {"ab", "a", 1},
      // Letters are folded before they are compared with what lies between the cases.
      {"aZb", "a_b", 1},
      {"A", "[", 1},
      {"ABd", "abc", 1},
      {"abC", "abc", -1},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    TKVString255 const a(c.a);
    TKVString255 const b(c.b);
    // The result is exactly -1, 0 or 1, and the operators below must agree with its sign.
    EXPECT_EQ(KVCompareStrings(a, b), c.expected);
    EXPECT_EQ(a < b, c.expected < 0);
    EXPECT_EQ(a > b, c.expected > 0);
    EXPECT_EQ(a <= b, c.expected <= 0);
    EXPECT_EQ(a >= b, c.expected >= 0);
  }
}

TEST(ByteStringCompare, UpperCase) {
  struct Case {
    char const* text;
    char const* expected;
  };
  // '@' and '[' border the capitals and '`' and '{' the small letters, so a range one too wide
  // would change them.
  Case const cases[] = {
      {"abc xyz 09", "ABC XYZ 09"},     {"@[`{ ~az", "@[`{ ~AZ"},  // the neighbours of the letters stay
      {"ab caf\x8E", "AB CAF\x83"},      // plain letters before the first accented one
      {"caf\x8E \x8A", "CAF\x83 \x80"},  // e-acute, a-umlaut
      {"\xA7\xB5", "\xA7\xB5"},          // sharp s and micro have no single upper form here
  };
  for (Case const& c : cases) {
    TKVString255 s(c.text);
    KVUpperString(s);
    EXPECT_EQ(Text(s), c.expected);
    // The string is changed in place, byte for byte, and keeps its length.
    EXPECT_EQ(s.ByteLength(), std::strlen(c.text));
  }
}

TEST(ByteStringConvert, ToInt32) {
  struct Case {
    char const* text;
    int32_t expected;
  };
  // Leading blanks and commas between digits are skipped, and reading stops at the first other
  // character. A text with no number gives 0, and values out of range stop at the nearest limit
  // instead of wrapping.
  Case const cases[] = {
      {"1,234,567", 1234567},
      {" -42abc", -42},
      {"", 0},
      {"abc", 0},
      {"+17", 17},
      {"99999999999", INT32_MAX},
      {"-99,999,999,999", INT32_MIN},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TKVString255(c.text).ToInt32(), c.expected);
  }
}

TEST(ByteStringConvert, TranslateAfterRead) {
  struct Case {
    char const* text;
    char const* expected;
  };
  // A text that does not begin with '@' is left alone, even with one inside. Otherwise only the
  // part marked "@M" is kept, up to the next '@': "@x@MHello@y" gives "Hello", and without such a
  // part the result is empty.
  Case const cases[] = {
      {"Hello", "Hello"}, {"@MHello", "Hello"}, {"@x@MHello@y", "Hello"}, {"@Hello", ""}, {"@", ""},
      {"", ""},           {"He@llo", "He@llo"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.text);
    TKVString255 s(c.text);
    s.TranslateAfterRead();
    EXPECT_EQ(Text(s), c.expected);

    // Starts with a text of its own, so an empty result must visibly replace it.
    TKVString15 dest("old");
    s.TranslateBeforeWrite(dest);
    EXPECT_EQ(Text(dest), c.expected);
  }
}

TEST(ByteStringConvert, LengthPrefixedAndCStrings) {
  TKVString255 s("hello");
  // One length byte and at most 255 bytes of text.
  unsigned char p[256];
  s.ToPPtr(p);
  EXPECT_EQ(p[0], 5);
  EXPECT_EQ(std::memcmp(p + 1, "hello", 5), 0);

  // A longer text is cut to what a length byte can say.
  TKVDynamicString const longText(std::string(300, 'z'));
  longText.ToPPtr(p);
  // Of 300 bytes 255 are written, which just fills p; reading them back must give the same count.
  EXPECT_EQ(p[0], 255);
  TKVString255 back;
  back.FromPPtr(p);
  EXPECT_EQ(back.ByteLength(), 255u);

  char c[8];
  std::memset(c, 'x', sizeof c);  // the terminator must be written, not found
  s.ToCPtr(c);
  EXPECT_STREQ(c, "hello");
  TKVString15().ToCPtr(c);
  EXPECT_STREQ(c, "");
  EXPECT_EQ(static_cast<std::string>(s), "hello");
}

// A text of one byte is no special case: it is copied out, appended and found like any other.
TEST(ByteStringConvert, OneByteTexts) {
  TKVString15 const one("a");
  char c[4];
  // Filled beforehand so that a terminator already lying there cannot hide a missing one.
  std::memset(c, 'x', sizeof c);
  one.ToCPtr(c);
  EXPECT_STREQ(c, "a");
  unsigned char p[4];
  std::memset(p, 'x', sizeof p);
  one.ToPPtr(p);
  EXPECT_EQ(p[0], 1);
  EXPECT_EQ(p[1], 'a');
  TKVString255 s("b");
  s += one;
  EXPECT_EQ(Text(s), "ba");
  EXPECT_EQ(one.FindCharPosFromRight('a'), 0u);
}

TEST(ByteStringConvert, WideConversions) {
  EXPECT_EQ(mb_to_w("caf\x8E"), L"caf\u00e9");
  EXPECT_EQ(mb_to_w("\xDB"), L"\u20ac");
  EXPECT_EQ(w_to_mb(L"caf\u00e9"), "caf\x8E");
  EXPECT_EQ(w_to_mb(L"\u65e5\u672c"), "");  // not in Mac Roman
  EXPECT_EQ(utf8_to_w("caf\xC3\xA9"), L"caf\u00e9");
  EXPECT_EQ(w_to_utf8(L"caf\u00e9"), "caf\xC3\xA9");
  // One wide character beyond 0xFFFF becomes four UTF-8 bytes.
  EXPECT_EQ(w_to_utf8(std::wstring(1, wchar_t(0x1F600))), "\xF0\x9F\x98\x80");

  // Every length of sequence, at both ends of its range, as the converter decodes them.
  const std::pair<char const*, std::wstring> wellFormed[] = {
      {"\xC2\x80\xDF\xBF", {wchar_t(0x80), wchar_t(0x7FF)}},
      {"\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF",
       {wchar_t(0x800), wchar_t(0xD7FF), wchar_t(0xE000), wchar_t(0xFFFF)}},
      {"a\xF0\x90\x80\x80\xF4\x8F\xBF\xBFz", {L'a', wchar_t(0x10000), wchar_t(0x10FFFF), L'z'}},
  };
  for (const auto& [text, wide] : wellFormed) {
    SCOPED_TRACE(text);
    EXPECT_EQ(utf8_to_w(text), wide);
    std::string utf32;
    ASSERT_TRUE(KVConvertText(text, KVTextEncoding::kUTF8, KVTextEncoding::kUTF32, utf32));
    EXPECT_EQ(utf32.size(), wide.size() * sizeof(wchar_t));
    // Compares the UTF-32 bytes with the wide string in memory, which holds for a four-byte
    // wchar_t in the same byte order and with no mark in front.
    EXPECT_EQ(std::memcmp(utf32.data(), wide.data(), utf32.size()), 0);
  }
  // In order: a byte that starts nothing, a sequence cut short, a surrogate, an overlong slash, a
  // code beyond 0x10FFFF, an overlong three-byte form, a stray continuation byte and a five-byte
  // form. One bad sequence empties the whole result, so "ab" before the cut one is not kept.
  char const* const malformedUtf8[] = {
      "\xFF",         "ab\xC3",       "\xED\xA0\x80",        "\xC0\xAF", "\xF4\x90\x80\x80",
      "\xE0\x80\xAF", "\xC3\xA9\x80", "\xF8\x88\x80\x80\x80"};
  for (char const* bad : malformedUtf8) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(utf8_to_w(bad), L"");
  }
  // A lone surrogate and the first code beyond the Unicode range; neither may be encoded.
  wchar_t const badCodes[] = {wchar_t(0xD800), wchar_t(0x110000)};
  for (wchar_t bad : badCodes) {
    EXPECT_EQ(w_to_utf8(std::wstring(1, bad)), "");
    EXPECT_EQ(w_to_utf16(std::wstring(1, bad)), u"");
  }
  // Here a lone surrogate costs only itself and becomes '?'. The literal is split because 'b'
  // would otherwise be read as another hex digit of the escape.
  EXPECT_EQ(utf16_to_w(u"a\xD800"
                       "b"),
            L"a?b");
  // The pair 0xD83D, 0xDE00 is one character, 0x1F600, and must come back as the same pair.
  EXPECT_EQ(utf16_to_w(u"\xD83D\xDE00"), std::wstring(1, wchar_t(0x1F600)));
  EXPECT_EQ(w_to_utf16(std::wstring(1, wchar_t(0x1F600))), u"\xD83D\xDE00");
  // A text ends at its terminator.
  EXPECT_EQ(mb_to_w(std::string("ab\0cd", 5)), L"ab");
  EXPECT_EQ(w_to_mb(std::wstring(L"ab\0cd", 5)), "ab");
}

// Plain ASCII takes a shorter way than other texts: it must give what the converter gives, in
// each encoding, control characters and all, and Shift-JIS keeps its own 0x5C and 0x7E.
TEST(ByteStringConvert, AsciiTextsAsTheConverterGivesThem) {
  std::string every;
  // Starts at 1, since a zero byte would end the text; this gives 127 characters.
  for (int c = 1; c < 0x80; ++c) every.push_back(static_cast<char>(c));
  std::wstring wide;
  for (int c = 1; c < 0x80; ++c) wide.push_back(static_cast<wchar_t>(c));
  EXPECT_EQ(utf8_to_w(every), wide);
  EXPECT_EQ(mb_to_w(every), wide);
  EXPECT_EQ(w_to_utf8(wide), every);
  EXPECT_EQ(w_to_mb(wide), every);
  EXPECT_EQ(utf8_to_w(""), L"");
  EXPECT_EQ(w_to_utf8(L""), "");
  // The accented letter lies beyond the terminator and must not count, whichever way the text is
  // converted.
  EXPECT_EQ(utf8_to_w(std::string("ab\0\xC3\xA9", 5)), L"ab");
  EXPECT_EQ(w_to_utf8(std::wstring(L"ab\0\u00e9", 4)), "ab");

  // Declared only here, so the checks above run in Mac Roman and those below in Shift-JIS, where
  // 0x5C is the yen sign and 0x7E the overline.
  JapaneseScript japanese;
  EXPECT_EQ(mb_to_w("a\\~"), L"a\u00a5\u203e");
  EXPECT_EQ(w_to_mb(L"a\u00a5"), "a\\");
}

// --- Double-byte characters ------------------------------------------------------------------

// "あいa": two double-byte characters and one single byte.
char const kKana[] =
    "\x82\xA0\x82\xA2"
    "a";

TEST(ByteStringJapanese, Stepping) {
  JapaneseScript japanese;
  EXPECT_TRUE(KVIsJapanSystem());
  // Counts characters: the five bytes make three.
  EXPECT_EQ(KVStrLen(kKana), 3);
  // The byte arrives as a negative char and must still be recognised as the first of a pair.
  EXPECT_EQ(KVStrCharLen('\x82'), 2);
  EXPECT_EQ(KVStrCharLen('a'), 1);
  EXPECT_EQ(KVPCharToInt16(kKana), 0x82A0);
  // Two characters on is four bytes on, as both are pairs.
  EXPECT_EQ(KVGetCharNext(kKana, 2), kKana + 4);
  EXPECT_EQ(KVGetCharNext(kKana, 9), kKana + 5);  // stops at the terminator
  EXPECT_EQ(KVGetCharPrev(kKana, kKana + 5, 1), kKana + 4);
  EXPECT_EQ(KVGetCharPrev(kKana, kKana + 4, 2), kKana);
  // Stepping back stops at the start of the text, however many steps are asked for.
  EXPECT_EQ(KVGetCharPrev(kKana, kKana + 4, 7), kKana);
  EXPECT_EQ(mb_to_w(kKana), L"\u3042\u3044a");
}

TEST(ByteStringJapanese, StringOperationsStepOverPairs) {
  JapaneseScript japanese;
  TKVString255 s(kKana);
  EXPECT_EQ(s.Length(), 3u);
  EXPECT_EQ(s.ByteLength(), 5u);
  // Indexes count characters, so 1 is the second pair, at byte 2.
  EXPECT_EQ(s.GetCharAt(1), 0x82A2);
  // From character 1 there are a pair and a single byte, 2 + 1 = 3, though five characters were
  // asked for.
  EXPECT_EQ(s.GetSubStringByteLength(1, 5), 3u);
  EXPECT_EQ(s.FindCharPos(0x82A2, 0), 1u);
  EXPECT_EQ(s.FindCharPosFromRight(0x82A0), 0u);

  // 0x82 0x61 is one character whose second byte looks like 'a'.
  TKVString255 tricky(
      "\x82"
      "a"
      "a");
  EXPECT_EQ(tricky.Length(), 2u);
  // The first 'a' byte belongs to the pair. The match is the byte after it, which is character 1
  // and not 2.
  EXPECT_EQ(tricky.FindCharPos('a', 0), 1u);
  EXPECT_EQ(tricky.FindCharPosFromRight('a'), 1u);
  EXPECT_EQ(tricky.SearchStr(TKVString15("a"), 0), 1u);

  TKVString255 edited(kKana);
  // Erasing one character takes both bytes of the pair.
  EXPECT_TRUE(edited.EraseStr(0, 1));
  EXPECT_EQ(Text(edited),
            "\x82\xA2"
            "a");
  edited.SetLength(1);
  EXPECT_EQ(Text(edited), "\x82\xA2");
  edited.InsertStr(TKVString15("b"), 1);
  EXPECT_EQ(Text(edited),
            "\x82\xA2"
            "b");
  // As an unsigned short the value goes in as one double-byte character, high byte first.
  edited += static_cast<unsigned short>(0x82A0);
  EXPECT_EQ(Text(edited),
            "\x82\xA2"
            "b\x82\xA0");
  EXPECT_EQ(edited.Length(), 3u);
}

TEST(ByteStringJapanese, CutInsideAPairStaysInBounds) {
  JapaneseScript japanese;
  // Fifteen bytes: seven pairs and the first byte of an eighth.
  std::string text;
  for (int i = 0; i < 8; ++i) text += "\x82\xA0";
  TKVString15 s(text.c_str());
  EXPECT_EQ(s.ByteLength(), 15u);
  EXPECT_EQ(s.Length(), 8u);  // the lone first byte counts as one character
  EXPECT_EQ(s.GetSubStringByteLength(0, 8), 15u);
  // The missing second half reads as zero, so the character is 0x82 above 0x00 and nothing beyond
  // the text enters it.
  EXPECT_EQ(s.GetCharAt(7), 0x8200);
  // No room for a whole pair: nothing is appended.
  TKVString15 full(text.substr(0, 14).c_str());
  full += static_cast<unsigned short>(0x82A0);
  EXPECT_EQ(full.ByteLength(), 14u);
  // 0x61 is 'a' by itself; changing it here would turn the pair into another character.
  TKVString255 upper("ab\x82\x61");
  KVUpperString(upper);
  EXPECT_EQ(Text(upper), "AB\x82\x61");  // the pair keeps its second byte
}

// Searches step over whole characters: the second byte of a pair is never a match, nor where a
// search goes on from.
TEST(ByteStringJapanese, SearchesNeverStopInsideAPair) {
  JapaneseScript japanese;
  // One pair whose second byte is 'a', then 'b'; and the same after a kana.
  TKVString255 const pair(
      "\x82"
      "ab");
  TKVString255 const after(
      "\x82\xA0\x82"
      "ab");
  struct Case {
    TKVString const* s;
    char const* what;
    unsigned short c;
    // Positions in characters: in the first text 'b' is byte 2 but character 1, in the second byte
    // 4 but character 2.
    uint32_t search, find, fromRight;
  } const cases[] = {
      {&pair, "pair: a", 'a', kKVStringNotFound, kKVStringNotFound, kKVStringNotFound},
      {&pair, "pair: b", 'b', 1, 1, 1},
      {&after, "after: a", 'a', kKVStringNotFound, kKVStringNotFound, kKVStringNotFound},
      {&after, "after: b", 'b', 2, 2, 2},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    // The codes searched for are plain ASCII, so the cut to one byte loses nothing.
    char const text[2] = {char(c.c), 0};
    EXPECT_EQ(c.s->SearchStr(TKVString15(text), 0), c.search);
    EXPECT_EQ(c.s->FindCharPos(c.c, 0), c.find);
    EXPECT_EQ(c.s->FindCharPosFromRight(c.c), c.fromRight);
  }
  // The whole pair 0x8261 is found where its second byte alone was not.
  EXPECT_EQ(after.FindCharPosFromRight(0x8261), 1u);
}

// A four-byte value on a Japanese system: two double-byte characters when its third byte is a
// first byte, else its four bytes one at a time; a dynamic string takes only the low 16 bits.
TEST(ByteStringJapanese, FourByteValues) {
  JapaneseScript japanese;
  struct Case {
    Kind kind;
    uint32_t value;
    char const* appended;
    uint32_t characters;
  } const cases[] = {
      {Kind::kFixed255, 0x82A082A2u, "\x82\xA0\x82\xA2", 2},  // two kana
      {Kind::kFixed255, 0x54455854u, "TEXT", 4},              // 'X' starts no pair
      {Kind::kDynamic, 0x82A082A2u, "\x82\xA2", 1},
      {Kind::kDynamic, 0x54455854u, "T", 1},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.value << (c.kind == Kind::kDynamic ? " dynamic" : ""));
    std::unique_ptr<TKVString> s = Make(c.kind, "t:");
    *s += c.value;
    EXPECT_EQ(Text(*s), std::string("t:") + c.appended);
    // The 2 stands for the characters of "t:".
    EXPECT_EQ(s->Length(), 2 + c.characters);
  }
}

// --- Translation table -----------------------------------------------------------------------

TEST(AsciiTranslationTable, ReadsColumnsAndStrings) {
  // Two tables of 256 bytes, followed by two length-prefixed strings: "abc" and an empty one.
  std::vector<unsigned char> data(512);
  // Within a table the 256 values all differ, as 7 is odd, so a byte put in the wrong place is
  // noticed.
  for (int i = 0; i < 512; ++i) data[i] = static_cast<unsigned char>(i * 7);
  for (int b : {3, int('a'), int('b'), int('c'), 0}) data.push_back(b);

  TKVAsciiTranslationTable table;
  table.InitFromResourceData(data.data(), data.size());
  // The data runs down the columns, the table along the rows: row 2, column 5 is entry 37 and
  // comes from byte 82.
  for (int half = 0; half < 2; ++half)
    for (int row = 0; row < 16; ++row)
      for (int column = 0; column < 16; ++column)
        ASSERT_EQ(table.fTables[half][row * 16 + column], data[half * 256 + column * 16 + row]);
  ASSERT_NE(table.fFirstString, nullptr);
  // The string is kept together with its length byte.
  EXPECT_EQ(std::memcmp(table.fFirstString,
                        "\x03"
                        "abc",
                        4),
            0);
  EXPECT_EQ(table.fSecondString, nullptr);  // empty strings are not kept

  // A damaged resource: the first string claims more bytes than there are.
  std::vector<unsigned char> damaged(data.begin(), data.begin() + 514);
  // Claims 200 bytes where one is left. The first string is refused, and the second, whose place
  // depends on its length, is not looked for.
  damaged[512] = 200;
  TKVAsciiTranslationTable cut;
  cut.InitFromResourceData(damaged.data(), damaged.size());
  EXPECT_EQ(cut.fFirstString, nullptr);
  EXPECT_EQ(cut.fSecondString, nullptr);

  TKVAsciiTranslationTable tooShort;
  tooShort.InitFromResourceData(data.data(), 100);
  // A hundred bytes cannot fill the tables, so nothing is taken at all: read anyway, this entry
  // would be byte 16, which is 112.
  EXPECT_EQ(tooShort.fTables[0][1], 0);

  InitAsciiTranslationTable(data.data(), data.size());
  ASSERT_NE(fgAsciiTranslationTable, nullptr);
  // Entry 16 is row 1, column 0, so it comes from byte 1 of the second half.
  EXPECT_EQ(fgAsciiTranslationTable->fTables[1][16], data[256 + 1]);
}

}  // namespace
