// The image slicer's page on a fixture layer: a grid with a group, rollovers and hostile texts is
// written in both tag cases and accepted by an HTML checker (xmllint --html); names of digits get
// their prefix, characters outside ASCII their entities, a link-less rollover its "#"; a page that
// cannot be opened is refused with 'NAM?'.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ScratchRoot.h"
#include "shipped_strings.h"
#include "builtins/slicer/HtmlExport.h"
#include "builtins/slicer/InstanceData.h"

using namespace ImageSlicer;

namespace {

// Read in text mode and as a whole, so the tests can search the page as one string; a file that
// won't open gives an empty one.
std::string Read(std::filesystem::path const& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class SlicerPage : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test processes that run at the same time out of each other's
    // folders.
    folder_ = ScratchRoot() / ("jot-slicer-page-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_ / "img");
    // 60 x 90 cut at y = 20, x = 30 and 60: slices 2, 3, 5, 6 grouped under 2.
    d_.AddPointInTheWeb(30, 20);
    // A zero coordinate adds no line in its direction, so this point gives a second column cut and
    // leaves the rows alone.
    d_.AddPointInTheWeb(60, 0);
    // The two numbers are opposite corners of the block. Slices count along the rows, 1 to 3 above
    // and 4 to 6 below, so 2 and 6 span two rows and two columns.
    d_.GroupSlices(2, 6);
    d_.imagesFolder = (folder_ / "img").string();
    SliceData& first = *d_.GetSlice(1);
    first.autoName = false;
    // Digits only, so this one name serves two checks: the script name becomes i12, while the
    // image file stays img/12.
    first.name = "12";
    // The text has a character of two UTF-8 bytes, both kinds of quote, angle brackets and an
    // ampersand, so every escape of an attribute is needed at once.
    first.altText = "Caf\xC3\xA9 \"<b>\" & 'quotes'";
    first.url = "http://example.com/?a=1&b=\"2\"";
    first.rollovers = 2;
    SliceData& group = *d_.GetSlice(2);
    group.altText = "</script><script>alert(1)</script>";
    group.rollovers = 1;
    // One cell without an image puts that form of cell into the table as well.
    d_.GetSlice(4)->SetSliceFileType(kNoImage);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  // xmllint's complaints about the page, empty when it has none.
  static std::string Lint(std::filesystem::path const& page) {
    // xmllint reports on the error stream and popen reads only the standard output, hence the
    // redirection. The single quotes keep a path with blanks in one piece.
    std::string const command = "xmllint --html --noout '" + page.string() + "' 2>&1";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
      char buffer[512];
      while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
      int const status = pclose(p);
      // A failing exit without a message must still count as a complaint, because callers compare
      // the result with the empty string.
      if (status != 0 && out.empty()) out = "xmllint failed";
    }
    return out;
  }
  // Members are built in this order and destroyed in reverse, so strings_ is there before d_ is
  // constructed and outlives it.
  ShippedStrings strings_;
  std::filesystem::path folder_;
  // Height comes first: 60 rows by 90 columns, which leaves three columns of 30 around the cuts at
  // x = 30 and 60.
  InstanceData d_{60, 90};
};

TEST_F(SlicerPage, BothTagCasesMakeAPageTheCheckerAccepts) {
  struct Case {
    const char* what;
    bool capitals, javascript;
    const char* table;
  } const cases[] = {
      {"upper case with rollovers", true, true, "<TABLE BORDER=\"0\""},
      {"lower case with rollovers", false, true, "<table border=\"0\""},
      {"lower case, no script", false, false, "<table border=\"0\""},
  };
  for (Case const& c : cases) {
    // The cases share d_ and overwrite the same page, so both switches are set on every round.
    d_.upperCaseTags = c.capitals;
    d_.useJavaScript = c.javascript;
    std::filesystem::path const page = folder_ / "page.html";
    ASSERT_EQ(ExportHtmlTable(d_, page.string()), 0) << c.what;
    std::string const html = Read(page);
    EXPECT_NE(html.find(c.table), std::string::npos) << c.what;
    EXPECT_EQ(Lint(page), "") << c.what << "\n" << html;
    EXPECT_NE(html.find("i12"), std::string::npos) << c.what << ": a name of digits gets its prefix";
    EXPECT_NE(html.find("Caf&#233; &quot;&lt;b&gt;&quot; &amp; &#39;quotes&#39;"), std::string::npos)
        << c.what;
    EXPECT_NE(html.find("a=1&amp;b=&quot;2&quot;"), std::string::npos) << c.what << ": the link escaped";
    EXPECT_NE(html.find(c.capitals ? "SRC=\"img/12" : "src=\"img/12"), std::string::npos)
        << c.what << ": the images beside the page, under the slice's own name";
    // The group's ALT text holds exactly this sequence. Escaped for an attribute it starts with
    // &lt; and in a script string its slash gets a backslash, so the raw form must not turn up in
    // either place.
    EXPECT_EQ(html.find("</script><script>"), std::string::npos) << c.what << ": no text ends the script";
    EXPECT_NE(html.find(c.capitals ? "COLSPAN=\"2\"" : "colspan=\"2\""), std::string::npos) << c.what;
    // Comparing the two truth values checks both directions: the array is there with scripts on
    // and absent with them off.
    EXPECT_EQ(html.find("mouseOverArray") != std::string::npos, c.javascript) << c.what;
  }
}

TEST_F(SlicerPage, RolloverStatesAndALinkForThemAlone) {
  d_.useJavaScript = true;
  d_.upperCaseTags = true;
  // Slice 1 keeps its two rollovers and loses only its link, so any anchor it still gets is there
  // for the rollovers.
  d_.GetSlice(1)->url.clear();
  std::filesystem::path const page = folder_ / "page.html";
  ASSERT_EQ(ExportHtmlTable(d_, page.string()), 0);
  std::string const html = Read(page);
  EXPECT_NE(html.find("<A HREF=\"#\""), std::string::npos) << "a rollover without a link still needs one";
  // A click on "#" would scroll the page to its top; returning false from the handler cancels
  // that.
  EXPECT_NE(html.find("onClick=\"return false;\""), std::string::npos);
  EXPECT_NE(html.find("onMouseDown="), std::string::npos) << "two rollovers have a pressed state";
  EXPECT_NE(html.find("new Image(30, 20)"), std::string::npos) << "slice 1 is 30 x 20";
  EXPECT_EQ(Lint(page), "");
}

TEST_F(SlicerPage, APageThatCannotBeOpenedIsRefused) {
  // SetUp never makes the folder "missing", so opening the page for writing fails whatever rights
  // the test runs with.
  std::filesystem::path const page = folder_ / "missing" / "page.html";
  // The four characters are packed from the highest byte down, N being 0x4E and so on to 0x3F,
  // giving 0x4E414D3F. The shifts avoid a multi-character literal, whose value depends on the
  // compiler.
  EXPECT_EQ(ExportHtmlTable(d_, page.string()),
            int32_t('N') << 24 | int32_t('A') << 16 | int32_t('M') << 8 | '?');
  EXPECT_FALSE(std::filesystem::exists(page));
}

}  // namespace
