// The image slicer's data model on small fixture layers: the containers' growth and moves, the
// grid a set of cut lines makes (numbers, inclusive edges, the slice under a point, the nearest
// line), groups (their rows and columns, their rectangle from any member) and the slice records'
// names, file types and options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builtins/slicer/InstanceData.h"
#include "builtins/slicer/SliceData.h"
#include "builtins/slicer/SlicerContainers.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "shipped_strings.h"

using namespace ImageSlicer;

namespace {

// Reads the expected text from the same string list as the names under test, so the checks follow
// the shipped wording instead of a copy of it.
std::string Text(short index) {
  TKVStringUTF8 text;
  GetIndexString(text, kSliceNameStrings, index);
  return text.ToUTF8();
}

// A full array of capacity c grows to c + c / 16 + 10 in whole numbers: 0 gives 10, 10 gives 20,
// and 20 gives 20 + 1 + 10 = 31. Values 1, 11 and 21 are the inserts that find it full.
TEST(SlicerArray, GrowsByASixteenthPlusTen) {
  shortArray a;
  std::vector<int> capacities;
  for (int16_t v = 1; v <= 21; ++v) {
    ASSERT_TRUE(a.InsertLast(v));
    if (v == 1 || v == 11 || v == 21) capacities.push_back(a.array().GetCapacity());
  }
  EXPECT_EQ(capacities, (std::vector<int>{10, 20, 31}));
  for (int16_t i = 1; i <= 21; ++i) EXPECT_EQ(a.At(i), i);
  a.DeleteAll();
  EXPECT_EQ(a.GetSize(), 0);
  // Emptying also gives up the storage, not just the count.
  EXPECT_EQ(a.array().GetCapacity(), 0);
}

TEST(SlicerArray, InsertsAndDeletesInPlace) {
  // Every edit starts from a fresh {10, 20, 30}, and positions count from 1.
  struct Case {
    const char* what;
    void (*edit)(shortArray&);
    std::vector<int16_t> want;
  } const cases[] = {
      {"before the first", [](shortArray& a) { a.InsertBefore(1, 5); }, {5, 10, 20, 30}},
      {"before the last", [](shortArray& a) { a.InsertBefore(3, 25); }, {10, 20, 25, 30}},
      {"delete the middle", [](shortArray& a) { a.Delete(2); }, {10, 30}},
      {"delete the last", [](shortArray& a) { a.Delete(3); }, {10, 20}},
      {"put over one", [](shortArray& a) { a.AtPut(2, 21); }, {10, 21, 30}},
  };
  for (Case const& c : cases) {
    shortArray a;
    for (int16_t v : {10, 20, 30}) a.InsertLast(v);
    c.edit(a);
    std::vector<int16_t> got;
    for (int32_t i = 1; i <= a.GetSize(); ++i) got.push_back(a.At(i));
    EXPECT_EQ(got, c.want) << c.what;
  }
  // A stride wider than the element copies only the element's bytes in.
  RDArray wide(2, 4);
  // The element is two bytes in a stride of four. The first two bytes of this value read back as
  // 0xBBBB on a little-endian machine.
  uint32_t const first = 0xAAAABBBB;
  wide.InsertLast(&first);
  EXPECT_EQ(*static_cast<uint16_t*>(wide.At(1)), 0xBBBB);
  // Only the address of the second place is compared; nothing has been stored there.
  EXPECT_EQ(static_cast<uint8_t*>(wide.At(1)) + 4, static_cast<uint8_t*>(wide.At(2)));
}

TEST(SlicerList, InsertsOnlyWithinAndDeletesWithoutFreeing) {
  RDList list;
  int a = 1, b = 2, c = 3;
  // The position is the item to insert after, so 0 means the front and the current size means the
  // end. An empty list accepts only 0.
  EXPECT_FALSE(list.InsertAfter(1, &a)) << "past the end";
  EXPECT_FALSE(list.InsertAfter(-1, &a));
  ASSERT_TRUE(list.InsertAfter(0, &a));
  ASSERT_TRUE(list.InsertAfter(1, &c));
  // Goes between the two already there: a, c becomes a, b, c.
  ASSERT_TRUE(list.InsertAfter(1, &b));
  ASSERT_EQ(list.GetSize(), 3);
  EXPECT_EQ(list.At(2), &b);
  // 0 and 4 are the nearest positions outside 1 to 3.
  list.Delete(0);
  list.Delete(4);
  EXPECT_EQ(list.GetSize(), 3) << "outside the list nothing goes";
  list.Delete(1);
  EXPECT_EQ(list.At(1), &b);
  EXPECT_EQ(a, 1) << "the object is the caller's";
  // Two items are left, so 30 more make 32, and the last insert finds the capacity of 31 full. The
  // same pointer may be listed many times.
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(list.InsertAfter(list.GetSize(), &c));
  EXPECT_EQ(list.GetSize(), 32);
  EXPECT_EQ(list.GetCapacity(), 42) << "10, 20, 31, then 31 + 1 + 10";
}

// A 50 x 100 layer cut at y = 10 and x = 20 and 60: two rows, three columns.
struct Grid : ::testing::Test {
  InstanceData d{50, 100};
  // Inserting lines directly adds no slices, so the fixture adds them: the one slice a new layer
  // has plus five copies fill the 2 x 3 grid, numbered row by row.
  void SetUp() override {
    d.InsertRowLast(10);
    d.InsertColLast(20);
    d.InsertColLast(60);
    for (int16_t n = 2; n <= 6; ++n) d.InsertSliceAfter(int16_t(n - 1), new SliceData(*d.GetSlice(1), n));
  }
};

TEST(SlicerInstance, WithoutLinesTheLayerIsOneSlice) {
  InstanceData d(50, 100);
  EXPECT_EQ(d.NbSlices(), 1);
  EXPECT_EQ(d.NbRows(), 1);
  EXPECT_EQ(d.NbCols(), 1);
  Rect r{};
  d.GetSliceRect(1, &r);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.bottom, 49);
  EXPECT_EQ(r.right, 99);
  // The first flag picks horizontal lines, and the second lets the layer's edges count as lines.
  EXPECT_EQ(d.GetClosestLine(30, true, false), -1) << "no cut line";
  // 30 is 30 from the top edge but 19 from the bottom one at 49. With no cut lines the far edge is
  // number 1, one past the last line.
  EXPECT_EQ(d.GetClosestLine(30, true, true), 1) << "the bottom edge is nearer";
  int16_t slice = 0, row = 0, col = 0;
  d.GetSliceInfoByCoord(70, 30, &slice, &row, &col);
  EXPECT_EQ(slice, 1);
}

TEST_F(Grid, CellsEndOneShortOfTheNextLineExceptAtTheEdge) {
  struct Case {
    int16_t n;
    // Both are top, left, bottom, right, with the last pixel included. The inner one leaves out
    // the cut line's pixel and the one before it, but stays put at a layer edge: slice 5 goes from
    // {10, 20, 49, 59} to {11, 21, 49, 58}.
    Rect rect, inner;
  } const cases[] = {
      {1, {0, 0, 9, 19}, {0, 0, 8, 18}},       {2, {0, 20, 9, 59}, {0, 21, 8, 58}},
      {3, {0, 60, 9, 99}, {0, 61, 8, 99}},     {5, {10, 20, 49, 59}, {11, 21, 49, 58}},
      {6, {10, 60, 49, 99}, {11, 61, 49, 99}},
  };
  ASSERT_EQ(d.NbSlices(), 6);
  for (Case const& c : cases) {
    Rect r{}, i{};
    d.GetSliceRect(c.n, &r);
    d.GetSliceIntRect(c.n, &i);
    EXPECT_EQ((std::vector<int>{r.top, r.left, r.bottom, r.right}),
              (std::vector<int>{c.rect.top, c.rect.left, c.rect.bottom, c.rect.right}))
        << c.n;
    EXPECT_EQ((std::vector<int>{i.top, i.left, i.bottom, i.right}),
              (std::vector<int>{c.inner.top, c.inner.left, c.inner.bottom, c.inner.right}))
        << c.n;
  }
  Rect span{};
  // Slice 2 is in row 1, column 2 and slice 4 in row 2, column 1. The bottom, 49, comes from slice
  // 4's row and the right, 59, from slice 2's column.
  d.GetSliceRect(2, 4, &span);
  EXPECT_EQ((std::vector<int>{span.top, span.left, span.bottom, span.right}),
            (std::vector<int>{0, 20, 49, 59}))
      << "from slice 2 to the lower, righter of the two cells";
}

TEST_F(Grid, PointsFindTheirSliceAndLinesTheNearest) {
  // A point on a line belongs to the cell before it: (20, 10) is in slice 1, though slice 1's
  // rectangle ends at (19, 9). The number is (row - 1) * 3 + col, so row 2, column 3 is slice 6.
  struct Case {
    int16_t x, y, slice, row, col;
  } const cases[] = {
      {0, 0, 1, 1, 1},   {20, 10, 1, 1, 1}, {21, 10, 2, 1, 2},
      {61, 11, 6, 2, 3}, {99, 49, 6, 2, 3}, {5, 30, 4, 2, 1},
  };
  for (Case const& c : cases) {
    int16_t slice = 0, row = 0, col = 0;
    d.GetSliceInfoByCoord(c.x, c.y, &slice, &row, &col);
    EXPECT_EQ(slice, c.slice) << c.x << ", " << c.y;
    EXPECT_EQ(row, c.row) << c.x << ", " << c.y;
    EXPECT_EQ(col, c.col) << c.x << ", " << c.y;
  }
  EXPECT_EQ(d.GetClosestLine(40, false, false), 1) << "20 and 60 tie: the lower number";
  // 21 away from the line at 20, but 19 from the one at 60.
  EXPECT_EQ(d.GetClosestLine(41, false, false), 2);
  EXPECT_EQ(d.GetClosestLine(5, false, true), 0) << "the left edge";
  EXPECT_EQ(d.GetClosestLine(95, false, true), 3) << "the right edge";
  // Numbers outside the lines give the edges: below zero the top, and past the single line the
  // bottom.
  EXPECT_EQ(d.GetHorizontalPoint(-3), 0);
  EXPECT_EQ(d.GetHorizontalPoint(2), 49);
}

// Slices 2, 3, 5 and 6 grouped under 2: the group is two rows by two columns wherever asked.
TEST_F(Grid, AGroupSpansItsCellsFromAnyMember) {
  // The masters are set by hand, so this checks how a group is read without relying on
  // GroupSlices.
  for (int16_t n : {2, 3, 5, 6}) d.GetSlice(n)->master = 2;
  // Starting at -1 shows that the 0 and the counts below are really written.
  int16_t rows = -1, cols = -1;
  d.GetSliceRowsCols(2, &rows, &cols);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(cols, 2);
  d.GetSliceRowsCols(6, &rows, &cols);
  EXPECT_EQ(rows, 0) << "a member that is not the master";
  d.GetSliceRowsCols(1, &rows, &cols);
  EXPECT_EQ(rows, 1);
  // The rectangle runs from slice 2's top left corner to slice 6's bottom right one, whichever
  // member is asked.
  for (int16_t n : {2, 5, 6}) {
    Rect r{};
    d.GetSliceRect(n, &r);
    EXPECT_EQ((std::vector<int>{r.top, r.left, r.bottom, r.right}), (std::vector<int>{0, 20, 49, 99})) << n;
  }
  EXPECT_EQ(d.GetSliceNumberOfGroup(1), 1);
  EXPECT_EQ(d.GetSliceNumberOfGroup(2), 2);
  // Groups are counted in list order, and an ungrouped slice counts as one of its own. Slices 1, 2
  // and 4 are counted while 3, 5 and 6 belong to 2, so the third is slice 4.
  EXPECT_EQ(d.GetSliceNumberOfGroup(3), 4);
  EXPECT_EQ(d.GetSliceNumberOfGroup(4), 0) << "three masters only";
  EXPECT_FALSE(d.GetSlice(5)->IsMaster());
}

TEST(SlicerSlice, NamesTypesAndOptions) {
  ShippedStrings strings;
  ASSERT_EQ(Text(1).find('~'), std::string::npos) << "the automatic names' prefix is shipped: " << Text(1);
  SliceData s;
  EXPECT_EQ(s.GetSliceFileType(), kGifFile);
  ASSERT_NE(s.gifOptions, nullptr);
  // options points at the same object as the options of the current type, so it has to change
  // along with the type.
  EXPECT_EQ(s.options, s.gifOptions);
  EXPECT_EQ(s.gifOptions->depth_code, 5);
  s.SetSliceIndex(12);
  EXPECT_EQ(s.GetFileName(), Text(1) + "12");
  s.autoName = false;
  s.SetSliceIndex(13);
  EXPECT_EQ(s.GetFileName(), Text(1) + "12") << "a name of the user's own stays";
  EXPECT_EQ(s.index, 13);

  s.SetSliceFileType(kJpegFile);
  ASSERT_NE(s.jpegOptions, nullptr);
  EXPECT_EQ(s.gifOptions, nullptr);
  EXPECT_FLOAT_EQ(s.jpegOptions->quality, 0.65f);
  // Moved off the default of 0.65, so that the copy's 0.9 can only have come from this slice.
  s.jpegOptions->quality = 0.9f;
  s.altText = "Home";
  s.rollovers = 2;
  SliceData copy(s, 7);
  EXPECT_EQ(copy.GetSliceFileType(), kJpegFile);
  ASSERT_NE(copy.jpegOptions, nullptr);
  EXPECT_NE(copy.jpegOptions, s.jpegOptions) << "a copy of the options";
  EXPECT_FLOAT_EQ(copy.jpegOptions->quality, 0.9f);
  EXPECT_EQ(copy.altText, "Home");
  // The source has autoName off and is called 12, yet the copy gets an automatic name from its own
  // index.
  EXPECT_EQ(copy.GetFileName(), Text(1) + "7");

  // The state's suffix is string 2 * state + 3, so states 0, 1 and 2 use 3, 5 and 7. Without
  // JavaScript the name carries no suffix, even for state 1.
  struct Case {
    int16_t state;
    bool javascript;
    std::string want;
  } const names[] = {
      {0, true, Text(1) + "7" + Text(3) + ".jpg"},
      {1, true, Text(1) + "7" + Text(5) + ".jpg"},
      {2, true, Text(1) + "7" + Text(7) + ".jpg"},
      {1, false, Text(1) + "7.jpg"},
  };
  for (Case const& c : names) EXPECT_EQ(copy.GetCompleteFileName(c.state, c.javascript), c.want) << c.state;

  for (int16_t type : {kTiffFile, kNoImage}) {
    SliceData t;
    // Goes through JPEG first, so that there are options to drop when a type without any is set.
    t.SetSliceFileType(kJpegFile);
    t.SetSliceFileType(type);
    EXPECT_EQ(t.jpegOptions, nullptr) << type;
    EXPECT_EQ(t.gifOptions, nullptr) << type;
    EXPECT_EQ(t.options, nullptr) << type;
  }
  EXPECT_STREQ(file_extension(kTiffFile), ".tif");
  // A number that is no known file type still gets an extension, not a null pointer.
  EXPECT_STREQ(file_extension(9), ".err");
}

}  // namespace
