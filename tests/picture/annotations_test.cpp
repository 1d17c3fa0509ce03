// Colour labels as data: the saved 40-byte form, and the copies, moves and scalings that follow
// the picture.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "picture/model/Annotations.h"
#include "picture/model/Picture.h"

namespace {

// Appends at the tail by linking after the head's prev, so list() and the packed form see labels
// in the order added. Point values are written vertical first.
annotation_record* add(picture* p, Point src, Point dest, char const* text) {
  auto* a = new annotation_record;
  a->src = src;
  a->dest = dest;
  // The labels used here are far shorter than the limit, so strncpy's zero padding ends each
  // string.
  std::strncpy(a->text, text, kAnnotationTextSize - 1);
  insqueue(p->annotations.prev, a);
  return a;
}

std::vector<annotation_record const*> list(picture const* p) {
  std::vector<annotation_record const*> out;
  // The list is circular and its head sits inside the picture without being a record, so the walk
  // stops on coming back to it. An empty list gives an empty vector.
  for (queue const* q = p->annotations.next; q != &p->annotations; q = q->next)
    out.push_back(static_cast<annotation_record const*>(q));
  return out;
}

// Disposes its layer at scope end, which also covers a failed ASSERT that returns from the test
// early.
struct Scrap {
  layer* l = make_picture_scrap(4, 4, 0);
  ~Scrap() { dispose_picture_scrap(l); }
};

TEST(Annotations, PackedRecordsUnpackInOrder) {
  Scrap from, to;
  add(from.l, {10, 20}, {-30, 40}, "Cadmium Red*");
  add(from.l, {1, 2}, {3, 4}, "");
  std::vector<std::uint8_t> packed = pack_annotations(from.l);
  ASSERT_EQ(packed.size(), 2 * kPackedAnnotationSize);
  short first[4];
  std::memcpy(first, packed.data(), sizeof first);
  EXPECT_EQ(first[0], 10);  // src v leads, in host order
  EXPECT_EQ(first[3], 40);
  // A trailing part record is not one.
  packed.resize(packed.size() + 12, 0xAB);
  // The buffer is now 92 bytes: two records of 40 and 12 bytes left over, which must not become a
  // third label.
  ASSERT_TRUE(unpack_annotations(to.l, packed.data(), packed.size()));
  auto const back = list(to.l);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0]->src.h, 20);
  EXPECT_EQ(back[0]->dest.v, -30);
  EXPECT_STREQ(back[0]->text, "Cadmium Red*");
  EXPECT_EQ(back[1]->dest.h, 4);
  EXPECT_TRUE(pack_annotations(to.l).size() == 2 * kPackedAnnotationSize);
  Scrap none;
  EXPECT_TRUE(pack_annotations(none.l).empty());
}

TEST(Annotations, UnterminatedTextIsCutAt31Characters) {
  std::uint8_t record[kPackedAnnotationSize];
  // Zeroes only the four coordinates. The text field is then filled to its last byte, leaving no
  // terminator for the unpacker to find.
  std::memset(record, 0, 8);
  std::memset(record + 8, 'x', kAnnotationTextSize);
  Scrap s;
  ASSERT_TRUE(unpack_annotations(s.l, record, sizeof record));
  ASSERT_EQ(list(s.l).size(), 1u);
  EXPECT_EQ(std::strlen(list(s.l)[0]->text), kAnnotationTextSize - 1);
}

TEST(Annotations, CopiesMovesAndScalings) {
  Scrap s, copy;
  add(s.l, {1, 1}, {99, 99}, "a");
  add(s.l, {50, 0}, {0, 100}, "b");
  // The offsets are horizontal first, then vertical, so the point at (1, 1) goes to h 6, v -4.
  copy_annotations(copy.l, s.l, 5, -5);
  auto const copies = list(copy.l);
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[0]->src.h, 6);
  EXPECT_EQ(copies[0]->src.v, -4);
  EXPECT_STREQ(copies[1]->text, "b");
  EXPECT_EQ(list(s.l).size(), 2u);

  translate_annotations(copy.l, -5, 5);
  // The copy's h went from 100 to 105 and comes back to 100; its v went from 0 to -5 and back.
  EXPECT_EQ(list(copy.l)[1]->dest.h, 100);
  EXPECT_EQ(list(copy.l)[1]->dest.v, 0);

  // 100 x 100 to 50 x 50: halves round toward zero, so 1 stays 1 and 99 becomes 50.
  resize_annotations(s.l, 100, 100, 50, 50);
  struct {
    Point got, want;
  } const cases[] = {{list(s.l)[0]->src, {1, 1}},
                     {list(s.l)[0]->dest, {50, 50}},
                     {list(s.l)[1]->src, {25, 0}},
                     {list(s.l)[1]->dest, {0, 50}}};
  for (auto const& c : cases) {
    EXPECT_EQ(c.got.v, c.want.v);
    EXPECT_EQ(c.got.h, c.want.h);
  }
  resize_annotations(s.l, 0, 100, 50, 50);  // no size to scale from: nothing moves
  EXPECT_EQ(list(s.l)[0]->dest.v, 50);
}

}  // namespace
