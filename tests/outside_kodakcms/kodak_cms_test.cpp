// The colour-management framework: finding profiles and sorting them by class, combining
// single-profile transforms into chains, and evaluating chains over pixel layouts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "IccTestProfiles.h"
#include "outside/kodakcms/KodakCms.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary tree, with root/system standing in for the system profile
// folders. The saved_folders initialiser runs at construction, before SetUp replaces the list, so
// it holds the list to restore.
class KodakCmsTest : public ::testing::Test {
 protected:
  fs::path root;
  SpCallerId_t caller = 0;
  std::vector<std::string> saved_folders = SpGetSystemProfileFolders();

  void SetUp() override {
    // mkdtemp writes the unique name over the six X's, so the pattern has to be a writable array.
    char pattern[] = "/tmp/jot-icc-XXXXXX";
    root = mkdtemp(pattern);
    SpSetSystemProfileFolders({(root / "system").string()});
    ASSERT_EQ(SpInitialize(&caller), SpStatSuccess);
  }
  void TearDown() override {
    SpTerminate(&caller);
    // The folder list is set without a caller id, so ending the session is not relied on to bring
    // the old list back.
    SpSetSystemProfileFolders(saved_folders);
    fs::remove_all(root);
  }

  // A null where searches the system folders. The list is cut to the number found, and the
  // profiles in it belong to the test, which hands them to Free.
  std::vector<SpProfile_t> Search(SpSearchLocation_t const* where, SpSearch_t const* what, int32_t max = 10) {
    std::vector<SpProfile_t> list(max, nullptr);
    int32_t found = -1;
    // EXPECT and not ASSERT: a fatal assertion returns without a value, so it only compiles in
    // functions returning void.
    EXPECT_EQ(SpProfileSearch(caller, where, what, list.data(), max, &found), SpStatSuccess);
    list.resize(found);
    return list;
  }
  static std::string Name(SpProfile_t p) {
    char text[64];
    EXPECT_EQ(SpProfileGetDescription(p, sizeof text, text), SpStatSuccess);
    return text;
  }
  // Frees through a reference to each element because SpProfileFree takes the handle's address.
  // The vector keeps its length, so its entries must not be used afterwards.
  static void Free(std::vector<SpProfile_t>& list) {
    for (SpProfile_t& p : list) SpProfileFree(&p);
  }
};

TEST_F(KodakCmsTest, SearchFindsProfilesInFoldersAndSubfoldersInPathOrder) {
  icctest::WriteProfile(root / "system/b.icc", icctest::kNarrow, cmsSigOutputClass, "printer b");
  icctest::WriteProfile(root / "system/a/z.ICM", icctest::kNarrow, cmsSigDisplayClass, "screen z");
  icctest::WriteProfile(root / "user/c.icc", icctest::kNarrow, cmsSigInputClass, "scanner c");
  std::ofstream(root / "system/notes.txt") << "not a profile";
  // This one has a profile's extension but not its content, so a search that went by names alone
  // would return three profiles and not two.
  std::ofstream(root / "system/broken.icc") << "not a profile either";
  SpSearchCriterion_t const every{SpSearchAll, 0};
  SpSearch_t const all{1, &every};

  std::vector<SpProfile_t> system = Search(nullptr, &all);
  ASSERT_EQ(system.size(), 2u);
  // Path order puts a/z.ICM before b.icc although it lies deeper and was written later. The
  // upper-case extension counts as well, and the user folder's profile stays out.
  EXPECT_EQ(Name(system[0]), "screen z");
  EXPECT_EQ(Name(system[1]), "printer b");
  SpSearchLocation_t const user{{(root / "user").string()}};
  std::vector<SpProfile_t> mine = Search(&user, &all);
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_EQ(Name(mine[0]), "scanner c");
  // Two profiles match but the list has room for one: the search still succeeds and reports the
  // one it stored.
  std::vector<SpProfile_t> first = Search(nullptr, &all, 1);
  EXPECT_EQ(first.size(), 1u) << "no more than asked for";
  Free(first);
  Free(system);
  Free(mine);
}

TEST_F(KodakCmsTest, RefineMovesOneClassToTheFrontKeepingBothOrders) {
  struct File {
    char const* name;
    cmsProfileClassSignature device_class;
  } const files[] = {{"1.icc", cmsSigDisplayClass},
                     {"2.icc", cmsSigOutputClass},
                     {"3.icc", cmsSigInputClass},
                     {"4.icc", cmsSigOutputClass},
                     {"5.icc", cmsSigDisplayClass}};
  // Each description is the file's own name, so the order of the list can be read back through
  // Name.
  for (File const& f : files)
    icctest::WriteProfile(root / "system" / f.name, icctest::kNarrow, f.device_class, f.name);
  SpSearchCriterion_t const every{SpSearchAll, 0};
  SpSearch_t const all{1, &every};
  std::vector<SpProfile_t> list = Search(nullptr, &all);
  ASSERT_EQ(list.size(), 5u);

  SpSearchCriterion_t const printers{SpSearchDeviceClass, SpClassOutput};
  SpSearch_t const by_class{1, &printers};
  int32_t matched = -1;
  // Refining reorders the caller's array in place and drops nothing. Files 2 and 4 are the
  // printers, so 1 2 3 4 5 becomes 2 4 | 1 3 5, and matched tells where the first group ends.
  ASSERT_EQ(SpProfileSearchRefine(&by_class, list.data(), 5, &matched), SpStatSuccess);
  EXPECT_EQ(matched, 2);
  std::vector<std::string> names;
  for (SpProfile_t p : list) names.push_back(Name(p));
  EXPECT_EQ(names, (std::vector<std::string>{"2.icc", "4.icc", "1.icc", "3.icc", "5.icc"}));
  SpHeader_t header{};
  ASSERT_EQ(SpProfileGetHeader(list[0], &header), SpStatSuccess);
  // Compared with the spelled-out signatures, so the header must carry the codes themselves; the
  // blank in "RGB " is part of its four characters.
  EXPECT_EQ(header.device_class, SpFourCC("prtr"));
  EXPECT_EQ(header.color_space, SpFourCC("RGB "));

  // A search with the criterion finds the same two.
  std::vector<SpProfile_t> only = Search(nullptr, &by_class);
  EXPECT_EQ(only.size(), 2u);
  Free(only);
  Free(list);
}

TEST_F(KodakCmsTest, ChainsNeedTwoToFiveTransformsFromInputToOutput) {
  SpProfile_t srgb = nullptr;
  ASSERT_EQ(SpProfileCreateSRGB(&srgb), SpStatSuccess);
  // Returns a new transform at each call, which the caller frees. EXPECT is used because the
  // lambda returns a value.
  auto get = [&](int32_t kind) {
    SpXform_t x = nullptr;
    EXPECT_EQ(SpXformGet(srgb, 1, kind, &x), SpStatSuccess);
    return x;
  };
  struct Case {
    std::vector<int32_t> kinds;
    SpStatus_t status;
    // Index of the first transform whose kind does not suit its place, or -1 if none is to blame.
    // Output, input fails at 0; input, output, output fails at 1, where a middle one belongs. A
    // wrong count blames no single transform.
    int32_t failing;
  } const cases[] = {
      {{SpXformInput, SpXformOutput}, SpStatSuccess, -1},
      {{SpXformInput, SpXformMiddle, SpXformMiddle, SpXformMiddle, SpXformOutput}, SpStatSuccess, -1},
      {{SpXformInput}, SpStatBadArgument, -1},
      {{SpXformInput, SpXformMiddle, SpXformMiddle, SpXformMiddle, SpXformMiddle, SpXformOutput},
       SpStatBadArgument,
       -1},
      {{SpXformOutput, SpXformInput}, SpStatBadXform, 0},
      {{SpXformInput, SpXformOutput, SpXformOutput}, SpStatBadXform, 1},
  };
  for (Case const& c : cases) {
    std::vector<SpXform_t> xforms;
    for (int32_t kind : c.kinds) xforms.push_back(get(kind));
    SpXform_t chain = nullptr;
    // Starts at a value no case expects, so a -1 afterwards shows that the call stored it.
    int32_t failing = -2;
    EXPECT_EQ(SpCombineXforms(int32_t(xforms.size()), xforms.data(), &chain, &failing), c.status)
        << xforms.size() << " transforms";
    EXPECT_EQ(failing, c.failing);
    // A refused combination must leave the handle null, so there is a chain to free only after
    // success.
    EXPECT_EQ(chain != nullptr, c.status == SpStatSuccess);
    if (chain) SpXformFree(&chain);
    // Combining does not take over the parts: the caller still frees them, whether or not a chain
    // was made.
    for (SpXform_t& x : xforms) SpXformFree(&x);
  }
  SpProfileFree(&srgb);
}

// A proof chain sRGB -> printer -> sRGB over pixels in several layouts: the colour channels
// become the printed colour, every other byte stays.
TEST_F(KodakCmsTest, EvaluateConvertsTheChannelsOfEachLayoutAndLeavesTheRest) {
  icctest::WriteProfile(root / "system/p.icc", icctest::kNarrow, cmsSigOutputClass, "p");
  SpProfile_t srgb = nullptr, printer = nullptr;
  ASSERT_EQ(SpProfileCreateSRGB(&srgb), SpStatSuccess);
  ASSERT_EQ(SpProfileLoadFromFile(caller, (root / "system/p.icc").c_str(), &printer), SpStatSuccess);
  SpXform_t parts[3] = {};
  ASSERT_EQ(SpXformGet(srgb, 1, SpXformInput, &parts[0]), SpStatSuccess);
  // The printer goes in the middle, so colours pass through its gamut and come out as sRGB again,
  // comparable with what went in.
  ASSERT_EQ(SpXformGet(printer, 1, SpXformMiddle, &parts[1]), SpStatSuccess);
  ASSERT_EQ(SpXformGet(srgb, 0, SpXformOutput, &parts[2]), SpStatSuccess);
  SpXform_t chain = nullptr;
  ASSERT_EQ(SpCombineXforms(3, parts, &chain, nullptr), SpStatSuccess);
  for (SpXform_t& x : parts) SpXformFree(&x);
  SpProfileFree(&printer);  // the chain keeps what it needs
  SpProfileFree(&srgb);

  uint32_t const colours[] = {0x00FF0000, 0x0000FF00, 0x00808080, 0x00204060};
  struct Case {
    char const* name;
    int32_t offsets[3];  // red, green, blue
    int32_t spare;       // the byte that holds no channel
  } const cases[] = {{"memory order", {1, 2, 3}, 0}, {"host order", {2, 1, 0}, 3}, {"RGBX", {0, 1, 2}, 3}};
  for (Case const& c : cases) {
    uint8_t pixels[4][4];
    for (int i = 0; i < 4; ++i) {
      // Channel 0 is red, taken from bits 16 to 23, then green and blue. In memory order
      // 0x00204060 at index 3 is stored as A3 20 40 60.
      for (int ch = 0; ch < 3; ++ch) pixels[i][c.offsets[ch]] = uint8_t(colours[i] >> (16 - 8 * ch));
      // The spare byte differs from pixel to pixel, so a value copied from a neighbour is noticed
      // as well as one overwritten.
      pixels[i][c.spare] = uint8_t(0xA0 + i);
    }
    // Two rows of two pixels.
    SpPixelLayout_t layout{2, 2, 4, 8, 3, {c.offsets[0], c.offsets[1], c.offsets[2], 0}, pixels};
    // Source and destination are the same buffer: the evaluation has to work in place.
    ASSERT_EQ(SpEvaluate(chain, &layout, &layout), SpStatSuccess) << c.name;
    for (int i = 0; i < 4; ++i) {
      uint32_t got = 0;
      for (int ch = 0; ch < 3; ++ch) got |= uint32_t(pixels[i][c.offsets[ch]]) << (16 - 8 * ch);
      EXPECT_LE(icctest::ChannelDistance(got, icctest::Proof(colours[i], icctest::kNarrow)), 2)
          << c.name << " colour " << std::hex << colours[i] << " became " << got;
      EXPECT_EQ(pixels[i][c.spare], 0xA0 + i) << c.name;
    }
  }
  // Saturated red does not print as itself; grey does.
  EXPECT_GT(icctest::ChannelDistance(icctest::Proof(0x00FF0000, icctest::kNarrow), 0x00FF0000), 20);
  EXPECT_LE(icctest::ChannelDistance(icctest::Proof(0x00808080, icctest::kNarrow), 0x00808080), 2);

  uint8_t two[8] = {};
  // All three offsets lie within the pixel, but 3, 0, 1 is not a consecutive run upward or
  // downward as in the accepted layouts.
  SpPixelLayout_t odd{2, 1, 4, 8, 3, {3, 0, 1, 0}, two};
  EXPECT_EQ(SpEvaluate(chain, &odd, &odd), SpStatBadLayout);
  SpXformFree(&chain);
}

// A profile goes to memory and a file and comes back the same; one from memory has no file but
// keeps its texts; damaged or cut data is refused.
TEST_F(KodakCmsTest, ProfilesToAndFromMemoryAndFiles) {
  icctest::WriteProfile(root / "system/p.icc", icctest::kNarrow, cmsSigOutputClass, "printer p");
  SpProfile_t p = nullptr;
  ASSERT_EQ(SpProfileLoadFromFile(caller, (root / "system/p.icc").c_str(), &p), SpStatSuccess);
  int32_t size = 0;
  ASSERT_EQ(SpProfileGetProfileSize(p, &size), SpStatSuccess);
  // An ICC header alone takes 128 bytes, so a real profile must be longer.
  ASSERT_GT(size, 128);
  // Eight bytes more than needed, so the size handed back below can be told from the room offered.
  // The filler shows whether a refused call wrote anything.
  std::vector<uint8_t> bytes(static_cast<size_t>(size) + 8, 0xAB);
  int32_t small = size - 1;
  EXPECT_EQ(SpProfileSaveToBuffer(p, bytes.data(), &small), SpStatBufferTooSmall);
  EXPECT_EQ(bytes[0], 0xAB) << "nothing written";
  // Goes in as the room available and comes back as the bytes used.
  int32_t room = int32_t(bytes.size());
  ASSERT_EQ(SpProfileSaveToBuffer(p, bytes.data(), &room), SpStatSuccess);
  EXPECT_EQ(room, size);

  SpProfile_t copy = nullptr;
  ASSERT_EQ(SpProfileLoadFromBuffer(caller, bytes.data(), room, &copy), SpStatSuccess);
  char text[64];
  EXPECT_EQ(SpProfileGetFileName(copy, sizeof text, text), SpStatFileNotFound);
  // A text tag the profile lacks is told apart from a tag this call does not serve: cprt is a
  // genuine ICC tag, yet it counts as a bad argument.
  struct Tag {
    uint32_t tag;
    SpStatus_t status;
    char const* text;
  } const tags[] = {{SpTagDescription, SpStatSuccess, "printer p"},
                    {SpTagDeviceMaker, SpStatTagNotFound, ""},
                    {SpTagDeviceModel, SpStatTagNotFound, ""},
                    {SpFourCC("cprt"), SpStatBadArgument, ""}};
  for (Tag const& t : tags) {
    // Emptied each time, or the text of the first case would still be there when the failing ones
    // expect an empty string.
    text[0] = 0;
    EXPECT_EQ(SpProfileGetTagText(copy, t.tag, sizeof text, text), t.status) << std::hex << t.tag;
    EXPECT_STREQ(text, t.text);
  }
  SpHeader_t header{};
  ASSERT_EQ(SpProfileGetHeader(copy, &header), SpStatSuccess);
  EXPECT_EQ(header.device_class, SpClassOutput);

  fs::path const saved = root / "saved.icc";
  ASSERT_EQ(SpProfileSaveProfile(copy, saved.c_str()), SpStatSuccess);
  std::ifstream file(saved, std::ios::binary);
  std::vector<uint8_t> const on_disk((std::istreambuf_iterator<char>(file)), {});
  EXPECT_EQ(on_disk, std::vector<uint8_t>(bytes.begin(), bytes.begin() + room));
  // Saving does not create missing folders.
  EXPECT_EQ(SpProfileSaveProfile(copy, (root / "no/such/folder/x.icc").c_str()), SpStatWriteFailed);

  // 100 bytes end inside the 128-byte header, which makes a bad profile; no bytes at all are an
  // error of the call.
  struct Bad {
    char const* name;
    int32_t size;
    SpStatus_t status;
  } const bad[] = {{"cut short", 100, SpStatBadProfile}, {"empty", 0, SpStatBadArgument}};
  for (Bad const& b : bad) {
    SpProfile_t none = nullptr;
    EXPECT_EQ(SpProfileLoadFromBuffer(caller, bytes.data(), b.size, &none), b.status) << b.name;
    EXPECT_EQ(none, nullptr);
  }
  SpProfile_t none = nullptr;
  // The data is the same that loaded above, so only the caller id 0 can be the reason.
  EXPECT_EQ(SpProfileLoadFromBuffer(0, bytes.data(), room, &none), SpStatBadCaller);
  SpProfileFree(&copy);
  SpProfileFree(&p);
}

// Six inks come as six packed bytes; intent 4 takes the profile's own.
TEST_F(KodakCmsTest, SixInksAndTheProfilesOwnIntent) {
  icctest::WriteInkProfile(root / "six.icc", 6, "six");
  SpProfile_t srgb = nullptr, six = nullptr;
  ASSERT_EQ(SpProfileCreateSRGB(&srgb), SpStatSuccess);
  ASSERT_EQ(SpProfileLoadFromFile(caller, (root / "six.icc").c_str(), &six), SpStatSuccess);
  SpHeader_t header{};
  ASSERT_EQ(SpProfileGetHeader(six, &header), SpStatSuccess);
  EXPECT_EQ(header.color_space, SpSpaceSixInk);
  SpXform_t parts[2] = {};
  ASSERT_EQ(SpXformGet(srgb, SpIntentProfileDefault, SpXformInput, &parts[0]), SpStatSuccess);
  ASSERT_EQ(SpXformGet(six, SpIntentProfileDefault, SpXformOutput, &parts[1]), SpStatSuccess);
  SpXform_t bad = nullptr;
  // Intent 5 lies just past the profile-default one, and the next call has a valid intent but an
  // unknown kind. Both are bad arguments.
  EXPECT_EQ(SpXformGet(six, 5, SpXformOutput, &bad), SpStatBadArgument);
  EXPECT_EQ(SpXformGet(six, 0, 3, &bad), SpStatBadArgument);
  SpXform_t chain = nullptr;
  ASSERT_EQ(SpCombineXforms(2, parts, &chain, nullptr), SpStatSuccess);
  uint8_t rgb[2][4] = {{0, 0, 0, 0}, {0, 255, 255, 255}};  // black, white (memory order)
  uint8_t inks[2][6];
  // The filler, 90, satisfies neither the black nor the white check below, so ink bytes left
  // unwritten fail the test.
  std::memset(inks, 0x5A, sizeof inks);
  SpPixelLayout_t const from{2, 1, 4, 8, 3, {1, 2, 3}, rgb};
  // Six one-byte inks make a pixel of 6 bytes and a row of two pixels 12 bytes, while the RGB side
  // has 4 and 8.
  SpPixelLayout_t const to{2, 1, 6, 12, 6, {0, 1, 2, 3, 4, 5}, inks};
  ASSERT_EQ(SpEvaluate(chain, &from, &to), SpStatSuccess);
  EXPECT_GE(inks[0][3], 250) << "black ink for black";
  for (int i = 0; i < 6; ++i) EXPECT_LE(inks[1][i], 2) << "no ink for white, ink " << i;
  // The chain does not take RGB out.
  EXPECT_EQ(SpEvaluate(chain, &from, &from), SpStatBadXform);
  SpXformFree(&chain);
  for (SpXform_t& x : parts) SpXformFree(&x);
  SpProfileFree(&six);
  SpProfileFree(&srgb);
}

TEST_F(KodakCmsTest, StatusesHaveTexts) {
  char text[8];
  EXPECT_EQ(SpGetErrorText(SpStatFileNotFound, sizeof text, text), SpStatSuccess);
  // Eight bytes hold seven characters and the terminator; shortening the text still counts as
  // success.
  EXPECT_STREQ(text, "The pro");  // cut to fit with its terminator
  EXPECT_EQ(SpGetErrorText(12345, sizeof text, text), SpStatusUnknown);
  SpProfile_t p = nullptr;
  EXPECT_EQ(SpProfileLoadFromFile(caller, (root / "none.icc").c_str(), &p), SpStatFileNotFound);
  // The same missing file now gives the caller error: the caller is checked before the file is
  // looked for.
  EXPECT_EQ(SpProfileLoadFromFile(0, (root / "none.icc").c_str(), &p), SpStatBadCaller);
}

}  // namespace
