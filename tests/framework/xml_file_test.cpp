// The XML preference file: joining and splitting paths, writing values into a document by path,
// reading them back, and loading and saving the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "framework/XmlFile.h"
#include "ScratchRoot.h"

namespace {

namespace fs = std::filesystem;
using Vnt::XmlFile;

// Stream printing leaves out indentation and line breaks, which lets the tests compare a whole
// document with a single string literal.
std::string Printed(const TiXmlNode& node) {
  TiXmlPrinter printer;
  printer.SetStreamPrinting();
  node.Accept(&printer);
  return printer.Str();
}

// The document without its declaration.
std::string Body(const XmlFile& file) {
  // A document without a root element gives the empty string, so a comparison fails instead of
  // dereferencing null.
  const TiXmlElement* root = file.getDocument().RootElement();
  return root ? Printed(*root) : std::string();
}

// A scratch folder, removed with its files.
class ScratchFolder {
 public:
  ScratchFolder() {
    // mkdtemp overwrites the XXXXXX in place and creates the folder, so the pattern has to be a
    // writable string.
    std::string pattern = (ScratchRoot() / "jot-xmlfile-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~ScratchFolder() {
    std::error_code ec;
    // A test may have taken away the write permission of the folder, and its files cannot be
    // removed until that is restored. The error_code overloads keep filesystem errors from being
    // thrown out of the destructor.
    fs::permissions(path_, fs::perms::owner_all, ec);
    fs::remove_all(path_, ec);
  }
  // Builds a path only; nothing is created, so it can also name files that are meant to be
  // missing.
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::wstring W(const std::string& s) { return utf8_to_w(s); }

void WriteText(const std::string& path, const std::string& text) {
  // The stream is a temporary, closed at the end of this statement, so the text is in the file
  // before an XmlFile opens it. Binary mode keeps the bytes as given.
  std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as the empty string, so a missing file shows up as a failed
// comparison.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(XmlFilePaths, JoinsAndSplits) {
  struct Join {
    const wchar_t *a, *b, *joined;
  };
  // Slashes meeting at the seam collapse into one: "/a//" and "//b/" give "/a/b/", with the
  // trailing slash of the right part kept. A left part of slashes alone counts as empty and adds
  // none, so "//" and "b" give "b".
  for (const Join& j :
       {Join{L"", L"/a", L"/a"}, Join{L"/a/", L"/b", L"/a/b"}, Join{L"/a", L"", L"/a"},
        Join{L"//", L"b", L"b"}, Join{L"/a", L"//", L"/a"}, Join{L"/a//", L"//b/", L"/a/b/"}}) {
    EXPECT_EQ(Vnt::Detail::ConcatPaths(j.a, j.b), j.joined) << j.a << " + " << j.b;
  }
  struct Split {
    const wchar_t *text, *delimiters;
    std::vector<std::wstring> tokens;
  };
  // The delimiters are a set of characters, not a sequence, and empty tokens are dropped. A
  // delimiter inside quotes does not split, and a quote of the other kind inside a quoted part
  // does not end it, as in "x/'y".
  for (const Split& s : {
           Split{L"/preferences/datasource[@name='a/b']", L"/", {L"preferences", L"datasource[@name='a/b']"}},
           Split{L"/a//b/", L"/", {L"a", L"b"}},
           Split{L"/a/\"x/'y\"/c", L"/", {L"a", L"\"x/'y\"", L"c"}},
           Split{L"/a/'b'", L"/", {L"a"}},  // a last token that ends in a quote does not count
           Split{L"x[@a='1'][@b]", L"][", {L"x", L"@a='1'", L"@b"}},
           Split{L"x[@a=']'][@b", L"][", {L"x", L"@a=']'", L"@b"}},
       }) {
    EXPECT_EQ(Vnt::Detail::Tokenize(s.text, s.delimiters), s.tokens) << s.text;
  }
  XmlFile file(nullptr);
  struct Attr {
    const wchar_t* path;
    bool attribute;
  };
  // A path names an attribute when its last step follows a slash and begins with '@'. "@c" lacks
  // the slash, "/a/@c[1]" ends in a predicate, while "/@" passes even without a name.
  for (const Attr& a : {Attr{L"/a/b/@c", true}, Attr{L"/a/b", false}, Attr{L"/a/@c[1]", false},
                        Attr{L"@c", false}, Attr{L"/a/", false}, Attr{L"/@", true}, Attr{L"/", false}}) {
    EXPECT_EQ(file.IsAttr(a.path), a.attribute) << a.path;
  }
  EXPECT_EQ(file.GetName(L"datasource[@name='x']"), "datasource");
  using Map = std::map<std::string, std::string>;
  // A predicate without a value is recorded as "<>", which keeps it distinct from an empty value
  // such as [@e=''], recorded as "".
  EXPECT_EQ(file.GetAttributes(L"datasource[@name='x'][@kind]"), (Map{{"name", "x"}, {"kind", "<>"}}));
  EXPECT_EQ(file.GetAttributes(L"d[@name=''][@name='y']"), (Map{{"name", "y"}}));  // the later one holds
  // A ']' inside the quotes belongs to the value and does not close the predicate.
  EXPECT_EQ(file.GetAttributes(L"d[@v=\"a]b\"]"), (Map{{"v", "a]b"}}));
  EXPECT_EQ(file.GetAttributes(L"d[@e='']"), (Map{{"e", ""}}));
}

TEST(XmlFileWrites, TheFirstWriteMakesTheElementsAndALaterOneReplacesTheText) {
  XmlFile file(nullptr);
  const wchar_t* path = L"/preferences/datasource[@name='x']";
  // The predicate works both ways: it selects an existing element, and when there is none it
  // supplies the name attribute of the new one.
  file.Set<short>(path, 3);
  EXPECT_EQ(Body(file), "<preferences><datasource name=\"x\">3</datasource></preferences>");
  file.Set<short>(path, 5);
  EXPECT_EQ(Body(file), "<preferences><datasource name=\"x\">5</datasource></preferences>");
  // No datasource matches 'y', so a second one is added after the first, and the value of 'x'
  // stays untouched.
  file.Set<bool>(L"/preferences/datasource[@name='y']", true);
  EXPECT_EQ(Body(file),
            "<preferences><datasource name=\"x\">5</datasource><datasource "
            "name=\"y\">1</datasource></preferences>");
  // Paths a write cannot follow write nothing.
  for (const wchar_t* refused : {L"", L"/", L"preferences/x", L"/preferences/"}) file.Set<int>(refused, 9);
  // A refused path that was followed anyway could have left a second element at the top level.
  EXPECT_EQ(file.getDocument().RootElement()->NextSiblingElement(), nullptr);

  XmlFile attribute(nullptr);
  attribute.Set<std::wstring>(L"/a/b/@c", L"é");
  // The wide character is held in the document as UTF-8, two bytes for é.
  EXPECT_EQ(Body(attribute), "<a><b c=\"\xC3\xA9\" /></a>");
  EXPECT_EQ(attribute.Get<std::wstring>(L"/a/b/@c", nullptr), L"é");
}

TEST(XmlFileWrites, AnElementWithoutTextGetsOneAfterItsChildren) {
  XmlFile file(nullptr);
  // Writing the child first creates d with an element inside but no text of its own, the state the
  // next write has to handle.
  file.Set<int>(L"/p/d[@name='n']/child", 1);
  file.Set<int>(L"/p/d[@name='n']", 2);
  EXPECT_EQ(Body(file), "<p><d name=\"n\"><child>1</child>2</d></p>");
}

TEST(XmlFileReads, ValuesAndWhatIsNotFound) {
  XmlFile file(nullptr);
  ASSERT_TRUE(file.getDocument().FirstChild()->ToDeclaration());  // a new document: the declaration only
  bool found = true;
  // found was set to true beforehand, so seeing false proves that the call wrote it.
  EXPECT_EQ(file.Get<long>(L"/preferences/datasource[@name='n']", &found), 0);  // no root at all
  EXPECT_FALSE(found);
  file.Set<std::wstring>(L"/preferences/datasource[@name='n']", L"abc");
  file.Set<std::wstring>(L"/preferences/datasource[@name='empty']", L"");
  found = true;
  // The caller's second argument chooses how an unreadable value is reported: with a pointer, the
  // result is a zero value and found is false; with null, the conversion error is thrown.
  EXPECT_EQ(file.Get<short>(L"/preferences/datasource[@name='n']", &found), 0);
  EXPECT_FALSE(found);
  EXPECT_THROW(file.Get<short>(L"/preferences/datasource[@name='n']", nullptr),
               VntPref::Detail::BadConversion);
  EXPECT_EQ(file.Get<std::wstring>(L"/preferences/datasource[@name='n']", &found), L"abc");
  EXPECT_TRUE(found);
  // An element without text reads as the empty text: a string, but no number.
  EXPECT_EQ(file.Get<std::wstring>(L"/preferences/datasource[@name='empty']", &found), L"");
  EXPECT_TRUE(found);
  EXPECT_EQ(file.Get<bool>(L"/preferences/datasource[@name='empty']", &found), false);
  EXPECT_FALSE(found);
  // A failed read leaves the file ready for the next one.
  file.Set<unsigned long>(L"/preferences/datasource[@name='c']", 3000000000UL);
  // Stored as -1294967296 and wrapped back on reading, so the value survives the signed text form.
  EXPECT_EQ(file.Get<unsigned long>(L"/preferences/datasource[@name='c']", &found), 3000000000UL);
  EXPECT_TRUE(found);
  EXPECT_TRUE(file.Exists(L"/preferences/datasource"));
  EXPECT_FALSE(file.Exists(L"/preferences/missing"));
  // Paths the XPath processor answers say as much.
  EXPECT_EQ(file.Get<int>(L"//datasource[@name='missing']", &found), 0);
  EXPECT_FALSE(found);
  EXPECT_EQ(file.Get<std::wstring>(L"//datasource[@name='n']", &found), L"abc");
  EXPECT_TRUE(found);
}

TEST(XmlFileReads, TwoMatchingSiblingsReadAndWriteTheFirst) {
  XmlFile file(nullptr);
  // getDocument gives a const reference, but the XmlFile itself is not const, so casting the const
  // away to parse into it is well defined.
  TiXmlDocument& doc = const_cast<TiXmlDocument&>(file.getDocument());
  doc.Parse(
      "<preferences><datasource name=\"x\">1</datasource><datasource "
      "name=\"x\">2</datasource></preferences>");
  ASSERT_FALSE(doc.Error());
  EXPECT_EQ(file.Get<int>(L"/preferences/datasource[@name='x']", nullptr), 1);
  // Reading and writing have to agree on the first match; otherwise a value just written would not
  // be the one read back.
  file.Set<int>(L"/preferences/datasource[@name='x']", 7);
  EXPECT_EQ(Body(file),
            "<preferences><datasource name=\"x\">7</datasource><datasource "
            "name=\"x\">2</datasource></preferences>");
}

TEST(XmlFileSequences, ThreeNoneAndMissing) {
  XmlFile file(nullptr);
  const std::wstring list = L"/preferences/datasource[@name='recent']";
  // The element name is passed apart from the path here, while GetSequence expects it as the last
  // step of the path.
  file.SetSequence<std::wstring>(list.c_str(), {L"a", L"b", L"c"}, L"listElement");
  EXPECT_EQ(
      Body(file),
      "<preferences><datasource name=\"recent\"><listElement>a</listElement><listElement>b</listElement>"
      "<listElement>c</listElement></datasource></preferences>");
  bool found = false;
  EXPECT_EQ(file.GetSequence<std::wstring>((list + L"/listElement").c_str(), &found),
            (std::vector<std::wstring>{L"a", L"b", L"c"}));
  EXPECT_TRUE(found);
  // Rewritten shorter: the old elements go.
  file.SetSequence<std::wstring>(list.c_str(), {}, L"listElement");
  // Writing an empty list removes the list elements but keeps the datasource element.
  EXPECT_EQ(Body(file), "<preferences><datasource name=\"recent\" /></preferences>");
  found = false;
  EXPECT_TRUE(file.GetSequence<std::wstring>((list + L"/listElement").c_str(), &found).empty());
  EXPECT_TRUE(found);
  found = false;
  EXPECT_TRUE(file.GetSequence<int>(L"/preferences/datasource[@name='missing']/listElement", &found).empty());
  // Unlike Get, a sequence that selects nothing still counts as found, even when its parent is
  // missing. Callers cannot use found to tell an empty list from an absent one.
  EXPECT_TRUE(found);
  // An element that is no number ends the list there.
  file.SetSequence<std::wstring>(list.c_str(), {L"1", L"x", L"3"}, L"listElement");
  // "1" is kept, "x" ends the reading, and "3" is never reached. found turns false although the
  // result holds an element.
  EXPECT_EQ(file.GetSequence<int>((list + L"/listElement").c_str(), &found), std::vector<int>{1});
  EXPECT_FALSE(found);
  EXPECT_THROW(file.GetSequence<int>((list + L"/listElement").c_str(), nullptr),
               VntPref::Detail::BadConversion);
}

TEST(XmlFileDisk, LoadsSavesAndTellsWhatItFound) {
  ScratchFolder folder;
  const std::string path = folder.file("UserPrefs.xml");
  {
    XmlFile missing(W(path).c_str());
    EXPECT_EQ(missing.loadState(), XmlFile::LoadState::Missing);
    missing.Set<long>(L"/preferences/datasource[@name='size']", -4);
    std::string reason;
    // The reason is streamed into the assertion so that a failure tells why the save was refused.
    ASSERT_TRUE(missing.Save(W(path).c_str(), &reason)) << reason;
  }
  const std::string saved = ReadText(path);
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(saved.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>", 0), 0u) << saved;
  // The first object is gone by now, so the value can come only from the disk.
  XmlFile again(W(path).c_str());
  EXPECT_EQ(again.loadState(), XmlFile::LoadState::Parsed);
  EXPECT_EQ(again.Get<long>(L"/preferences/datasource[@name='size']", nullptr), -4);
  EXPECT_TRUE(again.loadProblem().empty());
  // Nothing but the file itself is left in the folder: the temporary file was renamed over it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST(XmlFileDisk, ADamagedFileKeepsWhatCouldBeRead) {
  ScratchFolder folder;
  const std::string path = folder.file("UserPrefs.xml");
  // The text breaks off inside the closing tag of b, after a has been closed, so a is complete and
  // must remain readable.
  WriteText(path,
            "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<preferences>\n"
            "<datasource name=\"a\">1</datasource>\n<datasource name=\"b\">2</datas");
  XmlFile file(W(path).c_str());
  EXPECT_EQ(file.loadState(), XmlFile::LoadState::Damaged);
  EXPECT_FALSE(file.loadProblem().empty());
  bool found = false;
  EXPECT_EQ(file.Get<int>(L"/preferences/datasource[@name='a']", &found), 1);
  EXPECT_TRUE(found);

  // The explicit length of 16 is needed because the data contains zero bytes; without it the
  // string would end at the first of them.
  WriteText(path, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  XmlFile binary(W(path).c_str());
  EXPECT_EQ(binary.loadState(), XmlFile::LoadState::Damaged);
  binary.Get<int>(L"/preferences/datasource[@name='a']", &found);
  // found was left true by the read above, so this shows that the failed read cleared it.
  EXPECT_FALSE(found);
}

TEST(XmlFileDisk, AFailedSaveSaysWhyAndLeavesTheOldFile) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop the superuser";
  ScratchFolder folder;
  const std::string path = folder.file("UserPrefs.xml");
  const std::string old =
      "<?xml version=\"1.0\" ?><preferences><datasource name=\"a\">1</datasource></preferences>";
  WriteText(path, old);
  XmlFile file(W(path).c_str());
  // Changes the value in memory alone; the file on disk still says 1.
  file.Set<int>(L"/preferences/datasource[@name='a']", 2);
  ::chmod(folder.path().c_str(), 0500);
  std::string reason;
  // Mode 0500 allows listing and entering the folder but not creating entries in it, so the
  // temporary file cannot be made.
  EXPECT_FALSE(file.Save(W(path).c_str(), &reason));
  EXPECT_EQ(reason, "permission denied");
  // The old content must be unchanged byte for byte, since a save that fails may not cost the user
  // the previous settings.
  EXPECT_EQ(ReadText(path), old);
  // The same string is passed again, so the earlier reason has to be replaced, not added to.
  EXPECT_FALSE(file.Save(W(folder.file("no/such/folder.xml")).c_str(), &reason));
  EXPECT_EQ(reason, "its folder does not exist");
}

}  // namespace
