// Writing object pictures as resources of the current file: ids given and taken, replacing, and
// the report when a picture cannot be added.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "base/ResourceStore.h"
#include "palettes/PalettesState.h"
#include "palettes/WindowObjects.h"
#include "palettes/objects/PackPicture.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"

namespace {

using palettes::pack_pic;

constexpr platform::ResType kT3PC = platform::MakeResType("T3PC");

// The error hook installed by the fixture appends here. The hook is a lambda without captures, so
// it needs a variable outside the fixture, and SetUp clears it to keep one test's reports out of
// the next.
std::vector<std::string> errors;

// Owns a handle filled with the given bytes and disposes of it at scope end, so the code under
// test must leave the caller's handle alive.
struct Handle {
  char** h;
  explicit Handle(std::vector<std::uint8_t> bytes) : h(FullNewHandle(long(bytes.size()))) {
    std::memcpy(*h, bytes.data(), bytes.size());
  }
  ~Handle() { FullDisposeHandle(h); }
};

class PackPicture : public ::testing::Test {
 protected:
  // The process id keeps test processes running side by side out of each other's folder. Tests in
  // one process share the path, hence the removal before SetUp creates it.
  std::filesystem::path folder_ = ScratchRoot() / ("jot-pack-pic-" + std::to_string(::getpid()));
  platform::ResourceStore& store_ = platform::ResourceStore::Instance();
  platform::CurrentResourceFileScope current_;
  ScopedRestore<short> id_{palettes::palettes_state.T3PC_id};
  // Starts from the hooks already installed and replaces only the error one.
  ScopedWindowObjectHooks hooks_{[] {
    WindowObjectHooks h = window_object_hooks();
    h.error = [](const char* text) { errors.emplace_back(text); };
    return h;
  }()};
  std::int16_t file_ = -1;

  void SetUp() override {
    errors.clear();
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    const std::string path = (folder_ / "Pictures.rsrc").string();
    ASSERT_EQ(store_.CreateFile(path), platform::kResOK);
    file_ = store_.OpenFile(path, platform::kResPermReadWrite);
    ASSERT_GE(file_, 0);
  }
  void TearDown() override {
    store_.CloseFile(file_);
    std::filesystem::remove_all(folder_);
  }
  // A missing resource and an empty one both give an empty vector, so compare against bytes that
  // are not empty.
  std::vector<std::uint8_t> stored(short id) {
    platform::ResourceHandle r = store_.GetOne(kT3PC, id);
    return r ? r->data : std::vector<std::uint8_t>{};
  }
};

TEST_F(PackPicture, GivesConsecutiveIdsAndKeepsTheCallersPicture) {
  palettes::palettes_state.T3PC_id = 300;
  Handle a({0, 0, 0, 0, 0, 1, 0, 1, 1, 2, 3, 4});
  Handle b({9, 9});
  // The name is a Pascal string: \x04 is the length of "Ring". Passing -1 takes the id from the
  // counter, so 300 and 301 are handed out and 302 is left.
  EXPECT_EQ(pack_pic(a.h, -1, reinterpret_cast<const unsigned char*>("\x04Ring")), 300);
  EXPECT_EQ(pack_pic(b.h, -1, nullptr), 301);
  EXPECT_EQ(palettes::palettes_state.T3PC_id, 302);
  EXPECT_EQ(GetHandleSize(a.h), 12) << "the caller keeps its picture";
  EXPECT_EQ(stored(300).size(), 12u);
  EXPECT_EQ(store_.GetOne(kT3PC, 300)->name(), "Ring");
  EXPECT_EQ(stored(301), (std::vector<std::uint8_t>{9, 9}));
  EXPECT_TRUE(errors.empty());
}

TEST_F(PackPicture, AnIdOfItsOwnReplacesThePictureThere) {
  Handle first({1, 1, 1}), second({2, 2});
  palettes::palettes_state.T3PC_id = 400;
  EXPECT_EQ(pack_pic(first.h, 12, nullptr), 12);
  // The second write to id 12 leaves one resource holding two bytes, not a second resource beside
  // the first.
  EXPECT_EQ(pack_pic(second.h, 12, nullptr), 12);
  EXPECT_EQ(stored(12), (std::vector<std::uint8_t>{2, 2}));
  EXPECT_EQ(palettes::palettes_state.T3PC_id, 400) << "an id given takes none";
  EXPECT_EQ(store_.CountOne(kT3PC), 1);
}

TEST_F(PackPicture, NoPictureAndNoFile) {
  EXPECT_EQ(pack_pic(nullptr, -1, nullptr), -1);
  char* none = nullptr;
  // A handle can also be empty by pointing to a null pointer. That gives -1 without a report, even
  // with an id supplied.
  EXPECT_EQ(pack_pic(&none, 5, nullptr), -1);
  EXPECT_TRUE(errors.empty());
  store_.CloseFile(file_);
  // Keeps TearDown from closing the old file number a second time.
  file_ = -1;
  Handle a({1});
  // Read before the call, since taking an id moves the counter and the report names the id that
  // was tried.
  const short id = palettes::palettes_state.T3PC_id;
  EXPECT_LT(pack_pic(a.h, -1, nullptr), 0) << "the error code";
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("AddResource error ", 0), 0u) << errors[0];
  EXPECT_NE(errors[0].find("\n type 'T3PC', id " + std::to_string(id)), std::string::npos) << errors[0];
}

}  // namespace
