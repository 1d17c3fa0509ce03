// The portfolio libraries Jotterine ships: the pattern library's six patterns, the nozzle library's
// three nozzles of index ranks 1 to 3 whose grids fill their pictures, and the image portfolio's
// layer and group; each opens undamaged and every item makes a picture again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MaterialScratch.h"
#include "ScopedRestore.h"
#include "TestPaths.h"
#include "materials/portfolios/FloatingItems.h"
#include "materials/patterns/NozzleState.h"
#include "picture/model/Compositor.h"
#include "picture/model/Cruiser.h"
#include "picture/model/Picture.h"
#include "raster/RIP.h"

namespace {

// Starts the raster code and then the compositor once, before the first test of the program runs,
// since the cases below build pictures from the stored items.
class ShippedEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    ASSERT_TRUE(composite_init());
  }
};
// Registered while globals are initialised, so it is in place before the tests are run. GoogleTest
// takes ownership of the object and deletes it; deleting it here as well would free it twice.
auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ShippedEnvironment);

struct PortCloser {
  void operator()(portfolio_port* port) const { close_port_file(port); }
};
using Port = std::unique_ptr<portfolio_port, PortCloser>;
// Disposes of an instance through its base type, so one owner serves layers and groups alike. In
// the cases an `Item` is declared after its `Port` and so goes first, while the file is still
// open.
struct ItemDisposer {
  void operator()(cruiser* item) const { dispose_cruiser(item); }
};
using Item = std::unique_ptr<cruiser, ItemDisposer>;

// The shipped file, opened from a copy so that nothing the case does reaches the build's.
Port Shipped(const MaterialScratch& scratch, const std::string& name, std::uint32_t type) {
  // The copy has a fixed name, and copy_file throws if the target exists, so each scratch folder
  // serves for one call.
  const std::string copy = scratch.path("shipped");
  std::filesystem::copy_file(BinaryDir() + "/resources/" + name, copy);
  Port port(open_port_file(copy));
  EXPECT_TRUE(port);
  // The EXPECT above does not stop the function, so the header is read only if the file opened.
  // The caller tests the returned port again.
  if (port) {
    EXPECT_EQ(port->header.fileType, type);
  }
  return port;
}

struct Found {
  std::string name;
  attr_pointer at;
  short height, width;
};
// Lists items in the order of the walk, which the cases compare with fixed lists. Members of a
// group have item records too but lack the top-level flag, so "Tree" counts once. The values are
// copied because each body is released before the next is read.
std::vector<Found> TopLevel(portfolio_port* port) {
  std::vector<Found> found;
  start_attr_traversal(port);
  std::uint32_t type = 0;
  attr_pointer at;
  while (port_handle body = next_attr(port, type, at)) {
    if (type != kAttrItem) continue;
    const item_attr_record item = item_record_of(*body);
    if (item.flags & kItemTopLevel) found.push_back({item_name(item), at, item.height, item.width});
  }
  return found;
}

TEST(ShippedPortfolios, ThePatternLibraryHoldsSixPatternsWithoutHoles) {
  MaterialScratch scratch;
  Port port = Shipped(scratch, "Patterns/Patterns.ptl", kPortPatternLibrary);
  ASSERT_TRUE(port);
  const std::vector<Found> found = TopLevel(port.get());
  std::vector<std::string> names;
  for (const Found& f : found) names.push_back(f.name);
  EXPECT_EQ(names,
            (std::vector<std::string>{"Checker", "Ripples", "Red Brick", "Scales", "Tall Brick", "Bamboo"}));
  for (const Found& f : found) {
    SCOPED_TRACE(f.name);
    Item made(floating_item_instance(port.get(), f.at, true, 1, true, nullptr));
    ASSERT_TRUE(made);
    auto* p = static_cast<picture*>(made.get());
    EXPECT_EQ(p->bounds.bottom - p->bounds.top, f.height);
    // Every pixel of a pattern is opaque, so that it tiles without holes.
    std::vector<std::uint32_t> row(static_cast<std::size_t>(f.width));
    for (int y = 0; y < f.height; ++y) {
      ASSERT_TRUE(p->plane(kColourPlane)->pb_get(y, 0, f.width, row.data()));
      // The top byte is zero for an opaque pixel: 0x00FFFFFF gives 0 and passes, while 0x80FFFFFF
      // gives 0x80 and stops the case at this row.
      for (std::uint32_t pixel : row) ASSERT_EQ(pixel >> 24, 0u) << "row " << y;
    }
  }
}

TEST(ShippedPortfolios, TheNozzleLibraryHoldsNozzlesOfEachIndexRank) {
  MaterialScratch scratch;
  // Making a nozzle instance writes to the global nozzle state, so the state is kept here and put
  // back when the case ends.
  ScopedRestore<NozzleState> keep{nozzle_state};
  Port port = Shipped(scratch, "Nozzles/Nozzles.nzl", kPortNozzleLibrary);
  ASSERT_TRUE(port);
  // `items` holds the count for each rank in use, with zeros for the ranks a nozzle does not have.
  struct Expected {
    const char* name;
    std::uint16_t rank;
    std::uint16_t items[3];
  } const expected[] = {{"Dots", 1, {4, 0, 0}}, {"Leaves", 2, {3, 2, 0}}, {"Pebbles", 3, {2, 2, 2}}};
  const std::vector<Found> found = TopLevel(port.get());
  // Stops the case if the counts differ, since the loop uses one index for both lists.
  ASSERT_EQ(found.size(), std::size(expected));
  for (std::size_t i = 0; i < found.size(); ++i) {
    const Expected& e = expected[i];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(found[i].name, e.name);
    // Cleared before each instance, so that the values tested come from this nozzle and not from
    // the one before it.
    nozzle_state = NozzleState{};
    Item made(floating_item_instance(port.get(), found[i].at, true, 1, true, nullptr));
    ASSERT_TRUE(made);
    EXPECT_EQ(nozzle_state.index_rank, e.rank);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(nozzle_state.rank_items[r], e.items[r]);
    int count = 1;
    // Stops at the nozzle's rank so that the unused zeros do not clear the product: "Leaves" gives
    // 3 * 2 = 6 and "Pebbles" 2 * 2 * 2 = 8.
    for (int r = 0; r < e.rank; ++r) count *= e.items[r];
    EXPECT_EQ(nozzle_state.cols * nozzle_state.rows, count) << "the grid holds every item";
    // Columns times item width must give the whole picture width, so no strip is left over at the
    // right; the next line tests the same for the height.
    EXPECT_EQ(nozzle_state.cols * nozzle_state.item_width, found[i].width);
    EXPECT_EQ(nozzle_state.rows * nozzle_state.item_height, found[i].height);
  }
}

TEST(ShippedPortfolios, TheImagePortfolioHoldsALayerAndAGroup) {
  MaterialScratch scratch;
  Port port = Shipped(scratch, "Portfolio", kPortImagePortfolio);
  ASSERT_TRUE(port);
  const std::vector<Found> found = TopLevel(port.get());
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].name, "Sun");
  EXPECT_EQ(found[1].name, "Tree");
  Item sun(floating_item_instance(port.get(), found[0].at, true, 1, true, nullptr));
  ASSERT_TRUE(sun);
  EXPECT_FALSE(kind_of(sun.get()).group);
  Item tree(floating_item_instance(port.get(), found[1].at, true, 1, true, nullptr));
  ASSERT_TRUE(tree);
  // Has to stop the case on failure, because the next line treats the item as a group and reads
  // its members.
  ASSERT_TRUE(kind_of(tree.get()).group);
  EXPECT_EQ(countqueue(&as_group(tree.get())->members), 2);
  EXPECT_TRUE(pf_get_pict_resource(port.get(), "Tree").has_value()) << "a thumbnail to list";
}

}  // namespace
