// The selection portfolio's list: each stored path with a whole preview is listed by its name, a
// path without a preview or with a preview shorter than its rectangle claims is not, and a pick
// shows the path's name in the "Current Selection" field. The image portfolio's list stays empty.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ScratchRoot.h"
#include "base/ResourceStore.h"
#include "materials_selectors/PortfolioLists.h"
#include "palettes/PaletteObj.h"
#include "palettes/UpdateTable.h"
#include "picture/pixels/PicBuffers.h"

namespace {

using platform::ResourceStore;

constexpr platform::ResType kPath = platform::ResType(0x515A4B54);
constexpr platform::ResType kPreview = platform::ResType(0x515A5049);

// A preview of `rows` x `columns` of one colour, cut to `keep` bytes when given.
std::vector<std::uint8_t> Preview(short rows, short columns, std::size_t keep = 0) {
  std::vector<std::uint8_t> bytes(8 + std::size_t(rows) * std::size_t(columns) * 4, 0x7F);
  const std::int16_t bounds[4] = {0, 0, rows, columns};
  std::memcpy(bytes.data(), bounds, sizeof bounds);
  if (keep) bytes.resize(keep);
  return bytes;
}

// The field that shows the current selection's name.
class NameField : public palettes::palette_obj {
 public:
  void SetString(const unsigned char* text, bool) override {
    shown.assign(reinterpret_cast<const char*>(text + 1), text[0]);
  }
  std::string shown;
};

class PortfolioLists : public ::testing::Test {
 protected:
  std::filesystem::path path = ScratchRoot() / ("selections-" + std::to_string(::getpid()) + ".rsrc");
  std::int16_t file = -1;

  void SetUp() override {
    ResourceStore& store = ResourceStore::Instance();
    platform::CurrentResourceFileScope keep;
    std::filesystem::remove(path);
    ASSERT_EQ(store.CreateFile(path.string()), platform::kResOK);
    file = store.OpenFile(path.string(), platform::kResPermReadWrite);
    ASSERT_NE(file, -1);
    struct Stored {
      const char* name;
      bool preview;
      std::size_t keep;
    } const paths[] = {
        {"Circle", true, 0},
        {"No Preview", false, 0},
        {"Cut Short", true, 8 + 30 * 30 * 4 - 1},  // one byte less than its rectangle claims
        {"Empty Rectangle", true, 8},
        {"Star", true, 0},
    };
    std::int16_t id = 128;
    for (const Stored& p : paths) {
      store.Add(std::vector<std::uint8_t>(16, 0), kPath, id, p.name);
      if (p.preview)
        store.Add(std::string(p.name) == "Empty Rectangle" ? Preview(0, 30) : Preview(30, 30, p.keep),
                  kPreview, id, p.name);
      ++id;
    }
  }
  void TearDown() override {
    if (file != -1) ResourceStore::Instance().CloseFile(file);
    std::filesystem::remove(path);
  }
};

TEST_F(PortfolioLists, OnlyPathsWithAWholePreviewAreListed) {
  CSelectionBuddy list;
  list.FillData(file);
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.Item(1)->key, "Circle");
  EXPECT_EQ(list.Item(1)->id, 128);
  EXPECT_EQ(list.Item(2)->key, "Star");
  EXPECT_EQ(list.Item(2)->id, 132);
  ASSERT_NE(list.Item(2)->icon, nullptr);
  EXPECT_EQ(pic_rows(list.Item(2)->icon), 30);
  EXPECT_EQ(list.Item(3), nullptr);
}

TEST_F(PortfolioLists, APickShowsThePathsName) {
  palettes::init_update_table();
  NameField field;
  palettes::insert_into_update_array(CSelectionBuddy::kCurrentSelectionCategory, &field);
  {
    CSelectionBuddy list;
    list.FillData(file);
    list.CListBuddy::ResetData();  // the first item is picked
    EXPECT_EQ(list.GetSelected(), 1);
    EXPECT_EQ(field.shown, "Circle");
  }
  palettes::leave_every_update_category(&field);
  CImageListBuddy images;
  images.ResetData();
  EXPECT_EQ(images.GetCount(), 0);
  EXPECT_EQ(images.GetSelected(), 0);
}

}  // namespace
