// Opening files of every format: the type the first bytes show and a known extension overriding
// it, files that cannot be opened or have no reader, and documents saved and read back with
// their folder, name, save type and a usable resolution.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "ScratchRoot.h"
#include "base/ParamText.h"
#include "document_test_support.h"
#include "documents/DocumentsHooks.h"
#include "documents/opening/ImportTarget.h"
#include "documents/opening/OpenFiles.h"
#include "documents/saving/SafeSave.h"
#include "documents/saving/SaveOptions.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "raster/RIP.h"

namespace fs = std::filesystem;

namespace {

using namespace doctest;

// The array of five chars accepts a four-letter literal and its terminating zero; a literal of
// another length does not compile.
constexpr std::uint32_t Code(char const (&c)[5]) { return platform::fourCharCode(c); }

TKVStringUTF8 U(std::string const& s) {
  TKVStringUTF8 out;
  out.FromCPtr(s.c_str());
  return out;
}

// The fixture's hooks are plain function pointers and capture nothing, so they reach the current
// test's lists through these two pointers.
std::vector<short>* g_alerts = nullptr;
std::vector<std::string>* g_messages = nullptr;

TEST(FileTypes, TheFirstBytesShowTheFormat) {
  struct Case {
    char const* what;
    Bytes head;
    std::uint32_t want;
  };
  // The native cases carry rows 10 and width 20, then flags at offset 8. Flags 0x0002 and 0x0003
  // are a coded and a raw document, while 0x0100 belongs to a layer record and is refused. The two
  // TIFF orders differ in where the zero stands beside the asterisk.
  Case const cases[] = {
      {"PNG", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0}, Code("PNGf")},
      {"PNG cut short", {0x89, 'P', 'N', 'G'}, 0},
      {"little-endian TIFF", {'I', 'I', '*', 0, 8, 0, 0, 0}, Code("TIFF")},
      {"big-endian TIFF", {'M', 'M', 0, '*', 0, 0, 0, 8}, Code("TIFF")},
      {"TIFF bytes in the wrong order", {'I', 'I', 0, '*'}, 0},
      {"JPEG", {0xFF, 0xD8, 0xFF, 0xE0}, Code("JPEG")},
      {"Photoshop", {'8', 'B', 'P', 'S', 0, 1}, Code("8BPS")},
      {"native document", {0, 2, 0x20, 0, 0, 10, 0, 20, 0, 0x02}, Code("RIFF")},
      {"native document, older version", {0, 2, 0, 0, 0, 10, 0, 20, 0, 0x03}, Code("RIFF")},
      {"a native layer record is no document", {0, 2, 0x20, 0, 0, 10, 0, 20, 1, 0x00}, 0},
      {"an unknown version", {0, 3, 0, 0, 0, 10, 0, 20, 0, 0x02}, 0},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, 0},
      {"nothing", {}, 0},
  };
  for (Case const& c : cases) EXPECT_EQ(sniff_file_type(c.head), c.want) << c.what;
}

TEST(FileTypes, AKnownExtensionOverridesTheBytes) {
  ScopedHook<std::uint32_t (*)(std::string const&)> ext{documents_hooks().file_type_from_extension,
                                                        TypeFromExtension};
  // TIFF bytes under a .jpg name must give JPEG, so the extension wins. With an extension the
  // table does not know, the same bytes decide and give TIFF.
  Bytes const tiff{'I', 'I', '*', 0};
  EXPECT_EQ(file_type_of(U("/a/b/photo.jpg"), tiff), Code("JPEG"));
  EXPECT_EQ(file_type_of(U("/a/b/photo.unknown"), tiff), Code("TIFF"));
  EXPECT_EQ(file_type_of(U("/a/b/picture.pct"), Bytes{}), Code("PICT"));
  EXPECT_EQ(file_type_of(U("/a/b.jpg/none"), Bytes{}), 0u) << "only the leaf name counts";
}

class OpenFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs at the same time out of each other's folder. The root is made
    // canonical because a test compares it with the folder a document reports.
    root_ = fs::canonical(ScratchRoot()) / ("jot-open-" + std::to_string(::getpid()));
    fs::create_directories(root_);
    // The hooks are installed when the fixture is built, before this runs, so nothing may raise an
    // alert until the pointers are set.
    g_alerts = &alerts_;
    g_messages = &messages_;
  }
  void TearDown() override {
    // Saved adds its documents to the list itself; a test has to add the ones it opens, or they
    // are not disposed of.
    for (canvas* d : docs_) d->Dispose();
    std::error_code ec;
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // fail the test.
    fs::remove_all(root_, ec);
  }
  std::string Path(std::string const& name) { return (root_ / name).string(); }
  canvas* Saved(short saveType, std::string const& name, float resolution = 72) {
    // Levels reach 5 x 30 + 8 x 7 = 206, so the pattern stays within the lowest byte and does not
    // carry into the next.
    canvas* doc =
        MakeDocument(6, 9, [](short v, short h) { return 0xFF000000u | std::uint32_t(v * 30 + h * 7); });
    // Listed before the write, so that it is disposed of even when the write fails.
    docs_.push_back(doc);
    doc->resolution = resolution;
    doc->setPathPOSIX(U(root_.string() + "/"));
    doc->setFileName(U(name));
    // Folder, name and save type must be set before the write, which takes no path or format of
    // its own. A result of 0 means success.
    set_document_save_type(doc, saveType);
    EXPECT_EQ(write_out_file(doc, 0, false, false, true, false), 0) << name;
    return doc;
  }
  std::vector<std::uint32_t> Colours(canvas* doc) {
    std::vector<std::uint32_t> out(std::size_t(doc->width) * doc->height);
    for (short v = 0; v < doc->height; ++v)
      RIP_pb_get(doc->plane(kColourPlane), v, 0, doc->width, &out[std::size_t(v) * doc->width]);
    // The top byte is cleared so that formats are compared by colour alone.
    for (std::uint32_t& p : out) p &= 0xFFFFFF;
    return out;
  }

  fs::path root_;
  std::vector<canvas*> docs_;
  std::vector<short> alerts_;
  std::vector<std::string> messages_;
  // Members are destroyed in reverse order, so the hooks go before the lists they write to.
  // TearDown runs earlier still, with the hooks in place.
  ScopedHook<void (*)(short)> alert_{picture_hooks().stop_alert, [](short id) { g_alerts->push_back(id); }};
  ScopedHook<short (*)(std::string const&, MessageBoxType)> box_{
      documents_hooks().message_box, [](std::string const& key, MessageBoxType) -> short {
        g_messages->push_back(key);
        // Answers at once, so no test waits for a button.
        return 1;
      }};
  ScopedHook<std::uint32_t (*)(std::string const&)> ext_{documents_hooks().file_type_from_extension,
                                                         TypeFromExtension};
};

TEST_F(OpenFiles, SavedDocumentsReadBackWithTheirNameFolderAndType) {
  struct Case {
    short saveType;
    char const* name;
    bool exact;  // JPEG is lossy
  };
  Case const cases[] = {{kSaveNative, "Study.rif", true},
                        {kSaveTiff, "Study.tif", true},
                        {kSavePng, "Study.png", true},
                        {kSaveJpeg, "Study.jpg", false},
                        {kSavePhotoshop, "Study.psd", true}};
  for (Case const& c : cases) {
    canvas* saved = Saved(c.saveType, c.name);
    canvas* doc = nullptr;
    short type = 0;
    ASSERT_TRUE(open_and_read_buffer(U(Path(c.name)), false, true, &doc, &type, false, false, false, true))
        << c.name;
    docs_.push_back(doc);
    EXPECT_EQ(type, c.saveType) << c.name;
    EXPECT_EQ(document_save_type(doc), c.saveType) << c.name;
    EXPECT_EQ(doc->getFileName().ToUTF8(), c.name);
    EXPECT_EQ(doc->getPathPOSIX().ToUTF8(), root_.string() + "/");
    ASSERT_EQ(doc->width, saved->width) << c.name;
    ASSERT_EQ(doc->height, saved->height) << c.name;
    // For JPEG just the size, type, name and folder are compared, since its pixels change when
    // coded.
    if (c.exact) {
      EXPECT_EQ(Colours(doc), Colours(saved)) << c.name;
    }
  }
  EXPECT_TRUE(alerts_.empty());
  EXPECT_TRUE(messages_.empty());
}

TEST_F(OpenFiles, ATooSmallResolutionOpensAt72) {
  // The file itself carries 0.1, so the change to 72 has to come from opening it.
  Saved(kSaveNative, "Small.rif", 0.1f);
  canvas* doc = nullptr;
  ASSERT_TRUE(
      open_and_read_buffer(U(Path("Small.rif")), false, true, &doc, nullptr, false, false, false, true));
  docs_.push_back(doc);
  EXPECT_FLOAT_EQ(doc->resolution, 72.0f);
}

TEST_F(OpenFiles, FilesThatCannotBeReadSaySoAndGiveNothing) {
  // Neither the extension nor the bytes of notes.txt name a format, so it gets the alert for a
  // missing reader. The other two have a known extension over contents that do not match, and get
  // the message box instead.
  std::ofstream(Path("notes.txt")) << "just text";
  std::ofstream(Path("fake.rif")) << "a document";
  std::ofstream(Path("picture.pct")) << std::string(600, '\0');
  fs::create_directories(root_ / "folder.rif");
  struct Case {
    char const* what;
    std::string path;
    bool showErrors;
    std::vector<short> alerts;
    std::vector<std::string> messages;
  };
  Case const cases[] = {
      {"an empty path reads nothing", "", true, {}, {}},
      {"a missing file", Path("missing.png"), true, {}, {kFileNotOpenedKey}},
      {"a missing file, quietly", Path("missing.png"), false, {}, {}},
      {"a folder", Path("folder.rif"), true, {}, {kFileNotOpenedKey}},
      {"a text file has no reader", Path("notes.txt"), true, {kAlertNoReader}, {}},
      {"a native name on something else is damaged", Path("fake.rif"), true, {}, {kFileNotOpenedKey}},
      {"a picture that is not one", Path("picture.pct"), true, {}, {kFileNotOpenedKey}},
  };
  for (Case const& c : cases) {
    alerts_.clear();
    messages_.clear();
    // Starts as a pointer that is not null and is never followed, so the null check below proves
    // that a failed open clears it.
    canvas* doc = reinterpret_cast<canvas*>(this);
    EXPECT_FALSE(
        open_and_read_buffer(U(c.path), false, true, &doc, nullptr, false, false, false, c.showErrors))
        << c.what;
    EXPECT_EQ(doc, nullptr) << c.what;
    EXPECT_EQ(alerts_, c.alerts) << c.what;
    EXPECT_EQ(messages_, c.messages) << c.what;
  }
  // Starts at 1, so the zero below must have been written by the call. A file of unknown type
  // still succeeds with type 0; a missing file returns false.
  std::uint32_t type = 1;
  EXPECT_TRUE(get_cfs_type(U(Path("notes.txt")), &type, true));
  EXPECT_EQ(type, 0u);
  EXPECT_FALSE(get_cfs_type(U(Path("missing")), &type, false));
}

}  // namespace
