// The pictures of library cells by kind: each kind's companion read from a library file that was
// written and opened again, the icon square showing its colour; damaged pictures and items
// without one drawing the placeholder; and a look that has only its older picture copied with a
// new one.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "LibraryFixtures.h"
#include "MaterialAlerts.h"
#include "MaterialScratch.h"
#include "base/BigEndian.h"
#include "base/ResourceStore.h"
#include "documents/pict/PictFiles.h"
#include "materials/libraries/GlobalLibraries.h"
#include "materials/libraries/LibraryGrid.h"
#include "materials/libraries/LibraryItemPictures.h"
#include "materials/libraries/LibraryKinds.h"
#include "materials/libraries/MoverItems.h"
#include "picture/records/Frisket.h"
#include "platform/surfaces/Surface.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"
#include "selection/frisket_test_support.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/PackedFriskets.h"

namespace {

using platform::fourCharCode;
using platform::ResourceStore;
using Bytes = std::vector<std::uint8_t>;

ResourceStore& Store() { return ResourceStore::Instance(); }

// Packs the first four characters with the first one in the top byte, so "PICT" becomes
// 0x50494354. The cast to std::uint8_t keeps a character above 127 from sign-extending into the
// bytes over it. The text must hold at least four characters, as its length is not checked.
std::uint32_t Code(const char* text) {
  return std::uint32_t(std::uint8_t(text[0])) << 24 | std::uint32_t(std::uint8_t(text[1])) << 16 |
         std::uint32_t(std::uint8_t(text[2])) << 8 | std::uint8_t(text[3]);
}

// Two colours far apart in every channel, so a cell that shows the wrong picture cannot pass for
// the right one.
constexpr std::uint32_t kTeal = 0x208080, kRust = 0xB04020;

// A stored 'PIKT' of side x side pixels of one colour; `rows` overrides its rectangle's height.
Bytes StoredPikt(int side, std::uint32_t rgb, int rows = -1) {
  // Eight bytes of rectangle, then four per pixel. The size follows `side` and ignores `rows`,
  // which is how a picture can promise more than it holds: side 30 with rows 31 announces 3720
  // bytes of pixels and carries 3600.
  Bytes b(8 + std::size_t(side) * side * 4);
  // The order is top, left, bottom, right, stored big-endian like the pixels after it.
  const std::uint16_t rect[4] = {0, 0, std::uint16_t(rows < 0 ? side : rows), std::uint16_t(side)};
  for (int i = 0; i < 4; ++i) platform::storeBE16(b.data() + 2 * i, rect[i]);
  for (std::size_t at = 8; at < b.size(); at += 4) platform::storeBE32(b.data() + at, rgb);
  return b;
}

// A version 2 picture of one direct-bits image of one colour.
Bytes PlainPict(int side, std::uint32_t rgb) {
  const auto header = pict_header(side, side, side, 72);
  Bytes out(header.begin(), header.end());
  // One row is four planes of `side` bytes laid end to end: a zero plane, then red, green and
  // blue.
  Bytes planes(std::size_t(side) * 4), packed;
  for (int v = 0; v < side; ++v) {
    for (int h = 0; h < side; ++h) {
      planes[std::size_t(h)] = 0;
      planes[std::size_t(side + h)] = std::uint8_t(rgb >> 16);
      planes[std::size_t(2 * side + h)] = std::uint8_t(rgb >> 8);
      planes[std::size_t(3 * side + h)] = std::uint8_t(rgb);
    }
    // Rows are packed one at a time, so the buffer has to be emptied before the next row is
    // appended to it.
    packed.clear();
    pict_pack_bits(planes, packed);
    // The packed length goes in front of the row as a single byte. This holds for the 16 pixel
    // pictures used here, whose rows are 64 bytes before packing; a length over 255 would be cut
    // off.
    out.push_back(std::uint8_t(packed.size()));
    out.insert(out.end(), packed.begin(), packed.end());
  }
  // Opcodes of a version 2 picture start on even offsets, so an odd length is padded before the
  // end-of-picture opcode 0x00FF.
  if (out.size() & 1) out.push_back(0);
  out.push_back(0x00);
  out.push_back(0xFF);
  // The first two bytes are the picture's size. They are filled in last, once the padding and the
  // end opcode have been counted.
  platform::storeBE16(out.data(), std::uint16_t(out.size()));
  return out;
}

// A 'LITP' picture as the store hands it over: format 1, the rectangle, then RGB bytes.
Bytes Litp(int rows, int columns, std::uint32_t rgb, std::size_t cut = 0) {
  // Five 16-bit words make the 10 bytes in front, and a pixel takes three bytes: 20 rows of 24
  // columns give 1450 bytes.
  Bytes b(10 + std::size_t(rows) * columns * 3);
  const std::int16_t w[5] = {1, 0, 0, std::int16_t(rows), std::int16_t(columns)};
  // Copied as they lie in memory, so the words are in host order, unlike the big-endian ones of
  // StoredPikt.
  std::memcpy(b.data(), w, sizeof w);
  for (std::size_t at = 10; at + 2 < b.size(); at += 3) {
    b[at] = std::uint8_t(rgb >> 16);
    b[at + 1] = std::uint8_t(rgb >> 8);
    b[at + 2] = std::uint8_t(rgb);
  }
  // Shortens the data while the rectangle keeps its full size: a cut of 7 leaves 1433 of the 1440
  // pixel bytes.
  b.resize(b.size() - cut);
  return b;
}

// A 64 x 64 script thumbnail in host order.
Bytes Thumbnail(std::uint32_t rgb) {
  Bytes b(8 + 64 * 64 * 4);
  const std::int16_t rect[4] = {0, 0, 64, 64};
  std::memcpy(b.data(), rect, sizeof rect);
  for (std::size_t at = 8; at < b.size(); at += 4) std::memcpy(&b[at], &rgb, 4);
  return b;
}

// A stored selection: one square outline.
Bytes SquarePaths() {
  queue q;
  initqueue(&q);
  // Inserting after q.prev puts the outline at the tail of the ring.
  insqueue(q.prev, frisket_test::Outline({{0, 0}, {20, 0}, {20, 20}, {0, 20}}));
  frisket_bounds_queue(&q, false);
  char** block = pack_frisket_queue(&q, 0, false);
  Bytes bytes;
  if (block) {
    // The bytes are copied out before the block is disposed of. If packing gave no block, the
    // result stays empty.
    bytes.assign(reinterpret_cast<std::uint8_t*>(*block),
                 reinterpret_cast<std::uint8_t*>(*block) + GetHandleSize(block));
    FullDisposeHandle(block);
  }
  // The queue head is local, but the outlines are on the heap. Each one is unlinked before it is
  // deleted, so q.next is valid on the next turn.
  while (!emptyqueue(&q)) {
    queue* e = q.next;
    remqueue(e);
    delete static_cast<frisket*>(e);
  }
  return bytes;
}

struct Res {
  const char* type;
  std::int16_t id;
  const char* name;  // null: unnamed
  Bytes data;
};

// Writes small libraries to a scratch folder, opens them again and draws one cell from them. Files
// stay open until TearDown, so a test that makes several libraries has to give them different
// names.
class LibraryItemPictures : public ::testing::Test {
 protected:
  // A library file holding the resources, written, closed and opened again.
  std::int16_t Library(const std::string& file, const std::vector<Res>& resources) {
    const std::string path = scratch.path(file);
    {
      platform::CurrentResourceFileScope keep;
      // A file left under this name would otherwise be in the way of CreateFile; removing one that
      // is not there is no error.
      std::filesystem::remove(path);
      EXPECT_EQ(Store().CreateFile(path), platform::kResOK);
      const std::int16_t made = Store().OpenFile(path, platform::kResPermReadWrite);
      for (const Res& r : resources)
        EXPECT_TRUE(Store().Add(r.data, Code(r.type), r.id,
                                r.name ? std::optional<std::string>(r.name) : std::nullopt));
      // The file is closed before it is opened again, so the tests read what was stored and not
      // what the writer still had in memory.
      Store().CloseFile(made);
    }
    bool wasOpen = false;
    const std::int16_t opened = open_library_rsrc_file(path, wasOpen);
    // A failed open is recorded too, as -1, which TearDown skips.
    opened_.push_back(opened);
    return opened;
  }
  void TearDown() override {
    for (std::int16_t file : opened_)
      if (file != -1) Store().CloseFile(file);
  }
  // The colour at the middle of the icon square of a cell drawn for `name`.
  static std::uint32_t IconMiddle(short kind, const LibrarySource& source, const std::string& name) {
    platform::Surface cell(40, 55);
    {
      // The context lives in a block of its own, so it is gone before the pixel is read from the
      // surface.
      platform::CairoContext cr(cell);
      draw_library_item_icon(cr, kind, source, name, {0, 0, 40, 55}, false, false);
    }
    // The top byte of the pixel is masked off, leaving 0xRRGGBB to compare with the colour
    // constants.
    return cell.pixel(20, 20) & 0xFFFFFF;
  }

  MaterialScratch scratch;
  MaterialAlerts alerts;
  std::vector<std::int16_t> opened_;
};

// The first resource of a case is the item and the rest are its companions. The script case has
// two thumbnails: the one sharing the item's id 5 is teal and unnamed, the one sharing its name is
// rust under id 6. Teal in the middle therefore shows that the id decides and not the name.
TEST_F(LibraryItemPictures, EachKindShowsItsOwnPicture) {
  struct Case {
    const char* what;
    short kind;
    std::vector<Res> resources;
    std::uint32_t middle;  // kTeal: the picture's colour; 0: black paths on white
  } cases[] = {
      {"paper icon",
       kLibraryKindPapers,
       {{"QZPG", 128, "Laid", {1, 2}}, {"QZPI", 128, "Laid", libraryfixtures::PlainIcon(kTeal)}},
       kTeal},
      {"selection paths", kLibraryKindSelections, {{"QZKT", 128, "Box", SquarePaths()}}, 0},
      {"look preview",
       kLibraryKindLooks,
       {{"BLKS", 1, "Wash", {1}}, {"PIKT", 300, "Wash", StoredPikt(65, kTeal)}},
       kTeal},
      {"look's older picture",
       kLibraryKindLooks,
       {{"BLKS", 1, "Wash", {1}}, {"PICT", 300, "Wash", PlainPict(16, kTeal)}},
       kTeal},
      {"script thumbnail by id",
       kLibraryKindScripts,
       {{"RECS", 5, "Run", {1}},
        {"SESP", 5, nullptr, Thumbnail(kTeal)},
        {"SESP", 6, "Run", Thumbnail(kRust)}},
       kTeal},
      {"lighting picture",
       kLibraryKindLightings,
       {{"LITE", 128, "Noon", {1}}, {"LITP", 128, "Noon", Litp(20, 24, kTeal)}},
       kTeal},
      {"weave icon",
       kLibraryKindWeaves,
       {{"WEAV", 128, "Twill", {1}}, {"QZWI", 128, "Twill", libraryfixtures::PlainIcon(kTeal)}},
       kTeal},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::int16_t file = Library("k" + std::to_string(++n) + ".lib", c.resources);
    ASSERT_NE(file, -1) << c.what;
    const std::string name = c.resources.front().name;
    const std::uint32_t middle = IconMiddle(c.kind, {file}, name);
    if (c.middle == 0) {
      EXPECT_LT(middle & 0xFF, 0x40u) << c.what << ": the square's inside is black";
      platform::Surface cell(40, 55);
      {
        platform::CairoContext cr(cell);
        draw_library_item_icon(cr, c.kind, {file}, name, {0, 0, 40, 55}, false, false);
      }
      EXPECT_EQ(cell.pixel(6, 6) & 0xFFFFFF, 0xFFFFFFu) << c.what << ": white around the paths";
    } else {
      // Compares channel by channel with a slack of 6, as scaling and drawing may shift a value a
      // little. 0x238380 counts as 0x208080; 0x208088 does not, being 8 off in blue.
      const auto near = [](std::uint32_t a, std::uint32_t b) {
        for (int shift : {0, 8, 16})
          if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 6) return false;
        return true;
      };
      EXPECT_TRUE(near(middle, c.middle)) << c.what << ": " << std::hex << middle;
    }
  }
}

// Pictures that promise more than they hold, of the wrong form or missing draw the placeholder
// (never the colour, never a read past the end).
TEST_F(LibraryItemPictures, DamagedOrMissingPicturesDrawThePlaceholder) {
  // The rectangle says 31 rows of 30 pixels, one row more than the data holds.
  Bytes shortPikt = StoredPikt(30, kTeal, 31);
  Bytes badLitp = Litp(20, 24, kTeal);
  // The format word is in host order, so on a little-endian machine its low byte is byte 0 and the
  // word becomes 2.
  badLitp[0] = 2;  // another format
  struct Case {
    const char* what;
    short kind;
    std::vector<Res> resources;
  } cases[] = {
      {"look preview shorter than its rectangle",
       kLibraryKindLooks,
       {{"BLKS", 1, "Wash", {1}}, {"PIKT", 300, "Wash", shortPikt}}},
      {"look without pictures", kLibraryKindLooks, {{"BLKS", 1, "Wash", {1}}}},
      {"look picture that is no picture",
       kLibraryKindLooks,
       {{"BLKS", 1, "Wash", {1}}, {"PICT", 300, "Wash", {0, 12, 1, 2, 3}}}},
      {"lighting picture cut short",
       kLibraryKindLightings,
       {{"LITE", 128, "Noon", {1}}, {"LITP", 128, "Noon", Litp(20, 24, kTeal, 7)}}},
      {"lighting picture of another format",
       kLibraryKindLightings,
       {{"LITE", 128, "Noon", {1}}, {"LITP", 128, "Noon", badLitp}}},
      {"script thumbnail of another id",
       kLibraryKindScripts,
       {{"RECS", 5, "Run", {1}}, {"SESP", 6, "Run", Thumbnail(kTeal)}}},
      {"selection of an older bare point list", kLibraryKindSelections, {{"QZKT", 128, "Box", Bytes(24, 0)}}},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::int16_t file = Library("d" + std::to_string(++n) + ".lib", c.resources);
    ASSERT_NE(file, -1) << c.what;
    const std::uint32_t middle = IconMiddle(c.kind, {file}, c.resources.front().name);
    // Accepts white and two neighbouring greys one step apart, which rounding can swap. Teal, the
    // colour of the damaged pictures, fails.
    EXPECT_TRUE(middle == 0xFFFFFF || middle == 0xBFBFBF || middle == 0xC0C0C0)
        << c.what << ": " << std::hex << middle;
  }
}

// A look that has only the older 'PICT' travels with a 'PIKT' made from it, which the cell then
// shows; the original keeps its picture.
TEST_F(LibraryItemPictures, ALookWithOnlyItsOlderPictureIsCopiedWithANewOne) {
  const std::int16_t src =
      Library("Old.blk", {{"BLKS", 1, "Wash", {9, 9}}, {"PICT", 300, "Wash", PlainPict(16, kRust)}});
  const std::int16_t dst = Library("New.blk", {});
  ASSERT_TRUE(copy_item(kLibraryKindLooks, src, dst, "Wash"));
  platform::CurrentResourceFileScope use(dst);
  platform::ResourceHandle pikt = Store().GetOneNamed(fourCharCode("PIKT"), "Wash");
  ASSERT_TRUE(pikt);
  // The picture is read after the handle has been released, so it has to hold its own pixels.
  const std::optional<ItemPicture> picture = picture_from_stored_pikt(pikt->data);
  Store().Release(pikt);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 16);
  EXPECT_EQ(picture->height, 16);
  // Pixel 100 is column 4 of row 6 in a 16 pixel wide picture. The match is exact, without the
  // slack the drawn cells get, because nothing has been scaled.
  EXPECT_EQ(picture->pixels[100], kRust);
  platform::ResourceHandle pict = Store().GetOneNamed(fourCharCode("PICT"), "Wash");
  EXPECT_FALSE(pict) << "the older picture is not copied";
  if (pict) Store().Release(pict);
}

}  // namespace
