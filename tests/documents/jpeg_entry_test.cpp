// The JPEG entry points: the export settings, a document's composite coded into a stream and into
// its own file and read back, the size from a file's header, and failures that leave things as
// they were.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "document_test_support.h"
#include "documents/DocumentsHooks.h"
#include "documents/DocumentsState.h"
#include "documents/jpeg/JpegEntry.h"
#include "documents/jpeg/JpegFiles.h"
#include "base/ResourceStore.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"

namespace fs = std::filesystem;

namespace {

using namespace doctest;

TEST(JpegOptions, SettingThemTurnsTheImageMapsOff) {
  // The settings sit in the global documents_state, so the guard is made before the first change
  // to them.
  ScopedRestore<JpegExportSettings> keep(documents_state.jpeg);
  EXPECT_FLOAT_EQ(documents_state.jpeg.quality, 0.65f) << "the starting quality";
  // Both flags are raised first, so the false found at the end can only come from set_JPEG_options
  // and not from their starting values.
  documents_state.jpeg.clientSideMap = true;
  documents_state.jpeg.cernMap = true;
  set_JPEG_options(0.8f, 0.2f, true);
  EXPECT_FLOAT_EQ(documents_state.jpeg.quality, 0.8f);
  EXPECT_FLOAT_EQ(documents_state.jpeg.smoothing, 0.2f);
  EXPECT_TRUE(documents_state.jpeg.progressive);
  EXPECT_FALSE(documents_state.jpeg.clientSideMap);
  EXPECT_FALSE(documents_state.jpeg.cernMap);
  EXPECT_FALSE(documents_state.jpeg.ncsaMap);
}

class JpegFilesOfDocuments : public ::testing::Test {
 protected:
  void SetUp() override {
    // canonical needs the scratch root to exist already and throws otherwise. The process id keeps
    // test programs running side by side apart, but every test of one process uses the same folder
    // name, so TearDown has to empty it.
    root_ = fs::canonical(ScratchRoot()) / ("jot-jpeg-" + std::to_string(::getpid()));
    fs::create_directories(root_);
    // Both slopes stay inside a byte: the last column gives 63 * 4 = 252 and the last row 39 * 6 =
    // 234. The pixel at row 10, column 20 is 80, 60, 128, or 0x503C80. Height and width differ, so
    // swapped sides would show.
    doc_ = MakeDocument(40, 64,
                        [](short v, short h) { return uint32_t(h * 4) << 16 | uint32_t(v * 6) << 8 | 0x80; });
  }
  void TearDown() override {
    // doc_ is still null when SetUp stops before making the document.
    if (doc_) doc_->Dispose();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // The folder is passed with its closing slash, and the file name is kept apart from it.
  void Point(std::string const& folder, std::string const& name) {
    TKVStringUTF8 f, n;
    f.FromCPtr(folder.c_str());
    n.FromCPtr(name.c_str());
    doc_->setPathPOSIX(f);
    doc_->setFileName(n);
  }
  fs::path root_;
  canvas* doc_ = nullptr;
};

// Each channel within `tolerance` of the document's pixel.
void ExpectNear(uint32_t const* got, canvas* doc, int tolerance) {
  // Looks at 14 rows and 13 columns, 182 pixels in all for the 40 x 64 document.
  for (short v = 0; v < doc->height; v += 3)
    for (short h = 0; h < doc->width; h += 5) {
      uint32_t want = 0;
      RIP_pb_get(doc->plane(kColourPlane), v, h, 1, &want);
      // `got` must hold the rows one after another without padding, each exactly the document's
      // width.
      uint32_t const g = got[v * doc->width + h];
      // The top byte is not compared. A failed ASSERT_NEAR leaves only this helper; the calling
      // test goes on and still frees its pixels.
      for (int shift : {0, 8, 16})
        ASSERT_NEAR(int((g >> shift) & 255), int((want >> shift) & 255), tolerance) << v << "," << h;
    }
}

TEST_F(JpegFilesOfDocuments, TheCompositeCodedIntoAStreamDecodesBack) {
  std::ostringstream out;
  ASSERT_EQ(create_JPEG(out, doc_, 1.0f, 0.0f), 0);
  std::string const bytes = out.str();
  ASSERT_GT(bytes.size(), 100u);
  fs::path const file = root_ / "stream.jpg";
  // The unnamed stream closes at the end of this statement, so the whole file is on disk before it
  // is decoded.
  std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
  short rows = 0, columns = 0;
  uint32_t* pixels = nullptr;
  // The limit counts pixels: 1 << 20 is 1048576, far above the 40 * 64 = 2560 needed here.
  ASSERT_EQ(jDecompressPixMap(file.string(), rows, columns, pixels, 1 << 20), kJpegOK);
  EXPECT_EQ(rows, 40);
  EXPECT_EQ(columns, 64);
  ExpectNear(pixels, doc_, 8);
  // The caller owns the decoded pixels and gives them back with free, not delete.
  std::free(pixels);
}

TEST_F(JpegFilesOfDocuments, TheDocumentsFileIsWrittenOpenedAndMeasured) {
  ScopedRestore<JpegExportSettings> keep(documents_state.jpeg);
  set_JPEG_options(1.0f, 0.0f, false);
  Point(root_.string() + "/", "picture.jpg");
  ASSERT_EQ(create_JPEG(doc_, false, TKVStringUTF8()), 0);
  TKVStringUTF8 path;
  path.FromCPtr((root_ / "picture.jpg").c_str());
  // Neither side of a picture can be -1, so a value that was never stored would show.
  short height = -1, width = -1;
  read_JPEG_size(path, &height, &width);
  EXPECT_EQ(height, 40);
  EXPECT_EQ(width, 64);
  canvas* opened = open_JPEG(path, false, true);
  ASSERT_TRUE(opened);
  // The flag is read from the global settings after open_JPEG was called with true as its last
  // argument, so the guard at the top has to cover the opening as well as the options.
  EXPECT_TRUE(documents_state.jpeg.zeroFrisket);
  EXPECT_EQ(opened->height, 40);
  EXPECT_EQ(opened->width, 64);
  std::vector<uint32_t> pixels(40 * 64);
  // Fetches one row of 64 pixels at a time; row 2 lands at index 128, the packed layout ExpectNear
  // reads.
  for (short v = 0; v < 40; ++v) RIP_pb_get(opened->plane(kColourPlane), v, 0, 64, pixels.data() + v * 64);
  ExpectNear(pixels.data(), doc_, 8);
  opened->Dispose();
}

// The hook's lambda captures nothing, so it reaches the running test's vector through this
// pointer. Set it before anything can call the hook.
std::vector<std::string>* g_keys = nullptr;

TEST_F(JpegFilesOfDocuments, AFileThatCannotBeWrittenIsReportedAndNothingIsLeft) {
  std::vector<std::string> keys;
  g_keys = &keys;
  ScopedHook box(documents_hooks().message_box, [](std::string const& key, MessageBoxType) -> short {
    g_keys->push_back(key);
    return 1;
  });
  // The folder "missing" is never made, so the save has nowhere to put the file. The empty root at
  // the end also proves that the save did not create that folder.
  Point(root_.string() + "/missing/", "picture.jpg");
  EXPECT_EQ(create_JPEG(doc_, false, TKVStringUTF8()), 1);
  EXPECT_EQ(keys, std::vector<std::string>{"Error Messages|File could not be created"});
  EXPECT_TRUE(fs::is_empty(root_));
}

// Fails as the system's write does, with -1 and the reason in errno.
ssize_t NoRoomLeft(int, void const*, size_t) {
  errno = ENOSPC;
  return -1;
}
std::vector<short>* g_alerts = nullptr;

TEST_F(JpegFilesOfDocuments, AFullDiskKeepsTheEarlierFileWhole) {
  std::vector<short> alerts;
  g_alerts = &alerts;
  ScopedHook alert(picture_hooks().stop_alert, [](short id) { g_alerts->push_back(id); });
  std::ofstream(root_ / "picture.jpg") << "earlier";
  Point(root_.string() + "/", "picture.jpg");
  // Starts from a copy of the current functions and swaps only write, so the other steps still
  // work on the real disk.
  platform::AtomicWriteIO io = platform::GetAtomicWriteIO();
  io.write = NoRoomLeft;
  platform::SetAtomicWriteIO(&io);
  // The result is kept in a variable and checked only after the functions are reset, so no check
  // stands between installing the failing write and removing it.
  short const result = create_JPEG(doc_, false, TKVStringUTF8());
  platform::SetAtomicWriteIO(nullptr);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(alerts, std::vector<short>{20});
  std::ifstream in(root_ / "picture.jpg");
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "earlier");
  // The one entry allowed is the earlier picture.jpg itself.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 1)
      << "no temporary file left";
}

TEST_F(JpegFilesOfDocuments, ANonJpegLeavesTheSizeAndGivesNoDocument) {
  std::ofstream(root_ / "not.jpg") << "not a picture at all";
  TKVStringUTF8 path;
  path.FromCPtr((root_ / "not.jpg").c_str());
  // The two values differ and neither is 0, so clearing them or swapping them would both be
  // noticed.
  short height = 7, width = 9;
  read_JPEG_size(path, &height, &width);
  EXPECT_EQ(height, 7);
  EXPECT_EQ(width, 9);
  EXPECT_EQ(open_JPEG(path, false, false), nullptr);
}

}  // namespace
