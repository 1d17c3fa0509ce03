// Floating items: layers and groups stored in a portfolio file and made layers again, their
// thumbnails, replacing an item by name, and a failed save that keeps the item it would replace.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "MaterialAlerts.h"
#include "MaterialScratch.h"
#include "ScopedRestore.h"
#include "materials/portfolios/FloatingItems.h"
#include "materials/patterns/NozzleState.h"
#include "picture/model/Compositor.h"
#include "picture/model/GroupBounds.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/PictureWrap.h"
#include "picture/model/Sampling.h"
#include "picture/records/Frisket.h"
#include "raster/RIP.h"

namespace {

// Stores layers and groups in portfolio files with save_floating_item, makes them again with
// floating_item_instance, and compares pixels, record fields and the port header's counts with
// worked values. The attr_pointer that a save fills in carries the item's place to the load that
// follows. Cases that need a file build a MaterialScratch first and open the Port after it, so the
// port closes before the folder is removed. The environment here brings up the drawing code once,
// before the first case runs.
class FloatingEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    ASSERT_TRUE(composite_init());
  }
};
// GoogleTest takes ownership of the environment, so nothing here deletes it. Initialising a
// namespace-scope variable registers it early enough for RUN_ALL_TESTS to see it.
auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new FloatingEnvironment);

// Lets a unique_ptr close a port on each way out of a case, a failed ASSERT included. The deleter
// is not called for a null pointer, so a port that failed to open needs no special handling.
struct PortCloser {
  void operator()(portfolio_port* port) const { close_port_file(port); }
};
using Port = std::unique_ptr<portfolio_port, PortCloser>;
// Items are released with dispose_cruiser and not with delete. A load that gave null leaves an
// empty Item, which skips the call.
struct ItemDisposer {
  void operator()(cruiser* item) const { dispose_cruiser(item); }
};
using Item = std::unique_ptr<cruiser, ItemDisposer>;

// The file is always "lib" in the scratch folder, so cases can reopen it under that name, and a
// second call with the same scratch would meet the first file. A failed creation is reported but
// does not stop here, so the caller may receive an empty Port.
Port NewPort(const MaterialScratch& scratch) {
  EXPECT_TRUE(create_port_file(scratch.path("lib"), kPortImagePortfolio));
  return Port(open_port_file(scratch.path("lib")));
}

// The pixel the test layers hold at (x, y) of their stores, told apart by `seed`.
std::uint32_t PixelAt(int x, int y, int seed) {
  // x takes the low 10 bits, y the next 10 and the seed starts at bit 20, so x and y must stay
  // below 1024 and the seed below 16 to keep the fields apart. PixelAt(239, 120, 1) is 0xFF11E0EF:
  // 0x100000 for the seed, 0x1E000 for y and 0xEF for x.
  return 0xFF000000u | std::uint32_t(seed << 20) | std::uint32_t(y << 10) | std::uint32_t(x);
}

// A free-standing layer of height x width at `bounds`' top-left, every pixel PixelAt.
layer* Layer(short height, short width, int seed, short top = 0, short left = 0, const char* name = "layer") {
  // The caller owns the result: it goes either into an Item or into a group's member list.
  layer* l = make_picture_scrap(height, width, 0xFF000000);
  std::vector<std::uint32_t> row(static_cast<std::size_t>(width));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) row[std::size_t(x)] = PixelAt(x, y, seed);
    // Each call writes one whole row of the colour plane from the buffer, which is filled afresh
    // for each y.
    l->plane(kColourPlane)->pb_put(y, 0, width, row.data());
  }
  // Bounds and origin must agree: the origin is the place of the store's pixel (0, 0), and cases
  // subtract it from a document position to find the pixel in the store.
  l->bounds = Rect{top, left, short(top + height), short(left + width)};
  l->origin_v = top;
  l->origin_h = left;
  l->name = TKVStringUTF8(std::string(name));
  return l;
}

// Walks the item records of the port from the start and returns the names of the top-level ones in
// the order met. If `records` is given it receives the count of all the records, so a case can
// also see the members that have no entry of their own in the list.
std::vector<std::string> TopLevelNames(portfolio_port* port, int* records = nullptr) {
  std::vector<std::string> names;
  start_attr_traversal(port);
  std::uint32_t type = 0;
  attr_pointer at;
  int count = 0;
  while (port_handle body = next_attr(port, type, at)) {
    ++count;
    const item_attr_record item = item_record_of(*body);
    // Group members are stored as records without this flag. A group of three therefore counts as
    // four records but gives one name.
    if (item.flags & kItemTopLevel) names.push_back(item_name(item));
  }
  if (records) *records = count;
  return names;
}

// The blocks are 120 pixels on a side, so a width of 240 fills two columns exactly, while a height
// of 121 needs a second row for a single line of pixels. The two sizes cover both the exact fit
// and the overflow by one.
TEST(FloatingItems, ALayerOf121By240IsFourTilesAndReadsBackPixelForPixel) {
  MaterialScratch scratch;
  Port port = NewPort(scratch);
  Item source(Layer(121, 240, 1));
  attr_pointer at;
  ASSERT_TRUE(save_floating_item(port.get(), source.get(), "wide", true, 0, 0, at));
  EXPECT_EQ(port->header.items, 1);
  std::uint32_t type = 0;
  port_handle body = read_attr(port.get(), at, type);
  ASSERT_TRUE(body);
  const item_attr_record item = item_record_of(*body);
  EXPECT_EQ(item.flags, kItemTopLevel);
  EXPECT_EQ(item.height, 121);
  EXPECT_EQ(item.width, 240);
  EXPECT_EQ(item.rows, 2);
  EXPECT_EQ(item.columns, 2);
  EXPECT_EQ(item.field28, 65536);
  // The tile numbers follow the fixed part of the record, four bytes each: 2 rows by 2 columns
  // make 16 bytes.
  ASSERT_EQ(body->size(), std::size_t(kItemRecordFixed + 16));
  std::int32_t tiles[4];
  std::memcpy(tiles, body->data() + kItemRecordFixed, 16);
  // The second tile row holds one pixel row; the rest of it is white.
  std::vector<std::uint32_t> block(std::size_t(kPortBlockSide) * kPortBlockSide);
  // Tiles are listed row by row, so index 3 is the lower right one and its first pixel is the
  // item's (120, 120).
  ASSERT_TRUE(read_data_tile(port.get(), tiles[3], reinterpret_cast<std::uint8_t*>(block.data())));
  EXPECT_EQ(block[0], PixelAt(120, 120, 1));
  EXPECT_EQ(block[119], PixelAt(239, 120, 1));
  EXPECT_EQ(block[120], 0x00FFFFFFu);
  EXPECT_EQ(block.back(), 0x00FFFFFFu);

  // The argument is evaluated before reset closes the old port, so the file is opened anew while
  // the first port is still open. What the lookup finds was in place before that close.
  port.reset(open_port_file(scratch.path("lib")));
  ASSERT_TRUE(port);
  ASSERT_TRUE(lookup_FLOT_resource(port.get(), "wide", at));
  // The fourth argument comes back as the depth of the item made. The fifth asks for a layer; with
  // false, as further down, the result is a canvas.
  Item loaded(floating_item_instance(port.get(), at, true, 1, true, nullptr));
  ASSERT_TRUE(loaded);
  auto* l = static_cast<layer*>(loaded.get());
  EXPECT_EQ(l->name.ToUTF8(), "wide");
  EXPECT_EQ(l->depth, 1);
  EXPECT_EQ(l->bounds.bottom, 121);
  EXPECT_EQ(l->bounds.right, 240);
  int wrong = 0;
  // Mismatches are added up and checked once, so a broken load gives one failure and not up to
  // 29040 of them.
  for (int y = 0; y < 121; ++y)
    for (int x = 0; x < 240; ++x) wrong += load_pixel(l, short(x), short(y)) != PixelAt(x, y, 1);
  EXPECT_EQ(wrong, 0);

  // Held as a raw pointer because a canvas is released through Dispose and not through the Item
  // deleter.
  cruiser* made = floating_item_instance(port.get(), at, true, 1, false, nullptr);
  ASSERT_TRUE(made);
  auto* document = static_cast<canvas*>(made);
  EXPECT_EQ(document->height, 121);
  EXPECT_EQ(document->width, 240);
  EXPECT_EQ(load_pixel(document, 239, 120), PixelAt(239, 120, 1)) << "the item as a new document";
  EXPECT_EQ(load_pixel(document, 0, 0), PixelAt(0, 0, 1));
  document->Dispose();
}

// Both layers fit in one block, so the header's counts show the order of work: the new item takes
// a tile of its own before the old one's tile is given up. The file ends one tile longer with one
// tile free, and the item count stays at 1.
TEST(FloatingItems, SavingUnderATopLevelNameReplacesThatItem) {
  MaterialScratch scratch;
  Port port = NewPort(scratch);
  Item first(Layer(10, 10, 1)), second(Layer(20, 5, 2));
  attr_pointer at;
  ASSERT_TRUE(save_floating_item(port.get(), first.get(), "same", true, 0, 0, at));
  const std::int32_t tiles = port->header.tiles;
  ASSERT_TRUE(save_floating_item(port.get(), second.get(), "same", true, 0, 0, at));
  EXPECT_EQ(port->header.items, 1);
  EXPECT_EQ(TopLevelNames(port.get()), std::vector<std::string>{"same"});
  EXPECT_EQ(port->header.tiles, tiles + 1) << "the old item's tile is free again";
  EXPECT_EQ(port->header.freeTiles, 1);
  Item loaded(floating_item_instance(port.get(), at, true, 1, true, nullptr));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->bounds.bottom, 20);
  EXPECT_EQ(load_pixel(static_cast<picture*>(loaded.get()), 4, 19), PixelAt(4, 19, 2));
}

// The members' places are chosen so that the group reaches to the left of zero. Loading moves the
// whole group until its top left corner is at (0, 0), and the members keep their distances from
// one another.
TEST(FloatingItems, AGroupOfThreeIsFourRecordsAndComesBackInOrder) {
  MaterialScratch scratch;
  Port port = NewPort(scratch);
  Item group(make_empty_cruiser_group());
  const char* names[] = {"low", "middle", "high"};
  // Inserting after members.prev appends at the tail of the circular list, so the members stand in
  // the order of the calls.
  insqueue(as_group(group.get())->members.prev, Layer(10, 10, 1, 0, 0, names[0]));
  insqueue(as_group(group.get())->members.prev, Layer(10, 20, 2, 5, 20, names[1]));
  insqueue(as_group(group.get())->members.prev, Layer(10, 10, 3, 30, -5, names[2]));
  // Joins the members' bounds: top 0, left -5, bottom 40, right 40. It has to run after the last
  // insertion, as the saved places are relative to this rectangle's corner.
  compute_group_rect(as_group(group.get()));
  attr_pointer at;
  ASSERT_TRUE(save_floating_item(port.get(), group.get(), "trio", true, 0, 0, at));
  int records = 0;
  EXPECT_EQ(TopLevelNames(port.get(), &records), std::vector<std::string>{"trio"});
  EXPECT_EQ(records, 4);
  EXPECT_TRUE(pf_get_pict_resource(port.get(), "trio"));
  std::uint32_t type = 0;
  const item_attr_record record = item_record_of(*read_attr(port.get(), at, type));
  EXPECT_EQ(record.flags, kItemGroup | kItemTopLevel);
  // For a group, rows holds the number of members, and columns is 0 because the group has no tiles
  // itself.
  EXPECT_EQ(record.rows, 3);
  EXPECT_EQ(record.columns, 0);

  Item loaded(floating_item_instance(port.get(), at, true, 1, true, nullptr));
  ASSERT_TRUE(loaded);
  ASSERT_TRUE(kind_of(loaded.get()).group);
  std::vector<std::string> order;
  // The members' rectangles as top, left, bottom, right, each moved 5 to the right since the
  // group's left edge was at -5. The middle one goes from left 20 to 25 and from right 40 to 45.
  Rect expected[] = {{0, 5, 10, 15}, {5, 25, 15, 45}, {30, 0, 40, 10}};
  int index = 0;
  // The list is circular and its head is the group's own members field, so the walk ends on coming
  // back to that address.
  for (queue* q = as_group(loaded.get())->members.next; q != &as_group(loaded.get())->members; q = q->next) {
    auto* member = static_cast<cruiser*>(q);
    order.push_back(member->name.ToUTF8());
    // The group was loaded at depth 1, and its members lie one level deeper.
    EXPECT_EQ(member->depth, 2);
    const Rect& b = member->bounds;
    EXPECT_TRUE(b.top == expected[index].top && b.left == expected[index].left &&
                b.bottom == expected[index].bottom && b.right == expected[index].right)
        << order.back();
    ++index;
  }
  EXPECT_EQ(order, (std::vector<std::string>{"low", "middle", "high"}));
  auto* middle = static_cast<picture*>(static_cast<cruiser*>(as_group(loaded.get())->members.next->next));
  EXPECT_EQ(load_pixel(middle, 0, 0), PixelAt(0, 0, 2));
  EXPECT_EQ(load_pixel(middle, 19, 9), PixelAt(19, 9, 2));
  const Rect& all = loaded->bounds;
  EXPECT_TRUE(all.top == 0 && all.left == 0 && all.bottom == 40 && all.right == 45);
  // Deleting by the group's name takes the member records along. Each 10-line member used one
  // tile, which gives three free tiles and no records left.
  ASSERT_TRUE(delete_data_portfolio_item(port.get(), "trio"));
  EXPECT_EQ(port->header.freeTiles, 3);
  EXPECT_TRUE(TopLevelNames(port.get(), &records).empty());
  EXPECT_EQ(records, 0);
}

// Over a document, an item lands at its stored place moved by the point, as a floating layer whose
// mask and opacity the thumbnail of the image portfolio applies; saved again, it keeps that place.
TEST(FloatingItems, AnItemPlacedOnADocumentLandsAtItsPlaceMovedByThePoint) {
  MaterialScratch scratch;
  // Puts the global document pointer back even if an ASSERT leaves the case early, before the
  // lines that clear it.
  ScopedRestore<canvas*> keepDocument(canvas::main_buffer);
  canvas* document = make_picture(200, 300, TKVStringUTF8(), 0xFF000000, false);
  ASSERT_TRUE(document);
  canvas::main_buffer = document;
  Port port = NewPort(scratch);
  constexpr std::uint32_t kColour = 0x00336699;  // opaque
  // The scrap starts as one opaque colour, so the checks below depend only on where the pixels
  // land. The bounds and the origin are then set to the same corner, top 5 and left 10.
  Item source(make_picture_scrap(30, 40, kColour));
  source->bounds = Rect{5, 10, 35, 50};
  source->origin_v = 5;
  source->origin_h = 10;
  attr_pointer at;
  ASSERT_TRUE(save_floating_item(port.get(), source.get(), "placed", true, 0, 0, at));
  // A Point gives the vertical part first: 50 down and 60 to the right. The stored corner (5, 10)
  // thus lands at top 55 and left 70, and the size of 30 by 40 puts the bottom at 85 and the right
  // at 110.
  const Point where{50, 60};
  Item placed(floating_item_instance(port.get(), at, false, 1, true, &where));
  ASSERT_TRUE(placed);
  auto* l = static_cast<layer*>(placed.get());
  EXPECT_TRUE(l->floating);
  const Rect& b = l->bounds;
  EXPECT_TRUE(b.top == 55 && b.left == 70 && b.bottom == 85 && b.right == 110);
  // Subtracting the origin turns a document position into one in the layer's store. The two colour
  // checks take the item's first and last pixels, and the one after them the column just past its
  // right edge.
  EXPECT_EQ(load_pixel(l, short(70 - l->origin_h), short(55 - l->origin_v)), kColour);
  EXPECT_EQ(load_pixel(l, short(109 - l->origin_h), short(84 - l->origin_v)), kColour);
  EXPECT_EQ(load_pixel(l, short(110 - l->origin_h), short(84 - l->origin_v)) >> 24, 0xFFu)
      << "beyond the item";

  l->use_mask = 1;
  l->opacity = 65535;
  // The thumbnail is 32 x 32, addressed as row * 32 + column. The 40 columns shrink to 32 and the
  // 30 rows to 30 * 32 / 40 = 24, so rows 4 to 27 hold the item and rows 0 to 3 and 28 to 31 are
  // white.
  const std::vector<std::uint32_t> pict = make_floating_item_pict(l, true);
  // 30 x 40: 24 rows, 4 white above.
  EXPECT_EQ(pict[3 * 32 + 16], 0x00FFFFFFu);
  EXPECT_EQ(pict[4 * 32 + 16], kColour) << "an opaque pixel of an opaque layer stays";
  EXPECT_EQ(pict[27 * 32 + 31], kColour);
  EXPECT_EQ(pict[28 * 32 + 16], 0x00FFFFFFu);

  // A square path 2 pixels in from the item's left and 3 down, in the layer's store.
  auto* path = new frisket;
  path->flags = kFrisketRendered;
  path->npoints = 4;
  // Room for five x, y pairs of 8 bytes although npoints is 4: the last pair repeats the first
  // corner and closes the path.
  path->points = static_cast<std::int32_t*>(std::malloc(8 * 5));
  const int corners[5][2] = {{2, 3}, {12, 3}, {12, 13}, {2, 13}, {2, 3}};
  for (int i = 0; i < 5; ++i) {
    // Path points are 16.16 fixed point in the store's coordinates, so each corner is first moved
    // from the item's corner to its place in the store and then multiplied by 65536.
    path->points[2 * i] = (70 - l->origin_h + corners[i][0]) * 65536;
    path->points[2 * i + 1] = (55 - l->origin_v + corners[i][1]) * 65536;
  }
  insqueue(l->friskets.prev, path);
  ASSERT_TRUE(save_floating_item(port.get(), l, "again", true, 0, 0, at));
  std::uint32_t type = 0;
  const item_attr_record record = item_record_of(*read_attr(port.get(), at, type));
  // The record now holds the place after the move, horizontal before vertical: 10 + 60 = 70 and 5
  // + 50 = 55. The opacity follows in field20.
  EXPECT_EQ(record.field16, 70);
  EXPECT_EQ(record.field18, 55);
  EXPECT_EQ(record.field20, 65535);
  EXPECT_EQ(record.flags, kItemTopLevel | kItemMaskUsed);
  EXPECT_FALSE(record.paths.null());
  // The layer is disposed while its document is still current. With main_buffer cleared
  // afterwards, the next load has no document to place the item on.
  placed.reset();
  canvas::main_buffer = nullptr;
  Item back(floating_item_instance(port.get(), at, true, 1, true, nullptr));
  ASSERT_TRUE(back);
  EXPECT_EQ(static_cast<layer*>(back.get())->use_mask, 1);
  // Without a document the item's own corner is (0, 0) of the store, so (39, 29) is the last pixel
  // of the 30 by 40 item.
  EXPECT_EQ(load_pixel(static_cast<picture*>(back.get()), 39, 29), kColour);
  queue& paths = static_cast<picture*>(back.get())->friskets;
  ASSERT_FALSE(emptyqueue(&paths));
  auto* loadedPath = static_cast<frisket*>(paths.next);
  ASSERT_EQ(loadedPath->npoints, 4);
  // The path was saved from a layer at (70, 55) and comes back relative to the item's corner,
  // again 2 across and 3 down. Index 4 is the x of the third corner, 12.
  EXPECT_EQ(loadedPath->points[0], 2 * 65536) << "the path follows the item to its new place";
  EXPECT_EQ(loadedPath->points[1], 3 * 65536);
  EXPECT_EQ(loadedPath->points[4], 12 * 65536);
  document->Dispose();
}

// The longer side is scaled to 32 and the shorter in proportion, rounded down, then centred. For
// 100 x 50 that is 50 * 32 / 100 = 16 columns starting at (32 - 16) / 2 = 8; for 100 x 1 it is 32
// / 100 = 0 columns.
TEST(FloatingItems, ThumbnailsAreCentredOnTheLongerSide) {
  struct Case {
    short height, width;
    int top, left, rows, columns;  // the sampled area of the 32 x 32 picture
  } cases[] = {
      {100, 50, 0, 8, 32, 16},
      {50, 100, 8, 0, 16, 32},
      {32, 32, 0, 0, 32, 32},
      {100, 1, 0, 16, 32, 0},  // too narrow for one column: all white
  };
  for (const Case& c : cases) {
    Item l(make_picture_scrap(c.height, c.width, 0xFF000000));
    ASSERT_TRUE(l);
    const std::vector<std::uint32_t> pict = make_floating_item_pict(l.get(), false);
    ASSERT_EQ(pict.size(), 1024u);
    int wrong = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const bool inside = y >= c.top && y < c.top + c.rows && x >= c.left && x < c.left + c.columns;
        // The scrap was filled with 0xFF000000, yet 0 is expected inside: with the second argument
        // false, the thumbnail gives the colour with its top byte clear.
        wrong += pict[std::size_t(y * 32 + x)] != (inside ? 0u : 0x00FFFFFFu);
      }
    EXPECT_EQ(wrong, 0) << c.height << " x " << c.width;
  }
}

// The records are written by hand with add_attr_record, because they must be present in the file
// and still not be loadable. A zero in either dimension is enough for a null result.
TEST(FloatingItems, AnItemWithoutASizeOrNotAnItemGivesNothing) {
  MaterialScratch scratch;
  Port port = NewPort(scratch);
  struct Case {
    short height, width;
  } cases[] = {{0, 10}, {10, 0}, {0, 0}};
  for (const Case& c : cases) {
    item_attr_record item;
    item.flags = kItemTopLevel;
    item.height = c.height;
    item.width = c.width;
    attr_pointer at;
    // Only the fixed part of the record is written, with no tile list after it. The check makes
    // sure the null below comes from the size and not from a record that was never added.
    ASSERT_GE(
        add_attr_record(port.get(), reinterpret_cast<std::uint8_t*>(&item), kItemRecordFixed, at, kAttrItem),
        0);
    EXPECT_EQ(floating_item_instance(port.get(), at, true, 1, true, nullptr), nullptr)
        << c.height << " x " << c.width;
  }
  // An attribute that exists but has another type: its address is good, so the load must look at
  // the type before reading the bytes as an item record.
  std::vector<std::uint8_t> thumbnail(4096);
  attr_pointer at;
  add_attr_record(port.get(), thumbnail.data(), 4096, at, kAttrThumbnail);
  EXPECT_EQ(floating_item_instance(port.get(), at, true, 1, true, nullptr), nullptr);
  EXPECT_EQ(floating_item_instance(port.get(), kNullAttrPointer, true, 1, true, nullptr), nullptr);
}

// A nozzle library's item keeps the current nozzle's layout and gives it back when loaded; an item
// whose items have no size can give no grid and is refused.
TEST(FloatingItems, NozzleItemsCarryTheNozzleLayout) {
  MaterialScratch scratch;
  // Saving reads the global nozzle state and loading writes it, so the case has to put it back.
  ScopedRestore<NozzleState> keepNozzle(nozzle_state);
  ASSERT_TRUE(create_port_file(scratch.path("nozzles"), kPortNozzleLibrary));
  Port port(open_port_file(scratch.path("nozzles")));
  ASSERT_TRUE(port);
  struct Case {
    short itemWidth, itemHeight;
    bool loads;
  } cases[] = {{30, 20, true}, {0, 20, false}, {30, 0, false}};
  // The state is filled before the save and blanked before the load, so the values checked at the
  // end of the loop can come only from the file.
  for (const Case& c : cases) {
    nozzle_state = NozzleState{};
    nozzle_state.rank_items[0] = 4;
    nozzle_state.rank_items[1] = 3;
    nozzle_state.rank_items[2] = 2;
    nozzle_state.index_rank = 3;
    nozzle_state.item_width = c.itemWidth;
    nozzle_state.item_height = c.itemHeight;
    nozzle_state.grid = true;
    // The layer is 60 high and 120 wide. With items of 30 x 20 this gives 120 / 30 = 4 columns and
    // 60 / 20 = 3 rows, which loading works out; a zero width or height would be the divisor here.
    Item source(Layer(60, 120, 1));
    attr_pointer at;
    // The save succeeds for the sizes of zero too; it is the load that refuses them.
    ASSERT_TRUE(save_floating_item(port.get(), source.get(), "hose", true, 0, 0, at));
    nozzle_state = NozzleState{};
    Item loaded(floating_item_instance(port.get(), at, true, 1, true, nullptr));
    EXPECT_EQ(bool(loaded), c.loads) << c.itemWidth << " x " << c.itemHeight;
    if (!c.loads) continue;
    EXPECT_EQ(nozzle_state.rank_items[0], 4);
    EXPECT_EQ(nozzle_state.rank_items[1], 3);
    EXPECT_EQ(nozzle_state.rank_items[2], 2);
    EXPECT_EQ(nozzle_state.index_rank, 3);
    EXPECT_EQ(nozzle_state.item_width, 30);
    EXPECT_EQ(nozzle_state.item_height, 20);
    EXPECT_TRUE(nozzle_state.grid);
    EXPECT_EQ(nozzle_state.cols, 4);
    EXPECT_EQ(nozzle_state.rows, 3);
  }
  EXPECT_EQ(port->header.items, 1) << "each save replaced the one before";
}

// A pattern item keeps how its picture tiles: the type, the offset and the two further values
// come back with the pattern flag; an image portfolio keeps none of them.
TEST(FloatingItems, PatternItemsKeepHowTheyTile) {
  MaterialScratch scratch;
  ASSERT_TRUE(create_port_file(scratch.path("patterns"), kPortPatternLibrary));
  Port patterns(open_port_file(scratch.path("patterns")));
  Port portfolio = NewPort(scratch);
  ASSERT_TRUE(patterns && portfolio);
  // Each row gives enabled, mode, shift and the two extra values. The last row has a negative
  // value and one too large for a byte, so sign and width must both survive the file.
  const picture_wrap cases[] = {
      {true, 1, 0, {0, 0}},
      {true, 2, 38, {5, 7}},
      {true, 3, 119, {-3, 300}},
  };
  for (const picture_wrap& c : cases) {
    Item source(Layer(90, 75, 1));
    // The wrap is set on the source once, and the same source then goes into both files, so any
    // difference between the two loads comes from the kind of library.
    set_wrap(static_cast<picture*>(source.get()), c);
    attr_pointer at;
    ASSERT_TRUE(save_floating_item(patterns.get(), source.get(), "tile", true, 0, 0, at));
    Item loaded(floating_item_instance(patterns.get(), at, true, 1, true, nullptr));
    ASSERT_TRUE(loaded);
    const picture_wrap back = wrap_of(static_cast<picture*>(loaded.get()));
    EXPECT_TRUE(back.enabled) << "type " << c.mode;
    EXPECT_EQ(back.mode, c.mode);
    EXPECT_EQ(back.shift, c.shift) << "type " << c.mode;
    EXPECT_EQ(back.extra[0], c.extra[0]);
    EXPECT_EQ(back.extra[1], c.extra[1]);

    ASSERT_TRUE(save_floating_item(portfolio.get(), source.get(), "tile", true, 0, 0, at));
    Item plain(floating_item_instance(portfolio.get(), at, true, 1, true, nullptr));
    ASSERT_TRUE(plain);
    const picture_wrap none = wrap_of(static_cast<picture*>(plain.get()));
    EXPECT_FALSE(none.enabled);
    EXPECT_EQ(none.mode, 0);
    EXPECT_EQ(none.shift, 0);
  }
}

// A file that cannot grow: the new item's tiles cannot be had, and the item it was to replace
// stays whole.
TEST(FloatingItems, AFailedSaveKeepsTheItemOfThatName) {
  // The old item needs one tile and the 300 x 300 one needs 3 x 3 = 9. The save must get all its
  // new tiles before it touches the old item, or the failure would lose both.
  MaterialScratch scratch;
  Port port = NewPort(scratch);
  Item old(Layer(10, 10, 1)), bigger(Layer(300, 300, 2));
  attr_pointer at;
  ASSERT_TRUE(save_floating_item(port.get(), old.get(), "keep", true, 0, 0, at));
  const std::int32_t tiles = port->header.tiles;
  // Takes the alert that the failed save shows, so the case does not wait on a dialog and can
  // check which one it was.
  MaterialAlerts alerts;
  rlimit limit;
  getrlimit(RLIMIT_FSIZE, &limit);
  // By default SIGXFSZ ends the process. When it is ignored, a write past the limit returns an
  // error that the code under test can handle.
  auto* const previous = signal(SIGXFSZ, SIG_IGN);
  rlimit limited = limit;
  // Sets the limit at the end of the last tile in the file: existing tiles can be rewritten, but
  // no new one can be added. Only the soft limit changes, so the process may raise it again.
  limited.rlim_cur = rlim_t(tiles) * kPortTileSize;
  setrlimit(RLIMIT_FSIZE, &limited);
  const bool saved = save_floating_item(port.get(), bigger.get(), "keep", true, 0, 0, at);
  // The limit is lifted before the signal's handling is put back and before any check runs, since
  // it holds for each file the process writes, the test's own output included.
  setrlimit(RLIMIT_FSIZE, &limit);
  signal(SIGXFSZ, previous);
  EXPECT_FALSE(saved);
  // `at` still held the old item's place from the first save, so the failed save must have cleared
  // it.
  EXPECT_TRUE(at.null());
  EXPECT_EQ(alerts.shown, std::vector<short>{kAlertItemNotStored});
  EXPECT_EQ(port->header.items, 1);
  EXPECT_EQ(port->header.tiles, tiles);
  // Reopening checks the file itself and not just the counts in the open port's header.
  port.reset(open_port_file(scratch.path("lib")));
  ASSERT_TRUE(port);
  ASSERT_TRUE(lookup_FLOT_resource(port.get(), "keep", at));
  Item loaded(floating_item_instance(port.get(), at, true, 1, true, nullptr));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->bounds.bottom, 10);
  EXPECT_EQ(load_pixel(static_cast<picture*>(loaded.get()), 9, 9), PixelAt(9, 9, 1));
}

}  // namespace
