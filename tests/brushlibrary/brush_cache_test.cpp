// The brush cache: when it is written, what it writes, and that a failed write keeps the old cache.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "brushlibrary/variants/BrushCache.h"
#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/files/HeldBrushWrites.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/files/BrushVariantFile.h"
#include "brushlibrary/variants/PenPictures.h"
#include "picture/hooks/DisplayHooks.h"
#include "base/ResourceStore.h"
#include "raster/MemoryHelpers.h"

namespace fs = std::filesystem;

namespace {

// Global because the hooks below are lambdas without captures, which cannot reach a member of the
// fixture.
fs::path g_root;
bool g_playing = false;

// A missing file gives an empty string, the same as an empty file, so tests that care about the
// difference ask for existence separately.
std::string read_all(fs::path const& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_all(fs::path const& path, std::string const& text) {
  fs::create_directories(path.parent_path());
  // The stream is a temporary, so the file is flushed and closed when the statement ends and can
  // be read back at once.
  std::ofstream(path, std::ios::binary) << text;
}

// Fails as write() does on a full disk: -1 with ENOSPC in errno, and no byte taken.
ssize_t full_disk_write(int, const void*, size_t) {
  errno = ENOSPC;
  return -1;
}

// A user folder and a shipped folder holding library "Test", category "Pens", variant "Nib".
class BrushCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep runs side by side out of each other's folders.
    g_root = fs::temp_directory_path() / ("brush_cache_test_" + std::to_string(::getpid()) + "_" +
                                          testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(g_root);
    fs::create_directories(category_folder(kUserDomain));
    fs::create_directories(category_folder(kApplicationDomain));
    // Copied before the first hook is replaced; TearDown puts the whole set back, including hooks
    // a single test installs.
    saved_host_ = brush_disk_hooks();
    brush_disk_hooks().base_folder = [](ContentDomain d) {
      return (g_root / (d == kApplicationDomain ? "app" : "user")).string();
    };
    brush_disk_hooks().brushes_folder_name = [] { return std::string("Brushes"); };
    // With no digest hooks and no colour hook, the tests depend on files and globals alone. A test
    // that needs one sets it itself.
    brush_disk_hooks().check_tracker_key = nullptr;
    brush_disk_hooks().save_tracker_key = nullptr;
    brush_disk_hooks().current_colors = nullptr;
    saved_playing_ = display_hooks().script_playing;
    display_hooks().script_playing = [] { return g_playing; };
    g_playing = false;
    // A length byte of 4 and four letters make 5 bytes; the literal's closing zero is not copied
    // because the length byte ends the name.
    std::memcpy(brush_library_name, "\x04Test", 5);
    CurrentBrushSelection::setCategory(kCategory);
    CurrentBrushSelection::setVariant(kVariant);
    bdef = BrushDefinition{};
    bdef.radius = 4;
    bdef.thinness = 1;
    // A brush equal to its built copy counts as unmodified, which the cache requires.
    built_bdef = bdef;
  }
  void TearDown() override {
    // The picture is a global handle, so it must be released here or it would leak into the next
    // test.
    discard_penpic();
    brush_disk_hooks() = saved_host_;
    display_hooks().script_playing = saved_playing_;
    brush_library_name[0] = 0;
    fs::remove_all(g_root);
  }

  // Static, so that the lambdas without captures in the tests below can call it.
  static fs::path category_folder(ContentDomain d) {
    return g_root / (d == kApplicationDomain ? "app" : "user") / "Brushes" / "Test" / "Pens";
  }
  // Asks the library for the path, which also writes a file that is being held under that name.
  // Tests of held writes must use held_cache() instead, or the question itself would end the wait.
  static fs::path cached_file() {
    std::string path;
    EXPECT_TRUE(compute_cached_variant_path(kCategory, kVariant, path));
    return path;
  }
  static fs::path pen_picture(ContentDomain d) { return category_folder(d) / "Nib.jpg"; }
  // Replaces the loaded picture with one of a single grey, one byte per pixel. The old handle is
  // released first, since the globals are its only record here.
  static void make_penpic(short rows, short columns, char grey) {
    discard_penpic();
    penpic_body = FullNewHandle(long(rows) * columns);
    std::memset(*penpic_body, grey, size_t(rows) * columns);
    penpic_nrows = rows;
    penpic_ncols = columns;
  }
  // Clears the handle and both sizes after releasing, so calling it twice, as a test and then
  // TearDown may do, releases nothing twice.
  static void discard_penpic() {
    if (penpic_body) FullDisposeHandle(penpic_body);
    penpic_body = nullptr;
    penpic_nrows = penpic_ncols = 0;
  }

  // Length-prefixed names: the first byte is the count of letters that follow.
  static constexpr unsigned char kCategory[] = "\x04Pens";
  static constexpr unsigned char kVariant[] = "\x03Nib";
  BrushDiskHooks saved_host_;
  bool (*saved_playing_)() = nullptr;
};

TEST_F(BrushCacheTest, WantedOnlyForABuiltListedVariantOutsidePlayback) {
  struct Case {
    bool playing;
    short index;
    bool modified;
    // Only the first two cases meet all three conditions: nothing playing, an index above 0, and a
    // brush equal to the one last built. Each refusal breaks just one of them.
    bool wanted;
  } cases[] = {
      {false, 1, false, true},  {false, 7, false, true},   {true, 1, false, false},
      {false, 0, false, false}, {false, -3, false, false}, {false, 1, true, false},
  };
  for (const Case& c : cases) {
    g_playing = c.playing;
    built_bdef = bdef;
    // One step of radius is enough to make the brush differ from its built copy.
    if (c.modified) bdef.radius += 1;
    EXPECT_EQ(brush_cache_wanted(c.index), c.wanted) << c.playing << " " << c.index << " " << c.modified;
    // Undoes the change so that the next case starts from an unmodified brush.
    bdef = built_bdef;
  }
}

TEST_F(BrushCacheTest, WritesTheVariantAndNamesItCurrent) {
  bdef.radius = 9;
  ASSERT_TRUE(save_brush_cache(kCategory, kVariant));
  std::ifstream in(cached_file(), std::ios::binary);
  BrushDefinition read;
  ASSERT_TRUE(open_from_XML(read, in, "Nib"));
  // The value has been through text in the file, so it is compared with a tolerance.
  EXPECT_NEAR(read.radius, 9, 0.001);
  unsigned char current[256] = {};
  ASSERT_TRUE(open_category_data_file(kCategory, current));
  // The buffer holds a length byte and then the letters, hence the text from position 1 and its
  // length from position 0.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(current + 1), current[0]), "Nib");
  // Not a captured dab: no pen picture, even with one loaded.
  EXPECT_FALSE(fs::exists(pen_picture(kUserDomain)));
}

// A shipped category the user has written nothing to yet has no folder of the user's: the first
// cache makes it rather than losing the changes.
TEST_F(BrushCacheTest, TheFirstCacheOfAShippedCategoryMakesItsUserFolder) {
  // Also removes the category folder that SetUp made, so the save has to create the whole path.
  fs::remove_all(g_root / "user");
  bdef.radius = 7;
  ASSERT_TRUE(save_brush_cache(kCategory, kVariant));
  std::ifstream in(cached_file(), std::ios::binary);
  BrushDefinition read;
  ASSERT_TRUE(open_from_XML(read, in, "Nib"));
  EXPECT_NEAR(read.radius, 7, 0.001);
}

// Counted in a global because the hook cannot capture.
int g_keysStored = 0;

// The same brush chosen again stores its cache unchanged: no digest and no file is written then,
// but a changed brush is.
TEST_F(BrushCacheTest, SavingTheSameBrushAgainWritesNothing) {
  g_keysStored = 0;
  // Counts the call and reports success, since the incremented count is above 0.
  brush_disk_hooks().save_tracker_key = [](std::string const&, std::string const&) {
    return ++g_keysStored > 0;
  };
  ASSERT_TRUE(save_brush_cache(kCategory, kVariant));
  // The file time and the count of digests back each other up: a rewrite within one tick of the
  // file system's clock would leave the time unchanged, but not the count.
  const auto written = fs::last_write_time(cached_file());
  ASSERT_TRUE(save_brush_cache(kCategory, kVariant));
  EXPECT_EQ(g_keysStored, 1);
  EXPECT_EQ(fs::last_write_time(cached_file()), written);
  // A different radius makes the stored cache out of date, so the third save must write and store
  // a second digest.
  bdef.radius = 12;
  ASSERT_TRUE(save_brush_cache(kCategory, kVariant));
  EXPECT_EQ(g_keysStored, 2);
  std::ifstream in(cached_file(), std::ios::binary);
  BrushDefinition read;
  ASSERT_TRUE(open_from_XML(read, in, "Nib"));
  EXPECT_NEAR(read.radius, 12, 0.001);
}

TEST_F(BrushCacheTest, CapturedDabKeepsItsPenPictureInTheUserFolder) {
  // Type 3 is a captured dab, the kind whose picture is kept beside the variant.
  bdef.dab_type = 3;
  ASSERT_TRUE(save_brush_cache(kCategory, kVariant));
  EXPECT_FALSE(fs::exists(pen_picture(kUserDomain)));  // none loaded: none written

  // Rows and columns differ so that swapping them would show.
  make_penpic(6, 4, char(200));
  ASSERT_TRUE(save_brush_cache(kCategory, kVariant));
  ASSERT_TRUE(fs::exists(pen_picture(kUserDomain)));
  // Dropped first, so that what is checked next can only have come from the file.
  discard_penpic();
  ASSERT_TRUE(try_reuse_dab_from_current_variant());
  EXPECT_EQ(penpic_nrows, 6);
  EXPECT_EQ(penpic_ncols, 4);
  ASSERT_NE(penpic_body, nullptr);
  // Read as unsigned because 200 is negative in a signed char; JPEG is lossy, so the grey may be
  // off by a little.
  EXPECT_NEAR(static_cast<unsigned char>((*penpic_body)[0]), 200, 3);
}

TEST_F(BrushCacheTest, ReusedPenPictureIsTheUsersElseTheShipped) {
  make_penpic(3, 5, char(40));
  // Returns an error code, with 0 for success.
  ASSERT_EQ(save_JPEG_pen_picture_from_memory(3, 5, penpic_body, pen_picture(kApplicationDomain).string()),
            0);
  discard_penpic();
  // The user's folder holds no picture yet, so the search has to go on to the shipped one.
  ASSERT_TRUE(try_reuse_dab_from_current_variant());
  EXPECT_EQ(penpic_nrows, 3);
  EXPECT_NEAR(static_cast<unsigned char>((*penpic_body)[0]), 40, 3);

  make_penpic(2, 2, char(120));
  ASSERT_EQ(save_JPEG_pen_picture_from_memory(2, 2, penpic_body, pen_picture(kUserDomain).string()), 0);
  ASSERT_TRUE(try_reuse_dab_from_current_variant());
  EXPECT_EQ(penpic_nrows, 2);
  EXPECT_NEAR(static_cast<unsigned char>((*penpic_body)[0]), 120, 3);
}

TEST_F(BrushCacheTest, NoPenPictureLeavesTheGlobalsAlone) {
  make_penpic(2, 3, char(10));
  // The same address afterwards shows that the handle was neither released nor replaced by a
  // failed attempt.
  char** before = penpic_body;
  EXPECT_FALSE(try_reuse_dab_from_current_variant());
  EXPECT_EQ(penpic_body, before);
  EXPECT_EQ(penpic_nrows, 2);

  // A file that exists but cannot be decoded must leave the loaded picture in place, just as a
  // missing one does.
  write_all(pen_picture(kUserDomain), "not a picture");
  EXPECT_FALSE(try_reuse_dab_from_current_variant());
  EXPECT_EQ(penpic_body, before);
}

TEST_F(BrushCacheTest, FailedWriteKeepsTheOldCacheAndWritesNothingElse) {
  write_all(cached_file(), "the old cache");
  bdef.dab_type = 3;
  // With a captured dab and a picture loaded, a picture would be due as well; its absence below
  // shows that the failed cache write stopped the rest.
  make_penpic(2, 2, char(99));
  // Only the write step is replaced; the other three are whatever is in force now.
  const platform::AtomicWriteIO full_disk{full_disk_write, platform::GetAtomicWriteIO().fsync,
                                          platform::GetAtomicWriteIO().close,
                                          platform::GetAtomicWriteIO().rename};
  // Installed by pointer, so the structure has to live until the null below restores the normal
  // functions.
  platform::SetAtomicWriteIO(&full_disk);
  // Kept in a variable so that normal writing is back before any check runs.
  const bool saved = save_brush_cache(kCategory, kVariant);
  platform::SetAtomicWriteIO(nullptr);
  EXPECT_FALSE(saved);
  EXPECT_EQ(read_all(cached_file()), "the old cache");
  EXPECT_FALSE(fs::exists(pen_picture(kUserDomain)));
  unsigned char current[256] = {};
  // The variant is not named current either, so the category data does not point to a cache that
  // was not written.
  EXPECT_FALSE(open_category_data_file(kCategory, current));
}

int g_flushes = 0;

// The cached variant and the category's current variant are a cache (a damaged one is dropped by
// its digest check, a missing one rebuilt): they wait for no flush to disk. The captured dab's
// picture, which the saved variant shares, is still flushed.
TEST_F(BrushCacheTest, OnlyTheCapturedDabsPictureWaitsForTheDisk) {
  bdef.dab_type = 3;
  make_penpic(2, 2, char(99));
  // The replacement flush counts the call and then passes it to the real fsync, so writing
  // otherwise behaves as usual.
  const platform::AtomicWriteIO counting{
      platform::GetAtomicWriteIO().write, [](int fd) { return ++g_flushes, ::fsync(fd); },
      platform::GetAtomicWriteIO().close, platform::GetAtomicWriteIO().rename};
  g_flushes = 0;
  platform::SetAtomicWriteIO(&counting);
  const bool saved = save_brush_cache(kCategory, kVariant);
  platform::SetAtomicWriteIO(nullptr);
  ASSERT_TRUE(saved);
  // Three files are written, the cached variant, the category data and the picture, and just one
  // of them is flushed.
  EXPECT_EQ(g_flushes, 1);
  EXPECT_TRUE(fs::exists(cached_file()));
  EXPECT_TRUE(fs::exists(pen_picture(kUserDomain)));
  unsigned char current[256] = {};
  EXPECT_TRUE(open_category_data_file(kCategory, current));
}

TEST_F(BrushCacheTest, RefusedKeysWriteNothing) {
  // The names are a parent folder, one with slashes in it, and an empty one. The second literal is
  // split after its length because the letter a is a hexadecimal digit and would otherwise become
  // part of the escape.
  const unsigned char* keys[] = {reinterpret_cast<const unsigned char*>("\x02.."),
                                 reinterpret_cast<const unsigned char*>("\x05"
                                                                        "a/../"),
                                 reinterpret_cast<const unsigned char*>("\x00")};
  for (const unsigned char* key : keys) {
    // Each name is tried as the variant and then as the category, since both become parts of a
    // path.
    EXPECT_FALSE(save_brush_cache(kCategory, key));
    EXPECT_FALSE(save_brush_cache(key, kVariant));
  }
  EXPECT_TRUE(fs::is_empty(category_folder(kUserDomain)));
}

// Start-up's brush cache, held for idle: the deferral is handed one task, which writes later what an
// immediate write would have written, however the brush and its picture have changed since.
struct HeldTasks {
  // Plain function pointers, so a test can run a task when it chooses, in place of an idle pass.
  static inline std::vector<void (*)()> tasks;
  // The same task handed over again is kept once, so the tests can expect one task however many
  // saves were held.
  static void Defer(char const*, void (*task)()) {
    if (std::find(tasks.begin(), tasks.end(), task) == tasks.end()) tasks.push_back(task);
  }
};

class HeldBrushCacheTest : public BrushCacheTest {
 protected:
  void SetUp() override {
    BrushCacheTest::SetUp();
    // The list is static and outlives a test, so it must start empty.
    HeldTasks::tasks.clear();
  }
  void TearDown() override {
    // Holding ends first, then whatever still waits is written while the test's folders exist. In
    // the reverse order to the base class, a leftover write would find its folder gone or turn up
    // in the next test.
    hold_brush_writes(nullptr);
    write_held_brush_files();
    BrushCacheTest::TearDown();
  }
  // Named without the library's paths, which write what waits for the file they name.
  static fs::path held_cache() { return category_folder(kUserDomain) / "c_Nib.xml"; }
  // The files of the user's category folder, by name.
  static std::map<std::string, std::string> UserFiles() {
    // A map keyed by name makes two listings comparable whatever order the folder is read in. The
    // folder must exist, or the iterator throws.
    std::map<std::string, std::string> files;
    for (auto const& entry : fs::directory_iterator(category_folder(kUserDomain)))
      files[entry.path().filename().string()] = read_all(entry.path());
    return files;
  }
  static void Prepare(bool captured) {
    bdef.radius = 9;
    bdef.dab_type = captured ? 3 : 0;
    // The built copy follows the change, so the brush counts as unmodified.
    built_bdef = bdef;
    // Loaded for a computed dab too, which lets the tests see that its picture is not written.
    make_penpic(4, 5, char(170));
  }
};

TEST_F(HeldBrushCacheTest, WritesLaterWhatAnImmediateWriteWrites) {
  for (bool captured : {false, true}) {
    SCOPED_TRACE(captured ? "a captured dab" : "a computed dab");
    // Each round starts without files, since a brush whose cache is already stored unchanged would
    // not be written again.
    fs::remove_all(category_folder(kUserDomain));
    Prepare(captured);
    ASSERT_TRUE(save_brush_cache(kCategory, kVariant));
    const std::map<std::string, std::string> immediate = UserFiles();
    // A captured dab leaves the cached variant, the category data and the picture; a computed one
    // leaves the first two.
    ASSERT_EQ(immediate.size(), captured ? 3u : 2u);

    fs::remove_all(category_folder(kUserDomain));
    HeldTasks::tasks.clear();
    Prepare(captured);
    hold_brush_writes(HeldTasks::Defer);
    ASSERT_TRUE(save_brush_cache(kCategory, kVariant));
    // Ends the holding for later saves only; what was already held goes on waiting for its task.
    hold_brush_writes(nullptr);
    // Only the category data, which names the variant current, is written at once.
    const std::map<std::string, std::string> atOnce = UserFiles();
    ASSERT_EQ(atOnce.size(), 1u);
    EXPECT_EQ(atOnce.begin()->second, immediate.at(atOnce.begin()->first));
    ASSERT_EQ(HeldTasks::tasks.size(), 1u);
    // The next variant comes in before the idle pass.
    bdef.radius = 30;
    // Brush and picture both change before the task runs, so the held write has to work from its
    // own copy. If it read the globals, the files would show radius 30 and a 2 by 2 picture.
    make_penpic(2, 2, char(10));
    HeldTasks::tasks[0]();
    EXPECT_EQ(UserFiles(), immediate);
  }
}

TEST_F(HeldBrushCacheTest, AFileWaitingIsWrittenAtItsFirstUse) {
  // Each case is a different way into the library that depends on the file being there, so each
  // has to write it first.
  struct Case {
    const char* name;
    std::function<void()> use;
  } const cases[] = {
      {"the variant read",
       [] {
         BrushDefinition read;
         EXPECT_TRUE(open_variant_file(kVariant, read));
         EXPECT_NEAR(read.radius, 9, 0.001);
       }},
      {"its pen picture reused", [] { EXPECT_TRUE(try_reuse_dab_from_current_variant()); }},
      {"its domain asked",
       [] { EXPECT_EQ(GetBrushDomain(brush_library_name, kCategory, kVariant, true), kUserDomain); }},
      {"its folder listed",
       [] { EXPECT_EQ(list_library_folder(category_folder(kUserDomain).string()).size(), 3u); }},
      {"the cache saved again", [] { EXPECT_TRUE(save_brush_cache(kCategory, kVariant)); }},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(category_folder(kUserDomain));
    HeldTasks::tasks.clear();
    Prepare(true);
    hold_brush_writes(HeldTasks::Defer);
    ASSERT_TRUE(save_brush_cache(kCategory, kVariant));
    hold_brush_writes(nullptr);
    // Confirms that the file really is waiting; otherwise the check after the use would prove
    // nothing.
    ASSERT_FALSE(fs::exists(held_cache()));
    c.use();
    EXPECT_TRUE(fs::exists(held_cache()));
    // The picture waits with its variant and is written with it, whichever of the two was asked
    // for.
    EXPECT_TRUE(fs::exists(pen_picture(kUserDomain)));
    // The task, when its idle pass comes, finds nothing left to write.
    fs::remove(held_cache());
    for (auto task : HeldTasks::tasks) task();
    EXPECT_FALSE(fs::exists(held_cache()));
  }
}

// A variant cached twice while held is written once, as it was the second time.
TEST_F(HeldBrushCacheTest, TheLastOfTwoWritesOfAVariantIsTheOneMade) {
  Prepare(false);
  hold_brush_writes(HeldTasks::Defer);
  ASSERT_TRUE(save_brush_cache(kCategory, kVariant));
  bdef.radius = 14;
  ASSERT_TRUE(save_brush_cache(kCategory, kVariant));
  hold_brush_writes(nullptr);
  // Both saves hand over the same task, and the second replaces the brush held by the first, so
  // radius 14 is what reaches the file.
  ASSERT_EQ(HeldTasks::tasks.size(), 1u);
  HeldTasks::tasks[0]();
  std::ifstream in(held_cache(), std::ios::binary);
  BrushDefinition read;
  ASSERT_TRUE(open_from_XML(read, in, "Nib"));
  EXPECT_NEAR(read.radius, 14, 0.001);
}

// A held write that fails when its turn comes keeps the old cache and writes no picture either.
TEST_F(HeldBrushCacheTest, AHeldWriteThatFailsKeepsTheOldCache) {
  // Written through held_cache() and not the library's path, which could set off held writes.
  write_all(held_cache(), "the old cache");
  Prepare(true);
  hold_brush_writes(HeldTasks::Defer);
  // Succeeds although the disk will fail later: while writes are held, the result cannot report on
  // the file itself.
  ASSERT_TRUE(save_brush_cache(kCategory, kVariant));
  hold_brush_writes(nullptr);
  const platform::AtomicWriteIO full_disk{full_disk_write, platform::GetAtomicWriteIO().fsync,
                                          platform::GetAtomicWriteIO().close,
                                          platform::GetAtomicWriteIO().rename};
  // The failing write is put in place after the save and before the held files are written, so it
  // strikes the delayed write.
  platform::SetAtomicWriteIO(&full_disk);
  write_held_brush_files();
  platform::SetAtomicWriteIO(nullptr);
  EXPECT_EQ(read_all(held_cache()), "the old cache");
  EXPECT_FALSE(fs::exists(pen_picture(kUserDomain)));
}

// A variant the first run's brushes go past is cached without being installed: the files are those
// that installing it and leaving it at once write (the category data aside, which the variant
// installed next names), held or not; one whose install would change more is refused and writes
// nothing.
TEST_F(HeldBrushCacheTest, APassedVariantLeavesTheCacheItsInstallAndLeavingWould) {
  // Names the reason a variant may not be cached in passing; each refused case sets up just one.
  enum class Refused { no, plugin, colours, unreadable, playing };
  struct Case {
    const char* name;
    bool captured, shipped_picture, held;
    Refused refused;
  } const cases[] = {
      {"a computed dab", false, false, false, Refused::no},
      {"a captured dab", true, true, false, Refused::no},
      {"a captured dab, held", true, true, true, Refused::no},
      {"a captured dab without a picture", true, false, true, Refused::no},
      {"a plug-in brush", false, false, false, Refused::plugin},
      {"a variant that sets the colours", false, false, false, Refused::colours},
      {"an unreadable variant", false, false, false, Refused::unreadable},
      {"a script playing", false, false, false, Refused::playing},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(category_folder(kUserDomain));
    // The shipped folder is cleared as well, because the picture of an earlier case would
    // otherwise serve the captured dab that should have none.
    fs::remove_all(category_folder(kApplicationDomain));
    fs::create_directories(category_folder(kApplicationDomain));
    BrushDefinition shipped{};
    shipped.radius = 6;
    shipped.thinness = 1;
    shipped.dab_type = c.captured ? 3 : 0;
    // Stroke type 12 makes the shipped variant a plug-in brush.
    if (c.refused == Refused::plugin) shipped.stroke_type = 12;
    if (c.refused == Refused::colours) shipped.pen_control_flags = kPenSaveColors;
    std::string path;
    ASSERT_TRUE(compute_base_variant_path(kCategory, kVariant, path, kApplicationDomain));
    // Text that does not parse stands in for the variant file, so opening it must fail.
    if (c.refused == Refused::unreadable) write_all(path, "<not a variant");
    else ASSERT_TRUE(save_variant_file(shipped, path));
    if (c.shipped_picture) {
      // Size and grey differ from the 2 by 2 picture in use later, so writing the wrong one would
      // show in the comparison.
      make_penpic(5, 3, char(77));
      ASSERT_EQ(
          save_JPEG_pen_picture_from_memory(5, 3, penpic_body, pen_picture(kApplicationDomain).string()), 0);
    }
    // As installing and leaving it writes them.
    std::map<std::string, std::string> installed;
    if (c.refused == Refused::no) {
      discard_penpic();
      // The user's folder was removed above, so the shipped variant is the one that opens.
      ASSERT_TRUE(open_variant_file(kVariant, bdef));
      built_bdef = bdef;
      // The result is not checked because one captured case has no picture to find; the save then
      // writes none.
      if (c.captured) try_reuse_dab_from_current_variant();
      ASSERT_TRUE(save_brush_cache(kCategory, kVariant));
      installed = UserFiles();
      // Passing a variant does not name it current, so the category data is left out of the
      // comparison.
      installed.erase("CategoryData.xml");
      // Removes the reference files, so that those compared later can only come from the passing
      // call.
      fs::remove_all(category_folder(kUserDomain));
    }
    // The brush in use is another one.
    bdef = BrushDefinition{};
    bdef.radius = 20;
    built_bdef = bdef;
    make_penpic(2, 2, char(10));
    g_playing = c.refused == Refused::playing;
    HeldTasks::tasks.clear();
    // Holding starts only now, so the reference files above were written at once.
    if (c.held) hold_brush_writes(HeldTasks::Defer);
    // The names are ordinary C strings here, not the length-prefixed ones the other calls take.
    EXPECT_EQ(cache_passed_variant("Pens", "Nib"), c.refused == Refused::no);
    hold_brush_writes(nullptr);
    // Put back at once, since the flag is global and the next case's reference save expects no
    // playback.
    g_playing = false;
    if (c.held) {
      EXPECT_FALSE(fs::exists(held_cache()));
      ASSERT_EQ(HeldTasks::tasks.size(), 1u);
      HeldTasks::tasks[0]();
    }
    // A refused variant may leave the user's folder unmade, and listing a missing folder would
    // throw, so that case counts as no files.
    const std::map<std::string, std::string> passed =
        fs::exists(category_folder(kUserDomain)) ? UserFiles() : std::map<std::string, std::string>{};
    EXPECT_EQ(passed, installed);
    EXPECT_NEAR(bdef.radius, 20, 0.001);  // the brush in use untouched
    // Two rows are the picture in use; the shipped one has five, so loading it into the globals
    // would show.
    EXPECT_EQ(penpic_nrows, 2);
  }
}

}  // namespace
