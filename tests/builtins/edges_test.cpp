// The burn, tear and bevel layers' record: the factory defaults of each kind, saved defaults kept
// per kind, the fields that stay in the writer's order, and the three kinds registered; the host's
// render request leaves their pixels alone.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "builtins/edges/BurnAndTear.h"
#include "builtins/frame/BuiltinFrame.h"
#include "builtins_fixture.h"
#include "picture_test_support.h"
#include "plugins/FloaterSuite.h"
#include "plugins/PluginResults.h"
#include "raster/MemoryHelpers.h"

using namespace builtintest;
using namespace BurnAndTear;

namespace {

// Named blocks kept in memory in place of the settings file.
struct MemoryStore : DefaultsStore {
  std::map<int, std::pair<std::string, std::vector<uint8_t>>> blocks;
  int next = 1;
  bool add(const std::string& name, const std::vector<uint8_t>& data, int& id) override {
    id = next++;
    blocks[id] = {name, data};
    return true;
  }
  bool find(const std::string& name, std::vector<uint8_t>& data) const override {
    for (auto const& [id, b] : blocks)
      if (b.first == name) {
        data = b.second;
        return true;
      }
    return false;
  }
  std::vector<int> ids_of(const std::string& name) const override {
    std::vector<int> out;
    for (auto const& [id, b] : blocks)
      if (b.first == name) out.push_back(id);
    return out;
  }
  void remove(int id) override { blocks.erase(id); }
  bool flush() override { return true; }
};

std::vector<char> Fresh(int32_t kind) {
  std::vector<char> r(kRecordSize, 0);
  builtin::write_native32(r.data() + kKind, kind);
  return r;
}

class EdgeRecords : public BuiltinHost {
 protected:
  void SetUp() override {
    BuiltinHost::SetUp();
    saved_store = defaults_store();
    defaults_store() = &store;
  }
  void TearDown() override {
    defaults_store() = saved_store;
    BuiltinHost::TearDown();
  }
  MemoryStore store;
  DefaultsStore* saved_store = nullptr;
};

TEST_F(EdgeRecords, EachKindStartsFromItsFactoryDefaults) {
  struct Case {
    int32_t kind;
    size_t offset;
    int width;
    int32_t value;
  };
  Case const cases[] = {
      {kBurn, 26, 1, 0},           {kTear, 26, 1, 1},           {kBevel, 26, 1, 0},
      {kBurn, 28, 4, 13107},       {kTear, 28, 4, 13107},       {kBevel, 28, 4, 16384},
      {kBurn, 32, 4, 3276},        {kBurn, 40, 2, 49344},       {kTear, 42, 2, 52685},
      {kBevel, 44, 2, 4112},       {kBevel, 48, 4, 65536},      {kBevel, 52, 4, 120 * 65536},
      {kTear, 52, 4, 0},           {kBevel, 76, 4, 45 * 65536}, {kBevel, 92, 2, 61680},
      {kBevel, 96, 4, 60 * 65536}, {kBevel, 100, 4, 32768},     {kBurn, 100, 4, 0},
      {kBurn, 14, 2, -1},          {kTear, 16, 2, -1},          {kBevel, 10, 1, 1},
      {kBurn, 24, 1, 1},           {kBevel, 60, 4, 0},
  };
  for (Case const& c : cases) {
    std::vector<char> r = Fresh(c.kind);
    ASSERT_EQ(set_defaults(r.data()), 0);
    int32_t const got = c.width == 1   ? int32_t(uint8_t(r[c.offset]))
                        : c.width == 2 ? int32_t(builtin::read_native16(r.data() + c.offset))
                                       : builtin::read_native32(r.data() + c.offset);
    int32_t const want = c.width == 2 ? int32_t(int16_t(uint16_t(c.value))) : c.value;
    EXPECT_EQ(got, want) << "kind " << c.kind << " at " << c.offset;
  }
  // Another kind gets the common settings only, and 'PARM'.
  std::vector<char> odd = Fresh(7);
  EXPECT_EQ(set_defaults(odd.data()), kPluginBadParameter);
  EXPECT_EQ(odd[kPreview], 1);
  EXPECT_EQ(builtin::read_native32(odd.data() + kMargin), 0);
}

TEST_F(EdgeRecords, SavedDefaultsBelongToTheirKind) {
  std::vector<char> tear = Fresh(kTear);
  ASSERT_EQ(set_defaults(tear.data()), 0);
  builtin::write_native32(tear.data() + kMargin, 40000);
  builtin::write_native16(tear.data() + kRows, 77);  // sizes are not defaults
  save_defaults(tear.data());
  std::vector<char> next = Fresh(kTear);
  ASSERT_EQ(set_defaults(next.data()), 0);
  EXPECT_EQ(builtin::read_native32(next.data() + kMargin), 40000);
  EXPECT_EQ(builtin::read_native16(next.data() + kRows), 0);
  EXPECT_EQ(builtin::read_native32(next.data() + kKind), kTear);
  // The burn keeps its factory defaults.
  std::vector<char> burn = Fresh(kBurn);
  ASSERT_EQ(set_defaults(burn.data()), 0);
  EXPECT_EQ(builtin::read_native32(burn.data() + kMargin), 13107);
  // A saved record cut short counts as none.
  char** short_record = FullNewHandle(20);
  ASSERT_EQ(kdwSetDefaults(reinterpret_cast<const unsigned char*>("\x14KDW ZW Bevel Floater"), short_record),
            0);
  FullDisposeHandle(short_record);
  std::vector<char> bevel = Fresh(kBevel);
  EXPECT_EQ(get_saved_defaults(bevel.data()), kPluginCannot);
  ASSERT_EQ(set_defaults(bevel.data()), 0);
  EXPECT_EQ(builtin::read_native32(bevel.data() + kMargin), 16384);
}

TEST_F(EdgeRecords, KindAndLayerStayInTheWritersOrderAtRest) {
  std::vector<char> r = Fresh(kBevel);
  ASSERT_EQ(set_defaults(r.data()), 0);
  std::vector<char> const native = r;
  swap_bytes_floater_data(r.data());
  EXPECT_EQ(builtin::read_native32(r.data() + kKind), kBevel);
  EXPECT_EQ(uint8_t(r[kMargin]), 0);  // 16384 big-endian: 00 00 40 00
  EXPECT_EQ(uint8_t(r[kMargin + 2]), 0x40);
  swap_bytes_floater_data(r.data());
  EXPECT_EQ(r, native);
}

TEST_F(EdgeRecords, TheThreeKindsAreRegisteredAndARenderRequestChangesNothing) {
  for (std::string_view id : kIdentifiers) EXPECT_NE(KindOf(id), nullptr) << id;
  std::vector<char> r = Fresh(kBurn);
  ASSERT_EQ(set_defaults(r.data()), 0);
  swap_bytes_floater_data(r.data());
  cruiser_plugin* l = MakeLayer(KindOf(kIdentifiers[0]), std::vector<uint8_t>(r.begin(), r.end()));
  ASSERT_NE(l, nullptr);
  picturetest::set_pixel(l, kColourPlane, 2, 3, 0x00ABCDEFu);
  EXPECT_EQ(Render(l), 0);
  EXPECT_EQ(picturetest::get_pixel(l, kColourPlane, 2, 3), 0x00ABCDEFu);
  EXPECT_EQ(Record(l), std::vector<uint8_t>(r.begin(), r.end()));
}

}  // namespace
