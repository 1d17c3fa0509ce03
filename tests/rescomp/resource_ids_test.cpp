// Several manifests merged into one resource file, the collisions between them,
// and the header of resource ids the compiler writes.

#include "ScratchRoot.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Rescomp.h"
#include "base/ResourceStore.h"

namespace fs = std::filesystem;
using platform::MakeResType;
using ::testing::HasSubstr;
using Bytes = std::vector<std::uint8_t>;

namespace {

// A scratch tree with one folder a subsystem, removed afterwards.
class ManifestTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name both go into the folder's name, so cases run at the same
    // time by separate processes never share a tree.
    root_ = ScratchRoot() / ("rescomp-ids-" + std::to_string(::getpid()) + "-" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same process id may have left. A folder that is not
    // there is no error for remove_all.
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  // Creates the folders on the way and returns the full path. Writing the same relative path again
  // replaces the old text, which the cases use to change a manifest between runs. The stream is a
  // temporary, so the file is flushed and closed before the path is returned.
  std::string Write(const std::string& relative, const std::string& text) {
    const fs::path path = root_ / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  // A file that cannot be opened reads as an empty string, so a missing header shows up as a
  // failed comparison and not as an exception.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  fs::path root_;
};

TEST_F(ManifestTree, ManifestsMergeWithSourcesBesideEach) {
  // Both subsystems have a source called one.hex: each manifest reads its own.
  Write("app/one.hex", "0a");
  Write("paint/one.hex", "0b");
  const std::string app = Write("app/manifest.txt", "DATA 1 \"App\" one.hex\n");
  const std::string paint = Write("paint/manifest.txt", "# paint\nDATA 2 \"Paint\" one.hex\n");
  platform::ResourceFileImage image;
  std::vector<rescomp::ManifestLine> lines;
  // paint is passed first although its id is the higher one, so entries in plain reading order
  // would come out as 2, 1 and fail the checks below.
  ASSERT_TRUE(rescomp::CompileManifests({paint, app}, image, &lines).ok);
  ASSERT_EQ(image.entries.size(), 2u);
  EXPECT_EQ(image.entries[0].id, 1);  // sorted, whatever the manifests' order
  EXPECT_EQ(image.entries[0].data, Bytes{0x0a});
  EXPECT_EQ(image.entries[1].data, Bytes{0x0b});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].file, paint);
  EXPECT_EQ(lines[0].line, 2);
}

// A clash between manifests names both files and lines.
TEST_F(ManifestTree, CollisionsNameBothPlaces) {
  Write("a/x.hex", "01");
  Write("b/x.hex", "02");
  struct Case {
    const char* first;
    const char* second;
    const char* what;
  } cases[] = {
      {"DATA 5 \"One\" x.hex\n", "\n\nDATA 5 \"Two\" x.hex\n", "'DATA' 5 is listed twice"},
      {"DATA 5 - x.hex\n", "\n\nDATA 5 - x.hex\n", "'DATA' 5 is listed twice"},
      {"DATA 5 \"Same\" x.hex\n", "\n\nDATA 6 \"Same\" x.hex\n", "\"Same\" names both 5"},
  };
  for (const Case& c : cases) {
    const std::string a = Write("a/manifest.txt", c.first);
    const std::string b = Write("b/manifest.txt", c.second);
    platform::ResourceFileImage image;
    const rescomp::Result r = rescomp::CompileManifests({a, b}, image);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_THAT(r.error, HasSubstr(c.what));
    EXPECT_THAT(r.error, HasSubstr(b + ":3"));
    EXPECT_THAT(r.error, HasSubstr(a + ":1"));
  }
}

// DATA 5 and TEXT 5 share both id and name and differ only in type, which is enough to keep them
// apart. DATA 6 and DATA 7 have a dash for a name, and two dashes do not count as the same name.
TEST_F(ManifestTree, OneNameMayServeTwoTypesAndNamelessOnesNeverClash) {
  Write("a/x.hex", "01");
  const std::string a =
      Write("a/manifest.txt", "DATA 5 \"Same\" x.hex\nTEXT 5 \"Same\" x.hex\nDATA 6 - x.hex\n");
  // The source is found from the manifest's own folder: b/../a/x.hex is the file written above.
  const std::string b = Write("b/manifest.txt", "DATA 7 - ../a/x.hex\n");
  platform::ResourceFileImage image;
  EXPECT_TRUE(rescomp::CompileManifests({a, b}, image).ok);
}

// A constant is k, then the type's letters with only the first one capital, then the name's words
// joined with a capital at the start of each. "Start-up errors" under 'STR#' loses the # and is
// parted at the hyphen and the space, giving kStrStartUpErrors. Capitals already in a name stay,
// as in PNGPicture2. A type without a letter becomes Type, and a name without a usable character
// gives an empty constant.
TEST(ResourceIdConstant, NamesFromTypeAndName) {
  struct Case {
    // Four characters and the terminating zero.
    char type[5];
    std::optional<std::string> name;
    const char* constant;
  } cases[] = {
      {"ALRT", "Message", "kAlrtMessage"},
      {"ALRT", "Message or cancel", "kAlrtMessageOrCancel"},
      {"STR#", "Start-up errors", "kStrStartUpErrors"},
      {"PNG ", "PNG picture 2", "kPngPNGPicture2"},
      {"vers", "x", "kVersX"},
      {"DLOG", "caf\xc3\xa9 au lait", "kDlogCafAuLait"},  // letters beyond ASCII part words
      {"####", "Odd type", "kTypeOddType"},
      {"DLOG", "--", ""},  // nothing to name it by
      {"DLOG", "", ""},
      {"DLOG", std::nullopt, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rescomp::ResourceIdConstant(MakeResType(c.type), c.name), c.constant) << c.type;
}

TEST(ResourceIdsHeader, OneConstantANamedResourceGroupedByType) {
  std::vector<rescomp::ManifestLine> lines(4);
  // The lines are out of order on purpose: the header must put 'ALRT' before 'DLOG', and -6 before
  // 146 within 'ALRT'. The 'vers' line has no name, so it gets neither a constant nor a group
  // heading.
  lines[0] = {"m.txt", 1, MakeResType("DLOG"), 99, "Progress", "p.xml", {}};
  lines[1] = {"m.txt", 2, MakeResType("ALRT"), 146, "Say \"no\"\\", "a.xml", {}};
  lines[2] = {"m.txt", 3, MakeResType("vers"), 1, std::nullopt, "v.rec", {}};
  lines[3] = {"m.txt", 4, MakeResType("ALRT"), -6, "Message", "a.xml", {}};
  std::string text;
  ASSERT_TRUE(rescomp::ResourceIdsHeader(lines, text).ok);
  const std::string body =
      "namespace resources {\n"
      "\n// 'ALRT'\n"
      "inline constexpr std::int16_t kAlrtMessage = -6;  // \"Message\"\n"
      "inline constexpr std::int16_t kAlrtSayNo = 146;  // \"Say \\\"no\\\"\\\\\"\n"
      "\n// 'DLOG'\n"
      "inline constexpr std::int16_t kDlogProgress = 99;  // \"Progress\"\n"
      "\n}  // namespace resources\n";
  EXPECT_THAT(text, HasSubstr("#pragma once\n"));
  EXPECT_THAT(text, HasSubstr("#include <cstdint>\n"));
  // Without this check a text shorter than body would make the subtraction wrap around, and substr
  // would throw instead of the test failing with a message.
  ASSERT_GE(text.size(), body.size());
  EXPECT_EQ(text.substr(text.size() - body.size()), body);
}

TEST(ResourceIdsHeader, TwoNamesGivingOneConstantAreRefused) {
  std::vector<rescomp::ManifestLine> lines(2);
  lines[0] = {"a/manifest.txt", 4, MakeResType("ALRT"), 6, "Message", "a.xml", {}};
  // The ids differ and so do the names as text, but the capital and the exclamation mark are lost
  // on the way to a constant, so both lines come to kAlrtMessage.
  lines[1] = {"b/manifest.txt", 9, MakeResType("ALRT"), 7, "message!", "b.xml", {}};
  std::string text;
  const rescomp::Result r = rescomp::ResourceIdsHeader(lines, text);
  EXPECT_FALSE(r.ok);
  EXPECT_THAT(r.error, HasSubstr("kAlrtMessage"));
  EXPECT_THAT(r.error, HasSubstr("a/manifest.txt:4"));
  EXPECT_THAT(r.error, HasSubstr("b/manifest.txt:9"));
}

// The header is written only when its text changes, so that what includes it
// is not rebuilt when only the resources changed.
TEST_F(ManifestTree, RunRewritesTheHeaderOnlyWhenItsIdsChange) {
  Write("app/x.hex", "01");
  const std::string manifest = Write("app/manifest.txt", "DATA 5 \"Five\" x.hex\n");
  // Neither out nor the folders under it exist yet, so the first run has to create them for both
  // the resource file and the header.
  const std::string output = (root_ / "out/Test.rsrc").string();
  const std::string header = (root_ / "out/generated/resources/ResourceIds.h").string();
  const rescomp::RunOptions options{{manifest}, output, header};
  ASSERT_TRUE(rescomp::Run(options).ok);
  EXPECT_THAT(Read(header), HasSubstr("kDataFive = 5;"));

  // The header is dated back an hour so that a rewrite shows in its time, even when two runs fall
  // within one tick of the file system's clock.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  fs::last_write_time(header, old);
  Write("app/x.hex", "02");  // other data, the same ids
  ASSERT_TRUE(rescomp::Run(options).ok);
  EXPECT_EQ(fs::last_write_time(header), old);
  // Reading the new byte back proves that the second run did rebuild the resource file, and did
  // not merely skip everything along with the header.
  platform::ResourceStore store;
  ASSERT_GT(store.OpenFile(output), 0);
  EXPECT_EQ(store.Get(MakeResType("DATA"), 5)->data, Bytes{0x02});

  // The name stays and the id goes from 5 to 6, so the header's text differs and it must be
  // written again.
  Write("app/manifest.txt", "DATA 6 \"Five\" x.hex\n");
  ASSERT_TRUE(rescomp::Run(options).ok);
  EXPECT_NE(fs::last_write_time(header), old);
  EXPECT_THAT(Read(header), HasSubstr("kDataFive = 6;"));
}

TEST_F(ManifestTree, AFailedRunLeavesTheHeaderAsItWas) {
  Write("app/x.hex", "01");
  const std::string manifest = Write("app/manifest.txt", "DATA 5 \"Five\" x.hex\n");
  const std::string header = (root_ / "ResourceIds.h").string();
  const rescomp::RunOptions options{{manifest}, (root_ / "Test.rsrc").string(), header};
  ASSERT_TRUE(rescomp::Run(options).ok);
  const std::string before = Read(header);
  // Ids 5 and 6 and the names "Five" and "five" are distinct, so the clash lies in the constant
  // kDataFive, which both names give.
  Write("app/manifest.txt", "DATA 5 \"Five\" x.hex\nDATA 6 \"five\" x.hex\n");  // one constant twice
  EXPECT_FALSE(rescomp::Run(options).ok);
  EXPECT_EQ(Read(header), before);
}

}  // namespace
