// The Unicode string: conversions, canonical comparison, searching and editing.
#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kvcore/KVResult.h"
#include "kvcore/strings/KVStringUTF8.h"

namespace {

// FromCPtr reads UTF-8, whereas the char const* constructor reads the system encoding, in which
// 0x8E is e-acute. Literals holding UTF-8 bytes therefore have to come through here; a malformed
// one gives an empty string.
TKVStringUTF8 U(char const* utf8) {
  TKVStringUTF8 s;
  s.FromCPtr(utf8);
  return s;
}

std::string Utf8(TKVStringUTF8 const& s) { return s.ToUTF8(); }

// --- Construction and conversion -------------------------------------------------------------

TEST(UnicodeStringConstruct, SystemEncodingAndUtf8Interfaces) {
  TKVStringUTF8 const eAcute = U("\xC3\xA9");
  // Length-prefixed form: the first byte counts the bytes that follow, so 1 and then 0x8E is a
  // single e-acute with no terminator.
  unsigned char const pascal[] = {1, 0x8E};
  std::string const macRoman("\x8E");
  struct Case {
    char const* name;
    TKVStringUTF8 value;
  };
  // The rows differ in the way in, not in the outcome: byte forms go from 0x8E through the system
  // encoding, the wide form holds the code point, and each must end as the one unit U+00E9.
  std::vector<Case> const cases = {
      {"char const*", TKVStringUTF8("\x8E")},
      {"std::string", TKVStringUTF8(macRoman)},
      {"byte string", TKVStringUTF8(TKVString15("\x8E"))},
      {"length-prefixed", TKVStringUTF8(pascal)},
      {"char", TKVStringUTF8(char(0x8E))},
      {"wide", TKVStringUTF8(std::wstring(L"\u00e9"))},
      {"copy", TKVStringUTF8(eAcute)},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value.Length(), 1u);
    EXPECT_EQ(c.value.GetUTF16(), u"\u00e9");
  }

  TKVStringUTF8 assigned;
  assigned = macRoman;
  EXPECT_EQ(Utf8(assigned), "\xC3\xA9");
  assigned = TKVString31("abc");
  EXPECT_EQ(Utf8(assigned), "abc");
  // U+1F600 needs more than 16 bits, so the cast relies on a wchar_t wider than that. In UTF-16
  // the character becomes the pair D83D DE00.
  assigned = std::wstring(1, wchar_t(0x1F600));
  EXPECT_EQ(assigned.Length(), 2u);  // one character, two units
  // Assigning a string to itself must not clear the source before it is copied.
  assigned = assigned;
  EXPECT_EQ(assigned.Length(), 2u);
}

TEST(UnicodeStringConstruct, MalformedUtf8GivesAnEmptyString) {
  // In order: a byte UTF-8 never uses, a sequence cut short, an encoded surrogate (U+D800), an
  // overlong slash, a code point above U+10FFFF, and a continuation byte without a lead. Good text
  // beside the bad byte is dropped too, so "abc\xC3" does not leave "abc".
  char const* const malformed[] = {
      "\xFF", "abc\xC3", "\xED\xA0\x80", "\xC0\xAF", "\xF4\x90\x80\x80", "a\x80z",
  };
  for (char const* bad : malformed) {
    SCOPED_TRACE(bad);
    // The string starts with content, so a length of 0 proves that FromCPtr cleared it and did not
    // just return early.
    TKVStringUTF8 s("before");
    s.FromCPtr(bad);
    EXPECT_EQ(s.Length(), 0u);
    EXPECT_STREQ(s.StrGet(), "");
  }
  TKVStringUTF8 s("before");
  s.FromCPtr(nullptr);
  EXPECT_EQ(s.Length(), 0u);
}

TEST(UnicodeStringConvert, IntegersAndText) {
  TKVStringUTF8 n;
  n.FromInt32(17856);
  EXPECT_TRUE(n == U("17856"));
  EXPECT_EQ(n.ToInt32(), 17856);
  // INT32_MIN has no positive counterpart in 32 bits, so it catches a conversion that negates the
  // number before writing or reading its digits.
  n.FromInt32(INT32_MIN);
  EXPECT_EQ(n.ToInt32(), INT32_MIN);

  struct Case {
    char const* text;
    int32_t expected;
  };
  // Parsing skips leading blanks, takes an optional sign and stops at the first character that is
  // not a digit, so "1,234" gives 1. No digits give 0, and a number out of range stops at the
  // nearest limit instead of wrapping.
  Case const cases[] = {
      {"  -12x", -12},
      {"", 0},
      {"abc", 0},
      {"+7", 7},
      {"1,234", 1},
      {"99999999999", INT32_MAX},
      {"-99999999999", INT32_MIN},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(U(c.text).ToInt32(), c.expected);
  }
}

TEST(UnicodeStringConvert, ToSystemEncodingForms) {
  TKVStringUTF8 const cafe = U("caf\xC3\xA9");
  // U+65E5 has no byte in the system encoding. The conversion then yields an empty string as a
  // whole, not a text with a substitute in it.
  TKVStringUTF8 const kanji = U("\xE6\x97\xA5");
  EXPECT_EQ(static_cast<std::string>(cafe), "caf\x8E");
  EXPECT_EQ(static_cast<std::string>(kanji), "");
  EXPECT_EQ(static_cast<std::wstring>(cafe), L"caf\u00e9");

  // One length byte and up to 255 characters: 255 is the largest count the first byte can state,
  // which is why 256 characters are refused below.
  unsigned char p[256];
  ASSERT_TRUE(cafe.ToPPtr(p));
  EXPECT_EQ(p[0], 4);
  EXPECT_EQ(std::memcmp(p + 1, "caf\x8E", 4), 0);
  // A marker that neither failing call may overwrite; the successful conversions set this byte to
  // 4 and 255.
  p[0] = 99;
  EXPECT_FALSE(kanji.ToPPtr(p));
  EXPECT_FALSE(U(std::string(256, 'a').c_str()).ToPPtr(p));
  EXPECT_EQ(p[0], 99);  // untouched on failure
  EXPECT_TRUE(U(std::string(255, 'a').c_str()).ToPPtr(p));
  EXPECT_EQ(p[0], 255);

  // The fixed-size target keeps its former text through both failures, so a caller may go on using
  // it after a false return. The dynamic string takes the same sixteen characters.
  TKVString15 fixed("old");
  EXPECT_TRUE(cafe.ToTKVString(fixed));
  EXPECT_EQ(std::string(fixed), "caf\x8E");
  EXPECT_FALSE(U("0123456789abcdef").ToTKVString(fixed));  // may not fit
  EXPECT_FALSE(kanji.ToTKVString(fixed));                  // cannot convert
  EXPECT_EQ(std::string(fixed), "caf\x8E");
  TKVDynamicString dynamic;
  EXPECT_TRUE(U("0123456789abcdef").ToTKVString(dynamic));
  EXPECT_EQ(std::string(dynamic), "0123456789abcdef");
}

TEST(UnicodeStringConvert, ToUnicodeHoldsAtMost254Units) {
  struct Case {
    std::u16string units;
    KVResult result;
  };
  // The limit falls between 254 and 255 units. It counts UTF-16 units, not characters, so the
  // emoji uses up two of them.
  Case const cases[] = {
      {u"", kKVNoErr},
      {u"caf\u00e9 \U0001F600", kKVNoErr},  // units as they are, a pair as two
      {std::u16string(254, u'x'), kKVNoErr},
      {std::u16string(255, u'x'), kKVErrFailed},
      {std::u16string(300, u'x'), kKVErrFailed},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.units.size());
    TKVStringUTF8 s;
    s.FromUTF16(c.units);
    HFSUniStr255 out;
    // Marker values: a failed call must leave both the length and the first unit alone, and a
    // successful one must set the length even for empty text.
    out.length = 999;
    out.unicode[0] = u'#';
    EXPECT_EQ(s.ToUnicode(&out), c.result);
    if (c.result == kKVNoErr) {
      ASSERT_EQ(out.length, c.units.size());
      EXPECT_EQ(std::u16string(out.unicode, out.length), c.units);
    } else {
      EXPECT_EQ(out.length, 999u) << "untouched on failure";
      EXPECT_EQ(out.unicode[0], u'#');
    }
  }
  EXPECT_EQ(U("a").ToUnicode(nullptr), kKVErrFailed);
}

TEST(UnicodeStringConvert, FileSystemRepresentationIsDecomposed) {
  // StrGet splits e-acute into a plain e and the combining accent U+0301, which takes the two
  // bytes CC 81. That makes six bytes, or seven with the terminator, so the buffer of 6 is refused
  // and the one of 7 is just enough.
  TKVStringUTF8 s = U("caf\xC3\xA9");
  EXPECT_STREQ(s.StrGet(), "cafe\xCC\x81");
  EXPECT_EQ(GetMaximumFileSystemRepresentationLength(s.GetUTF16()), 7u);

  char small[6];
  EXPECT_FALSE(s.ToCPtr(small, sizeof small));
  char enough[7];
  EXPECT_TRUE(s.ToCPtr(enough, sizeof enough));
  EXPECT_STREQ(enough, "cafe\xCC\x81");

  // A NUL inside the text has no file-system form.
  TKVStringUTF8 withNul;
  // The explicit count of 3 is needed: built from the bare pointer, the string would end at the
  // inner NUL and hold just "a".
  withNul.FromUTF16(std::u16string(u"a\0b", 3));
  EXPECT_STREQ(withNul.StrGet(), "");
  EXPECT_FALSE(withNul.ToCPtr(enough, sizeof enough));

  // After Purge the two accessors differ: ToCPtr reports failure, while StrGet still hands out an
  // empty text that can be read.
  s.Purge();
  EXPECT_FALSE(s.ToCPtr(enough, sizeof enough));
  EXPECT_STREQ(s.StrGet(), "");
}

TEST(UnicodeStringConvert, HalfSurrogatePairsAreHandled) {
  TKVStringUTF8 s = U("a\xF0\x9F\x98\x80");
  ASSERT_EQ(s.Length(), 3u);
  s.SetLength(2);  // cuts the pair in half
  // Each conversion answers the lone high surrogate in its own way: UTF-8 gets U+FFFD, the wide
  // string gets '?', and the system and file-system forms come out empty.
  EXPECT_EQ(Utf8(s), "a\xEF\xBF\xBD");
  EXPECT_EQ(static_cast<std::wstring>(s), L"a?");
  EXPECT_EQ(static_cast<std::string>(s), "");
  EXPECT_STREQ(s.StrGet(), "");
  // The half pair still counts in a comparison, so the string differs from "a" although some
  // conversions give nothing for it. Upper-casing must neither drop it nor read past it.
  EXPECT_FALSE(s == U("a"));
  EXPECT_TRUE(s == s);
  s.ToUpper();
  EXPECT_EQ(s.Length(), 2u);
}

// --- Comparing -------------------------------------------------------------------------------

TEST(UnicodeStringCompare, CanonicalEquivalence) {
  unsigned char const pascal[] = {1, 0x8E};
  // The same letter as e plus a combining accent, as one code point, and from the system encoding.
  // The nested loops compare each pair in both orders and each form with itself.
  TKVStringUTF8 const forms[] = {U("e\xCC\x81"), U("\xC3\xA9"), TKVStringUTF8(pascal)};
  for (TKVStringUTF8 const& a : forms) {
    for (TKVStringUTF8 const& b : forms) {
      EXPECT_TRUE(a == b);
      EXPECT_FALSE(a != b);
    }
    EXPECT_FALSE(a == U("e"));
    EXPECT_TRUE(a != U("e"));
    EXPECT_FALSE(a == U("\xC3\x89"));  // case matters
    EXPECT_TRUE(a.IsEqualNotCaseSensitive(U("E\xCC\x81")));
    EXPECT_TRUE(a.IsEqualNotCaseSensitive(U("\xC3\x89")));
    EXPECT_FALSE(a.IsEqualNotCaseSensitive(U("E")));
  }
  // Combining marks in either order are the same text.
  EXPECT_TRUE(U("a\xCC\x81\xCC\xA3") == U("a\xCC\xA3\xCC\x81"));
}

TEST(UnicodeStringCompare, ToUpper) {
  // U+10428 becomes U+10400. Both are surrogate pairs, so the mapping has to work on whole code
  // points; taken unit by unit, neither half has an upper-case form.
  TKVStringUTF8 s = U("caf\xC3\xA9 \xF0\x90\x90\xA8 ok");  // with a non-BMP lower-case letter
  s.ToUpper();
  EXPECT_EQ(Utf8(s), "CAF\xC3\x89 \xF0\x90\x90\x80 OK");
}

// --- Searching -------------------------------------------------------------------------------

TEST(UnicodeStringSearch, CharactersAndSets) {
  TKVStringUTF8 const s = U("ab/c:d");
  // The order in the text decides, not the order in the set: '/' at 2 wins over ':' at 4 although
  // ':' is listed first.
  EXPECT_EQ(s.FindFirstOf(":/"), 2);
  EXPECT_EQ(s.FindFirstOf("xyz"), -1);
  EXPECT_EQ(s.FindFirstOf(""), -1);

  struct Case {
    char const* name;
    int32_t got;
    int32_t expected;
  };
  // Positions count UTF-16 units: '/' at 0, 'a' 1, '/' 2, 'b' 3, e-acute 4, '/' 5, 'c' 6. The
  // accented letter is two bytes in the literal but one position here.
  TKVStringUTF8 const path = U("/a/b\xC3\xA9/c");
  // A search from the right includes its starting position and goes down from there: from 4 it
  // passes e-acute and 'b' and stops at 2, and from 0 it can still find the slash at 0. Empty
  // search text is never found, and a start past the end gives -1.
  Case const cases[] = {
      {"FindCharPos from 0", path.FindCharPos('/', 0), 0},
      {"FindCharPos from 1", path.FindCharPos('/', 1), 2},
      {"FindCharPos none", path.FindCharPos('x', 0), -1},
      {"FindCharPos past end", path.FindCharPos('/', 40), -1},
      {"FindCharPos system char", path.FindCharPos(char(0x8E), 0), 4},
      {"FromRight", path.FindCharPosFromRight('/'), 5},
      {"FromRight from 4", path.FindCharPosFromRight('/', 4), 2},
      {"FromRight from 0", path.FindCharPosFromRight('/', 0), 0},
      {"FromRight none", path.FindCharPosFromRight('x'), -1},
      {"FromRight empty", TKVStringUTF8().FindCharPosFromRight('/'), -1},
      {"FindFirstNot", U("  x").FindFirstNot(' '), 2},
      {"FindFirstNot all", U("   ").FindFirstNot(' '), -1},
      {"FindFirstNot empty", TKVStringUTF8().FindFirstNot(' '), -1},
      {"SearchStr", path.SearchStr(U("b\xC3\xA9"), 0), 3},
      {"SearchStr from", path.SearchStr(U("/"), 3), 5},
      {"SearchStr none", path.SearchStr(U("bb"), 0), -1},
      {"SearchStr empty", path.SearchStr(TKVStringUTF8(), 0), -1},
      {"SearchStr past end", path.SearchStr(U("/"), 99), -1},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.expected);
  }

  EXPECT_TRUE(path.IsCharAt(4, char(0x8E)));
  EXPECT_TRUE(path.IsCharAt(0, '/'));
  EXPECT_FALSE(path.IsCharAt(1, '/'));
  EXPECT_FALSE(path.IsCharAt(7, '/'));
  // A character without a system form must not be taken for the '?' that could stand in for it.
  EXPECT_FALSE(U("\xE6\x97\xA5").IsCharAt(0, '?'));
}

// --- Editing ---------------------------------------------------------------------------------

TEST(UnicodeStringEdit, Table) {
  struct Case {
    char const* name;
    char const* text;
    std::function<bool(TKVStringUTF8&)> edit;
    char const* expected;
    bool result;
  };
  // Wraps an edit that returns nothing so that it reports true, which lets it share one column
  // type with EraseStr, whose own result is checked.
  auto done = [](auto f) {
    return [f](TKVStringUTF8& s) {
      f(s);
      return true;
    };
  };
  // Limits differ by method. EraseStr accepts a position equal to the length and erases nothing,
  // but refuses one beyond it; InsertStr appends when the position is too large; SubString
  // shortens the count, or ends empty. In the self rows the source is the string being changed, so
  // "abc" put into itself at 1 must still read as "abc": a, abc, bc.
  std::vector<Case> const cases = {
      {"SetLength(10) on 5", "abcde", done([](auto& s) { s.SetLength(10); }), "abcde", true},
      {"SetLength(2)", "abcde", done([](auto& s) { s.SetLength(2); }), "ab", true},
      {"EraseStr(3,100)", "abcdef", [](auto& s) { return s.EraseStr(3, 100); }, "abc", true},
      {"EraseStr(6,1)", "abcdef", [](auto& s) { return s.EraseStr(6, 1); }, "abcdef", true},
      {"EraseStr(7,1)", "abcdef", [](auto& s) { return s.EraseStr(7, 1); }, "abcdef", false},
      {"InsertStr(XY,100)", "abc", done([](auto& s) { s.InsertStr(U("XY"), 100); }), "abcXY", true},
      {"InsertStr(XY,1)", "abc", done([](auto& s) { s.InsertStr(U("XY"), 1); }), "aXYbc", true},
      {"InsertStr(self,1)", "abc", done([](auto& s) { s.InsertStr(s, 1); }), "aabcbc", true},
      {"SubString(1,3)", "abcdef", done([](auto& s) { s.SubString(1, 3); }), "bcd", true},
      {"SubString(4,9)", "abcdef", done([](auto& s) { s.SubString(4, 9); }), "ef", true},
      {"SubString(9,2)", "abcdef", done([](auto& s) { s.SubString(9, 2); }), "", true},
      {"Empty", "abc", done([](auto& s) { s.Empty(); }), "", true},
      {"+= char", "ab", done([](auto& s) { s += char(0x8E); }), "ab\xC3\xA9", true},
      {"+= self", "ab", done([](auto& s) { s += s; }), "abab", true},
      {"operator+", "ab", done([](auto& s) { s = s + U("cd"); }), "abcd", true},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    TKVStringUTF8 s = U(c.text);
    EXPECT_EQ(c.edit(s), c.result);
    EXPECT_EQ(Utf8(s), c.expected);
  }
}

TEST(UnicodeStringEdit, Replace) {
  struct Case {
    char const* text;
    char const* find;
    char const* repl;
    uint32_t start;
    char const* expected;
  };
  // Traced: "xaaay" becomes "xaay" and then "xay"; "aab aab" from 4 becomes "aab ab" and then "aab
  // b", as the new text starts a match at 4. Starting again would never end when the replacement
  // contains the searched text, so those rows get a single pass. An empty search text or a start
  // past the end changes nothing.
  Case const cases[] = {
      {"{0}-Unti{1}tled-{0}-end", "{0}", "11", 0, "11-Unti{1}tled-11-end"},
      {"11-Unti{1}tled-11-end", "{1}", "-5-5-5-5-", 0, "11-Unti-5-5-5-5-tled-11-end"},
      {"Layer {0} of {0}", "{0}", "15", 11, "Layer {0} of 15"},
      // Every search starts again at start, so a replacement can complete a new occurrence.
      {"xaaay", "aa", "a", 0, "xay"},
      {"aaaa", "aa", "a", 0, "a"},
      {"aab aab", "ab", "b", 4, "aab b"},
      {"<<>>", "<>", "", 0, ""},
      // The replacement holds what is searched: each is replaced once.
      {"a{0}b{0}", "{0}", "<{0}>", 0, "a<{0}>b<{0}>"},
      {"aaa", "a", "aa", 0, "aaaaaa"},
      {"aa", "a", "ba", 0, "baba"},
      {"abc", "", "x", 0, "abc"},
      {"abc", "b", "", 0, "ac"},
      {"abc", "b", "x", 9, "abc"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.text);
    TKVStringUTF8 s = U(c.text);
    s.Replace(U(c.find), U(c.repl), c.start);
    EXPECT_EQ(Utf8(s), c.expected);
  }

  TKVStringUTF8 bananas = U("banana");
  // Character form with a start: the 'a' at 1 lies before 2 and stays, those at 3 and 5 change.
  bananas.Replace('a', 'o', 2);
  EXPECT_EQ(Utf8(bananas), "banono");
  TKVStringUTF8 cafe = U("caf\xC3\xA9 caf\xC3\xA9");
  cafe.Replace(0x8E, 'e', 0);  // Mac Roman e-acute
  EXPECT_EQ(Utf8(cafe), "cafe cafe");
  TKVStringUTF8 self = U("xx");
  // The searched text is the string under edit, so it has to keep its value until the replacement
  // is finished.
  self.Replace(self, U("y"), 0);
  EXPECT_EQ(Utf8(self), "y");
}

TEST(UnicodeStringEdit, FolderNames) {
  struct Case {
    char const* name;
    bool compliant;
  };
  Case const cases[] = {
      {"", false},           {"   ", false},  {"..", false},   {" a", false},        {"a ", false},
      {"a.", false},         {"a/b", false},  {"a\\b", false}, {"a:b", false},       {"a*", false},
      {"a?", false},         {"a\"b", false}, {"<a", false},   {"a>", false},        {"a|b", false},
      {"a\rb", false},       {"a\nb", false}, {"a.b", true},   {"My Brushes", true}, {".hidden", true},
      {"caf\xC3\xA9", true},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(U(c.name).IsFolderNameCompliant(), c.compliant);
  }
}

// A purged string is not the same as an empty one: InsertStr leaves it alone, while += creates the
// text anew, after which insertion works again. The pointer from StrGet is read before Purge and
// not afterwards.
TEST(UnicodeStringEdit, PurgedStringIsRebuiltByAppending) {
  TKVStringUTF8 s = U("abc");
  char const* cached = s.StrGet();
  EXPECT_STREQ(cached, "abc");
  s.Purge();
  EXPECT_EQ(s.Length(), 0u);
  s.InsertStr(U("x"), 0);  // no string: nothing
  EXPECT_EQ(s.Length(), 0u);
  s += U("de");
  s += 'f';
  EXPECT_EQ(Utf8(s), "def");
  s.InsertStr(U("x"), 0);
  EXPECT_EQ(Utf8(s), "xdef");
}

}  // namespace
