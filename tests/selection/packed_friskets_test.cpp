// The packed form of selection paths: the bytes of known blocks as a file holds them (every word
// big-endian), what reading gives back, and damaged blocks refused whole with nothing left over.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "frisket_test_support.h"
#include "picture/records/Frisket.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/backends/HeadlessBackend.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/PackedFriskets.h"

namespace {

using frisket_test::Fx;
using frisket_test::Outline;
using Bytes = std::vector<uint8_t>;

// The block as a file holds it: every word big-endian.
Bytes file_bytes(char** block) {
  // The copy takes its length from the handle and leaves the block untouched, so a test can
  // compare the bytes and then unpack the same block.
  Bytes out(std::size_t(GetHandleSize(block)));
  std::memcpy(out.data(), *block, out.size());
  // On a little-endian host each whole word is reversed: 12, held as 0C 00 00 00, comes out as 00
  // 00 00 0C. Text goes through this too, so a name must sit reversed within its words in memory.
  // Bytes past the last whole word would stay as they are.
  if constexpr (std::endian::native == std::endian::little)
    for (std::size_t i = 0; i + 4 <= out.size(); i += 4)
      std::swap(out[i], out[i + 3]), std::swap(out[i + 1], out[i + 2]);
  return out;
}

// A block in memory from the words of a file.
char** from_file_bytes(Bytes bytes) {
  // Reversing a word twice restores it, so this is the same loop as in file_bytes and the two undo
  // each other.
  if constexpr (std::endian::native == std::endian::little)
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4)
      std::swap(bytes[i], bytes[i + 3]), std::swap(bytes[i + 1], bytes[i + 2]);
  char** h = FullNewHandle(long(bytes.size()));
  std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

// Highest byte first: 0x515A4B54 is appended as 51 5A 4B 54, whatever the byte order of the host.
void append_be(Bytes& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
}
Bytes words(std::initializer_list<uint32_t> ws) {
  Bytes b;
  for (uint32_t w : ws) append_be(b, w);
  return b;
}
// The indexing is unchecked, so at + 4 must not exceed the size; the tests assert the block's size
// first where a wrong one would lead past the end.
uint32_t word_at(Bytes const& b, std::size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// Four corners are given, but a packed path repeats its first point at the end, so a square takes
// 28 bytes of header and 5 * 8 bytes of points, 68 in all.
frisket* square(uint32_t flags = kFrisketRendered) {
  return Outline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, flags);
}

// The name is a length byte followed by its characters, with no terminator. Nothing is checked
// here; a length above 63 is refused on reading.
void name(frisket* f, std::string const& n) {
  f->name[0] = uint8_t(n.size());
  std::memcpy(f->name + 1, n.data(), n.size());
}

// A path of four control points around (0, 0)..(10, 10), its points flattened from them.
frisket* curved() {
  auto* f = new frisket;
  f->flags = kFrisketRendered | kFrisketControlPoints | kFrisketBezierClosed;
  f->nbez = 4;
  f->bez = static_cast<uint8_t*>(std::calloc(4, kBezierRecordBytes));
  int32_t const anchors[4][2] = {{0, 0}, {Fx(10), 0}, {Fx(10), Fx(10)}, {0, Fx(10)}};
  for (int i = 0; i < 4; ++i) {
    // All three positions in a record are the anchor itself, so the sides stay straight and the
    // bounds come out as exactly 0 to 10.
    int32_t rec[7] = {
        0, anchors[i][0], anchors[i][1], anchors[i][0], anchors[i][1], anchors[i][0], anchors[i][1]};
    std::memcpy(f->bez + kBezierRecordBytes * std::size_t(i), rec, sizeof rec);
  }
  return f;
}

// Owns the paths linked into it and frees them at the end of the scope. The links hold the address
// of head, so a Queue must not be copied or moved.
struct Queue {
  queue head;
  Queue() { initqueue(&head); }
  ~Queue() { free_frisket_queue(&head); }
  // Inserting behind head.prev appends, so paths are packed in the order they were added.
  void add(frisket* f) { insqueue(head.prev, f); }
  // On an empty queue head.next is the head itself, which is no frisket, so tests check the result
  // or count of a read before calling this.
  frisket* first() { return static_cast<frisket*>(head.next); }
};

// Disposes of the block at the end of the scope; wrapping the same block twice would dispose of it
// twice.
struct Handle {
  char** h;
  explicit Handle(char** handle) : h(handle) {}
  ~Handle() { FullDisposeHandle(h); }
};

// Refused blocks beep through the current dialog host, so one must be set before unpacking. It is
// cleared in TearDown, while the host still exists. The backend is declared before the host
// because the host is built from it.
class PackedFriskets : public ::testing::Test {
 protected:
  void SetUp() override { platform::DialogHost::setCurrent(&dialogs); }
  void TearDown() override { platform::DialogHost::setCurrent(nullptr); }
  platform::HeadlessBackend backend{64, 64};
  platform::DialogHost dialogs{backend};
};

TEST_F(PackedFriskets, TheSquareIsEightyBytes) {
  Queue q;
  q.add(square());
  Handle block(pack_frisket_queue(&q.head, 0, true));
  ASSERT_TRUE(block.h);
  // The path starts at 12, after tag, count and one table entry. Its header is seven words, so its
  // points start at 12 + 28 = 40, an offset counted from the start of the block. Each point is
  // vertical then horizontal in 16.16, so the corner (10, 0) is stored as 0, 0xA0000.
  Bytes const expected =
      words({0x515A4B54, 1,  12,                                  // tag, count, offset
             5,          40, 0x02000000, 0, 0xFFFF,  0,       0,  // header: grouplevel, opacity, feather, m
             0,          0,  0xA0000,    0, 0xA0000, 0xA0000, 0, 0xA0000, 0, 0});
  EXPECT_EQ(file_bytes(block.h), expected);
}

TEST_F(PackedFriskets, ANameReadsInOrderInTheFileAndComesBack) {
  Queue q;
  frisket* f = square();
  name(f, "ab");
  q.add(f);
  Handle block(pack_frisket_queue(&q.head, 0, true));
  Bytes const bytes = file_bytes(block.h);
  ASSERT_EQ(bytes.size(), 84u);
  // The name takes one word between header and points: 12 + 28 + 4 = 44.
  EXPECT_EQ(word_at(bytes, 16), 44u);
  // 0x40000000 marks that a name follows; 0x02000000 is the rendered flag.
  EXPECT_EQ(word_at(bytes, 20), 0x42000000u);
  // The length byte and two letters fill three bytes, and a zero pads them to a whole word.
  EXPECT_EQ(Bytes(bytes.begin() + 40, bytes.begin() + 44), (Bytes{0x02, 0x61, 0x62, 0x00}));

  Queue back;
  ASSERT_EQ(unpack_frisket_queue(&back.head, block.h, false, nullptr), 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(back.first()->name + 1), back.first()->name[0]), "ab");
  // Five points are stored, but npoints leaves out the closing one.
  EXPECT_EQ(back.first()->npoints, 4);
}

TEST_F(PackedFriskets, AGroupOfTwoStoresNoPointsAndPointsAtItsMembers) {
  for (bool open : {false, true}) {
    Queue q;
    frisket* g = frisket_test::Group({square(), square(kFrisketRendered | kFrisketInverted)});
    g->open = open;
    q.add(g);
    Handle block(pack_frisket_queue(&q.head, 0, true));
    Bytes const b = file_bytes(block.h);
    // The group's header is the usual 28 bytes plus one word for each of its two members, 36 in
    // all.
    ASSERT_EQ(b.size(), 12u + 36 + 68 + 68);
    EXPECT_EQ(word_at(b, 12), 0u) << "no points";
    // With no points to store, the points offset is simply the end of the group's header, 12 + 36
    // = 48, where the first member begins.
    EXPECT_EQ(word_at(b, 16), 48u);
    // The low half of the flags word holds the number of members, the high half the flags for
    // group and open.
    EXPECT_EQ(word_at(b, 20), 2u | 0x10000000u | (open ? 0x20000000u : 0));
    // Member offsets follow the flags word directly and count from the start of the block: 48,
    // then 48 + 68 = 116.
    EXPECT_EQ(word_at(b, 24), 48u);
    EXPECT_EQ(word_at(b, 28), 116u);
    EXPECT_EQ(word_at(b, 116 + 8), 0x82000000u) << "the second member is inverted";

    Queue back;
    ASSERT_EQ(unpack_frisket_queue(&back.head, block.h, false, nullptr), 1);
    frisket* g2 = back.first();
    EXPECT_TRUE(g2->group);
    EXPECT_EQ(bool(g2->open), open);
    EXPECT_EQ(countqueue(&g2->holes), 2);
  }
}

TEST_F(PackedFriskets, ControlPointsOnlyKeepsTheControlPointsAndRebuildsThePoints) {
  Queue q;
  q.add(curved());
  Handle block(pack_frisket_queue(&q.head, 0, true));
  Bytes const b = file_bytes(block.h);
  ASSERT_EQ(b.size(), 12u + 28 + 4 * kBezierRecordBytes);
  EXPECT_EQ(word_at(b, 12), 0u) << "no points stored";
  // Without points the offset still has to be valid, so it names the end of the path's data, here
  // the end of the block.
  EXPECT_EQ(word_at(b, 16), 12u + 28 + 4 * kBezierRecordBytes);
  EXPECT_EQ(word_at(b, 20), 0x0E000000u) << "rendered, control points, closed";
  EXPECT_EQ(word_at(b, 36), 4u);
  EXPECT_EQ(q.first()->flags & kFrisketControlPoints, kFrisketControlPoints)
      << "packing all paths leaves their flags as they were";

  Queue back;
  ASSERT_EQ(unpack_frisket_queue(&back.head, block.h, false, nullptr), 1);
  frisket* f = back.first();
  ASSERT_EQ(f->nbez, 4);
  EXPECT_EQ(std::memcmp(f->bez, q.first()->bez, 4 * kBezierRecordBytes), 0);
  // Flattening puts extra points between the four anchors, even on straight sides.
  ASSERT_GT(f->npoints, 4);
  EXPECT_EQ(f->points[0], 0);
  // The points are pairs, so index 2 * npoints is the first coordinate of the closing point.
  EXPECT_EQ(f->points[2 * f->npoints], f->points[0]) << "closed";
  EXPECT_EQ(f->bounds, (Bounds{0, 0, Fx(10), Fx(10)}));

  // Packed with its points, the same path stores them beside its control points.
  Handle with_points(pack_frisket_queue(&q.head, 0, false));
  // The stored count includes the closing point, hence the one more.
  EXPECT_EQ(word_at(file_bytes(with_points.h), 12), uint32_t(q.first()->npoints + 1));
}

TEST_F(PackedFriskets, MakeLiveSelectsAndRendersEveryPathAtAnyDepth) {
  Queue q;
  // The representative flag is there to be dropped: making paths live clears it, while carried and
  // inverted survive. The hole lies two levels down, so the change must reach below direct
  // members.
  frisket* outline = square(kFrisketRepresentative | kFrisketCarried);
  insqueue(outline->holes.prev, Outline({{2, 2}, {4, 2}, {4, 4}}, kFrisketInverted));
  q.add(frisket_test::Group({outline}));
  Handle block(pack_frisket_queue(&q.head, 0, false));
  Queue back;
  ASSERT_EQ(unpack_frisket_queue(&back.head, block.h, true, nullptr), 1);
  frisket* g = back.first();
  frisket* o = static_cast<frisket*>(g->holes.next);
  frisket* hole = static_cast<frisket*>(o->holes.next);
  uint16_t const live = kFrisketSelected | kFrisketRendered;
  EXPECT_EQ(g->flags, live);
  EXPECT_EQ(o->flags, live | kFrisketCarried);
  EXPECT_EQ(hole->flags, live | kFrisketInverted);
}

TEST_F(PackedFriskets, TheOldShortHeaderTakesTheDefaultName) {
  // The points offset 24 lies only 12 bytes after the path's start at 12, so the header is count,
  // offset and flags alone. Feather, control point count and name are absent and must come from
  // defaults, not from the point data that follows.
  Bytes b = words({0x515A4B54, 1, 12, 4, 24, 0x02000000, 0, 0, 0x50000, 0, 0x50000, 0x50000, 0, 0});
  Handle block(from_file_bytes(b));
  unsigned char const fallback[] = "\x04Path";
  Queue back;
  ASSERT_EQ(unpack_frisket_queue(&back.head, block.h, false, fallback), 1);
  frisket* f = back.first();
  EXPECT_EQ(std::string(reinterpret_cast<char*>(f->name + 1), f->name[0]), "Path");
  EXPECT_EQ(f->npoints, 3);
  EXPECT_EQ(f->feather_radius, 0);
  EXPECT_EQ(f->nbez, 0);
  EXPECT_EQ(f->bounds, (Bounds{0, 0, Fx(5), Fx(5)}));
}

TEST_F(PackedFriskets, APathWithNothingToStoreIsLeftOutOfCountAndTable) {
  Queue q;
  q.add(square());
  // Were this path counted, the table would have a third entry and the offsets below would shift
  // by 4. Instead the second table entry is 16 + 68 = 84, the inverted square.
  q.add(new frisket);  // neither points nor control points
  q.add(square(kFrisketRendered | kFrisketInverted));
  Handle block(pack_frisket_queue(&q.head, 0, false));
  Bytes const b = file_bytes(block.h);
  ASSERT_EQ(b.size(), 8u + 8 + 68 + 68);
  EXPECT_EQ(word_at(b, 4), 2u);
  EXPECT_EQ(word_at(b, 8), 16u);
  EXPECT_EQ(word_at(b, 12), 84u);
  Queue back;
  ASSERT_EQ(unpack_frisket_queue(&back.head, block.h, false, nullptr), 1);
  EXPECT_EQ(countqueue(&back.head), 2);
}

TEST_F(PackedFriskets, TheFilterChoosesPathsAndAnEmptyQueueIsEightBytes) {
  Queue q;
  q.add(square(kFrisketRendered));
  q.add(square(kFrisketSelected));
  q.add(square(0));
  struct Case {
    uint16_t filter;
    uint32_t count;
  } const cases[] = {
      {0, 3}, {kFrisketSelected, 1}, {kFrisketSelected | kFrisketRendered, 2}, {kFrisketInverted, 0}};
  for (Case const& c : cases) {
    Handle block(pack_frisket_queue(&q.head, c.filter, true));
    Bytes const b = file_bytes(block.h);
    EXPECT_EQ(word_at(b, 4), c.count) << "filter " << c.filter;
    if (c.count == 0) {
      EXPECT_EQ(b, words({0x515A4B54, 0}));
      Queue back;
      // An empty block is a good block: the read reports success and adds nothing.
      EXPECT_EQ(unpack_frisket_queue(&back.head, block.h, false, nullptr), 1);
      EXPECT_TRUE(emptyqueue(&back.head));
    }
  }
}

TEST_F(PackedFriskets, OneFrisketBlocks) {
  frisket* f = square();
  name(f, "one");
  f->feather_radius = Fx(2.5);
  Handle block(pack_a_frisket(f, true));
  // The path is freed before the block is read, so the block must hold its own copy of everything.
  freefrisket(f);
  EXPECT_EQ(word_at(file_bytes(block.h), 8), 12u);
  frisket* back = unpack_a_frisket(block.h);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->feather_radius, Fx(2.5));
  EXPECT_EQ(back->flags, kFrisketRendered) << "not made live";
  freefrisket(back);

  Queue two;
  two.add(square());
  two.add(square());
  Handle pair(pack_frisket_queue(&two.head, 0, true));
  // A block must hold exactly one path here. The count of one beep also shows that the good read
  // above was silent.
  EXPECT_EQ(unpack_a_frisket(pair.h), nullptr);
  EXPECT_EQ(dialogs.beepCount(), 1);
}

// Damaged blocks, each made from a good one: refused with one beep, the paths already in the
// queue kept, nothing of the block left (the sanitizer sees any leak).
TEST_F(PackedFriskets, DamagedBlocksAreRefusedWhole) {
  Queue good;
  frisket* named = square();
  name(named, "ab");
  good.add(square());
  good.add(frisket_test::Group({named, square()}));
  Handle block(pack_frisket_queue(&good.head, 0, true));
  Bytes const base = file_bytes(block.h);
  // Offsets: table at 8 (two entries), first square at 16, group at 84 with members at 120 and 192.
  ASSERT_EQ(word_at(base, 8), 16u);
  ASSERT_EQ(word_at(base, 12), 84u);
  ASSERT_EQ(word_at(base, 84 + 12), 120u);
  ASSERT_EQ(word_at(base, 120 + 28), 0x02616200u);

  // Each case changes one word of the good block, so a refusal can only come from that word.
  // Offset 16 in the group's table is itself a valid path start, but it lies before the group at
  // 84. The name length 0x40 is 64, one above the limit.
  struct Case {
    char const* what;
    std::size_t at;  // a word to change, or the length to cut to with `cut`
    uint32_t value;
    bool cut = false;
  } const cases[] = {
      {"bad tag", 0, 0x515A4B55},
      {"count past the end", 4, 1000},
      {"negative count", 4, 0xFFFFFFFF},
      {"path offset past the end", 8, 0x10000},
      {"path offset inside a word", 12, 85},
      {"point offset past the end", 16 + 4, 0x7FFFFFF0},
      {"point count past the end", 16, 9000},
      {"child count past the end", 84 + 8, 0x10000000 | 0xFFFF},
      {"child offset behind its parent", 84 + 12, 16},
      {"child offset past the end", 84 + 16, 0x100000},
      {"name length above 63", 120 + 28, 0x40616200},
      {"control points past the end", 16 + 24, 0x1000},
      {"cut short", 200, 0, true},
  };
  for (Case const& c : cases) {
    Bytes damaged = base;
    // 200 falls inside the header of the last square, which starts at 192, and is a whole number
    // of words.
    if (c.cut) damaged.resize(c.at);
    else
      for (int i = 0; i < 4; ++i) damaged[c.at + std::size_t(i)] = uint8_t(c.value >> (24 - 8 * i));
    Handle bad(from_file_bytes(damaged));
    Queue dest;
    dest.add(square(kFrisketSelected));
    // The host counts on across the cases, so each compares with its own starting count.
    int const beeps = dialogs.beepCount();
    EXPECT_EQ(unpack_frisket_queue(&dest.head, bad.h, true, nullptr), 0) << c.what;
    EXPECT_EQ(countqueue(&dest.head), 1) << c.what;
    // The read asks for live paths, which would add the rendered flag; its absence shows that the
    // path already in the queue was not touched.
    EXPECT_EQ(dest.first()->flags, kFrisketSelected) << c.what;
    EXPECT_EQ(dialogs.beepCount(), beeps + 1) << c.what;
  }
}

// Words of a good block set to edge values, many times over with a fixed seed: every read either
// succeeds and packs again into a block that reads the same way, or is refused leaving the queue
// as it was; the sanitizer sees anything read out of bounds or left allocated.
TEST_F(PackedFriskets, EdgeValuesInAnyWordAreReadOrRefusedCleanly) {
  Queue good;
  frisket* named = curved();
  name(named, "edge");
  good.add(square());
  good.add(frisket_test::Group({named, square(kFrisketRendered | kFrisketInverted)}));
  Handle block(pack_frisket_queue(&good.head, 0, false));
  Bytes const base = file_bytes(block.h);
  uint32_t const edges[] = {0,      1,      3,      4,       12,         63,         64,
                            0x7FFF, 0x8000, 0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
  std::mt19937 random(65);
  for (int round = 0; round < 3000; ++round) {
    Bytes damaged = base;
    for (int changes = 1 + int(random() % 3); changes > 0; --changes) {
      std::size_t const at = 4 * (random() % (damaged.size() / 4));
      // Odd rounds use the edge values, even rounds any 32-bit value.
      uint32_t const v = round % 2 ? edges[random() % std::size(edges)] : uint32_t(random());
      for (int i = 0; i < 4; ++i) damaged[at + std::size_t(i)] = uint8_t(v >> (24 - 8 * i));
    }
    Handle bad(from_file_bytes(damaged));
    Queue dest;
    dest.add(square(kFrisketSelected));
    if (unpack_frisket_queue(&dest.head, bad.h, round % 3 == 0, nullptr) == 1) {
      Queue read;
      // The square put in beforehand stays first, so moving paths off the tail until one is left
      // takes just those of the block. They must be unlinked, since each Queue frees what it
      // holds.
      while (dest.head.next->next != &dest.head) {
        queue* e = dest.head.prev;
        remqueue(e);
        insqueue(read.head.next, e);
      }
      Handle again(pack_frisket_queue(&read.head, 0, false));
      Queue back;
      ASSERT_TRUE(again.h);
      EXPECT_EQ(unpack_frisket_queue(&back.head, again.h, false, nullptr), 1) << "round " << round;
    } else {
      EXPECT_EQ(countqueue(&dest.head), 1) << "round " << round;
    }
  }
}

TEST_F(PackedFriskets, AReadAppendsBehindWhatTheQueueHeld) {
  Queue q;
  q.add(square());
  Handle block(pack_frisket_queue(&q.head, 0, false));
  Queue dest;
  frisket* before = square(kFrisketSelected);
  dest.add(before);
  ASSERT_EQ(unpack_frisket_queue(&dest.head, block.h, false, nullptr), 1);
  // Comparing the pointer, not the contents, shows that the earlier path itself stayed in front.
  EXPECT_EQ(dest.first(), before);
  EXPECT_EQ(countqueue(&dest.head), 2);
}

}  // namespace
