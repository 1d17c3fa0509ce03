// The XML reader: files fed in 1024-byte pieces, the element tree and its cursor walks, the first of
// a repeated attribute, the five entities both ways, and damaged files that give false and no tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "ScratchRoot.h"
#include "app/core/XmlDocument.h"
#include "kvcore/files/KVFile.h"

namespace {

using namespace Vonti::Tessary::XML;

// Writes small XML files into a scratch folder and reads them back at three levels: the raw buffer
// feed, the parser with the caller's own handlers, and the Document that builds a tree. Attribute
// and entity handling is tested directly on strings, without a file. The fixture's Write returns
// the full path in the string type that the readers take, so its result can go straight into a
// load.
class XmlDocumentTest : public ::testing::Test {
 protected:
  // The process id in the name keeps test processes running side by side out of each other's
  // folder.
  void SetUp() override {
    dir_ = ScratchRoot() / ("jot_xml_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Binary mode keeps the byte count exact, which the piece sizes depend on. The temporary stream
  // closes at the end of its statement, so the file is complete before its path is returned.
  TKVStringUTF8 Write(const std::string& name, const std::string& text) {
    const std::filesystem::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << text;
    TKVStringUTF8 path;
    path.FromCPtr(p.c_str());
    return path;
  }
  std::filesystem::path dir_;
};

TEST_F(XmlDocumentTest, AFileIsFedInPiecesOf1024Bytes) {
  // 3 + 2992 + 4 + 1 bytes: the opening tag, the text, the closing tag and the newline.
  const TKVStringUTF8 path = Write("big.xml", "<a>" + std::string(2992, 'x') + "</a>\n");  // 3000 bytes
  TKVFile* file = nullptr;
  TKVFile::Create(&file);
  file->SetWithFullPathName(path, false);
  ASSERT_EQ(file->Open(), 0);
  XML_Parser parser = XML_ParserCreate(nullptr);
  unsigned long offset = 0, read = 0;
  std::vector<unsigned long> pieces;
  // The offset carries over from call to call while read starts again at 0. The fourth call finds
  // nothing left and reports 0, after 1024 + 1024 + 952 = 3000.
  for (int i = 0; i < 4; ++i) {
    read = 0;
    get_XML_buffer(parser, file, 0, kXMLPiece, &offset, &read, 3000);
    pieces.push_back(read);
  }
  EXPECT_EQ(pieces, (std::vector<unsigned long>{1024, 1024, 952, 0}));
  EXPECT_EQ(offset, 3000u);
  XML_ParserFree(parser);
  file->Close();
  file->Release();

  Document doc;
  ASSERT_TRUE(doc.load(path));
  EXPECT_EQ(doc.root->name, "a");
}

TEST_F(XmlDocumentTest, ChildrenWalkByNameThenDocumentOrder) {
  Document doc;
  ASSERT_TRUE(doc.load(Write("tree.xml", R"(<root><b n="1"/><a n="2"/><b n="3" n2="x"><c/></b></root>)")));
  NodeChildren& kids = doc.root->children;
  std::vector<std::string> walk;
  // The file has b, a, b, but the walk gives a first, as names are sorted; the two b elements keep
  // their file order, 1 then 3.
  for (Node* n = kids.first(); n; n = kids.next()) walk.push_back(n->name + n->attributes["n"]);
  EXPECT_EQ(walk, (std::vector<std::string>{"a2", "b1", "b3"}));
  Node* b = kids.firstOf("b");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->attributes["n"], "1");
  // nextOf goes on from where firstOf left the cursor, so the order of these calls matters: the
  // first b, then the second, then null.
  Node* second = kids.nextOf("b");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->attributes["n"], "3");
  EXPECT_EQ(second->parent, doc.root);
  EXPECT_EQ(kids.nextOf("b"), nullptr);
  EXPECT_EQ(kids.firstOf("missing"), nullptr);
  EXPECT_EQ(second->attributes["missing"], "");
  EXPECT_NE(second->children.firstOf("c"), nullptr);
}

TEST(XmlAttributes, TheFirstOfARepeatedNameWinsAndNullValuesAreSkipped) {
  // Name and value pairs, ended by a null name. The count is 3 because the repeated "name" is
  // counted though not stored, while "gone", with its null value, is not counted.
  const char* list[] = {"size", "12", "name", "first", "name", "second", "gone", nullptr, nullptr};
  std::map<std::string, std::string> narrow;
  EXPECT_EQ(NodeAttributes::getAttributes(list, &narrow), 3);
  EXPECT_EQ(narrow["name"], "first");
  std::map<std::wstring, std::wstring> wide;
  EXPECT_EQ(NodeAttributes::getAttributes(list, &wide), 3);
  EXPECT_EQ(wide[L"name"], L"first");
  // The cast picks the overload; with no map to fill, the pairs are still counted.
  EXPECT_EQ(NodeAttributes::getAttributes(list, static_cast<std::map<std::string, std::string>*>(nullptr)),
            3);
}

// Decoding turns "&amp;lt;" into "&lt;" and then into "<", so &amp; must be resolved before &lt;.
// In encoding, the & of a freshly made "&lt;" must not be escaped again.
TEST(XmlEntities, DecodeInTableOrderAndEncodeWithoutDoubling) {
  struct Case {
    const char* text;
    bool encode;
    const char* result;
  } const cases[] = {
      {"&amp;lt;", false, "<"},  // both entities resolve
      {"&amp;", false, "&"},
      {"a &quot;b&quot; &apos;c&apos; &gt; d", false, "a \"b\" 'c' > d"},
      {"<", true, "&lt;"},
      {"a & b < c", true, "a &amp; b &lt; c"},
      {"\"'>", true, "&quot;&apos;&gt;"},
  };
  for (const Case& c : cases) {
    // The string is changed in place, so each case works on a copy.
    std::string text = c.text;
    Node::processXMLString(text, c.encode);
    EXPECT_EQ(text, c.result) << c.text;
  }
}

TEST_F(XmlDocumentTest, DamagedOrMissingFilesGiveFalseAndLeaveNoTree) {
  struct Case {
    const char* name;
    const char* text;  // null: the file is not there
  } const cases[] = {
      {"empty.xml", ""},
      {"cut.xml", "<root><a><b/></a>"},
      {"wrong.xml", "<root><a></b></root>"},
      {"missing.xml", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Document doc;
    // A good file is loaded first, so the null root below shows that a failed load also drops the
    // tree already held.
    ASSERT_TRUE(doc.load(Write("ok.xml", "<ok/>")));
    TKVStringUTF8 path;
    // With null text only the path is made and nothing is written, so the load meets a file that
    // does not exist.
    if (c.text) path = Write(c.name, c.text);
    else path.FromCPtr((dir_ / c.name).c_str());
    EXPECT_FALSE(doc.load(path));
    EXPECT_EQ(doc.root, nullptr);
  }
}

TEST_F(XmlDocumentTest, TheCallersParserIsKeptAndHandlersSeeEveryElement) {
  XML_Parser parser = XML_ParserCreate(nullptr);
  std::vector<std::string> seen;
  // The lambda captures nothing; it reaches the vector through the user pointer handed to
  // parseXML.
  auto start = [](void* user, const char* name, const char**) {
    static_cast<std::vector<std::string>*>(user)->push_back(name);
  };
  ASSERT_TRUE(parseXML(parser, Write("h.xml", "<x><y/><z/></x>"), start, nullptr, &seen));
  // Names come in the order the elements open, the parent before its children, and self-closing
  // elements count too.
  EXPECT_EQ(seen, (std::vector<std::string>{"x", "y", "z"}));
  XML_ParserFree(parser);  // still the caller's
}

}  // namespace
