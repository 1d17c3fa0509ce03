// Saved paths of Photoshop documents: the record conversion both ways, the resources a document's
// selection paths become (groups, holes, names, the 998 limit), damaged path records refused, a
// document written and opened again with each answer to the paths question, and the writer's and
// reader's other questions.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "document_test_support.h"
#include "documents/DocumentsHooks.h"
#include "documents/psd/PhotoshopFiles.h"
#include "documents/psd/PsdPaths.h"
#include "documents/psd/PsdRead.h"
#include "documents/psd/PsdWrite.h"
#include "documents/riff/RiffOpen.h"
#include "documents/saving/NewDocumentSettings.h"
#include "kvcore/files/KVByteStreams.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/Shape.h"
#include "picture/model/UndoFrame.h"
#include "picture/records/CanvasRecords.h"
#include "picture/records/GridDefinition.h"
#include "selection/frisket_test_support.h"
#include "selection/paths/FrisketQueues.h"
#include "shapes/ShapeBezier.h"

namespace {

using namespace doctest;
using namespace frisket_test;
using psd::PathRecord;
using psd::PathResource;

// The sides differ so that a mix-up of height and width changes the results. The conversions take
// the height first, while points in this file are given as x, y.
constexpr long kHeight = 40, kWidth = 60;

// A ring of friskets with q as its head, which is not an outline itself. A frisket that is added
// belongs to the queue and is freed with it, so a test must not free it as well.
struct OwnedQueue {
  queue q;
  OwnedQueue() { initqueue(&q); }
  ~OwnedQueue() { free_frisket_queue(&q); }
  // The element before the head is the last one, so inserting after it keeps the order in which
  // paths were added; resource ids and names depend on that order.
  void Add(frisket* f) { insqueue(q.prev, f); }
  int Count() const {
    int n = 0;
    for (queue const* e = q.next; e != &q; e = e->next) ++n;
    return n;
  }
  // k must be below Count(). Nothing stops the walk at the head, so At(Count()) would hand out the
  // head itself as a frisket.
  frisket* At(int k) const {
    queue* e = q.next;
    while (k-- > 0) e = e->next;
    return static_cast<frisket*>(e);
  }
};

frisket* Square(double x0, double y0, double x1, double y1) {
  return Outline({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// The name is a length byte followed by the characters, without a closing zero. The length is not
// checked here; 63 characters is the longest name the tests pass.
void Name(frisket* f, std::string const& text) {
  f->name[0] = std::uint8_t(text.size());
  std::memcpy(f->name + 1, text.data(), text.size());
}

// A closed bezier path of control records (anchor, leaving and entering control points in pixels).
frisket* Bezier(std::vector<std::array<double, 6>> const& records, bool corner_first) {
  // The new frisket belongs to the caller, who hands it to a queue to have it freed.
  auto* f = new frisket;
  f->flags = kFrisketBezierClosed | kFrisketRendered;
  f->nbez = std::int16_t(records.size());
  // The records are one block of raw bytes, and calloc leaves zero whatever the loop below does
  // not fill.
  f->bez = static_cast<std::uint8_t*>(std::calloc(records.size(), kBezierRecordBytes));
  for (std::size_t k = 0; k < records.size(); ++k) {
    psd::frisket_control_point cp;
    cp.flags = psd::kControlSegment | (k == 0 && corner_first ? psd::kControlCorner : 0);
    for (int p = 0; p < 3; ++p) {
      // Fx turns pixels into fixed point with 65536 to the pixel, and the horizontal value comes
      // first. Point 0 is the anchor, 1 the leaving and 2 the entering control point.
      cp.points[p][0] = Fx(records[k][2 * p]);
      cp.points[p][1] = Fx(records[k][2 * p + 1]);
    }
    std::uint8_t* r = f->bez + k * kBezierRecordBytes;
    // Fields are copied by their byte offsets because the record is not a C++ struct: four bytes
    // of flags, then eight for each point.
    std::memcpy(r, &cp.flags, 4);
    std::memcpy(r + kBezierAnchorAt, cp.points[0], 8);
    std::memcpy(r + kBezierFirstControlAt, cp.points[1], 8);
    std::memcpy(r + kBezierSecondControlAt, cp.points[2], 8);
  }
  return f;
}

// The record that opens a subpath. The knot count sits in the high half of the first value, so 5
// knots are stored as 0x00050000; the shift is done unsigned so that counts from 0x8000 up do not
// overflow a signed value.
PathRecord Length(std::uint16_t selector, std::uint16_t knots) {
  PathRecord r;
  r.selector = selector;
  r.points[0][0] = std::int32_t(std::uint32_t(knots) << 16);
  return r;
}
// The anchor and both control points fall on one spot, which gives straight sides. Vertical comes
// before horizontal here, the reverse of the program's own control points.
PathRecord Knot(std::uint16_t selector, std::int32_t v, std::int32_t h) {
  PathRecord r;
  r.selector = selector;
  for (auto& p : r.points) {
    p[0] = v;
    p[1] = h;
  }
  return r;
}

// Paths are flattened through the shapes' bezier buffers, which the program makes at start-up.
class PsdPathRecords : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(init_bez()); }
  void TearDown() override { term_bez(); }
};

// Resource coordinates are fractions of the image side with 2^24 for the whole side: x = 30 of 60
// gives 2^23, and x = -6 gives -16777216 / 10, cut to -1677721. A side of 0 is not divided by, so
// 2 pixels come out as 2 * 2^24.
TEST_F(PsdPathRecords, PointsConvertToFractionsOfTheImageAndBack) {
  struct Case {
    char const* what;
    double x, y;
    long height, width;
    std::int32_t h, v;
  };
  Case const cases[] = {
      {"the middle", 30, 20, kHeight, kWidth, 1 << 23, 1 << 23},
      {"the far corner", 60, 40, kHeight, kWidth, 1 << 24, 1 << 24},
      {"left of the image", -6, -4, kHeight, kWidth, -(1 << 24) / 10, -(1 << 24) / 10},
      {"no width or height: no division", 2, 3, 0, 0, 2 << 24, 3 << 24},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    std::int32_t const point[2] = {Fx(c.x), Fx(c.y)};
    psd::PSPPoint out;
    psd::tessary_to_ps2(point, &out, c.height, c.width);
    EXPECT_EQ(out.h, c.h);
    EXPECT_EQ(out.v, c.v);
    psd::frisket_control_point back;
    // The way back gets a side of 1 where the case has 0, and its result is compared only for real
    // sides.
    psd::ps_to_tessary(&out, &back, 1, c.height == 0 ? 1 : c.height, c.width == 0 ? 1 : c.width);
    if (c.height != 0) {
      // Both conversions cut off fractions, so a point may come back one unit off, which is
      // 1/65536 of a pixel.
      EXPECT_NEAR(back.points[1][0], point[0], 1);
      EXPECT_NEAR(back.points[1][1], point[1], 1);
    }
  }
  // Truncation toward zero: 1/3 of a pixel of a 3-pixel side is 1/9 of 2^24.
  std::int32_t const third[2] = {Fx(1.0 / 3.0), -Fx(1.0 / 3.0)};
  psd::PSPPoint out;
  psd::tessary_to_ps2(third, &out, 3, 3);
  // The expected value starts from the fixed-point input and not from 1/9, because Fx has already
  // dropped a part: 21845 / 65536 / 3 * 2^24 is 1864106.67 and is cut to 1864106, while 2^24 / 9
  // would give 1864135.
  EXPECT_EQ(out.h, std::int32_t(std::trunc(third[0] / 65536.0 / 3 * 16777216.0)));
  // Rounding down would make the negative side -1864107; cutting toward zero keeps the two
  // symmetrical.
  EXPECT_EQ(out.v, -out.h);
  // Any other point than the three of a control record: (0, 0) one way, point 2 cleared the other.
  psd::frisket_control_point cp;
  // Point 0 gets a value so that the checks can tell an index of 3 giving zeros from one that
  // falls back to the first point.
  cp.points[0][0] = Fx(5);
  psd::tessary_to_ps(&cp, &out, 3, kHeight, kWidth);
  EXPECT_EQ(out.h, 0);
  EXPECT_EQ(out.v, 0);
  // Point 2 must hold something other than zero first, or its clearing would not show.
  cp.points[2][0] = cp.points[2][1] = Fx(7);
  psd::PSPPoint const some{1 << 20, 1 << 21};
  psd::ps_to_tessary(&some, &cp, 3, kHeight, kWidth);
  EXPECT_EQ(cp.points[2][0], 0);
  EXPECT_EQ(cp.points[2][1], 0);
  EXPECT_EQ(cp.points[0][0], Fx(5)) << "the other points stay";
}

// The program's 16.16 coordinates end just below 32768 pixels, so a point that a resource places
// farther out has to be held at the limit; converted as it is, it would overflow and could land on
// the opposite side.
TEST_F(PsdPathRecords, APointFarOutsideTheImageIsHeldAt32767Pixels) {
  psd::PSPPoint const far{std::int32_t(0x7FFFFFFF), std::int32_t(-0x7FFFFFFF)};
  psd::frisket_control_point cp;
  psd::ps_to_tessary(&far, &cp, 0, 20000, 20000);  // 128 sides: 2.5 million pixels
  EXPECT_EQ(cp.points[0][0], -Fx(32767) + 1) << "horizontal, held left (+0.5 truncated toward zero)";
  EXPECT_EQ(cp.points[0][1], Fx(32767)) << "vertical, held below";
}

TEST_F(PsdPathRecords, AnOutlineWithoutControlPointsWritesAKnotPerStoredPoint) {
  frisket* square = Square(10, 10, 30, 20);
  OwnedQueue owned;
  // From here the queue owns the square, while the pointer stays usable for the rest of the test.
  owned.Add(square);
  std::vector<PathRecord> records;
  psd::create_PSPaths(records, square, kHeight, kWidth);
  ASSERT_EQ(records.size(), 4u + 2u) << "four points, the repeat of the first, and the length record";
  EXPECT_EQ(records[0].selector, 0) << "an outline is closed";
  EXPECT_EQ(records[0].knots(), 5);
  for (std::size_t k = 1; k < records.size(); ++k) {
    EXPECT_EQ(records[k].selector, 2);
    // Without control points the anchor is written three times. One coordinate of each neighbour
    // is compared: the leading point's vertical and the trailing point's horizontal value.
    EXPECT_EQ(records[k].points[0][0], records[k].points[1][0]);
    EXPECT_EQ(records[k].points[2][1], records[k].points[1][1]);
  }
  // A record takes 26 bytes: two for the selector and three points of two four-byte values.
  EXPECT_EQ(psd::calc_path_leng(square), 26 * 6);
}

// Writes a path with control points to a resource and reads it into a second queue. Four control
// records give four knots and the length record, with no repeat of the first point as an outline
// without control points has.
TEST_F(PsdPathRecords, ABezierPathReadsBackWithItsControlPoints) {
  frisket* path = Bezier(
      {{10, 10, 20, 5, 30, 5}, {40, 10, 45, 20, 45, 25}, {40, 35, 30, 38, 15, 38}, {10, 30, 8, 25, 8, 15}},
      true);
  Name(path, "Rounded");
  OwnedQueue written, read;
  written.Add(path);
  std::vector<PathResource> const resources = psd::path_resources_of(&written.q, kHeight, kWidth);
  ASSERT_EQ(resources.size(), 1u);
  EXPECT_EQ(resources[0].id, 2000);
  EXPECT_EQ(resources[0].name, "Rounded");
  ASSERT_EQ(resources[0].records.size(), 5u);
  EXPECT_EQ(resources[0].records[1].selector, 2) << "a closed corner";
  EXPECT_EQ(resources[0].records[2].selector, 1) << "a closed smooth point";
  ASSERT_EQ(psd::read_path_resource(resources[0], kHeight, kWidth, &read.q), psd::PathReadResult::kOk);
  ASSERT_EQ(read.Count(), 1);
  frisket* back = read.At(0);
  ASSERT_EQ(back->nbez, 4);
  EXPECT_TRUE(back->flags & kFrisketBezierClosed);
  // A path that was read arrives selected and without its control points showing, whatever the
  // written path's flags were.
  EXPECT_TRUE(back->flags & kFrisketSelected);
  EXPECT_FALSE(back->flags & kFrisketControlPoints);
  EXPECT_GT(back->npoints, 4) << "flattened into outline points";
  EXPECT_EQ(std::string(reinterpret_cast<char*>(back->name + 1), back->name[0]), "Rounded");
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE("record " + std::to_string(k));
    psd::frisket_control_point const a = psd::control_point_at(path, k), b = psd::control_point_at(back, k);
    for (int p = 0; p < 3; ++p)
      for (int c = 0; c < 2; ++c) EXPECT_NEAR(a.points[p][c], b.points[p][c], 1) << "point " << p;
    // The corner bit, 0x100000, travels only in the knot's selector: 2 brings it back on the first
    // record, and 1 leaves the other three with the segment bit, 0x10000, alone.
    EXPECT_EQ(b.flags, k == 0 ? 0x110000u : 0x10000u);
  }
}

// Checks how paths are split into resources: an outline and its hole share one, while a group
// gives one to each member under the member's own name. The ring therefore takes id 2000 and the
// members 2001 and 2002.
TEST_F(PsdPathRecords, GroupsHolesAndNamesMakeTheirResources) {
  OwnedQueue paths, read;
  frisket* ring = WithHole(Square(5, 5, 50, 35), Square(15, 12, 30, 25));
  Name(ring, std::string(63, 'r'));
  frisket* a = Square(1, 1, 4, 4);
  frisket* b = Square(52, 2, 58, 8);
  Name(a, "First member");
  Name(b, "Second member");
  paths.Add(ring);
  paths.Add(Group({a, b}));
  std::vector<PathResource> const resources = psd::path_resources_of(&paths.q, kHeight, kWidth);
  ASSERT_EQ(resources.size(), 3u) << "the ring, then one per member";
  // Both squares give a length record, four points and the repeat of the first, so the hole's six
  // records start at index 6.
  EXPECT_EQ(resources[0].records.size(), 12u) << "the outline's subpath, then the hole's";
  EXPECT_EQ(resources[0].records[6].selector, 0) << "the hole's length record";
  EXPECT_EQ(resources[1].id, 2001);
  EXPECT_EQ(resources[2].id, 2002);
  EXPECT_EQ(resources[2].name, "Second member");
  // One state is handed through both calls because the number of resources is counted over the
  // whole document, not for one path.
  psd::PathWriteState counting;
  long const sizes = psd::calc_path_size(ring, counting) + psd::calc_path_size(paths.At(1), counting);
  long written = 0;
  for (PathResource const& r : resources) written += long(psd::path_resource_size(r));
  // The lengths in a file have to be known before the data is written, so a name or record that
  // the two sides count differently would break this equality.
  EXPECT_EQ(sizes, written) << "the size counted before writing is the size written";
  EXPECT_EQ(counting.counted, 3);

  ASSERT_EQ(psd::read_path_resource(resources[0], kHeight, kWidth, &read.q), psd::PathReadResult::kOk);
  ASSERT_EQ(read.Count(), 2);
  // The hole comes back as a frisket of its own in the queue, marked by the inverted flag, and is
  // no longer attached to its outline.
  EXPECT_FALSE(read.At(0)->flags & kFrisketInverted);
  EXPECT_TRUE(read.At(1)->flags & kFrisketInverted) << "the inner outline is a hole";
  // A hole written before its outline: the earlier outline becomes the hole.
  PathResource reversed = resources[0];
  // Moves the first six records to the end, which puts the inner square's subpath in front. Which
  // outline lies inside the other decides the hole, not their order.
  std::rotate(reversed.records.begin(), reversed.records.begin() + 6, reversed.records.end());
  OwnedQueue again;
  ASSERT_EQ(psd::read_path_resource(reversed, kHeight, kWidth, &again.q), psd::PathReadResult::kOk);
  ASSERT_EQ(again.Count(), 2);
  EXPECT_TRUE(again.At(0)->flags & kFrisketInverted);
  EXPECT_FALSE(again.At(1)->flags & kFrisketInverted);
  // A name longer than a path keeps is cut to 63 characters.
  PathResource named = resources[1];
  named.name = std::string(80, 'n');
  OwnedQueue cut;
  ASSERT_EQ(psd::read_path_resource(named, kHeight, kWidth, &cut.q), psd::PathReadResult::kOk);
  EXPECT_EQ(cut.At(0)->name[0], 63);
}

TEST_F(PsdPathRecords, NoPathsWriteNoResourceAndThe999thIsLeftOutAfterOneAlert) {
  // Static because the hook takes a plain function pointer: the lambda can capture nothing but may
  // reach a static variable. It outlives the test, so it is cleared before use.
  static std::vector<short> alerts;
  alerts.clear();
  ScopedHook<void (*)(short)> alert{picture_hooks().stop_alert, [](short id) { alerts.push_back(id); }};
  OwnedQueue none;
  EXPECT_TRUE(psd::path_resources_of(&none.q, kHeight, kWidth).empty());
  queue never_made{nullptr, nullptr};  // a queue that was never set up
  EXPECT_TRUE(psd::path_resources_of(&never_made, kHeight, kWidth).empty());
  EXPECT_TRUE(psd::path_resources_of(nullptr, kHeight, kWidth).empty());
  OwnedQueue many;
  // The squares are equal and unnamed, so their resources have one size and the total below can be
  // worked out from the first.
  for (int k = 0; k < 999; ++k) many.Add(Square(1, 1, 3, 3));
  std::vector<PathResource> const resources = psd::path_resources_of(&many.q, kHeight, kWidth);
  ASSERT_EQ(resources.size(), 998u);
  // Ids run from 2000, so the 998th resource gets 2000 + 997 = 2997.
  EXPECT_EQ(resources.back().id, 2997);
  EXPECT_EQ(alerts, std::vector<short>{psd::kAlertTooManyPaths});
  psd::PathWriteState counting;
  long total = 0;
  // The size count has to apply the same limit as the writer; a size counted for the 999th path
  // would make the announced length longer than the data.
  for (int k = 0; k < 999; ++k) total += psd::calc_path_size(many.At(k), counting);
  EXPECT_EQ(total, 998L * long(psd::path_resource_size(resources[0]))) << "the 999th counts nothing";
}

// Reading is all or nothing for a resource: when a record is out of place, no outline of that
// resource reaches the queue, and what other resources put there before remains.
TEST_F(PsdPathRecords, DamagedRecordsAddNoOutline) {
  struct Case {
    char const* what;
    std::vector<PathRecord> records;
    psd::PathReadResult result;
  };
  // Selector 6 is neither a length record nor a knot; the last case puts it in front of a good
  // path to show that it does no harm.
  PathRecord const fill{6, {}};
  Case const cases[] = {
      {"a knot before any length record", {Knot(2, 1 << 20, 1 << 20)}, psd::PathReadResult::kDamaged},
      {"a length record of no knots",
       {Length(0, 0), Knot(2, 1 << 20, 1 << 20)},
       psd::PathReadResult::kDamaged},
      {"more knots announced than held",
       {Length(0, 3), Knot(2, 0, 0), Knot(2, 1 << 22, 0)},
       psd::PathReadResult::kDamaged},
      {"a length record among the knots",
       {Length(0, 2), Knot(2, 0, 0), Length(3, 1), Knot(2, 0, 0)},
       psd::PathReadResult::kDamaged},
      {"a length record as the last knot",
       {Length(0, 2), Knot(2, 0, 0), Length(3, 1)},
       psd::PathReadResult::kDamaged},
      {"other records are skipped",
       {fill, Length(3, 2), Knot(4, 0, 0), Knot(5, 1 << 22, 1 << 22)},
       psd::PathReadResult::kOk},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    OwnedQueue read;
    // A good outline read before from another resource stays.
    PathResource good;
    // A triangle with its corners at the image's origin and a quarter along two sides, since 2^22
    // is a quarter of 2^24.
    good.records = {Length(0, 3), Knot(2, 0, 0), Knot(2, 1 << 22, 0), Knot(2, 0, 1 << 22)};
    ASSERT_EQ(psd::read_path_resource(good, kHeight, kWidth, &read.q), psd::PathReadResult::kOk);
    PathResource path;
    path.records = c.records;
    EXPECT_EQ(psd::read_path_resource(path, kHeight, kWidth, &read.q), c.result);
    // The triangle counts as one; only a case that reads well adds its own path to make two.
    EXPECT_EQ(read.Count(), c.result == psd::PathReadResult::kOk ? 2 : 1);
  }
}

// An open path's last record ends the path: only its low bits are kept.
TEST_F(PsdPathRecords, AnOpenPathEndsAtItsLastAnchor) {
  // Selector 3 opens a subpath that is not closed, and 4 and 5 are its knots. The second knot is a
  // corner, which would normally set the corner bit, but as the last anchor of an open path it
  // comes back without it.
  PathResource path;
  path.records = {Length(3, 2), Knot(4, 0, 0), Knot(5, 1 << 22, 1 << 22)};
  OwnedQueue read;
  ASSERT_EQ(psd::read_path_resource(path, kHeight, kWidth, &read.q), psd::PathReadResult::kOk);
  frisket* f = read.At(0);
  // Whether a path is closed is taken from the length record's selector, not from where the last
  // knot lies.
  EXPECT_FALSE(f->flags & kFrisketBezierClosed);
  EXPECT_EQ(psd::control_point_at(f, 0).flags, 0x10000u);
  EXPECT_EQ(psd::control_point_at(f, 1).flags, 0x10000u) << "the corner bit goes";
}

// Gives a test a document with two paths, a ring with a hole and a group of one member, and
// answers the program's message boxes in the user's place. Written turns the document into file
// bytes, and Open reads bytes back with a chosen answer.
class PsdPathFiles : public PsdPathRecords {
 protected:
  void SetUp() override {
    PsdPathRecords::SetUp();
    messages_.clear();
    // The reply is a global that an open changes, so a value left by an earlier test would
    // otherwise decide what a reusing open does.
    convert_paths_reply = 0;
    doc_ = MakeDocument(short(kHeight), short(kWidth), [](short, short) { return 0xFFC08040u; });
    ASSERT_NE(doc_, nullptr);
    frisket* ring = WithHole(Square(5, 5, 50, 35), Square(15, 12, 30, 25));
    Name(ring, "Ring");
    insqueue(doc_->friskets.prev, ring);
    insqueue(doc_->friskets.prev, Group({Square(52, 2, 58, 8)}));
  }
  // The reverse of SetUp: opened documents and the test's own document go first, and the bezier
  // buffers last. A test may have emptied the frisket queue already, so freeing it again has to
  // find a valid empty queue.
  void TearDown() override {
    for (canvas* d : opened_) d->Dispose();
    free_frisket_queue(&doc_->friskets);
    doc_->Dispose();
    PsdPathRecords::TearDown();
  }
  // The model is built anew at each call, so changes a test makes to the document show in the next
  // bytes.
  psd::Bytes Written() {
    TKVMemoryStream out;
    EXPECT_EQ(psd::write_document(out, psd_document_of(doc_, false), true), psd::WriteResult::kOk);
    return out.bytes();
  }
  // The button answers whichever boxes come up during this open. With reuse, the paths question is
  // not asked and convert_paths_reply decides instead. A document that opens is remembered for
  // TearDown, so tests must not dispose of it.
  canvas* Open(psd::Bytes const& bytes, short button, bool reuse = false) {
    answer_ = button;
    TKVMemoryStream in(bytes);
    canvas* doc = open_PhotoShop(&in, TKVStringUTF8("/scratch/Paths.psd"), false, reuse, false, true);
    if (doc) opened_.push_back(doc);
    return doc;
  }
  // Counts the document's direct members only; shapes inside another member would not be included.
  static int Shapes(canvas* doc) {
    int n = 0;
    for (queue* q = doc->members.next; q != &doc->members; q = q->next)
      if (kind_of(static_cast<cruiser*>(q)).shape_item) ++n;
    return n;
  }

  canvas* doc_ = nullptr;
  std::vector<canvas*> opened_;
  // The hook below is a plain function pointer and cannot reach the fixture object, so the answer
  // and the messages are static. They live on between tests: SetUp clears the messages, and Open
  // sets the answer.
  static inline short answer_ = 1;
  static inline std::vector<std::string> messages_;
  ScopedHook<short (*)(std::string const&, MessageBoxType)> box_{
      documents_hooks().message_box, [](std::string const& key, MessageBoxType type) -> short {
        // The suffix lets a test tell a question with yes and no buttons from other boxes that use
        // the same key.
        messages_.push_back(key + (type == kMessageYesNoQuestion ? " (yes/no)" : ""));
        return answer_;
      }};
};

TEST_F(PsdPathFiles, TheDocumentsPathsAreWrittenAfterTheGuidesWithLengthsThatAddUp) {
  psd::Bytes const bytes = Written();
  psd::Document read;
  ASSERT_TRUE(psd::read_document(bytes, read));
  ASSERT_EQ(read.paths.size(), 2u);
  EXPECT_EQ(read.paths[0].id, 2000);
  EXPECT_EQ(read.paths[0].name, "Ring");
  EXPECT_EQ(read.paths[0].records.size(), 12u);
  EXPECT_EQ(read.paths[1].id, 2001);
  // The records read from the bytes are compared with those of a freshly built model, so nothing
  // may be lost or rounded between the model and the file.
  EXPECT_EQ(read.paths[1].records, psd_document_of(doc_, false).paths[1].records);
}

// Opens the same bytes with the three answers in turn: 1 converts the paths to shapes, 2 opens
// without them and 3 gives up. The reply kept afterwards is 1 for yes and 0 for no.
TEST_F(PsdPathFiles, EachAnswerToThePathsQuestionOpensWhatItSays) {
  psd::Bytes const bytes = Written();
  canvas* yes = Open(bytes, 1);
  ASSERT_NE(yes, nullptr);
  EXPECT_EQ(messages_, std::vector<std::string>{std::string(kConvertPathsKey) + " (yes/no)"});
  EXPECT_EQ(Shapes(yes), 3) << "the ring, its hole and the member, each a shape";
  EXPECT_TRUE(emptyqueue(&yes->friskets)) << "the paths became shapes";
  for (queue* q = yes->members.next; q != &yes->members; q = q->next) {
    auto* s = static_cast<shape*>(q);
    EXPECT_FALSE(s->filled() || s->stroked()) << "shapes of paths have neither fill nor stroke";
  }
  EXPECT_EQ(convert_paths_reply, 1) << "kept for a recorded open";

  canvas* no = Open(bytes, 2);
  ASSERT_NE(no, nullptr);
  EXPECT_EQ(Shapes(no), 0);
  EXPECT_EQ(convert_paths_reply, 0);

  messages_.clear();
  EXPECT_EQ(Open(bytes, 3), nullptr) << "the third answer abandons the open";
  EXPECT_EQ(messages_.size(), 1u) << "the question only: no message after it";

  // A recorded open reuses the answer kept instead of asking.
  messages_.clear();
  convert_paths_reply = 1;
  // Button 2 would mean no if the question came up, so the three shapes show that the kept reply
  // was used and the button was not.
  canvas* reused = Open(bytes, 2, true);
  ASSERT_NE(reused, nullptr);
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(Shapes(reused), 3);
}

TEST_F(PsdPathFiles, DamagedPathRecordsGiveTheDamagedFileMessageAndNoDocument) {
  psd::Document model = psd_document_of(doc_, false);
  // The remaining record still announces five knots. The writer passes the records on as they are
  // and reports success, so it is the reader that meets the damage.
  model.paths[1].records.resize(1);  // a length record without its knots
  TKVMemoryStream out;
  ASSERT_EQ(psd::write_document(out, model, true), psd::WriteResult::kOk);
  EXPECT_EQ(Open(out.bytes(), 1), nullptr);
  // The paths question comes first and the damage message second, because the records are
  // converted only after the answer is yes.
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_EQ(messages_[1], kPsdDamagedKey);
  // The same bytes open when the paths are declined, so damage in them does not cost the user the
  // rest of the document.
  EXPECT_NE(Open(out.bytes(), 2), nullptr) << "left out, the paths are not read";
}

// A save that would lose a selection held only by its mask asks first; Cancel writes nothing.
TEST_F(PsdPathFiles, ASelectionOnlyInTheMaskAsksBeforeSavingAndCancelGivesThree) {
  free_frisket_queue(&doc_->friskets);  // no path drawn into the mask
  doc_->mask_selection = 1;
  // Button 2 is Cancel in this box. The expected result 3 is create_PhotoShop's value for a save
  // given up by the user, as distinct from one that was written.
  answer_ = 2;
  EXPECT_EQ(create_PhotoShop(doc_, 0, false, false), 3);
  EXPECT_EQ(messages_, std::vector<std::string>{kPsdSelectionNotKeptKey});
}

TEST_F(PsdPathFiles, LayersWithFeaturesNotReadAskBeforeOpening) {
  layer* one = AddLayer(doc_, 2, 2, 5, 5, 0x00FF0000);
  layer* two = AddLayer(doc_, 4, 4, 5, 5, 0x0000FF00);
  ASSERT_TRUE(one && two);
  psd::Bytes bytes = Written();
  // The first block of the first layer record becomes one this program does not read.
  std::string const luni = "8BIMluni";
  // Signature and key are searched together, so the first hit is a block's head and not the same
  // four letters inside other data.
  auto at = std::search(bytes.begin(), bytes.end(), luni.begin(), luni.end());
  ASSERT_NE(at, bytes.end());
  // Only the four letters of the key after the signature change. The block's length stays, so the
  // file still adds up and the reader can step over the block.
  std::copy_n("lfx2", 4, at + 4);
  // Together with reuse this answers the paths question with no beforehand, so the messages
  // counted below concern the layers alone.
  convert_paths_reply = 0;
  messages_.clear();
  EXPECT_EQ(Open(bytes, 2, true), nullptr) << "Cancel opens nothing";
  EXPECT_EQ(messages_, std::vector<std::string>{kPsdUnsupportedLayersKey});
  messages_.clear();
  EXPECT_NE(Open(bytes, 1, true), nullptr);
  EXPECT_EQ(messages_.size(), 1u);
  messages_.clear();
  // The counterpart with untouched bytes: without it, a reader that asked about every layered file
  // would pass the checks above.
  EXPECT_NE(Open(Written(), 1, true), nullptr) << "a file of this program's own blocks";
  EXPECT_TRUE(messages_.empty());
}

TEST_F(PsdPathFiles, AnOpenedFileTakesTheNewDocumentsPaper) {
  std::uint32_t const kept = new_document_settings.new_picture_paper_color;
  new_document_settings.new_picture_paper_color = 0x00102030;
  canvas* opened = Open(Written(), 2);
  // Put back before the assertion, since a failing ASSERT leaves the function at once and would
  // carry the changed colour into later tests.
  new_document_settings.new_picture_paper_color = kept;
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->paper_color, 0x00102030u);
}

// A floating selection inside a layer is written dropped onto the layer's pixels; afterwards the
// layer, its floater and the undo list are as they were.
TEST_F(PsdPathFiles, AFloatingSelectionIsWrittenDroppedOntoItsLayer) {
  // The drop is made as an undoable step and taken back, so the undo list has to exist before the
  // model is built.
  ASSERT_TRUE(init_undo_vector(kUndoPoolCapacity));
  layer* paper = AddLayer(doc_, 0, 0, 10, 10, 0xFF0000FF);   // clear blue, 10 x 10
  layer* floater = AddLayer(paper, 2, 3, 4, 4, 0x00FF0000);  // opaque red inside it
  ASSERT_TRUE(paper && floater);
  AddLayer(doc_, 20, 20, 5, 5, 0x0000FF00);  // a second layer, so that layers are written
  // Taken just before the model is built; the same entry must be on top afterwards, or the user
  // would find a step they never made.
  undo_stack_entry* const before = top_undo_frame(doc_);
  psd::Document const model = psd_document_of(doc_, false);
  EXPECT_EQ(top_undo_frame(doc_), before) << "the drop left no step";
  ASSERT_GE(model.layers.size(), 2u);
  psd::Layer const& written = model.layers[1];  // after the background
  ASSERT_EQ(written.rect, (psd::Rect32{0, 0, 10, 10}));
  // Colour planes hold one byte per pixel, row after row, and the layer is 10 wide: row 3, column
  // 4 is at index 34.
  auto red_at = [&](int v, int h) { return written.colour[0][std::size_t(v * 10 + h)]; };
  EXPECT_EQ(red_at(3, 4), 255) << "the floater's red is in the record";
  EXPECT_EQ(red_at(0, 0), 0) << "the layer's own pixels around it";
  std::uint32_t pixel = 0;
  RIP_pb_get(paper->plane(kColourPlane), 3, 4, 1, &pixel);
  // The point checked here was covered by the floater in the written record, so the layer's first
  // value shows that the drop was undone.
  EXPECT_EQ(pixel, 0xFF0000FFu) << "the layer's pixels are given back";
  EXPECT_EQ(paper->first_member(), floater) << "the floater stays in its layer";
  release_undo_vector();
}

// The guides resource carries the grid's spacing in 1/32 pixel; an opened file gives it back to the
// grid, and a file without it leaves the grid's spacing cut to whole pixels.
TEST_F(PsdPathFiles, TheGridSpacingTravelsWithTheGuides) {
  // The grid is one global for the whole program, so the test keeps a copy and puts it back at the
  // end.
  grid_def const kept = global_grid_definition;
  global_grid_definition.spacingX = 12.5f;
  global_grid_definition.spacingY = 20.0f;
  // The spacing travels in the guides resource, and that is written only for a document that has
  // guides, so one guide is added. Its position is fixed point: 5 << 16 is 5 pixels.
  if (!doc_->guides) doc_->guides = new guide_record;
  auto* g = new one_guide_rec;
  g->position = 5 << 16;
  insqueue(doc_->guides->vertical.prev, g);
  psd::Bytes const bytes = Written();
  psd::Document read;
  ASSERT_TRUE(psd::read_document(bytes, read));
  // 12.5 * 32 = 400 and 20 * 32 = 640, so halves of a pixel survive as whole numbers.
  EXPECT_EQ(read.gridCycle[0], 400);
  EXPECT_EQ(read.gridCycle[1], 640);
  // A spacing unlike the file's, so that finding 12.5 and 20 afterwards can only come from the
  // open.
  global_grid_definition.spacingX = global_grid_definition.spacingY = 7.75f;
  ASSERT_NE(Open(bytes, 2), nullptr);
  EXPECT_EQ(global_grid_definition.spacingX, 12.5f);
  EXPECT_EQ(global_grid_definition.spacingY, 20.0f);
  // Without guides the next file has no such resource, and the open falls back to the spacing in
  // use, with 7.75 cut to 7.
  delete doc_->guides;  // its guides go with it
  doc_->guides = nullptr;
  global_grid_definition.spacingX = 7.75f;
  ASSERT_NE(Open(Written(), 2), nullptr);
  EXPECT_EQ(global_grid_definition.spacingX, 7.0f) << "no guides resource: the spacing cut to whole pixels";
  global_grid_definition = kept;
}

}  // namespace
