// The save types: their file types and extensions.

#include <gtest/gtest.h>

#include <string>

#include "base/BigEndian.h"
#include "documents/SaveFileTypes.h"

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

}  // namespace
