// The text form of preference values: what each type writes, what it reads back, and which texts
// it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/VntPref.h"

namespace {

using VntPref::FromString;
using VntPref::ToString;
using VntPref::Detail::BadConversion;

// Numbers are written as plain decimal digits and strings pass through unchanged. The file format
// depends on these exact texts, so a change here makes existing preference files read differently.
TEST(VntPrefText, WritesEachTypeAsTheFileHoldsIt) {
  EXPECT_EQ(ToString(true), L"1");
  EXPECT_EQ(ToString(false), L"0");
  EXPECT_EQ(ToString(short(-32768)), L"-32768");
  EXPECT_EQ(ToString(7), L"7");
  EXPECT_EQ(ToString(-7L), L"-7");
  // The 32-bit value as a signed decimal, whatever the width of the C++ type.
  EXPECT_EQ(ToString(3000000000UL), L"-1294967296");
  // The 32 bits are taken as signed: 4294967295 - 4294967296 = -1.
  EXPECT_EQ(ToString(4294967295UL), L"-1");
  // A signed long beyond 32 bits does not survive a round trip: 3000000000 is written as
  // -1294967296, and that text reads back as a long of the same negative value.
  EXPECT_EQ(ToString(3000000000L), L"-1294967296");
  EXPECT_EQ(ToString(std::wstring(L"tête")), L"tête");
  EXPECT_EQ(ToString(TKVStringUTF8(std::wstring(L"page 2"))), L"page 2");
  // An element is preceded by its length in angle brackets, so no separator or escaping is needed.
  EXPECT_EQ(ToString(std::vector<TKVDynamicString>{"ab", "c"}), L"<2>ab<1>c");
  // An empty element still writes its <0>, which keeps a list holding one empty string apart from
  // an empty list, which writes nothing.
  EXPECT_EQ(ToString(std::vector<TKVDynamicString>{"", "xyz"}), L"<0><3>xyz");
  EXPECT_EQ(ToString(std::vector<TKVDynamicString>{}), L"");
}

TEST(VntPrefText, ValuesWithoutATextAreWrittenEmptyAndReadAsNone) {
  int somewhere = 0;
  // The address of an int serves as a non-null pointer; it must not be dereferenced as a picture,
  // so writing it may not look at what it points to.
  auto* picture = reinterpret_cast<Vonti::Tessary::Framework::NativePicture*>(&somewhere);
  EXPECT_EQ(ToString<Vonti::Tessary::Framework::NativePicture*>(nullptr), L"");
  EXPECT_EQ(ToString(picture), L"");
  EXPECT_EQ(FromString<Vonti::Tessary::Framework::NativePicture*>(L"anything"), nullptr);
  EXPECT_EQ(FromString<Vonti::Tessary::Framework::IDataFormatter*>(L"12"), nullptr);
}

// A row reads `text` as one type: the value it gives, or nothing when the text is refused.
template <class T>
struct ReadRow {
  const wchar_t* text;
  bool readable;
  // Ignored when readable is false; those rows carry a filler value.
  T value;
};

template <class T>
void CheckReads(const std::vector<ReadRow<T>>& rows) {
  for (const ReadRow<T>& row : rows) {
    // The rows share the same two expectations, so the trace is what names the failing text.
    SCOPED_TRACE(testing::Message() << "\"" << std::wstring(row.text) << "\"");
    if (row.readable) {
      EXPECT_EQ(FromString<T>(row.text), row.value);
    } else {
      EXPECT_THROW(FromString<T>(row.text), BadConversion);
    }
  }
}

// The match is exact: a leading zero or blank is refused rather than skipped.
TEST(VntPrefText, BooleansReadOnlyOneAndZero) {
  CheckReads<bool>({{L"1", true, true},
                    {L"0", true, false},
                    {L"true", false, false},
                    {L"", false, false},
                    {L"01", false, false},
                    {L" 1", false, false}});
}

TEST(VntPrefText, SignedNumbersAreCheckedForFormAndRange) {
  // Both ends of the 16-bit range are accepted, and the first value past either end throws instead
  // of wrapping.
  CheckReads<short>({{L"32767", true, 32767},
                     {L"-32768", true, -32768},
                     {L"32768", false, 0},
                     {L"-32769", false, 0},
                     {L"12", true, 12}});
  CheckReads<long>({{L"+7", true, 7},
                    {L"7 ", false, 0},  // a blank is no digit
                    {L"-", false, 0},
                    {L"5-", false, 0},
                    {L"+-5", false, 0},
                    {L"--5", false, 0},
                    {L"", false, 0},
                    {L"abc", false, 0},
                    {L"2147483647", true, 2147483647L},
                    {L"-2147483648", true, -2147483648L},
                    {L"2147483648", false, 0},  // beyond 32 bits, though a 64-bit long holds it
                    {L"99999999999999999999", false, 0}});
  CheckReads<int>({{L"0", true, 0}, {L"-0", true, 0}, {L"2147483648", false, 0}});
}

TEST(VntPrefText, UnsignedNumbersWrapTheirNegativeTextsModulo32Bits) {
  // A negative text has 2^32 added: -1294967296 + 4294967296 = 3000000000. Texts of magnitude
  // 4294967296 are refused with either sign.
  CheckReads<unsigned long>({{L"-1294967296", true, 3000000000UL},
                             {L"-1", true, 4294967295UL},
                             {L"4294967295", true, 4294967295UL},
                             {L"+7", true, 7UL},
                             {L"4294967296", false, 0},
                             {L"-4294967296", false, 0},
                             {L"7 ", false, 0}});
  // From 2147483648 upwards the written text is negative, so this round trip holds only while
  // writing and reading wrap the same way.
  for (unsigned long value : {0UL, 1UL, 2147483648UL, 3000000000UL, 4294967295UL})
    EXPECT_EQ(FromString<unsigned long>(ToString(value)), value) << value;
}

TEST(VntPrefText, StringsReadAnyText) {
  EXPECT_EQ(FromString<std::wstring>(L""), L"");
  // Blanks are kept, and a list's length prefix has no meaning when the type asked for is a
  // string.
  EXPECT_EQ(FromString<std::wstring>(L" <2>x "), L" <2>x ");
  EXPECT_EQ(static_cast<std::wstring>(FromString<TKVStringUTF8>(L"café")), L"café");
  EXPECT_EQ(static_cast<std::wstring>(FromString<TKVDynamicString>(L"Pencil")), L"Pencil");
}

TEST(VntPrefText, ListsReadTheirLengthPrefixedElements) {
  using List = std::vector<TKVDynamicString>;
  auto texts = [](const List& list) {
    std::vector<std::wstring> out;
    for (const TKVDynamicString& s : list) out.push_back(static_cast<std::wstring>(s));
    return out;
  };
  EXPECT_EQ(texts(FromString<List>(L"<2>ab<1>c")), (std::vector<std::wstring>{L"ab", L"c"}));
  EXPECT_EQ(texts(FromString<List>(L"<0><0><0>")), (std::vector<std::wstring>{L"", L"", L""}));
  // The length decides where an element ends, so a '>' within its three characters is content.
  EXPECT_EQ(texts(FromString<List>(L"<3>a>b")), (std::vector<std::wstring>{L"a>b"}));
  EXPECT_TRUE(FromString<List>(L"").empty());
  // Among these, <5> promises more characters than follow, and <1>ab leaves a 'b' where the next
  // '<' has to stand.
  for (const wchar_t* bad : {L"<2ab", L"2>ab", L"<x>ab", L"<-1>ab", L"<5>ab", L"<1>ab", L"<>"}) {
    EXPECT_THROW(FromString<List>(bad), BadConversion) << std::wstring(bad);
  }
}

TEST(VntPrefHolder, CopiesItsValueAndKnowsItsType) {
  // The string passed in is a temporary that dies with this statement, so the holder has to keep a
  // value of its own.
  const VntPref::ObjectHolder holder(std::wstring(L"kept"));
  const VntPref::ObjectHolder copy(holder);  // a deep copy: both destroy their own string
  EXPECT_EQ(copy.Get<std::wstring>(), L"kept");
  EXPECT_TRUE(copy.AssertType<std::wstring>());
  // A type mismatch is answered with false, not with an exception.
  EXPECT_FALSE(copy.AssertType<std::string>());
  EXPECT_TRUE(VntPref::Detail::ConvertibleToIntegral(L"-12"));
  // Holds for the empty text because it has no character outside the allowed set.
  EXPECT_TRUE(VntPref::Detail::DoesStringContainOnly(L"", L"0"));
}

}  // namespace
