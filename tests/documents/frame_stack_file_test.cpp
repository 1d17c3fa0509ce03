// The frame stack file: its header in both byte orders, the four depths and what they lose,
// appending at the index one past the end, thumbnail sizes, refusing damaged files and reporting
// write failures without changing the frame count.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "ScratchRoot.h"
#include "document_test_support.h"
#include "documents/DocumentsHooks.h"
#include "documents/FrameStack.h"
#include "documents/files/EzFiles.h"
#include "documents/riff/RiffWrite.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"

namespace {

using doctest::Bytes;
namespace fs = std::filesystem;

// Drives the frame stack functions on real files in a scratch folder and compares the bytes on
// disk, and the pixels read back, with values worked out by hand. A typical test makes a file or
// writes its raw bytes, opens it, stores a frame and then raises the count, which are two separate
// calls. The fixture owns the opened stacks and the canvases and frees them in TearDown. Alerts
// and message boxes land in two vectors at namespace level, because the hooks are plain function
// pointers and cannot carry state of their own; SetUp empties both.
std::vector<short> alerts;
void RecordAlert(short id) { alerts.push_back(id); }
std::vector<std::string> messages;
// The key is recorded and 1 is returned as the box's answer, so no test waits for a user.
short RecordMessage(std::string const& key, MessageBoxType) {
  messages.push_back(key);
  return 1;
}

// A length-prefixed name.
struct PName {
  // The length must fit the one leading byte: "take" becomes 4, 't', 'a', 'k', 'e', while 256
  // characters would wrap to length 0.
  explicit PName(std::string const& s) : bytes(1, static_cast<unsigned char>(s.size())) {
    bytes.insert(bytes.end(), s.begin(), s.end());
  }
  // The pointer is good only while this PName lives. A temporary in a call's arguments lasts until
  // that call returns, which is enough for the calls here.
  unsigned char const* get() const { return bytes.data(); }
  std::vector<unsigned char> bytes;
};

// Gives each test an empty folder, named by process id so that parallel runs do not collide, and
// records whatever Open and Doc hand out so that a failed ASSERT leaks nothing.
class FrameStackFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = ScratchRoot() / ("jot_frames_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    alerts.clear();
    messages.clear();
    // Frames are stored from the canvas pixels alone unless a test asks for layers; TearDown sets
    // the global back to 1 for whatever runs next in the process.
    movie_auto_drop = 0;
  }
  void TearDown() override {
    // Many tests have already closed their files, so close_multiframe_file has to accept a second
    // close and must leave the struct itself for the delete here. Stacks go before canvases
    // because their slots can point at a canvas.
    for (auto* mf : open_) {
      close_multiframe_file(mf);
      delete mf;
    }
    for (auto* doc : docs_) delete doc;
    movie_auto_drop = 1;
    fs::remove_all(dir_);
  }
  std::string Folder() const { return dir_.string(); }
  fs::path Path(std::string const& name) const { return dir_ / name; }
  // A file that cannot be opened reads as empty bytes, the same as an empty file.
  Bytes Read(std::string const& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  // Replaces any earlier content, and the stream's destructor flushes it before a test goes on to
  // open the file.
  void Write(std::string const& name, Bytes const& bytes) const {
    std::ofstream out(Path(name), std::ios::binary);
    out.write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // A refused file gives null and is not recorded, so TearDown sees only real stacks.
  multiframe_file* Open(std::string const& name, bool thumbnails = false, short slots = 5,
                        short current = 2) {
    multiframe_file* mf = open_multiframe_file(PName(name).get(), Folder(), thumbnails, slots, current);
    if (mf) open_.push_back(mf);
    return mf;
  }
  // The fixture keeps ownership, so callers must not delete the result. The fill is a whole 32-bit
  // pixel, top byte included.
  canvas* Doc(short height, short width, std::uint32_t fill) {
    canvas* doc = doctest::MakeDocument(height, width, [fill](short, short) { return fill; });
    docs_.push_back(doc);
    return doc;
  }
  static std::uint32_t Pixel(picture* p, short v, short h) {
    std::uint32_t value = 0;
    RIP_pb_get(p->plane(kColourPlane), v, h, 1, &value);
    return value;
  }

  ScopedHook<void (*)(short)> alert_hook_{picture_hooks().stop_alert, &RecordAlert};
  ScopedHook<short (*)(std::string const&, MessageBoxType)> message_hook_{documents_hooks().message_box,
                                                                          &RecordMessage};
  fs::path dir_;
  std::vector<multiframe_file*> open_;
  std::vector<canvas*> docs_;
};

// A header of the given fields, in the order `little` names, followed by `frames` bytes.
Bytes Header(bool little, std::uint32_t count, std::int16_t height, std::int16_t width, std::int16_t depth,
             std::uint32_t offset, std::uint32_t size) {
  Bytes b;
  // Emits the low n bytes of v. For v = 20 and n = 4 the little order shifts by 0, 8, 16, 24 and
  // gives 14 00 00 00 in hex; the other shifts by 24, 16, 8, 0 and gives 00 00 00 14.
  auto put = [&](std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * (little ? i : n - 1 - i))));
  };
  put(count, 4);
  put(static_cast<std::uint16_t>(height), 2);
  put(static_cast<std::uint16_t>(width), 2);
  // The order mark is two equal bytes, so it reads the same before the order is known. With it the
  // header is 4 + 2 + 2 + 2 + 2 + 4 + 4 = 20 bytes, the offset at which frames start.
  b.push_back(little ? 0xFF : 0);
  b.push_back(little ? 0xFF : 0);
  put(static_cast<std::uint16_t>(depth), 2);
  put(offset, 4);
  put(size, 4);
  return b;
}

TEST_F(FrameStackFile, MadeFileHoldsOnlyTheHeaderLeastSignificantByteFirst) {
  ASSERT_TRUE(make_multiframe_file(PName("take").get(), Folder(), 3, 2, kFrameDepth16, 7));
  // The last field is the size of one frame, 3 x 2 pixels of 2 bytes = 12. The count of 7 is
  // written as given although no frame follows.
  EXPECT_EQ(Read("take"), (Bytes{7, 0, 0, 0, 3, 0, 2, 0, 0xFF, 0xFF, 2, 0, 20, 0, 0, 0, 12, 0, 0, 0}));
  EXPECT_TRUE(messages.empty());

  // The slash points into a folder that does not exist, so creation fails and exactly one message
  // is expected.
  EXPECT_FALSE(make_multiframe_file(PName("no/such").get(), Folder(), 3, 2, kFrameDepth16, 0));
  EXPECT_EQ(messages, std::vector<std::string>{"Error Messages|File could not be created"});
}

// Both orders read the same pixels and write a frame back in the order the file has.
TEST_F(FrameStackFile, BothByteOrdersReadAndWriteBack) {
  // In 16 bits the top bit stands for the top byte and 5 bits each follow for red, green and blue.
  // 0x801F is top bit 1 and blue 31, read as 0xFF0000FF; 0x03E0 is green 31, read as 0x0000FF00.
  // The two orders differ only in how the bytes lie in the file.
  struct Case {
    bool little;
    std::int16_t depth;
    Bytes pixels;  // one frame of 1 × 2 pixels as stored
    std::uint32_t first, second;
  } const cases[] = {
      {true, kFrameDepth32, {0x44, 0x33, 0x22, 0x11, 0x04, 0x03, 0x02, 0xFF}, 0x11223344, 0xFF020304},
      {false, kFrameDepth32, {0x11, 0x22, 0x33, 0x44, 0xFF, 0x02, 0x03, 0x04}, 0x11223344, 0xFF020304},
      {true, kFrameDepth16, {0x1F, 0x80, 0xE0, 0x03}, 0xFF0000FF, 0x0000FF00},
      {false, kFrameDepth16, {0x80, 0x1F, 0x03, 0xE0}, 0xFF0000FF, 0x0000FF00},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(std::string(c.little ? "least" : "most") + " significant first, depth " +
                 std::to_string(c.depth));
    Bytes file = Header(c.little, 1, 1, 2, c.depth, 20, static_cast<std::uint32_t>(c.pixels.size()));
    file.insert(file.end(), c.pixels.begin(), c.pixels.end());
    Write("order", file);
    multiframe_file* mf = Open("order");
    ASSERT_NE(mf, nullptr);
    EXPECT_EQ(mf->header.frame_count, 1u);
    EXPECT_EQ(mf->header.width, 2);
    canvas* doc = Doc(1, 2, 0);
    ASSERT_TRUE(load_frame_from_file(mf, 0, doc));
    EXPECT_EQ(Pixel(doc, 0, 0), c.first);
    EXPECT_EQ(Pixel(doc, 0, 1), c.second);
    // Overwrites frame 0 with what was just loaded, so its bytes must come out unchanged in the
    // file's own order.
    ASSERT_TRUE(store_frame_to_file(mf, 0, doc));
    ASSERT_TRUE(increment_number_of_frames(mf));
    Bytes expected = Header(c.little, 2, 1, 2, c.depth, 20, static_cast<std::uint32_t>(c.pixels.size()));
    expected.insert(expected.end(), c.pixels.begin(), c.pixels.end());
    // Raising the count to 2 without storing frame 1 must still leave room for it, filled with
    // zeros. At 32 bits that makes 20 + 2 * 8 = 36 bytes.
    expected.resize(20 + 2 * c.pixels.size(), 0);
    EXPECT_EQ(Read("order"), expected);
    close_multiframe_file(mf);
  }
  EXPECT_TRUE(alerts.empty());
}

TEST_F(FrameStackFile, IndexFrameCountAppendsButCannotBeRead) {
  ASSERT_TRUE(make_multiframe_file(PName("append").get(), Folder(), 2, 2, kFrameDepth32, 0));
  multiframe_file* mf = Open("append");
  ASSERT_NE(mf, nullptr);
  canvas* doc = Doc(2, 2, 0xFF102030);
  EXPECT_FALSE(load_frame_from_file(mf, 0, doc)) << "an empty stack has no frame 0";
  EXPECT_FALSE(store_frame_to_file(mf, 1, doc)) << "beyond the end";
  ASSERT_TRUE(store_frame_to_file(mf, 0, doc));
  // Storing at the end does not count the frame; until this call the stack still has none.
  ASSERT_TRUE(increment_number_of_frames(mf));
  EXPECT_EQ(mf->header.frame_count, 1u);
  EXPECT_FALSE(load_frame_from_file(mf, 1, doc));
  EXPECT_FALSE(load_frame_from_file(mf, -1, doc));
  canvas* back = Doc(2, 2, 0);
  // Set beforehand so that the check below shows the load clearing it.
  back->changed = true;
  ASSERT_TRUE(load_frame_from_file(mf, 0, back));
  EXPECT_EQ(Pixel(back, 1, 1), 0xFF102030u);
  EXPECT_FALSE(back->changed) << "a loaded frame is no change";
  close_multiframe_file(mf);

  // A fresh open takes the count from disk, which proves it was written and not just kept in
  // memory.
  multiframe_file* again = Open("append");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->header.frame_count, 1u);
  EXPECT_EQ(Read("append").size(), 20u + 16u);
}

TEST_F(FrameStackFile, ThumbnailsKeepTheAspectWithinTheirBox) {
  // The box is 67 high and 89 wide, and the smaller of the two scales wins. For 2000 x 3000 that
  // is 89 / 3000, so the height is 59.3, cut to 59. For 1000 x 3 the width would be 0.2 and is
  // raised to 1. Small frames are scaled up, as 1 x 1 shows.
  struct Case {
    short height, width;
    short thumb_height, thumb_width;
  } const cases[] = {
      {1, 1, 67, 67}, {1000, 3, 67, 1}, {3, 1000, 1, 89}, {2000, 3000, 59, 89}, {67, 89, 67, 89}};
  canvas* current = Doc(1, 1, 0);
  // The stack takes the front canvas as its owner and shows it in the current slot, so one must be
  // in place before Open.
  ScopedHook front(canvas::main_buffer, current);
  for (auto const& c : cases) {
    SCOPED_TRACE(std::to_string(c.height) + " x " + std::to_string(c.width));
    ASSERT_TRUE(make_multiframe_file(PName("thumbs").get(), Folder(), c.height, c.width, kFrameDepthGrey, 0));
    // Three slots with the second current: indices 0 to 2 get thumbnails and index 3 must stay
    // empty.
    multiframe_file* mf = Open("thumbs", true, 3, 1);
    ASSERT_NE(mf, nullptr);
    EXPECT_EQ(mf->thumb_height, c.thumb_height);
    EXPECT_EQ(mf->thumb_width, c.thumb_width);
    EXPECT_EQ(mf->slots[0].thumbnail.size(), std::size_t(c.thumb_height) * std::size_t(c.thumb_width));
    EXPECT_TRUE(mf->slots[3].thumbnail.empty()) << "only the slots in use";
    EXPECT_EQ(mf->slots[1].shown, current);
    EXPECT_EQ(mf->owner_canvas, current);
    close_multiframe_file(mf);
  }
}

// What each depth keeps of a pixel, and the byte it stores.
TEST_F(FrameStackFile, DepthsStoreAndLoseAsDocumented) {
  // For 0x80F80818 the channels are 31, 1 and 3, so with the top bit the word is 0xFC23, stored as
  // 23 FC. The cube has six levels a channel, 0x33 apart, and stores 215 - (36r + 6g + b): pure
  // red gives 215 - 180 = 35, and 0x203040 rounds to level 1 three times, 215 - 43 = 172.
  struct Case {
    std::int16_t depth;
    std::uint32_t pixel;
    Bytes stored;
    std::uint32_t read;
  } const cases[] = {
      {kFrameDepth32, 0x80123456, {0x56, 0x34, 0x12, 0x80}, 0x80123456},
      {kFrameDepth16, 0x7FFFFFFF, {0xFF, 0x7F}, 0x00FFFFFF},  // only the top bit of the top byte
      {kFrameDepth16, 0x80F80818, {0x23, 0xFC}, 0xFFFF0818},  // channels widened from 5 bits
      {kFrameDepthCube, 0x00000000, {255}, 0xFF000000},       // black is 255, never 215
      {kFrameDepthCube, 0x00FFFFFF, {0}, 0xFFFFFFFF},
      {kFrameDepthCube, 0x00FF0000, {35}, 0xFFFF0000},
      {kFrameDepthCube, 0x00203040, {172}, 0xFF333333},
      {kFrameDepthGrey, 0xFF102030, {0x20}, 0x00202020},  // the top byte is lost
      {kFrameDepthGrey, 0x00FFFFFF, {0xFF}, 0x00FFFFFF},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE("depth " + std::to_string(c.depth) + " pixel " + std::to_string(c.pixel));
    ASSERT_TRUE(make_multiframe_file(PName("depth").get(), Folder(), 1, 1, c.depth, 0));
    multiframe_file* mf = Open("depth");
    ASSERT_NE(mf, nullptr);
    ASSERT_TRUE(store_frame_to_file(mf, 0, Doc(1, 1, c.pixel)));
    ASSERT_TRUE(increment_number_of_frames(mf));
    Bytes const file = Read("depth");
    EXPECT_EQ(Bytes(file.begin() + 20, file.end()), c.stored);
    // The fill matches no expected value, so a load that leaves the canvas alone cannot pass.
    canvas* back = Doc(1, 1, 0x12345678);
    ASSERT_TRUE(load_frame_from_file(mf, 0, back));
    EXPECT_EQ(Pixel(back, 0, 0), c.read);
    close_multiframe_file(mf);
  }
}

// With movie_auto_drop a frame is stored as the canvas shows it with its layers; without, the
// canvas pixels alone.
TEST_F(FrameStackFile, AutoDropStoresTheLayersToo) {
  // The canvas is red and the layer covers all of it in blue, so the stored colour tells which of
  // the two was taken.
  struct Case {
    std::uint8_t auto_drop;
    std::uint32_t colour;  // of the stored pixel
  } const cases[] = {{1, 0x0000FF}, {0, 0xFF0000}};
  for (auto const& c : cases) {
    SCOPED_TRACE(int(c.auto_drop));
    ASSERT_TRUE(make_multiframe_file(PName("drop").get(), Folder(), 2, 2, kFrameDepth32, 0));
    multiframe_file* mf = Open("drop");
    ASSERT_NE(mf, nullptr);
    canvas* doc = Doc(2, 2, 0xFFFF0000);
    doctest::AddLayer(doc, 0, 0, 2, 2, 0x000000FF);  // opaque blue
    movie_auto_drop = c.auto_drop;
    ASSERT_TRUE(store_frame_to_file(mf, 0, doc));
    ASSERT_TRUE(increment_number_of_frames(mf));
    canvas* back = Doc(2, 2, 0);
    ASSERT_TRUE(load_frame_from_file(mf, 0, back));
    // Only the colour is compared; the top byte is masked off.
    EXPECT_EQ(Pixel(back, 1, 1) & 0x00FFFFFF, c.colour);
    close_multiframe_file(mf);
  }
}

TEST_F(FrameStackFile, CubeTablesAreBuiltOnce) {
  ASSERT_TRUE(make_multiframe_file(PName("cube").get(), Folder(), 1, 1, kFrameDepthCube, 0));
  ASSERT_TRUE(make_multiframe_file(PName("grey").get(), Folder(), 1, 1, kFrameDepthGrey, 0));
  ASSERT_NE(Open("cube"), nullptr);
  const int built = pack_tables_built();
  // Exactly 1 also holds when an earlier test in this process has opened a cube file, since the
  // tables outlive the stack that needed them.
  EXPECT_EQ(built, 1);
  ASSERT_NE(Open("grey"), nullptr);
  ASSERT_NE(Open("cube"), nullptr);
  EXPECT_EQ(pack_tables_built(), built);
}

TEST_F(FrameStackFile, DamagedFilesAreRefusedUntouched) {
  // A good header here is 2 x 2, depth 1, offset 20 and size 2 * 2 * 4 = 16. The case with two
  // frames needs 20 + 32 = 52 bytes but gets 36.
  struct Case {
    char const* what;
    Bytes file;
  } const cases[] = {
      {"a frame size that does not match", Header(true, 1, 2, 2, 1, 20, 15)},
      {"no height", Header(true, 0, 0, 2, 1, 20, 0)},
      {"a negative width", Header(true, 0, 2, -2, 1, 20, 0)},
      {"data elsewhere", Header(true, 0, 2, 2, 1, 24, 16)},
      {"depth 0", Header(true, 0, 2, 2, 0, 20, 16)},
      {"depth 5", Header(true, 0, 2, 2, 5, 20, 16)},
      {"fewer frames than counted", Header(true, 2, 2, 2, 1, 20, 16)},
      {"a short header", Bytes{1, 0, 0, 0, 2, 0}},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes file = c.file;
    // Whole headers get a frame's worth of data, so that they are not refused merely for lacking
    // it; the 6-byte one stays short.
    if (file.size() == 20) file.resize(20 + 16, 0xAB);  // one 2 × 2 frame of 32 bits
    Write("damaged", file);
    EXPECT_EQ(Open("damaged"), nullptr);
    EXPECT_EQ(Read("damaged"), file) << "nothing written";
  }
  EXPECT_EQ(Open("missing"), nullptr);
  EXPECT_FALSE(fs::exists(Path("missing"))) << "opening makes no file";
  EXPECT_TRUE(alerts.empty()) << "the caller reports a refused file";
  // A refused open must not leave an entry queued.
  EXPECT_TRUE(emptyqueue(&movies));
}

// A failed write shows the disk-full alert or ours, returns false and leaves the count.
TEST_F(FrameStackFile, WriteFailuresAreReportedAndKeepTheCount) {
  // Writing to /dev/full fails with "no space left", while a descriptor opened read-only fails
  // with another error, so the two must lead to different alerts.
  struct Case {
    char const* what;
    char const* device;  // what the file's descriptor is swapped for
    bool grow;           // increment_number_of_frames rather than store_frame_to_file
    short alert;
  } const cases[] = {
      {"frame on a full disk", "/dev/full", false, kAlertDiskFull},
      {"frame to a read-only file", nullptr, false, kAlertFrameStackNotWritten},
      {"count of a read-only file", nullptr, true, kAlertFrameStackNotWritten},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.what);
    alerts.clear();
    ASSERT_TRUE(make_multiframe_file(PName("full").get(), Folder(), 1, 1, kFrameDepth32, 0));
    multiframe_file* mf = Open("full");
    ASSERT_NE(mf, nullptr);
    canvas* doc = Doc(1, 1, 0xFF00FF00);
    // One good frame first, so that the count and the file have a known state to be compared with
    // after the failure.
    ASSERT_TRUE(store_frame_to_file(mf, 0, doc));
    ASSERT_TRUE(increment_number_of_frames(mf));
    Bytes const before = Read("full");
    const int fd = c.device ? ::open(c.device, O_WRONLY | O_CLOEXEC)
                            : ::open(Path("full").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ::close(mf->file->fd);
    // The stack now writes through the replacement, while Read opens the real file by its path and
    // sees whether it was touched.
    mf->file->fd = fd;
    doc->changed = true;
    // With a count of 1, index 1 is the append position, so the store is refused for the failed
    // write and not for its index.
    EXPECT_FALSE(c.grow ? increment_number_of_frames(mf) : store_frame_to_file(mf, 1, doc));
    EXPECT_EQ(alerts, std::vector<short>{c.alert});
    // The count in memory may only rise once the write has succeeded, or it would disagree with
    // the file.
    EXPECT_EQ(mf->header.frame_count, 1u);
    EXPECT_TRUE(doc->changed) << "the painting is not marked stored";
    EXPECT_EQ(Read("full"), before);
    close_multiframe_file(mf);
  }
}

}  // namespace
