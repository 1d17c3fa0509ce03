// The brush category data file: what the writer writes, what the reader finds in it, and the
// alert (where, what) of a file it cannot use.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "brushlibrary/BrushLibraryHooks.h"
#include "brushlibrary/files/CategoryData.h"
#include "kvcore/files/KVFile.h"
#include "kvcore/strings/KVStringUTF8.h"

namespace {

// Sends a category value through a real file on disk and checks both the XML text and what the
// reader makes of good, unsuitable and damaged documents. Written saves a value and returns the
// file's text, Put stores any text at the same path, and Read opens that path and hands it to
// open_category_data_from_XML. SetUp points the shared file_alert hook at a collector that appends
// to gAlerts, so a test going through several documents has to clear that list before each one.
struct Alert {
  short alert, where_list, where_entry;
  std::string file;
  unsigned long line, column;
  short what_list, what_entry;
};
std::vector<Alert> gAlerts;

// The length goes into a single byte, so s may have at most 255 characters; "ebgc" becomes the
// byte 4 and four letters.
std::string Pascal(const std::string& s) { return std::string(1, char(s.size())) + s; }
// The pointer borrows the string's storage and is valid only while s lives unchanged.
const unsigned char* P(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

class CategoryData : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders.
    folder_ = std::filesystem::temp_directory_path() / ("category-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    // The hooks are shared by the whole process, so they are copied before the change and put back
    // in TearDown.
    saved_ = brush_library_hooks();
    // The lambda captures nothing, which is why the alerts go to a global and not to a member of
    // the fixture.
    brush_library_hooks().file_alert = [](short alert, short wl, short we, char const* file,
                                          unsigned long line, unsigned long column, short tl, short te) {
      gAlerts.push_back({alert, wl, we, file, line, column, tl, te});
    };
    gAlerts.clear();
  }
  void TearDown() override {
    brush_library_hooks() = saved_;
    std::filesystem::remove_all(folder_);
  }
  std::string Path() const { return (folder_ / "Category.xml").string(); }
  std::string Written(const std::string& value) {
    FILE* f = std::fopen(Path().c_str(), "w");
    // Held in a local because P only borrows it; the bytes must last through the save.
    const std::string p = Pascal(value);
    save_category_data_to_XML(f, P(p));
    // Closing flushes the buffered output; before that the stream below could read an incomplete
    // file.
    std::fclose(f);
    std::ifstream in(Path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The temporary stream closes at the end of the statement, so the text is on disk when Put
  // returns. Binary mode keeps the line ends as given.
  void Put(const std::string& text) { std::ofstream(Path(), std::ios::binary) << text; }
  // Reads the file; the value found, or "untouched" when the reader left it as it was.
  bool Read(std::string& value) {
    TKVFile* file = nullptr;
    TKVFile::Create(&file);
    TKVStringUTF8 path;
    path.FromCPtr(Path().c_str());
    file->SetWithFullPathName(path, false);
    EXPECT_EQ(file->Open(), 0u);
    // One length byte and 255 characters, the longest value the format can hold.
    unsigned char out[256];
    // Filling the buffer beforehand lets a test tell a reader that wrote nothing from one that
    // wrote an empty value.
    const std::string sentinel = Pascal("untouched");
    std::copy(sentinel.begin(), sentinel.end(), out);
    const bool ok = open_category_data_from_XML(*file, out, "Category.xml");
    file->Close();
    // Balances the Create above; closing the file does not replace it.
    file->Release();
    value.assign(reinterpret_cast<const char*>(out + 1), out[0]);
    return ok;
  }
  std::filesystem::path folder_;
  BrushLibraryHooks saved_;
};

TEST_F(CategoryData, TheWriterWritesTheSevenLines) {
  EXPECT_EQ(Written("ebgc"),
            "<?xml version=\"1.0\"?>\n"
            "<!-- Tessary 9 Brush Category Data -->\n"
            "<tessary-brush-category-data>\n"
            "\t<status-parameters\n"
            "\t\tcurrent-variant=\"ebgc\">\n"
            "\t</status-parameters>\n"
            "</tessary-brush-category-data>\n");
}

TEST_F(CategoryData, WrittenValuesReadBack) {
  // The longest value a length byte allows, filling the reader's buffer to its last byte. The
  // empty string matters too: a current variant that is present but empty is a success, unlike a
  // missing one.
  const std::string long_value(255, 'p');
  for (const std::string& value : {std::string("abcd"), std::string(), long_value}) {
    Written(value);
    std::string read;
    EXPECT_TRUE(Read(read)) << value;
    EXPECT_EQ(read, value);
  }
  EXPECT_TRUE(gAlerts.empty());
}

// Documents that name no current variant: code 2, the "no value" message, false, value untouched.
TEST_F(CategoryData, DocumentsWithoutAValueAnswerFalseWithTheNoValueMessage) {
  const std::string head = "<?xml version=\"1.0\"?>\n";
  // All of these are well-formed XML, so the parser has no complaint and the refusal comes from
  // what the reader accepts: current-variant as the first attribute of a status element directly
  // under the expected root. The 256-letter value is one more than a length byte can count and is
  // refused, not shortened.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"current-variant second",
       head + "<tessary-brush-category-data><status-parameters other=\"x\" current-variant=\"abcd\">"
              "</status-parameters></tessary-brush-category-data>"},
      {"another root",
       head + "<brush-category-data><status-parameters current-variant=\"abcd\"/></brush-category-data>"},
      {"the document's root inside another",
       head + "<other><tessary-brush-category-data><status-parameters current-variant=\"abcd\"/>"
              "</tessary-brush-category-data></other>"},
      {"status element deeper than the root's child",
       head + "<tessary-brush-category-data><group><status-parameters current-variant=\"abcd\"/></group>"
              "</tessary-brush-category-data>"},
      {"status element without attributes",
       head + "<tessary-brush-category-data><status-parameters/></tessary-brush-category-data>"},
      {"a value over 255 characters",
       head + "<tessary-brush-category-data><status-parameters current-variant=\"" + std::string(256, 'a') +
           "\"/></tessary-brush-category-data>"},
  };
  for (const auto& c : cases) {
    gAlerts.clear();
    Put(c.text);
    std::string value;
    EXPECT_FALSE(Read(value)) << c.what;
    EXPECT_EQ(value, "untouched") << c.what;
    // Asserted, not just expected, because the lines below index the first alert.
    ASSERT_EQ(gAlerts.size(), 1u) << c.what;
    EXPECT_EQ(gAlerts[0].alert, kAlertBrushFileError);
    EXPECT_EQ(gAlerts[0].where_list, kCategoryMessagesList);
    EXPECT_EQ(gAlerts[0].where_entry, kCategoryWhereEntry);
    EXPECT_EQ(gAlerts[0].file, "Category.xml");
    EXPECT_EQ(gAlerts[0].what_list, kCategoryMessagesList) << c.what;
    EXPECT_EQ(gAlerts[0].what_entry, kCategoryNoValueEntry) << c.what;
  }
}

// Elements the writer does not write are skipped with everything in them; the status element
// after them still counts.
TEST_F(CategoryData, UnknownElementsAreSkippedWithTheirContent) {
  // The nested status element carries "zzzz" and comes first, so a reader that looked inside
  // unknown elements would answer with that value.
  Put("<?xml version=\"1.0\"?>\n<tessary-brush-category-data>\n"
      "<extra><more><status-parameters current-variant=\"zzzz\"/></more></extra>\n"
      "<status-parameters current-variant=\"ebgc\"></status-parameters>\n"
      "</tessary-brush-category-data>\n");
  std::string value;
  EXPECT_TRUE(Read(value));
  EXPECT_EQ(value, "ebgc");
}

// A damaged file gives one parser alert, whatever its length, and leaves the value as it was.
TEST_F(CategoryData, DamagedFilesGiveOneParserAlertWithItsPlace) {
  const std::string padding = "<!--" + std::string(3000, ' ') + "-->\n";
  const struct {
    const char* what;
    std::string text;
    unsigned long line;
    short code;
  } cases[] = {
      {"empty", "", 1, XML_ERROR_NO_ELEMENTS},
      {"mismatched tag", "<?xml version=\"1.0\"?>\n<tessary-brush-category-data>\n</status-parameters>\n", 3,
       XML_ERROR_TAG_MISMATCH},
      {"cut short after several blocks",
       "<?xml version=\"1.0\"?>\n<tessary-brush-category-data>\n" + padding + "<status-parameters", 4,
       XML_ERROR_UNCLOSED_TOKEN},
      {"broken in the first of several blocks", "<?xml version=\"1.0\"?>\n<a <\n" + padding + padding, 2,
       XML_ERROR_INVALID_TOKEN},
  };
  for (const auto& c : cases) {
    gAlerts.clear();
    Put(c.text);
    std::string value;
    EXPECT_FALSE(Read(value)) << c.what;
    EXPECT_EQ(value, "untouched") << c.what;
    ASSERT_EQ(gAlerts.size(), 1u) << c.what;
    EXPECT_EQ(gAlerts[0].what_list, kXmlParserMessagesList) << c.what;
    // The message entry is the parser's own error code, so the message list has to follow the
    // numbering of the XML_ERROR constants.
    EXPECT_EQ(gAlerts[0].what_entry, c.code) << c.what;
    EXPECT_EQ(gAlerts[0].line, c.line) << c.what;
  }
}

TEST_F(CategoryData, WithoutAnAlertHookAProblemIsStillAFalseAnswer) {
  // The reader has to test the hook before calling it. TearDown puts the saved hooks back, so
  // later tests are not affected.
  brush_library_hooks().file_alert = nullptr;
  Put("<nothing/>");
  std::string value;
  EXPECT_FALSE(Read(value));
}

}  // namespace
