// The save types: their file types and extensions.

#include <gtest/gtest.h>

#include <string>

#include "base/BigEndian.h"
#include "documents/saving/SaveFileTypes.h"
#include "picture/records/CanvasRecords.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/windows/Window.h"

namespace {

using platform::fourCharCode;

TEST(SaveFileTypes, EachSaveTypeHasItsFileTypeAndExtension) {
  struct Case {
    short saveType;
    std::uint32_t fileType;
    const char* extension;
  };
  const Case cases[] = {
      {1, fourCharCode("RIFF"), ".rif"}, {2, fourCharCode("TIFF"), ".tif"}, {3, fourCharCode("PNGf"), ".png"},
      {4, fourCharCode("8BPS"), ".psd"}, {5, fourCharCode("JPEG"), ".jpg"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sot2type(c.saveType), c.fileType) << c.saveType;
    EXPECT_EQ(type2sot(c.fileType), c.saveType) << c.saveType;
    EXPECT_STREQ(sot2ext(c.saveType), c.extension) << c.saveType;
  }
}

TEST(SaveFileTypes, OtherTypesHaveNone) {
  EXPECT_EQ(type2sot(fourCharCode("PICT")), -1);
  EXPECT_EQ(type2sot(0), -1);
  for (short other : {0, -1, 6}) {
    EXPECT_EQ(sot2type(other), fourCharCode("????")) << other;
    EXPECT_STREQ(sot2ext(other), "") << other;
  }
}

// A document's record: native type until set, and a window that is attached only when there is one
// and it was asked for. Windows here have no proxy icon: the type never changes the window.
TEST(SaveFileTypes, TheDocumentRecordKeepsItsTypeAcrossWindows) {
  platform::HeadlessBackend backend{640, 480};
  platform::Window& window =
      backend.screen().createWindow(platform::WindowLayer::Document, "cat", {0, 0, 200, 100});
  TsryFileType record;
  EXPECT_EQ(record.GetFileType(), 1);
  EXPECT_EQ(record.GetWindow(), nullptr);
  EXPECT_FALSE(record.IsAttached());

  record.SetFileType(5);  // before any window
  struct Case {
    platform::Window* window;
    bool attach;
    bool attached;
  };
  const Case cases[] = {
      {&window, true, true}, {&window, false, false}, {nullptr, true, false}, {nullptr, false, false}};
  for (const Case& c : cases) {
    record.SetWindow(c.window, c.attach);
    EXPECT_EQ(record.GetWindow(), c.window) << c.attach;
    EXPECT_EQ(record.IsAttached(), c.attached) << c.attach;
    EXPECT_EQ(record.GetFileType(), 5) << "attaching keeps the stored type";
  }

  record.SetWindow(&window, true);
  record.SetFileType(2);
  EXPECT_EQ(record.GetFileType(), 2);
  EXPECT_EQ(window.title(), "cat");
  EXPECT_EQ(window.bounds(), (platform::Rect{0, 0, 200, 100}));
}

}  // namespace
