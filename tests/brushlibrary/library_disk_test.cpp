// The brush library on disk: the path of every item, which copy of a variant is read, the
// category data file's key encoding, the folder scans, and writers that never lose the old file.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/BrushLibraryHooks.h"
#include "brushlibrary/files/BrushVariantFile.h"
#include "base/ResourceStore.h"

namespace fs = std::filesystem;

namespace {

// The host hooks set in SetUp are lambdas without captures, so the folders they hand out and the
// calls they record have to live at namespace scope. SetUp fills or clears them for every test.
std::string gApplication, gUser;
// gSaved and gSavedBytes grow together, one entry each per stored digest, so the same index in
// both belongs to the same save.
std::vector<std::string> gChecked, gSaved, gSavedBytes;
bool gStoreFails = false;

// Puts the length in front as one byte: "Wet" becomes 3, 'W', 'e', 't'. A length of 128 still
// reads back as 128, because P hands the bytes out as unsigned.
std::string Pascal(const std::string& s) { return std::string(1, char(s.size())) + s; }
// The pointer borrows the string's storage. With a temporary from Pascal it holds only until the
// end of the full expression, so a test that uses a key over several statements keeps the string
// in a named variable first.
const unsigned char* P(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }
// Takes exactly p[0] characters after the length byte, so stale bytes further on in a buffer never
// show up in a comparison.
std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// Binary mode keeps the bytes as they are on disk, which the digest comparison needs. A file that
// cannot be opened reads as empty text.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
// Makes the parent folders and replaces any earlier file. The stream is a temporary, so it is
// flushed and closed before the next statement looks at the file.
void Put(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The radius is the marker of a copy: each copy of a variant is written with its own, and the one
// read back tells which file was opened.
BrushDefinition Variant(float radius) {
  BrushDefinition d;
  d.radius = radius;
  d.opacity = 1;
  return d;
}
// The text comes from the library's own writer, so a file placed with Put has the form that the
// opening functions parse.
std::string VariantText(float radius) {
  BrushDefinition d = Variant(radius);
  std::ostringstream out;
  save_to_XML(d, out, false);
  return out.str();
}

// Points the library's global hooks at a scratch folder and selects library "Oils Brushes",
// category "Acrylics" and variant "Wet" for each test. Everything it overrides is global, so SetUp
// keeps the earlier values and TearDown puts them back.
class LibraryDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time apart. An earlier run may have
    // left a folder under the same id, hence the removal that follows.
    root_ = fs::temp_directory_path() / ("library-disk-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    gApplication = (root_ / "app").string();
    gUser = (root_ / "user").string() + "/";  // either form of the base folder serves
    // Both hook tables are copied before any member is replaced; copied later, they would carry
    // this fixture's hooks into the next test.
    savedHost_ = brush_disk_hooks();
    savedLibraryHost_ = brush_library_hooks();
    brush_library_hooks().file_alert = nullptr;
    BrushDiskHooks& host = brush_disk_hooks();
    // Any domain but the application's gets the user folder. The tests pass 0 for the application
    // and 3 for the user.
    host.base_folder = [](ContentDomain d) { return d == kApplicationDomain ? gApplication : gUser; };
    host.brushes_folder_name = [] { return std::string("Brushes"); };
    // Accepts every file and notes its path, so a test can tell which files were checked and in
    // what order.
    host.check_tracker_key = [](std::string const& path) {
      gChecked.push_back(path);
      return true;
    };
    // The call is recorded before the result is decided, so a refused store appears in gSaved as
    // well.
    host.save_tracker_key = [](std::string const& path, std::string const& bytes) {
      gSaved.push_back(path);
      gSavedBytes.push_back(bytes);
      return !gStoreFails;
    };
    host.current_colors = nullptr;
    gChecked.clear();
    gSaved.clear();
    gSavedBytes.clear();
    gStoreFails = false;
    std::memcpy(savedLibrary_, brush_library_name, sizeof savedLibrary_);
    SetLibrary("Oils Brushes");
    CurrentBrushSelection::setCategory(P(Pascal("Acrylics")));
    CurrentBrushSelection::setVariant(P(Pascal("Wet")));
  }
  void TearDown() override {
    brush_disk_hooks() = savedHost_;
    brush_library_hooks() = savedLibraryHost_;
    std::memcpy(brush_library_name, savedLibrary_, sizeof savedLibrary_);
    CurrentBrushSelection::setCategory(P(Pascal("")));
    CurrentBrushSelection::setVariant(P(Pascal("")));
    // The write functions are global too; a table installed by one test must not serve the next.
    platform::SetAtomicWriteIO(nullptr);
    fs::remove_all(root_);
  }
  // Copies only the length byte and the characters. Setting ".." over "Oils Brushes" changes three
  // bytes and leaves the rest of the old name behind the new length. The 64 bytes that SetUp saves
  // and TearDown restores cover names of up to 63 characters.
  static void SetLibrary(const std::string& name) {
    const std::string p = Pascal(name);
    std::memcpy(brush_library_name, p.data(), p.size());
  }
  // Joining through fs::path adds a separator only where one is needed, so gUser with its final
  // slash and gApplication without one both give a path without a doubled slash. Tests compare
  // these strings exactly.
  fs::path Category(ContentDomain d) const {
    return fs::path(d == kApplicationDomain ? gApplication : gUser) / "Brushes/Oils Brushes/Acrylics";
  }
  // Gives the radius of the copy that was opened, or -1 when none was. The tests write only
  // positive radii, so -1 cannot be mistaken for a copy. With base set, the cached copy is left
  // out of the search.
  float ReadRadius(bool base) {
    BrushDefinition d = Variant(-1);
    const bool ok =
        base ? open_base_variant_file(P(Pascal("Wet")), d) : open_variant_file(P(Pascal("Wet")), d);
    return ok ? std::round(d.radius) : -1;  // the radius is stored as a logarithm
  }

  fs::path root_;
  BrushDiskHooks savedHost_;
  BrushLibraryHooks savedLibraryHost_;
  unsigned char savedLibrary_[64];
};

TEST_F(LibraryDisk, EveryItemHasItsPathInItsDomain) {
  const std::string app = gApplication + "/Brushes/Oils Brushes/";
  const std::string user = gUser + "Brushes/Oils Brushes/";
  const std::string category = Pascal("Acrylics"), variant = Pascal("Wet");
  const unsigned char* c = P(category);
  const unsigned char* v = P(variant);
  const unsigned char* lib = brush_library_name;
  using Fn = bool (*)(std::string&, const unsigned char*, const unsigned char*, const unsigned char*);
  // The path functions take their arguments in different orders and numbers. Each row wraps its
  // own in a lambda of the one type Fn, so a single loop can call them all with the same library,
  // category and variant.
  struct Case {
    const char* what;
    Fn fn;
    std::string expected;
  } cases[] = {
      {"base", [](std::string& p, auto, auto, auto) { return compute_base_path(p, 0); }, gApplication + "/"},
      {"brushes", [](std::string& p, auto, auto, auto) { return compute_brushes_path(p, 3); },
       gUser + "Brushes/"},
      {"library", [](std::string& p, auto l, auto, auto) { return compute_library_path(l, p, 0); }, app},
      {"category", [](std::string& p, auto, auto c, auto) { return compute_category_path(c, p, 3); },
       user + "Acrylics/"},
      {"icon beside the folder",
       [](std::string& p, auto, auto c, auto) { return compute_category_icon_path(c, p, 0); },
       app + "Acrylics.jpg"},
      {"category data always user",
       [](std::string& p, auto l, auto c, auto) { return compute_library_category_data_path(l, c, p); },
       user + "Acrylics/CategoryData.xml"},
      {"base variant",
       [](std::string& p, auto, auto c, auto v) { return compute_base_variant_path(c, v, p, 0); },
       app + "Acrylics/Wet.xml"},
      {"nib",
       [](std::string& p, auto l, auto c, auto v) { return compute_library_variant_nib_path(l, c, v, p, 3); },
       user + "Acrylics/Wet.nib"},
      {"stroke",
       [](std::string& p, auto l, auto c, auto v) {
         return compute_library_variant_stroke_path(l, c, v, p, 3);
       },
       user + "Acrylics/Wet.stk"},
      {"pen picture has no cached form",
       [](std::string& p, auto, auto c, auto v) { return compute_pen_picture_path(c, v, p, 0); },
       app + "Acrylics/Wet.jpg"},
      {"cached always user",
       [](std::string& p, auto, auto c, auto v) { return compute_cached_variant_path(c, v, p); },
       user + "Acrylics/c_Wet.xml"},
  };
  for (const Case& k : cases) {
    // Starting from text that is not empty shows that the path is replaced, not appended to.
    std::string path = "old";
    EXPECT_TRUE(k.fn(path, lib, c, v)) << k.what;
    EXPECT_EQ(path, k.expected) << k.what;
  }
}

TEST_F(LibraryDisk, KeysThatCannotNameOneFileAreNeverJoined) {
  // Empty, the two dot names, a separator, control characters including 0x7f, and 128 characters,
  // one more than the longest key allowed.
  const std::string cases[] = {
      "", ".", "..", "a/b", "../../etc", "tab\tkey", "new\nline", "del\x7f", std::string(128, 'k')};
  for (const std::string& key : cases) {
    const std::string p = Pascal(key);
    EXPECT_FALSE(is_valid_brush_key(P(p))) << key;
    std::string path = "old";
    EXPECT_FALSE(compute_category_path(P(p), path, 3)) << key;
    // A refused key also clears the path, so a caller that overlooks the result is not left with
    // an earlier one.
    EXPECT_EQ(path, "");
    EXPECT_FALSE(compute_base_variant_path(P(Pascal("Acrylics")), P(p), path, 0)) << key;
    EXPECT_FALSE(compute_cached_variant_path(P(p), P(Pascal("Wet")), path)) << key;
    // A domain has no value for failure: a variant key that names no file counts as the
    // application's.
    EXPECT_EQ(GetBrushDomain(brush_library_name, P(Pascal("Acrylics")), P(p), true), kApplicationDomain);
  }
  // The accepted side of the limits: 127 characters is the longest key, and three dots are an
  // ordinary file name, unlike one or two.
  EXPECT_TRUE(is_valid_brush_key(P(Pascal(std::string(127, 'k')))));
  EXPECT_TRUE(is_valid_brush_key(P(Pascal("..."))));
  // The library's name is a path component as well and is held to the same rule as the keys.
  SetLibrary("..");
  std::string path;
  EXPECT_FALSE(compute_library_path(brush_library_name, path, 3));
}

TEST_F(LibraryDisk, WithoutABaseFolderThereIsNoPath) {
  // With no hook to ask, the path is emptied and the call fails, just as for a key that is
  // refused.
  brush_disk_hooks().base_folder = nullptr;
  std::string path = "old";
  EXPECT_FALSE(compute_brushes_path(path, 3));
  EXPECT_EQ(path, "");
}

TEST_F(LibraryDisk, TheDomainAndTheCopyReadFollowWhatExists) {
  // app, user and cached say which files exist; they are written with radius 1, 2 and 3. The rows
  // show the order of reading: cached, then user, then application. With all three present the
  // plain read gives 3 and the base read 2.
  struct Case {
    const char* what;
    bool app, user, cached;
    ContentDomain with_cache, without_cache;
    float read, read_base;
  } cases[] = {
      {"application only", true, false, false, 0, 0, 1, 1},
      {"cached only", true, false, true, 3, 0, 3, 1},
      {"cached and user base", true, true, true, 3, 3, 3, 2},
      {"user base only", false, true, false, 3, 3, 2, 2},
      {"none", false, false, false, 0, 0, -1, -1},
  };
  for (const Case& k : cases) {
    // Each row starts from an empty root, or the files of the row before would still be found.
    fs::remove_all(root_);
    if (k.app) Put(Category(0) / "Wet.xml", VariantText(1));
    if (k.user) Put(Category(3) / "Wet.xml", VariantText(2));
    if (k.cached) Put(Category(3) / "c_Wet.xml", VariantText(3));
    const std::string category = Pascal("Acrylics"), variant = Pascal("Wet");
    const unsigned char* c = P(category);
    const unsigned char* v = P(variant);
    EXPECT_EQ(GetBrushDomain(brush_library_name, c, v, true), k.with_cache) << k.what;
    EXPECT_EQ(GetBrushDomain(brush_library_name, c, v, false), k.without_cache) << k.what;
    // This one takes the current selection from SetUp instead of keys. It agrees with the domain
    // found without the cache: a cached copy alone does not stop a brush from being the
    // application's.
    EXPECT_EQ(is_application_brush(), k.without_cache == 0) << k.what;
    EXPECT_EQ(ReadRadius(false), k.read) << k.what;
    EXPECT_EQ(ReadRadius(true), k.read_base) << k.what;
  }
}

TEST_F(LibraryDisk, OnlyUserCopiesHaveTheirDigestChecked) {
  Put(Category(0) / "Wet.xml", VariantText(1));
  EXPECT_EQ(ReadRadius(false), 1);
  // The cached path is checked first, then the user's base file. Neither exists here, so the check
  // is asked for even where there is no file, while the application copy that is read in the end
  // never is.
  const std::vector<std::string> expected = {(Category(3) / "c_Wet.xml").string(),
                                             (Category(3) / "Wet.xml").string()};
  EXPECT_EQ(gChecked, expected);
}

TEST_F(LibraryDisk, SavingWritesTheVariantAndStoresItsDigest) {
  const std::string path = (Category(3) / "Wet.xml").string();
  fs::create_directories(Category(3));
  BrushDefinition d = Variant(4);
  // With this flag the save takes the current colors from the hook and puts them into the
  // definition passed in, not only into the file; d is compared for that reason.
  d.pen_control_flags = kPenSaveColors;
  brush_disk_hooks().current_colors = [](uint32_t& f, uint32_t& b) {
    f = 0x112233;
    b = 0x445566;
    return true;
  };
  ASSERT_TRUE(save_variant_file(d, path));
  EXPECT_EQ(d.foreground_color, 0x112233u);
  EXPECT_EQ(d.background_color, 0x445566u);
  // The digest is stored under the final path, not under the name of a temporary file.
  EXPECT_EQ(gSaved, std::vector<std::string>{path});
  EXPECT_EQ(gSavedBytes, std::vector<std::string>{ReadAll(path)}) << "the digest is of the bytes written";
  BrushDefinition back = Variant(0);
  // The base read finds Wet.xml through the selection, which shows that the file was written where
  // the lookup expects it.
  EXPECT_EQ(ReadRadius(true), 4);
  std::ifstream in(path);
  ASSERT_TRUE(open_from_XML(back, in, "Wet"));
  EXPECT_EQ(back.foreground_color, 0x112233u);
}

// Each step of the replacement failing in turn, and a folder that cannot hold the file: false,
// the old file as it was, no temporary file left. (The new digest was stored before each try; the
// digest store keeps the old file's accepted beside it.)
TEST_F(LibraryDisk, AFailedWriteKeepsTheOldFile) {
  const fs::path folder = Category(3);
  Put(folder / "Wet.xml", "old variant");
  Put(folder / "CategoryData.xml", "old data");
  // A static can be used by lambdas without captures, which the plain function pointers of the
  // table require.
  static int failing;
  // The steps in the order they run: write, sync, close, rename. The value of failing, 0 to 3,
  // picks the one that reports an error; the others do their real work.
  static const platform::AtomicWriteIO io = {
      [](int fd, const void* b, size_t n) -> ssize_t {
        return failing == 0 ? (errno = ENOSPC, -1) : ::write(fd, b, n);
      },
      [](int fd) { return failing == 1 ? (errno = EIO, -1) : ::fsync(fd); },
      [](int fd) { return failing == 2 ? (::close(fd), errno = EIO, -1) : ::close(fd); },
      [](const char* a, const char* b) { return failing == 3 ? (errno = EACCES, -1) : ::rename(a, b); },
  };
  for (failing = 0; failing < 4; ++failing) {
    // The failing table is in place only around the two saves and is taken out before the results
    // are examined.
    platform::SetAtomicWriteIO(&io);
    BrushDefinition d = Variant(5);
    EXPECT_FALSE(save_variant_file(d, (folder / "Wet.xml").string())) << failing;
    EXPECT_FALSE(save_category_data_file(P(Pascal("Dry")), (folder / "CategoryData.xml").string()))
        << failing;
    platform::SetAtomicWriteIO(nullptr);
    EXPECT_EQ(ReadAll(folder / "Wet.xml"), "old variant");
    EXPECT_EQ(ReadAll(folder / "CategoryData.xml"), "old data");
    // Two entries, the two old files: a temporary file left behind would make it three.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
  }
  // One digest for each round although two files were tried, so saving the category data file
  // stores none.
  EXPECT_EQ(gSaved.size(), 4u);
  // A folder that is not one.
  BrushDefinition d = Variant(5);
  // Wet.xml is a regular file, so nothing can be created beneath it.
  EXPECT_FALSE(save_variant_file(d, (folder / "Wet.xml" / "x.xml").string()));
  EXPECT_FALSE(save_variant_file(d, ""));
}

// A digest that cannot be stored fails the save before the file is touched: replaced without it,
// the file would be deleted at its next check.
TEST_F(LibraryDisk, ADigestThatCannotBeStoredFailsTheSave) {
  const fs::path folder = Category(3);
  Put(folder / "Wet.xml", "old variant");
  gStoreFails = true;
  BrushDefinition d = Variant(5);
  EXPECT_FALSE(save_variant_file(d, (folder / "Wet.xml").string()));
  EXPECT_EQ(ReadAll(folder / "Wet.xml"), "old variant");
  // The old file is the only entry, so the refused save left no temporary file either.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(LibraryDisk, TheCategoryDataFileStoresTheKeyAsLetterPairs) {
  // Each byte becomes two letters, high half first, counted from 'a' as 0. 'a' is 0x61: 6 gives
  // 'g' and 1 gives 'b', so "ab" is stored as "gbgc".
  struct Case {
    std::string key, encoded;
  } cases[] = {{"ab", "gbgc"}, {"", ""}, {"Wet 2", "fhgfhecadc"}, {std::string(127, 'k'), ""}};
  cases[3].encoded.clear();
  // 'k' is 0x6b, which gives 'g' and 'l'. 127 of them make 254 letters, the longest encoding that
  // a length byte, at most 255, can count.
  for (int i = 0; i < 127; ++i) cases[3].encoded += "gl";
  fs::create_directories(Category(3));
  const std::string path = (Category(3) / "CategoryData.xml").string();
  for (const Case& k : cases) {
    ASSERT_TRUE(save_category_data_file(P(Pascal(k.key)), path)) << k.key;
    EXPECT_NE(ReadAll(path).find("current-variant=\"" + k.encoded + "\""), std::string::npos) << k.key;
    unsigned char out[256];
    // The buffer holds another key beforehand, so the empty key passes only if its length byte of
    // 0 is really written.
    const std::string sentinel = Pascal("untouched");
    std::memcpy(out, sentinel.data(), sentinel.size());
    // Without a category argument the file of the current category is read, here the "Acrylics"
    // set in SetUp.
    ASSERT_TRUE(open_category_data_file(out)) << k.key;
    EXPECT_EQ(Text(out), k.key);
  }
  // 128 characters would not fit the length byte encoded.
  Put(path, "old");
  // The refusal comes before the file is opened for writing, so the old text is still there.
  EXPECT_FALSE(save_category_data_file(P(Pascal(std::string(128, 'k'))), path));
  EXPECT_EQ(ReadAll(path), "old");
}

TEST_F(LibraryDisk, ACategoryDataFileNamingAPathIsRefused) {
  const std::string path = (Category(3) / "CategoryData.xml").string();
  unsigned char encoded[256];
  for (const std::string key : {"../../x", "a/b", ".."}) {
    // The encoder accepts these keys, so the file is well formed and the refusal must come from
    // the decoded key. Joined to the category folder, "../../x" would lead out of it.
    ASSERT_TRUE(encode_variant_key(P(Pascal(key)), encoded));
    Put(path,
        "<?xml version=\"1.0\"?>\n<tessary-brush-category-data>\n<status-parameters current-variant=\"" +
            Text(encoded) + "\"/>\n</tessary-brush-category-data>\n");
    // The rest of the array is zero. A refusal must leave the caller's key as it was, so "ok" has
    // to survive each call.
    unsigned char out[256] = {2, 'o', 'k'};
    EXPECT_FALSE(open_category_data_file(P(Pascal("Acrylics")), out)) << key;
    EXPECT_EQ(Text(out), "ok");
  }
  // The same promise where no data file exists, and where the category key itself is refused.
  unsigned char out[256] = {2, 'o', 'k'};
  EXPECT_FALSE(open_category_data_file(P(Pascal("Missing")), out));
  EXPECT_FALSE(open_category_data_file(P(Pascal("..")), out));
  EXPECT_EQ(Text(out), "ok");
}

TEST_F(LibraryDisk, ALibraryFileNameGivesItsFolderName) {
  // A final ".lib" is replaced by " Brushes", and a name without it stays as it is. The result is
  // cut at 63 characters: 60 letters and the 8 of " Brushes" would make 68, so only " Br" remains
  // of the ending.
  struct Case {
    std::string file, folder;
  } cases[] = {{"Oils.lib", "Oils Brushes"},
               {"Oils", "Oils"},
               {std::string(70, 'n'), std::string(63, 'n')},
               {"my.old.lib", "my.old Brushes"},
               {std::string(60, 'n') + ".lib", std::string(60, 'n') + " Br"}};
  for (const Case& k : cases) {
    unsigned char out[256];
    convert_library_file_name_to_directory_name(P(Pascal(k.file)), out);
    EXPECT_EQ(Text(out), k.folder) << k.file;
  }
}

TEST_F(LibraryDisk, ScansFindCategoriesAndVariants) {
  const fs::path lib = Category(0).parent_path();
  // A plain file beside the category folders is not a category, so the library still counts as
  // having none, and first keeps its old text.
  Put(lib / "Acrylics.jpg", "icon");
  std::string first = "unchanged";
  EXPECT_FALSE(HasCategories(lib.string(), first));
  EXPECT_EQ(first, "unchanged");
  // None of the next four counts as a variant: the data file, a cached copy, a nib, and a folder
  // whose name merely ends in .xml. The category is found all the same, since HasCategories does
  // not ask for variants.
  Put(Category(0) / "CategoryData.xml", "x");
  Put(Category(0) / "c_Wet.xml", "x");
  Put(Category(0) / "Wet.nib", "x");
  fs::create_directories(Category(0) / "sub.xml");
  EXPECT_TRUE(HasCategories(lib.string(), first));
  EXPECT_EQ(first, Category(0).string());
  EXPECT_FALSE(HasVariant(Category(0).string()));
  Put(Category(0) / "Wet.xml", "x");
  EXPECT_TRUE(HasVariant(Category(0).string()));
}

// Each kind of entry a user's folder may hold, as the listing gives it: a link counts as what it
// names, and one that names nothing reachable is passed over with a message naming it.
TEST_F(LibraryDisk, AListingGivesEachEntryTheKindItLeadsTo) {
  const fs::path folder = Category(0);
  fs::create_directories(folder / "Sub");
  Put(folder / "Wet.xml", "x");
  ::mkfifo((folder / "pipe").c_str(), 0600);
  fs::create_symlink(folder / "Sub", folder / "to-sub");
  fs::create_symlink(folder / "Wet.xml", folder / "to-file");
  fs::create_symlink(folder / "nothing", folder / "to-nothing");
  // A link to itself can never be resolved, so it is passed over like the one whose target does
  // not exist.
  fs::create_symlink(folder / "loop", folder / "loop");
  using Kind = LibraryEntry::Kind;
  // The listing is compared without sorting, so its order is part of what is tested: by name in
  // byte order, capitals before small letters.
  const std::vector<std::pair<std::string, Kind>> expected = {{"Sub", Kind::folder},
                                                              {"Wet.xml", Kind::file},
                                                              {"pipe", Kind::other},
                                                              {"to-file", Kind::file},
                                                              {"to-sub", Kind::folder}};
  // Standard error is captured around the listing alone, so the text examined holds only what the
  // listing said.
  testing::internal::CaptureStderr();
  const std::vector<LibraryEntry> listed = list_library_folder(folder.string());
  const std::string said = testing::internal::GetCapturedStderr();
  std::vector<std::pair<std::string, Kind>> got;
  for (const LibraryEntry& entry : listed) got.emplace_back(entry.name, entry.kind);
  EXPECT_EQ(got, expected);
  for (const char* passed : {"/to-nothing cannot be read", "/loop cannot be read"})
    EXPECT_NE(said.find(passed), std::string::npos) << said;
  // A folder that is not there lists nothing and says nothing; a file in its place neither.
  for (const fs::path& none : {folder / "absent", folder / "Wet.xml"}) {
    testing::internal::CaptureStderr();
    EXPECT_TRUE(list_library_folder(none.string()).empty()) << none;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << none;
  }
}

TEST_F(LibraryDisk, UserCategoryFoldersFollowTheApplicationOnes) {
  const fs::path app = Category(0).parent_path(), user = Category(3).parent_path();
  fs::create_directories(app / "Acrylics");
  fs::create_directories(app / "Pens");
  Put(app / "Pens.jpg", "icon");
  // The user's library folder is there already; the call is asked only for the category folders
  // inside it.
  fs::create_directories(user);
  EXPECT_TRUE(CreateUserCategoryFolders(app.string(), user.string()));
  EXPECT_TRUE(fs::is_directory(user / "Acrylics"));
  EXPECT_TRUE(fs::is_directory(user / "Pens"));
  // Only folders are carried over; the icon file beside them is not.
  EXPECT_FALSE(fs::exists(user / "Pens.jpg"));
  // A user "folder" that is a file cannot be made; the others still are.
  fs::remove_all(user);
  fs::create_directories(user);
  Put(user / "Acrylics", "file");
  // One folder that cannot be made turns the result to false but does not stop the others, so Pens
  // must still appear.
  EXPECT_FALSE(CreateUserCategoryFolders(app.string(), user.string()));
  EXPECT_TRUE(fs::is_directory(user / "Pens"));
}

TEST_F(LibraryDisk, RestoringACategoryRemovesOnlyDerivedFiles) {
  for (bool all : {false, true}) {
    const fs::path c = Category(3);
    fs::remove_all(c);
    for (const char* name :
         {"Wet.xml", "c_Wet.xml", "c_Dry.xml", "Wet.nib", "Wet.stk", "Wet.jpg", "CategoryData.xml"})
      Put(c / name, "x");
    // Its name matches a cached variant, but it is a folder, and only files are removed.
    fs::create_directories(c / "c_folder.xml");
    restore_category(c.string(), all);
    std::vector<std::string> left;
    for (auto const& e : fs::directory_iterator(c)) left.push_back(e.path().filename().string());
    // A directory iterator gives entries in no set order, so the names are sorted before they are
    // compared with the sorted lists.
    std::sort(left.begin(), left.end());
    // Cached copies go in both modes; the nib and stroke files go only when all is true. The
    // variant, its picture and the category data stay in either case.
    std::vector<std::string> expected = {"CategoryData.xml", "Wet.jpg", "Wet.xml", "c_folder.xml"};
    if (!all) expected = {"CategoryData.xml", "Wet.jpg", "Wet.nib", "Wet.stk", "Wet.xml", "c_folder.xml"};
    EXPECT_EQ(left, expected) << all;
  }
}

TEST_F(LibraryDisk, TheSelectionKeepsKeysAndDisplayNames) {
  CurrentBrushSelection::setCategory(P(Pascal("oil")), P(Pascal("Oils")));
  EXPECT_EQ(Text(CurrentBrushSelection::getCategoryKey()), "oil");
  EXPECT_EQ(Text(CurrentBrushSelection::getCategoryDisplayName()), "Oils");
  // SetUp and TearDown do not cover this hook, so the test puts it back itself. The checks in
  // between are EXPECTs, which go on after a failure and so still reach that last line.
  auto saved = CurrentBrushSelection::display_string;
  CurrentBrushSelection::display_string = [](short list, short index, const unsigned char*,
                                             unsigned char* out) {
    // Knows a single string, item 2 of list 1004; for anything else it reports failure and leaves
    // out alone.
    if (list != 1004 || index != 2) return false;
    // Seven bytes: the length 6 and the six letters, without a terminator.
    std::memcpy(out,
                "\x06"
                "Pencil",
                7);
    return true;
  };
  CurrentBrushSelection::setVariant(P(Pascal("pen")), 1004, 2);
  EXPECT_EQ(Text(CurrentBrushSelection::getVariantDisplayName()), "Pencil");
  // Item 3 is unknown to the hook, so the key "pen" serves as the display name, and "Pencil" from
  // the call before does not linger.
  CurrentBrushSelection::setVariant(P(Pascal("pen")), 1004, 3);
  EXPECT_EQ(Text(CurrentBrushSelection::getVariantDisplayName()), "pen");
  CurrentBrushSelection::display_string = saved;
}

}  // namespace
