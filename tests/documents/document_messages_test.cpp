// The messages the document code shows through the message box: each key is in the shipped
// string table, and its text uses only the markers the box fills (^1 to ^3; ^0 would show raw).

#include <gtest/gtest.h>

#include <string>

#include "TestPaths.h"
#include "documents/jpeg/JpegDocument.h"
#include "documents/opening/ImportTarget.h"
#include "documents/psd/PhotoshopFiles.h"
#include "documents/riff/RiffOpen.h"
#include "documents/riff/RiffWrite.h"
#include "documents/saving/SafeSave.h"
#include "framework/StringTable.h"
#include "kvcore/strings/KVStringUTF8.h"

namespace {

namespace strings = Vonti::Tessary::Framework::String;

TEST(DocumentMessages, EveryKeyIsShippedAndFillsOnlyTheMarkersTheBoxKnows) {
  strings::Table::finalize();
  ASSERT_TRUE(strings::Table::instance().load(SourceDir() + "/resources/locale/en/StringData.xml"));
  struct Case {
    char const* key;
    char const* names;  // the markers the code fills, in order
  };
  Case const cases[] = {
      {kJpegDecodingErrorKey, "^1^2"}, {kJpegEncodingErrorKey, "^2"}, {kPartialReadKey, "^1^2"},
      {kNotSavedKey, "^1^2"},          {kFileNotOpenedKey, "^1"},     {kFileNotCreatedKey, "^1"},
      {kPsdDamagedKey, "^1^2"},        {kCmykNotSupportedKey, ""},
  };
  for (Case const& c : cases) {
    std::string const text = TKVStringUTF8(strings::Table::instance().getString(c.key)).ToUTF8();
    ASSERT_FALSE(text.empty()) << c.key;
    EXPECT_EQ(text.find("^0"), std::string::npos) << c.key << ": " << text;
    std::string const names = c.names;
    for (std::size_t i = 0; i < names.size(); i += 2)
      EXPECT_NE(text.find(names.substr(i, 2)), std::string::npos) << c.key << " lacks " << names.substr(i, 2);
  }
  strings::Table::finalize();
}

}  // namespace
