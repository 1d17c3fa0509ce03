/*
 * Tests the font list, single fonts, style bits and the back-end helpers that number families and
 * turn names and styles into the list's terms. One group of tests shares the list returned by
 * GetFontList, restricted beforehand to the six core faces, and checks lookups by name, number,
 * type and style. The insertion tests build private lists and feed them hand-made faces, whose
 * family, style name, type and style bits decide where a face goes or whether it counts as a
 * duplicate. Positions come in two forms: name lookups answer from one with -1 for a miss, while
 * At, GetFont and number lookups count from zero.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dejavu_fixture.h"
#include "kvcore/fonts/KVFontBackend.h"
#include "kvcore/fonts/KVFontList.h"
#include "kvcore/fonts/KVFontStyle.h"

namespace {

// Builds from pointer and byte length, so a comparison covers exactly the bytes the string counts
// and needs no terminator.
std::string S(const TKVString& s) { return std::string(s.StrGet(), s.ByteLength()); }

// A new face released at the end of the scope.
struct Face {
  // This struct owns one reference through the pointer, so a Face must not be copied: two
  // destructors would release the same reference.
  TKVFont* p = nullptr;
  Face(const char* name, const char* family, const char* style, KVFontType type, std::uint32_t bits) {
    TKVFont::Create(&p);
    p->SetName(TKVDynamicString(name));
    p->SetDisplayName(TKVDynamicString(family));
    p->SetStyleName(TKVDynamicString(style));
    p->SetFontType(type);
    p->SetFontStyle(bits);
  }
  // Locals are destroyed in reverse order, so faces declared after a list are released before it
  // and the list has to live on its own references.
  ~Face() { ReleaseIfNotNull(&p); }
  TKVFont* operator->() const { return p; }
};

// Assigning to the counted pointer takes a second reference, and Release gives up the one that
// came with new. The returned pointer is then the only owner, and the list dies with it.
TKVCountedPtr<TFontList> NewList() {
  TKVCountedPtr<TFontList> list;
  TFontList* made = new TFontList;
  list = made;
  made->Release();
  return list;
}

// Collects the names by position, so comparing the result checks order and count together.
std::vector<std::string> Names(TFontList& list) {
  std::vector<std::string> names;
  for (long i = 0; i < list.CountFonts(); ++i) names.push_back(S(list.At(i)->Name()));
  return names;
}

class DejaVuList : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite, so the choice of faces is made before a test
  // here asks for the shared list.
  static void SetUpTestSuite() { dejavu::UseCoreFacesOnly(); }
  TFontList& List() { return *TFontList::GetFontList(); }
};

TEST_F(DejaVuList, HoldsTheCoreFacesByFamilyRegularFirst) {
  struct Row {
    const char* name;
    const char* family;
    const char* style;
    const char* postscript;
    short number;
    std::uint32_t bits;
  };
  // The rows stand in expected list order, so the row index is also the position given to At.
  // Regular and bold of one family share the family number: both DejaVu Sans Mono faces carry 4.
  const Row rows[] = {
      {"DejaVu Sans", "DejaVu Sans", "Book", "DejaVuSans", 0, 0},
      {"DejaVu Sans Bold", "DejaVu Sans", "Bold", "DejaVuSans-Bold", 0, kKVStyleBold},
      {"DejaVu Sans Mono", "DejaVu Sans Mono", "Book", "DejaVuSansMono", 4, 0},
      {"DejaVu Sans Mono Bold", "DejaVu Sans Mono", "Bold", "DejaVuSansMono-Bold", 4, kKVStyleBold},
      {"DejaVu Serif", "DejaVu Serif", "Book", "DejaVuSerif", 20, 0},
      {"DejaVu Serif Bold", "DejaVu Serif", "Bold", "DejaVuSerif-Bold", 20, kKVStyleBold},
  };
  // Fatal on purpose: the loop below calls At(0) to At(5) and needs six faces to be there.
  ASSERT_EQ(List().CountFonts(), 6);
  for (long i = 0; i < 6; ++i) {
    TKVFont& f = *List().At(i);
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(S(f.Name()), rows[i].name);
    EXPECT_EQ(S(f.DisplayName()), rows[i].family);
    EXPECT_EQ(S(f.StyleName()), rows[i].style);
    EXPECT_EQ(S(f.PostscriptName()), rows[i].postscript);
    EXPECT_EQ(f.FontNum(), rows[i].number);
    EXPECT_EQ(f.GetStyle(), rows[i].bits);
    EXPECT_EQ(f.FontType(), kKVFontTypeTrueType);
    EXPECT_EQ(f.FontImp(), kKVFontImpFreeType);
    // The expected weight follows from the style bits: 0 gives 400, the bold bit gives 700.
    EXPECT_EQ(f.Weight(), rows[i].bits ? 700u : 400u);
  }
  EXPECT_EQ(List().CountTrueType(), 6);
  EXPECT_EQ(List().CountPostScript(), 0);
  EXPECT_EQ(List().CountAll(), 6);
  EXPECT_EQ(List().DefaultFont(), List().At(0));
  EXPECT_EQ(S(TKVFont::GetSystemFontName()), "DejaVu Sans");
  EXPECT_FALSE(TFontList::ATMInstalled());
  EXPECT_TRUE(TFontList::TrueTypeInstalled());
}

TEST_F(DejaVuList, FindsFacesByNameIgnoringCaseAndALeadingUnderscore) {
  struct Row {
    const char* asked;
    // Position counted from one, or -1 for no match.
    long result;
  };
  // The whole name has to match: "DejaVu" begins several names in the list and still gives -1.
  for (const Row& row : {Row{"DejaVu Sans", 1}, Row{"dejavu SANS mono", 3}, Row{"_DejaVu Serif", 5},
                         Row{"DejaVu", -1}, Row{"Helvetica", -1}}) {
    TKVFont* found = nullptr;
    EXPECT_EQ(List().FindFont(TKVDynamicString(row.asked), found), row.result) << row.asked;
    // A miss is told only by the result, since the found pointer is then set to the default font
    // rather than null. For a hit the position is one too high for At: "dejavu SANS mono" answers
    // 3 and is At(2).
    EXPECT_EQ(found, row.result == -1 ? List().DefaultFont() : List().At(row.result - 1)) << row.asked;
  }
}

TEST_F(DejaVuList, FindsByTypeStyleAndStart) {
  TKVFont* found = nullptr;
  const TKVDynamicString bold("DejaVu Sans Bold");
  // The bold face is At(1), hence 2.
  EXPECT_EQ(List().FindFont(bold, kKVFontTypeUnknown, kKVStyleBold, 0, found, -1), 2);
  // kKVStyleNone puts no condition on the style, so the bold face is found without asking for
  // bold. It is not the same request as style 0, which means plain.
  EXPECT_EQ(List().FindFont(bold, kKVFontTypeTrueType, kKVStyleNone, 0, found, -1), 2);
  // The two-argument form asks for the plain style.
  EXPECT_EQ(List().FindFont(bold, found), -1);
  EXPECT_EQ(List().FindFont(bold, kKVFontTypePostScript, kKVStyleNone, 0, found, -1), -1);
  // The last argument is where the search starts. The bold face is at position 2, so starting from
  // 2 passes over it; -1 searches from the beginning.
  EXPECT_EQ(List().FindFont(bold, kKVFontTypeUnknown, kKVStyleNone, 0, found, 2), -1);
  // Only the fourth argument differs from a call that succeeds: with 7 in place of 0 no face
  // matches.
  EXPECT_EQ(List().FindFont(bold, kKVFontTypeUnknown, kKVStyleNone, 7, found, -1), -1);
}

TEST_F(DejaVuList, FindsFamiliesByClassicNumberAndFallsBackToTheDefault) {
  struct Row {
    short number;
    // Counted from zero here, unlike the result of FindFont.
    long index;
    const char* name;
  };
  // A family number answers with the family's first face: 4 gives index 2, the regular Mono, not
  // the bold at 3. No family carries 1 or 256, and both give index 0 with the default font, so
  // this result cannot tell a miss from a hit on the first face.
  for (const Row& row : {Row{0, 0, "DejaVu Sans"}, Row{4, 2, "DejaVu Sans Mono"}, Row{20, 4, "DejaVu Serif"},
                         Row{1, 0, "DejaVu Sans"}, Row{256, 0, "DejaVu Sans"}}) {
    TKVFont* found = nullptr;
    EXPECT_EQ(List().FindFontNum(row.number, found), row.index) << row.number;
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(S(found->Name()), row.name) << row.number;
  }
  EXPECT_EQ(GetAppFont(), 1);  // which no face carries: the default answers
}

TEST_F(DejaVuList, InterfaceSlotsHandOutReferences) {
  IKVFontList& list = List();
  IKVFont* font = nullptr;
  EXPECT_EQ(list.GetFontCount(), 6);
  // The index counts from zero, so 2 is the third face, DejaVu Sans Mono.
  EXPECT_EQ(list.GetFont(2, &font), kKVNoErr);
  ASSERT_NE(font, nullptr);
  TKVDynamicString name;
  font->GetName(name);
  EXPECT_EQ(S(name), "DejaVu Sans Mono");
  EXPECT_EQ(font->Release(), 1);  // the list still holds it
  // Cleared so that the null check after the failing call shows that the call left the pointer
  // null. Index 6 is one past the last of six faces.
  font = nullptr;
  EXPECT_EQ(list.GetFont(6, &font), kKVErrNotFound);
  EXPECT_EQ(font, nullptr);
  // The two calls count differently: GetSystemFont answers 1 for At(0), while FindFontByNum below
  // answers 4 for At(4).
  EXPECT_EQ(list.GetSystemFont(&font), 1);
  EXPECT_EQ(font, List().At(0));
  EXPECT_EQ(list.FindFontByNum(20, &font), 4);
  EXPECT_EQ(font, List().At(4));
  ReleaseIfNotNull(&font);
}

TEST(FontListInsertion, KeepsFamiliesInOrderAndFacesInArrivalOrder) {
  auto list = NewList();
  Face a("A", "A", "Regular", kKVFontTypeTrueType, 0), c("C", "C", "Regular", kKVFontTypeTrueType, 0),
      b("B", "B", "Regular", kKVFontTypeTrueType, 0), cBold("C Bold", "C", "Bold", kKVFontTypeTrueType, 1),
      unknown("A?", "A", "Regular", kKVFontTypeUnknown, 0);
  // B arrives after C but sorts before it, and C Bold goes behind C, which arrived earlier in the
  // same family.
  for (TKVFont* f : {a.p, c.p, b.p, cBold.p}) EXPECT_TRUE(list->InsertFontOrdered(f));
  // Same names, but a face of unknown type is never a duplicate.
  EXPECT_TRUE(list->InsertFontOrdered(unknown.p));
  // "A?" came last, yet it stands behind A and ahead of B because its family is A.
  EXPECT_EQ(Names(*list), (std::vector<std::string>{"A", "A?", "B", "C", "C Bold"}));
  EXPECT_EQ(list->CountAll(), 5);
  // The face of unknown type counts in the total of five but not among the TrueType faces, which
  // leaves four.
  EXPECT_EQ(list->CountTrueType(), 4);
}

// Many families arriving out of order (as a system with many fonts lists them): the list ends in
// family order, a family's faces in arrival order, and a second TrueType face of the same names
// is not added wherever in the list its family stands.
TEST(FontListInsertion, ManyFamiliesOutOfOrderEndSortedWithoutDuplicates) {
  auto list = NewList();
  constexpr int kFamilies = 37;
  // Holding pointers lets the vector grow without copying a Face, which would release its font too
  // often.
  std::vector<std::unique_ptr<Face>> faces;
  std::vector<std::string> expected;
  // The leading zero makes text order equal number order: "Family 02" sorts before "Family 10",
  // whereas "Family 2" would sort after it.
  const auto family = [](int i) { return "Family " + std::string(i < 10 ? "0" : "") + std::to_string(i); };
  for (int k = 0; k < kFamilies; ++k) {
    // 16 and 37 have no common factor, so k * 16 modulo 37 reaches each number below 37 once: 0,
    // 16, 32, 11, 27 and so on. Changing either number must keep that property, or families repeat
    // and the insertions below are refused.
    const int i = (k * 16) % kFamilies;  // every family once, scrambled
    const std::string name = family(i);
    for (const char* style : {"Regular", "Bold"}) {
      // Regular and Bold both get style bits 0, so only the style name keeps the second from being
      // a duplicate of the first.
      faces.push_back(
          std::make_unique<Face>((name + " " + style).c_str(), name.c_str(), style, kKVFontTypeTrueType, 0));
      EXPECT_TRUE(list->InsertFontOrdered(faces.back()->p)) << name << " " << style;
    }
  }
  for (int i = 0; i < kFamilies; ++i)
    for (const char* style : {"Regular", "Bold"}) expected.push_back(family(i) + " " + style);
  EXPECT_EQ(Names(*list), expected);
  // The first, a middle and the last family, so the duplicate is looked for at both ends of the
  // list and inside it.
  for (int i : {0, 18, kFamilies - 1}) {
    // The face name is new and only family and style name repeat, which is enough for the face to
    // be refused.
    Face again(("Again " + family(i)).c_str(), family(i).c_str(), "Bold", kKVFontTypeTrueType, 0);
    EXPECT_FALSE(list->InsertFontOrdered(again.p)) << family(i);
  }
  EXPECT_EQ(list->CountAll(), 2 * kFamilies);
}

TEST(FontListInsertion, APostScriptDuplicateReplacesATrueTypeFace) {
  auto list = NewList();
  Face tt("B TT", "B", "Regular", kKVFontTypeTrueType, 0),
      ps("B PS", "B", "Regular", kKVFontTypePostScript, 0);
  ps->SetPostscriptName(TKVDynamicString("B-PS"));
  ps->SetFontNum(300);
  ASSERT_TRUE(list->InsertFontOrdered(tt.p));
  // False means that no entry was added, not that the list is unchanged: the listed face takes
  // over the name, PostScript name, number and type of the refused one.
  EXPECT_FALSE(list->InsertFontOrdered(ps.p));
  ASSERT_EQ(list->CountFonts(), 1);
  EXPECT_EQ(list->At(0), tt.p);  // the listed face stays and takes the data
  EXPECT_EQ(S(tt->Name()), "B PS");
  EXPECT_EQ(S(tt->PostscriptName()), "B-PS");
  EXPECT_EQ(tt->FontNum(), 300);
  EXPECT_EQ(tt->FontType(), kKVFontTypePostScript);
  EXPECT_EQ(list->CountAll(), 1);
  // The counters follow the change of type: TrueType falls from one to zero, PostScript rises from
  // zero to one, and the total stays at one.
  EXPECT_EQ(list->CountTrueType(), 0);
  EXPECT_EQ(list->CountPostScript(), 1);
  // The other way round nothing changes.
  Face late("B late", "B", "Regular", kKVFontTypeTrueType, 0);
  EXPECT_FALSE(list->InsertFontOrdered(late.p));
  EXPECT_EQ(S(tt->Name()), "B PS");
}

TEST(FontListInsertion, AStyleNameFromTheFontBeatsAMadeUpOne) {
  struct Row {
    std::uint32_t existing, candidate;
    bool replaces;
  };
  for (const Row& row : {Row{kKVStyleNameMadeUp, 0, true}, Row{0, kKVStyleNameMadeUp, false}}) {
    auto list = NewList();
    // The listed face is PostScript and the newcomer TrueType, a pairing in which the listed face
    // otherwise stays. A replacement in the first row can therefore come only from the made-up
    // style name.
    Face old("old", "F", "Bold", kKVFontTypePostScript, row.existing);
    Face now("new", "F", "Bold", kKVFontTypeTrueType, row.candidate);
    list->InsertFontOrdered(old.p);
    list->InsertFontOrdered(now.p);
    EXPECT_EQ(S(list->At(0)->Name()), row.replaces ? "new" : "old");
  }
}

TEST(FontListFind, StyleRequestsCompareTheWholeStyle) {
  // Bold condensed, and bold with a made-up style name: a request for bold finds neither.
  for (std::uint32_t bits : {0x21u, kKVStyleBold | kKVStyleNameMadeUp}) {
    auto list = NewList();
    Face face("Q", "Q", "Q", kKVFontTypeTrueType, bits);
    list->InsertFontOrdered(face.p);
    TKVFont* found = nullptr;
    EXPECT_EQ(list->FindFont(TKVDynamicString("Q"), kKVFontTypeUnknown, kKVStyleBold, 0, found, -1), -1)
        << bits;
    EXPECT_EQ(found, nullptr);  // no default font in this list
    // Without a condition on style the same face is found, so the miss above was due to the style
    // and not to the name.
    EXPECT_EQ(list->FindFont(TKVDynamicString("Q"), kKVFontTypeUnknown, kKVStyleNone, 0, found, -1), 1)
        << bits;
    EXPECT_EQ(found, face.p);
  }
}

TEST(FontStyleName, IsMadeUpFromTheBitsOnlyWhenEmpty) {
  struct Row {
    std::uint32_t bits;
    const char* given;
    const char* name;
    std::uint32_t after;
  };
  // 0x203 has three bits set and gives three words, and making up the name adds the flag
  // 0x20000000, hence 0x20000203. With no bits the name is "Regular" and the flag is still set.
  // The last row already has a name, so both name and bits stay as they were.
  for (const Row& row : {Row{0x203, "", "Light Bold Italic", 0x20000203}, Row{0, "", "Regular", 0x20000000},
                         Row{0x7F7F, "",
                             "Extra Light Light Thin Medium Heavy SemiBold Bold Extra Bold Condensed "
                             "Extended Outline Shadow Italic",
                             0x20007F7F},
                         Row{0x1, "Heavy", "Heavy", 0x1}}) {
    Face f("n", "n", row.given, kKVFontTypeTrueType, row.bits);
    f->FillinStyleNameFromStyle();
    EXPECT_EQ(S(f->StyleName()), row.name);
    EXPECT_EQ(f->GetStyle(), row.after);
  }
}

TEST(FontStyleBits, ClassicStyleWordsCarrySevenBits) {
  struct Row {
    short classic;
    std::uint32_t style;
  };
  // Two bits trade places between the forms: classic 8 is style 0x10 and classic 16 is style 0x8.
  // The others keep their value, and 127 maps to 0x7F because it holds both swapped bits.
  for (const Row& row : {Row{1, 0x1}, Row{2, 0x2}, Row{4, 0x4}, Row{8, 0x10}, Row{16, 0x8}, Row{32, 0x20},
                         Row{64, 0x40}, Row{127, 0x7F}, Row{0, 0}}) {
    EXPECT_EQ(MacStyle2KVFontStyle(row.classic), row.style) << row.classic;
    EXPECT_EQ(KVFontStyle2MacStyle(row.style), row.classic) << row.classic;
  }
  // Bits above the low seven have no classic counterpart and are dropped in both directions, as is
  // classic 128 below.
  EXPECT_EQ(KVFontStyle2MacStyle(0x7F00 | kKVStyleNameMadeUp | kKVStyleNone), 0);
  EXPECT_EQ(MacStyle2KVFontStyle(128), 0u);
}

TEST(FontCopy, ACloneKeepsFaceDataButNotTheStyleOrPostScriptName) {
  Face src("Src Bold", "Src", "Bold", kKVFontTypePostScript, kKVStyleBold);
  src->SetPostscriptName(TKVDynamicString("Src-Bold"));
  src->SetFontNum(321);
  src->SetSize(12.5f);
  src->SetWeight(700);
  src->SetFontImp(kKVFontImpFreeType);
  src->SetMatchKey(9);
  src->SetKerningAdjustment(0.25f);
  IKVFont* clone = nullptr;
  ASSERT_EQ(src->Clone(&clone), kKVNoErr);
  // Only a reference into the clone, so the Release at the end of the test has to come after the
  // last use of it.
  TKVFont& c = *dynamic_cast<TKVFont*>(clone);
  EXPECT_EQ(S(c.Name()), "Src Bold");
  EXPECT_EQ(S(c.DisplayName()), "Src");
  EXPECT_EQ(S(c.StyleName()), "");
  EXPECT_EQ(S(c.PostscriptName()), "");
  EXPECT_EQ(c.FontNum(), 321);
  EXPECT_EQ(c.Size(), 12.5f);
  // The style bits are copied although the style name is not: the clone is bold with an empty
  // style name.
  EXPECT_EQ(c.GetStyle(), kKVStyleBold);
  EXPECT_EQ(c.Weight(), 700u);
  EXPECT_EQ(c.FontType(), kKVFontTypePostScript);
  EXPECT_EQ(c.FontImp(), kKVFontImpFreeType);
  EXPECT_EQ(c.GetMatchKey(), 9u);
  // The source has 0.25; the clone starts from zero because the adjustment is not part of the
  // copied data.
  EXPECT_EQ(c.GetKerningAdjustment(), 0.0f);

  // CopyData leaves the target's own style name, PostScript name and adjustment alone.
  Face dst("Dst", "Dst", "Keep", kKVFontTypeTrueType, 0);
  dst->SetPostscriptName(TKVDynamicString("Dst-PS"));
  dst->SetKerningAdjustment(-1);
  ASSERT_EQ(src->CopyData(dst.p), kKVNoErr);
  EXPECT_EQ(S(dst->Name()), "Src Bold");
  EXPECT_EQ(S(dst->StyleName()), "Keep");
  EXPECT_EQ(S(dst->PostscriptName()), "Dst-PS");
  EXPECT_EQ(dst->GetKerningAdjustment(), -1.0f);
  EXPECT_EQ(dst->Size(), 12.5f);
  clone->Release();
}

TEST(FontDefaults, ANewFontHasTheDocumentedValues) {
  TKVFont* f = nullptr;
  ASSERT_EQ(TKVFont::Create(&f), kKVNoErr);
  EXPECT_EQ(f->FontNum(), 0);
  EXPECT_EQ(f->FontType(), kKVFontTypeUnknown);
  EXPECT_EQ(f->FontImp(), kKVFontImpNone);
  EXPECT_EQ(f->GetStyle(), kKVStyleNone);
  EXPECT_EQ(f->Size(), 72.0f);
  EXPECT_EQ(f->Weight(), 400u);
  // Not a face of the list's back end: no outline, no kerning beyond the adjustment.
  TKVCharacterMetrics m;
  EXPECT_EQ(f->BuildOutline(nullptr, nullptr, nullptr, nullptr, nullptr, 'A', m, nullptr),
            long(kKVErrNoOutline));
  f->SetFontImp(kKVFontImpFontResource);
  // The short form takes its call-backs from the font itself. Naming an implementation is not
  // enough to get an outline.
  EXPECT_EQ(f->BuildOutline('A', m, nullptr), long(kKVErrNoOutline));
  f->SetKerningAdjustment(0.5f);
  f->SetSize(10);
  EXPECT_FLOAT_EQ(f->FindKerning('A', 'V'), 0.5f * 10);  // no face: the adjustment alone
  ReleaseIfNotNull(&f);
}

}  // namespace

namespace {

TEST(FontBackEnd, ClassicFamiliesKeepTheirNumbersAndOthersCountFrom256ByName) {
  // "Alpha" is given twice and numbered once. The families without a classic number are sorted
  // first, so Alpha, Mono and Zeta get 256, 257 and 258 whatever the input order. DejaVu Sans Mono
  // appears with 4 though it was not in the input.
  const auto numbers =
      KVNumberFontFamilies({"Zeta", "DejaVu Serif", "Alpha", "DejaVu Sans", "Alpha", "Mono"});
  const std::map<std::string, short> expected = {{"Alpha", 256},       {"Mono", 257},
                                                 {"Zeta", 258},        {"DejaVu Sans", 0},
                                                 {"DejaVu Serif", 20}, {"DejaVu Sans Mono", 4}};
  EXPECT_EQ(numbers, expected);
}

TEST(FontBackEnd, NamesTheSystemEncodingCannotHoldFallBackToThePostScriptName) {
  struct Row {
    std::string utf8;
    bool held;
    std::string bytes;
  };
  // An over-long name is cut to 255 bytes and still counts as held; only characters without a
  // place in the encoding bring in the PostScript name.
  for (const Row& row : {Row{"Caf\xC3\xA9", true, "Caf\x8E"},  // e-acute is 0x8E in the Western encoding
                         Row{"\xE6\x97\xA5\xE6\x9C\xAC", false, "PS-Name"},  // CJK: no place in it
                         Row{std::string(300, 'n'), true, std::string(255, 'n')}}) {
    TKVDynamicString out;
    EXPECT_EQ(KVFontNameInSystemEncoding(row.utf8, "PS-Name", out), row.held) << row.utf8;
    EXPECT_EQ(S(out), row.bytes) << row.utf8;
  }
}

TEST(FontBackEnd, StyleBitsComeFromWeightSlantAndWidth) {
  struct Row {
    int weight, slant, width;
    std::uint32_t style;
  };
  // Bold begins above demibold: DEMIBOLD sets no bold bit, BOLD and BLACK do. Oblique counts as
  // italic, and a light weight sets no bit of its own.
  for (const Row& row :
       {Row{FC_WEIGHT_REGULAR, FC_SLANT_ROMAN, FC_WIDTH_NORMAL, 0},
        Row{FC_WEIGHT_BOLD, FC_SLANT_ROMAN, FC_WIDTH_NORMAL, kKVStyleBold},
        Row{FC_WEIGHT_BLACK, FC_SLANT_ITALIC, FC_WIDTH_NORMAL, kKVStyleBold | kKVStyleItalic},
        Row{FC_WEIGHT_DEMIBOLD, FC_SLANT_OBLIQUE, FC_WIDTH_CONDENSED, kKVStyleItalic | kKVStyleCondensed},
        Row{FC_WEIGHT_LIGHT, FC_SLANT_ROMAN, FC_WIDTH_EXPANDED, kKVStyleExtended}})
    EXPECT_EQ(KVFontStyleFromFontconfig(row.weight, row.slant, row.width), row.style) << row.weight;
}

}  // namespace
