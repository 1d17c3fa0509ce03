// Weaves in a library file: written and read back, replaced only once the new one is stored,
// damaged stored weaves refused with the library unchanged, icons made and orphans removed, and
// the shipped library's eight weaves sound, each with its icon.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "WeaveScratch.h"
#include "TestPaths.h"
#include "base/ResourceStore.h"
#include "materials/weaves/WeaveStore.h"
#include "materials/weaves/Weaving.h"

namespace {

using platform::ResourceStore;

// Keeps weaves in a scratch library file and checks writing, reading back, refusing damaged
// records and making icons. Weave and icon are separate resources of the same id, so an icon whose
// id has no weave is an orphan. The resource store works on a current file, so direct calls that
// add, count or fetch sit inside a scope that selects the library, while the weave functions take
// the file as an argument. The shipped library is opened read-only by a test without the fixture.
class WeaveStore : public ::testing::Test {
 protected:
  void SetUp() override {
    ResourceStore& store = ResourceStore::Instance();
    platform::CurrentResourceFileScope keep;
    ASSERT_EQ(store.CreateFile(scratch.path("Weaves")), platform::kResOK);
    file = store.OpenFile(scratch.path("Weaves"), platform::kResPermReadWrite);
    ASSERT_NE(file, -1);
  }
  void TearDown() override {
    // The current weave is global and build_weaving_icons leaves one behind, so it is dropped here
    // for the next test.
    set_global_weaving(nullptr, "");
    // TearDown runs even when SetUp stopped early, and file is still -1 if the open was not
    // reached.
    if (file != -1) ResourceStore::Instance().CloseFile(file);
  }
  int Count(platform::ResType type) {
    platform::CurrentResourceFileScope use(file);
    return ResourceStore::Instance().CountOne(type);
  }

  WeaveScratch scratch;
  std::int16_t file = -1;
};

TEST_F(WeaveStore, WrittenWeavesReadBackAndReplaceTheirNamesake) {
  WeavingPtr w = new_weaving();
  w->warp_text = "1-4";
  evaluate_weaving(*w);
  ASSERT_TRUE(write_weaving(file, *w, "Mine"));
  // The one difference between the two writes, so the weave read back shows which of them is
  // stored.
  w->fiber_type = kFibreShaded;
  ASSERT_TRUE(write_weaving(file, *w, "Mine"));
  EXPECT_EQ(weaving_names(file), (std::vector<std::string>{"Mine"}));
  EXPECT_EQ(Count(kWeaveIconType), 1);
  WeavingPtr back = open_weaving(file, "Mine");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->name, "Mine");
  EXPECT_EQ(back->fiber_type, kFibreShaded);
  // 1-4 is kept as zero-based indices: 1 becomes 0 and 4 becomes 3.
  EXPECT_EQ(back->threading, (std::vector<uint8_t>{0, 1, 2, 3}));
  EXPECT_EQ(open_weaving(file, "Missing"), nullptr);
  EXPECT_FALSE(write_weaving(file, *w, ""));
  EXPECT_FALSE(write_weaving(file, *w, std::string(64, 'n')));
  EXPECT_FALSE(write_weaving(-1, *w, "Nowhere"));
}

TEST_F(WeaveStore, DamagedStoredWeavesAreRefusedAndKept) {
  ResourceStore& store = ResourceStore::Instance();
  {
    platform::CurrentResourceFileScope use(file);
    // Added straight to the store to get a record of the wrong size into the file. The block ends
    // the scope before the weave functions run.
    store.Add(std::vector<uint8_t>(100, 1), kWeaveItemType, 200, "Short");
  }
  std::string why;
  EXPECT_TRUE(read_weaving_resource(file, "Short", &why).empty());
  // The reason given names the size found.
  EXPECT_NE(why.find("100"), std::string::npos);
  EXPECT_EQ(open_weaving(file, "Short"), nullptr);
  build_weaving_icons(file);
  EXPECT_EQ(Count(kWeaveItemType), 1) << "the damaged weave stays";
  EXPECT_EQ(Count(kWeaveIconType), 0) << "and gets no icon";
}

TEST_F(WeaveStore, IconsAreMadeForWeavesWithoutAndOrphansGo) {
  ResourceStore& store = ResourceStore::Instance();
  WeavingPtr w = new_weaving();
  {
    platform::CurrentResourceFileScope use(file);
    // Stored without write_weaving, which would make the icon as well.
    store.Add(pack_weaving(*w), kWeaveItemType, 300, "A");
    w->fiber_type = kFibreShaded;
    store.Add(pack_weaving(*w), kWeaveItemType, 301, "B");
    store.Add(std::vector<uint8_t>(16, 0), kWeaveIconType, 999, "Orphan");
  }
  build_weaving_icons(file);
  // One each for 300 and 301; the icon 999 has no weave of that id and is gone.
  EXPECT_EQ(Count(kWeaveIconType), 2);
  ASSERT_NE(global_weaving(), nullptr);
  EXPECT_EQ(weaving_state().global_weaving_name, "B") << "the last weave whose icon was made";
  platform::CurrentResourceFileScope use(file);
  platform::ResourceHandle icon = store.GetOne(kWeaveIconType, 300);
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->name(), "A");
  int16_t bounds[4];
  // Copied out, as the bytes carry no promise of alignment for 16-bit values. The third and fourth
  // bounds are the far edges, equal to the icon's size.
  std::memcpy(bounds, icon->data.data(), sizeof bounds);
  EXPECT_EQ(bounds[2], kWeaveIconSize);
  EXPECT_EQ(bounds[3], kWeaveIconSize);
  EXPECT_EQ(icon->data.size(), size_t(8 + kWeaveIconSize * kWeaveIconSize * 4));
  // A second pass leaves the icons as they are.
  const std::vector<uint8_t> before = icon->data;
  build_weaving_icons(file);
  EXPECT_EQ(store.GetOne(kWeaveIconType, 300)->data, before);
}

TEST(ShippedWeaves, EightSoundWeavesWithIcons) {
  WeaveScratch scratch;
  ResourceStore& store = ResourceStore::Instance();
  const std::int16_t file = store.OpenFile(BinaryDir() + "/resources/Weaves", platform::kResPermRead);
  ASSERT_NE(file, -1);
  const std::vector<std::string> names = weaving_names(file);
  EXPECT_EQ(names.size(), 8u);
  for (const std::string& name : names) {
    const std::vector<uint8_t> data = read_weaving_resource(file, name);
    ASSERT_EQ(long(data.size()), kPackedWeavingSize) << name;
    weaving w;
    w.name = name;
    ASSERT_TRUE(unpack_weaving(data.data(), long(data.size()), w));
    // Every text weaves as written: none fell back to a default.
    EXPECT_TRUE(evaluate_weaving(w)) << name;
    platform::CurrentResourceFileScope use(file);
    // The name leads to the weave's id, and the icon is looked up by that same id.
    platform::ResourceHandle item = store.GetOneNamed(kWeaveItemType, name);
    EXPECT_TRUE(store.GetOne(kWeaveIconType, item->id())) << name;
  }
  store.CloseFile(file);
}

}  // namespace
