// Files of the user's folders read at start-up: a regular file is read whole; a FIFO, a folder, a
// link to a device or a file over its cap is refused at once, saying why; and XML nested deeper
// than the program's files ever are is refused before the tree reader recurses into it.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <tinyxml.h>

#include "file_fixture.h"
#include "kvcore/files/KVUserFile.h"
#include "kvcore/xml/XmlNesting.h"
#include "kvcore/xml/XmlUserFile.h"

namespace {

class UserFiles : public ScratchFolder {};

// Gives well-formed text whose depth is exactly the number of levels, so a refusal can come from
// the depth alone. Zero levels give an empty text.
std::string Nested(int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += "<a>";
  for (int i = 0; i < levels; ++i) text += "</a>";
  return text;
}

TEST_F(UserFiles, OnlyRegularFilesWithinTheCapAreRead) {
  Write("plain.xml", "<list/>\n");
  Write("empty.xml", "");
  Write("large.xml", std::string(2000, 'x'));
  std::filesystem::create_directories(Path("folder.xml"));
  // Opening a FIFO for reading normally waits for a writer, and /dev/zero has no end, so a reader
  // that did not check the kind of file first would hang here or fill memory.
  ASSERT_EQ(::mkfifo(Path("fifo.xml").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", Path("zero.xml"));
  // A link to a path that does not exist counts as a missing file, not as a refused one.
  std::filesystem::create_symlink(Path("nowhere"), Path("dangling.xml"));
  // An empty problem is found in any text, so those rows do not check the reason. The 8 bytes of
  // plain.xml are the seven of the tag and the line feed.
  const struct {
    const char* name;
    UserFileRead state;
    const char* problem;  // words of the reason
    std::size_t bytes;
  } cases[] = {
      {"plain.xml", UserFileRead::kRead, "", 8},
      {"empty.xml", UserFileRead::kRead, "", 0},
      {"absent.xml", UserFileRead::kMissing, "", 0},
      {"dangling.xml", UserFileRead::kMissing, "", 0},
      {"folder.xml", UserFileRead::kRefused, "folder", 0},
      {"fifo.xml", UserFileRead::kRefused, "not a regular file", 0},
      {"zero.xml", UserFileRead::kRefused, "not a regular file", 0},
      {"large.xml", UserFileRead::kRefused, "larger than 1000 bytes", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Old content must be gone whatever the outcome: the missing and refused rows expect a size of
    // 0.
    std::string bytes = "left over";
    const UserFileOutcome outcome = ReadUserFile(Path(c.name), bytes, 1000);
    EXPECT_EQ(outcome.state, c.state);
    EXPECT_NE(outcome.problem.find(c.problem), std::string::npos) << outcome.problem;
    EXPECT_EQ(bytes.size(), c.bytes);
    // IsOddUserFile gets no cap, so large.xml, an ordinary file that is merely too long for this
    // call, is the one refused row it does not report.
    EXPECT_EQ(IsOddUserFile(Path(c.name)),
              c.state == UserFileRead::kRefused && c.bytes == 0 && std::string(c.name) != "large.xml");
  }
}

TEST(XmlNesting, DepthIsCountedOverElementsOnly) {
  // An element that closes itself adds no level, so a, b and <c/> stay within 2, while <c></c>
  // makes a third. In the quoted row, taking the "/>" inside the value for the end of the tag
  // would make b look empty and hide the second level.
  const struct {
    const char* what;
    std::string text;
    int most;
    bool within;
  } cases[] = {
      {"three levels in three", "<a><b><c/></b></a>", 2, true},
      {"three levels in two", "<a><b><c></c></b></a>", 2, false},
      {"empty elements do not nest", "<a><b/><b/><b/></a>", 1, true},
      {"'>' inside a quoted value", "<a x='>'><b y=\"/>\"></b></a>", 1, false},
      {"comments, CDATA and instructions", "<?xml version='1.0'?><!-- <a><a> --><a><![CDATA[<a><a>]]></a>", 1,
       true},
      {"a declaration", "<!DOCTYPE a><a/>", 0, true},
      {"the program's own depth", Nested(kMostXmlNesting), kMostXmlNesting, true},
      {"200,000 levels", Nested(200000), kMostXmlNesting, false},
      {"unclosed at the end", "<a><b", 1, false},
  };
  for (const auto& c : cases) EXPECT_EQ(XmlNestsWithin(c.text, c.most), c.within) << c.what;
}

TEST_F(UserFiles, AnXmlFileNestedTooDeeplyIsRefusedUnparsed) {
  Write("deep.xml", Nested(200000));
  Write("good.xml", "<?xml version=\"1.0\"?>\r\n<list>\r\n<item>one</item>\r\n</list>\r\n");
  Write("cut.xml", "<list><item>one</item>");
  TiXmlDocument deep;
  const UserFileOutcome refused = LoadUserXml(Path("deep.xml"), deep);
  EXPECT_EQ(refused.state, UserFileRead::kRefused);
  // The wording shows that the depth check refused the file and not the parser, and the missing
  // root shows that no tree was built.
  EXPECT_NE(refused.problem.find("nest deeper"), std::string::npos) << refused.problem;
  EXPECT_EQ(deep.RootElement(), nullptr);
  TiXmlDocument good;
  ASSERT_TRUE(LoadUserXml(Path("good.xml"), good));
  ASSERT_NE(good.RootElement(), nullptr);
  EXPECT_STREQ(good.RootElement()->FirstChildElement("item")->GetText(), "one");
  // The text stops with list still open: nesting is shallow, yet a parse error is also reported as
  // a refusal with a reason.
  TiXmlDocument cut;
  const UserFileOutcome damaged = LoadUserXml(Path("cut.xml"), cut);
  EXPECT_EQ(damaged.state, UserFileRead::kRefused);
  EXPECT_FALSE(damaged.problem.empty());
}

}  // namespace
