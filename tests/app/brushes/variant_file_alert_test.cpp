// A brush variant file's problem as the user sees it: stop alert 540 with the file, line and
// column, and the message from the shipped texts, seen through the headless dialog recorder.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/dialogs/Alerts.h"
#include "RecordedDialogs.h"
#include "app/brushes/BrushSystemHooks.h"
#include "brushlibrary/files/BrushVariantFile.h"
#include "brushlibrary/BrushLibraryHooks.h"
#include "platform/dialogs/Dialog.h"
#include "base/Clock.h"
#include "TestPaths.h"

namespace {

// Variant text goes through open_from_XML with the program's own library hooks installed, and the
// alert it raises is read back from the dialog recorder. Read supplies the file name, Shown checks
// the alert's number and kind, and the tests search the text it returns.
class VariantFileAlertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dialogs.ready()) << "the program's resource file is missing";
    // Copied before the install, because the hooks are global and TearDown puts this copy back.
    saved = brush_library_hooks();
    app::install_brush_library_hooks();
  }
  void TearDown() override { brush_library_hooks() = saved; }
  std::string Shown() {
    // EXPECT does not leave the function, so the null test below is what keeps the later lines
    // from dereferencing an absent record.
    EXPECT_NE(host.recorder().last(), nullptr);
    if (!host.recorder().last()) return {};
    EXPECT_EQ(host.recorder().last()->templateId, kAlertBrushFileError);
    EXPECT_EQ(host.recorder().last()->kind, platform::DialogKind::Stop);
    return host.recorder().last()->allStaticText();
  }
  bool Read(const std::string& text) {
    std::istringstream in(text);
    BrushDefinition d;
    return open_from_XML(d, in, "Wet Wash.xml");
  }

  platform::FakeClock clock;
  platform::ClockOverride useClock{clock};
  RecordedDialogs dialogs{800, 600, RecordedDialogs::Texts::WithBundle};
  platform::DialogHost& host = dialogs.host;
  BrushLibraryHooks saved;
};

TEST_F(VariantFileAlertTest, AParserErrorShowsTheFileItsPlaceAndTheParsersMessage) {
  host.script().push(platform::DialogAnswer::hit(1, kAlertBrushFileError));
  // The parser counts columns from 0: the "<" inside the value is the eighth character.
  EXPECT_FALSE(Read("<?xml version=\"1.0\"?>\n<tessary-brush-definition>\n\t<a b=\"<\"/>\n"));
  const std::string text = Shown();
  EXPECT_NE(text.find("Wet Wash.xml"), std::string::npos) << text;
  // The tab is column 0 and the six characters through the opening quote are 1 to 6, which puts
  // the rejected one at 7.
  EXPECT_NE(text.find("(line 3, column 7)"), std::string::npos) << text;
  EXPECT_NE(text.find("A character here is not allowed in XML."), std::string::npos) << text;
}

TEST_F(VariantFileAlertTest, AValidationProblemShowsItsOwnMessage) {
  host.script().push(platform::DialogAnswer::hit(1, kAlertBrushFileError));
  // Well-formed XML with another root element, so the alert comes from the check of the content
  // and not from the parser.
  EXPECT_FALSE(Read("<other/>"));
  const std::string text = Shown();
  EXPECT_NE(text.find("Wet Wash.xml"), std::string::npos) << text;
  EXPECT_NE(text.find("The file holds no brush settings that could be used."), std::string::npos) << text;
}

}  // namespace
