// Colour management: the facade's forwarding and the engine's output preview, with profiles the
// tests write into the user's "Color Profiles" folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "IccTestProfiles.h"
#include "TempDataHome.h"
#include "colour/KodakCML.h"
#include "colour/TessaryCMM.h"

namespace {

class FakeEngine : public ITessaryCML {
 public:
  explicit FakeEngine(int32_t id) : id_(id) {}
  bool Initialize() override { return ++started, true; }
  void DeIntialize() override {}
  bool CreateProfileGroups() override { return false; }
  void CompleteOptions() override {}
  bool RebuildTransforms() override { return true; }
  void FreeAllProfiles() override {}
  void MatchPixelsPreview(void const*, void*, int32_t) override {}
  int32_t OutputPreview(CMBitMap const&, uint32_t*, CMRect const&) override { return id_; }
  int32_t GetID() const override { return id_; }
  int started = 0;

 private:
  int32_t id_;
};

TEST(TessaryCMM, RequestsGoToTheLastRegisteredEngine) {
  CTessaryCMM cmm;
  uint32_t pixel = 0;
  CMBitMap const bits{&pixel, 4};
  CMRect const one{0, 0, 1, 1};
  EXPECT_EQ(cmm.OutputPreview(bits, &pixel, one), kCMNoEngine);
  EXPECT_EQ(kCMNoEngine, 0x21494D50);
  EXPECT_EQ(kCMNotAvailable, 0x2141564C);
  EXPECT_EQ(kCMParameter, 0x5041524D);

  cmm.RegisterCML(nullptr);
  EXPECT_EQ(cmm.CurrentEngine(), nullptr);
  FakeEngine a(7), b(9), c(7);
  for (FakeEngine* e : {&a, &b, &c}) cmm.RegisterCML(e);
  EXPECT_EQ(cmm.CurrentEngine(), &c);
  EXPECT_EQ(cmm.OutputPreview(bits, &pixel, one), 7);
  EXPECT_EQ(cmm.GetCMMById(7), &a);
  EXPECT_EQ(cmm.GetCMMById(9), &b);
  EXPECT_EQ(cmm.GetCMMById(3), nullptr);
  cmm.Initialize();
  EXPECT_EQ(a.started + b.started + c.started, 3);
}

TEST(TessaryCMM, TheProgramsFacadeHasTheBuiltInEngine) {
  ASSERT_NE(GetTessaryCMM().CurrentEngine(), nullptr);
  EXPECT_EQ(GetTessaryCMM().CurrentEngine()->GetID(), 0);
  EXPECT_EQ(&GetTessaryCMM(), &GetTessaryCMM());
}

class OutputPreviewTest : public ::testing::Test {
 protected:
  TempDataHome home;
  std::vector<std::string> saved = SpGetSystemProfileFolders();
  CKodakCML engine;

  void SetUp() override { SpSetSystemProfileFolders({home.root() + "/system"}); }
  void TearDown() override { SpSetSystemProfileFolders(saved); }
  std::filesystem::path UserProfiles() const { return CKodakCML::ColourProfileFolder(); }

  // A band of 3 rows by 4 pixels with layer bytes on top; the preview converts rows 1..2,
  // columns 1..2.
  std::vector<uint32_t> Band() const {
    std::vector<uint32_t> band(12);
    uint32_t const colours[] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00808080, 0x00C03020, 0x00FFFF00};
    for (int i = 0; i < 12; ++i) band[i] = uint32_t(i) << 24 | colours[i % 6];
    return band;
  }
};

TEST_F(OutputPreviewTest, TheUsersFolderIsColorProfilesInTheProgramsDataFolder) {
  EXPECT_EQ(UserProfiles().string(), home.folder() + "/Color Profiles/");
}

TEST_F(OutputPreviewTest, WithoutAPrinterProfileThereIsNoPreviewAndTheBandStays) {
  icctest::WriteProfile(UserProfiles() / "screen.icc", icctest::kNarrow, cmsSigDisplayClass, "screen");
  ASSERT_TRUE(engine.Initialize());
  EXPECT_FALSE(engine.HasPreviewTransform());
  std::vector<uint32_t> band = Band(), before = band;
  EXPECT_EQ(engine.OutputPreview({band.data(), 16}, band.data(), {1, 1, 3, 3}), kCMNotAvailable);
  EXPECT_EQ(band, before);
  std::vector<uint8_t> row = {0, 255, 0, 0};
  engine.MatchPixelsPreview(row.data(), row.data(), 1);
  EXPECT_EQ(row, (std::vector<uint8_t>{0, 255, 0, 0}));
}

TEST_F(OutputPreviewTest, APrinterProfileChangesThePreviewOfItsRectangleOnly) {
  // Two printers: the first in path order is used; a screen profile of sRGB's own primaries would
  // change nothing, so none is installed and the screen is taken as sRGB.
  icctest::WriteProfile(UserProfiles() / "a printer.icc", icctest::kNarrow, cmsSigOutputClass, "A");
  icctest::WriteProfile(UserProfiles() / "b printer.icc", icctest::kNarrower, cmsSigOutputClass, "B");
  ASSERT_TRUE(engine.Initialize());
  ASSERT_TRUE(engine.HasPreviewTransform());
  std::vector<uint32_t> band = Band(), before = band;
  ASSERT_EQ(engine.OutputPreview({band.data(), 16}, band.data(), {1, 1, 3, 3}), 0);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 4; ++col) {
      int const i = row * 4 + col;
      bool const inside = row >= 1 && col >= 1 && col < 3;
      uint32_t const want =
          inside ? icctest::Proof(before[i] & 0xFFFFFF, icctest::kNarrow) : before[i] & 0xFFFFFF;
      EXPECT_LE(icctest::ChannelDistance(band[i], want), inside ? 2 : 0) << "pixel " << row << ", " << col;
      EXPECT_EQ(band[i] >> 24, before[i] >> 24) << "the top byte stays";
    }
  // Pure red (pixel 6 of the band's second row: 0x00FF0000) does change.
  EXPECT_GT(icctest::ChannelDistance(band[6], 0x00FF0000), 20);

  // The swatches' memory-ordered rows go through the same transform.
  std::vector<uint8_t> row = {9, 255, 0, 0};
  engine.MatchPixelsPreview(row.data(), row.data(), 1);
  uint32_t const red = uint32_t(row[1]) << 16 | uint32_t(row[2]) << 8 | row[3];
  EXPECT_LE(icctest::ChannelDistance(red, icctest::Proof(0x00FF0000, icctest::kNarrow)), 2);
  EXPECT_EQ(row[0], 9);
}

TEST_F(OutputPreviewTest, SystemProfilesComeBeforeTheUsers) {
  icctest::WriteProfile(home.root() + "/system/z.icc", icctest::kNarrower, cmsSigOutputClass,
                        "system printer");
  icctest::WriteProfile(UserProfiles() / "a.icc", icctest::kNarrow, cmsSigOutputClass, "user printer");
  ASSERT_TRUE(engine.Initialize());
  std::vector<uint32_t> band = {0x00FF0000};
  ASSERT_EQ(engine.OutputPreview({band.data(), 4}, band.data(), {0, 0, 1, 1}), 0);
  EXPECT_LE(icctest::ChannelDistance(band[0], icctest::Proof(0x00FF0000, icctest::kNarrower)), 2);
}

TEST_F(OutputPreviewTest, ProfileGroupsByClassWithReadableNames) {
  icctest::WriteProfile(UserProfiles() / "1.icc", icctest::kNarrow, cmsSigOutputClass, "Press");
  icctest::WriteProfile(UserProfiles() / "2.icc", icctest::kNarrow, cmsSigInputClass, "Scanner");
  icctest::WriteProfile(UserProfiles() / "3.icc", icctest::kNarrow, cmsSigDisplayClass, "Screen");
  icctest::WriteProfile(UserProfiles() / "4.icc", icctest::kNarrow, cmsSigOutputClass, "Proofer");
  icctest::WriteProfile(UserProfiles() / "5.icc", icctest::kNarrow, cmsSigAbstractClass, "Effect");
  ASSERT_TRUE(engine.Initialize());  // starts the framework; the groups are emptied after use
  EXPECT_FALSE(engine.CreateProfileGroups());
  EXPECT_EQ(engine.GetProfileNames(0), std::vector<std::string>{"Scanner"});
  EXPECT_EQ(engine.GetProfileNames(1), (std::vector<std::string>{"Press", "Proofer"}));
  EXPECT_EQ(engine.GetProfileNames(2), std::vector<std::string>{"Screen"});
  std::filesystem::remove_all(UserProfiles());
  EXPECT_TRUE(engine.CreateProfileGroups()) << "no profile at all";
}

}  // namespace
