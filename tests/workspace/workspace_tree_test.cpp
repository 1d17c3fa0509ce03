// The workspace's settings tree and "Workspace.xml": the brush libraries' live items merged with
// the file's entries, in the file's order with its visibility and renames; stubs for entries
// whose items are not there; the file's format.

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "ScopedRestore.h"
#include "ShippedStrings.h"
#include "TempDataHome.h"
#include "brushlibrary/files/BrushLibraryDisk.h"
#include "workspace/StringSubstitution.h"
#include "workspace/WSMElement.h"
#include "workspace/WorkspaceManager.h"

namespace {

namespace fs = std::filesystem;

// The keys of an element's children, in order, hidden ones marked with '-' and stubs with '?'.
std::string Children(CWSMElement& element) {
  std::string out;
  for (long i = 0; i < element.getNumStubChildren(); ++i) {
    CWSMElement* child = element.getStubChild(i);
    if (!out.empty()) out += ' ';
    out += (child->isVisible() ? "" : "-") + child->getKey() + (child->isStubElement() ? "?" : "");
  }
  return out;
}

class WorkspaceTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shipped = home.root() + "/shipped";
    user = home.root() + "/user";
    // Two libraries ship; the user has one more, and a category of their own in "Lib".
    for (const char* file :
         {"Lib/Pens/Ink.xml", "Lib/Pens/Pencil.xml", "Lib/Chalks/Soft.xml", "Other/Oils/Flat.xml"})
      Write(shipped + "/Brushes/" + file, "<brush/>");
    Write(shipped + "/Brushes/Lib/Pens/Named.xml",
          "<brush><format-control-parameters substitution-table=\"1006\" substitution-index=\"1\"/></brush>");
    Write(user + "/Brushes/Lib/Mine/Blob.xml", "<brush/>");
    Write(user + "/Brushes/Lib/Pens/Pencil.xml", "<brush/>");  // the user's copy of a shipped one
    Write(user + "/Brushes/Yours/Pens/Quill.xml", "<brush/>");
    BrushDiskHooks& disk = brush_disk_hooks();
    disk = {};
    disk.base_folder = [](ContentDomain domain) { return domain == kApplicationDomain ? gShipped : gUser; };
    gShipped = shipped;
    gUser = user;
  }
  void TearDown() override {
    CStringSubstitution::shutdown();
    CCategoryNameLookupTable::finalize();
  }

  static inline std::string gShipped, gUser;
  ShippedStrings strings;
  TempDataHome home;
  std::string shipped, user;
  ScopedRestore<BrushDiskHooks> restore{brush_disk_hooks()};
};

TEST_F(WorkspaceTreeTest, TheRootHoldsTheBrushesTheLibrariesAndThePortfolios) {
  CWSMRootElement root;
  EXPECT_EQ(Children(root), "Brushes Libraries Portfolios");
  CWSMElement* brushes = root.getStubChild(0);
  EXPECT_EQ(brushes->getName(), "Brushes");
  EXPECT_EQ(Children(*brushes), "Lib Other Yours");
  EXPECT_EQ(Children(*root.getStubChild(1)), "Papers Patterns Gradients Weaves Looks Nozzles");
  EXPECT_EQ(Children(*root.getStubChild(2)), "Images Selections");
  EXPECT_EQ(root.getStubChild(2)->getStubChild(0)->getChildHeight(), 35);
  // The libraries whose items are not there yet have none.
  EXPECT_EQ(root.getStubChild(1)->getStubChild(0)->getNumChildren(), 0);

  CWSMElement* lib = root.FindInTree("brushlibrary", "Lib");
  ASSERT_NE(lib, nullptr);
  EXPECT_EQ(lib->getNumStubChildren(), 0) << "built only when asked";
  EXPECT_EQ(lib->getNumChildren(), 3);
  // The workspace's in name order, then the shipped ones; "Pens", in both, keeps its first place.
  EXPECT_EQ(Children(*lib), "Mine Pens Chalks");
  CWSMElement* pens = lib->getStubChild(1);
  EXPECT_EQ(pens->getNumChildren(), 3);
  EXPECT_EQ(Children(*pens), "Ink Pencil Named");  // unlocalized ones first: ordered by (list, index, name)
  EXPECT_EQ(pens->getStubChild(2)->getName(), "Default");  // its list and index name it
  EXPECT_EQ(lib->getStubChild(-1), nullptr);
  EXPECT_EQ(lib->getStubChild(3), nullptr);
}

TEST_F(WorkspaceTreeTest, CategoriesAreFoundByLibraryAndCategory) {
  CWSMRootElement root;
  root.FindInTree("brushlibrary", "Lib")->getNumChildren();
  root.FindInTree("brushlibrary", "Other")->getNumChildren();
  const std::string separator = "{89400D24-F441-435a-8AE4-54BD2613A5BB}";
  EXPECT_NE(root.FindInTree("brushcategory", "Lib" + separator + "Pens"), nullptr);
  EXPECT_EQ(root.FindInTree("brushcategory", "Other" + separator + "Pens"), nullptr);
  EXPECT_EQ(root.FindInTree("brushcategory", "Pens"), nullptr);  // without its library, never
  EXPECT_EQ(root.FindInTree("brushcategory", "Other" + separator + "Oils"),
            root.FindInTree("brushlibrary", "Other")->getStubChild(0));
}

TEST_F(WorkspaceTreeTest, OrderVisibilityAndRenamesSurviveSavingAndLoading) {
  const std::string file = home.root() + "/Workspace.xml";
  {
    CWSMRootElement root;
    CWSMElement* lib = root.FindInTree("brushlibrary", "Lib");
    lib->getNumChildren();
    lib->swapChildren(lib->getStubChild(0), lib->getStubChild(2));  // Chalks Pens Mine
    CWSMElement* pens = lib->getStubChild(1);
    pens->getNumChildren();
    pens->getStubChild(1)->setVisible(false);  // Pencil hidden
    pens->getStubChild(0)->setName("Indian Ink & <Sepia>");
    lib->getStubChild(2)->setName("a&lt;b \"mine\"");  // a category renamed
    ASSERT_TRUE(root.Save(file));
  }
  const std::string written = ReadAll(file);
  EXPECT_EQ(written.substr(0, 40), "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n");
  EXPECT_EQ(std::system(("xmllint --noout '" + file + "'").c_str()), 0) << written;

  // A new run: no renames known until the file is read.
  CStringSubstitution::getInstance().clearOverrides();
  CCategoryNameLookupTable::getInstance().clearOverrides();
  CWSMRootElement root;
  ASSERT_TRUE(root.Load(file));
  CWSMElement* lib = root.FindInTree("brushlibrary", "Lib");
  EXPECT_EQ(Children(*lib), "Chalks? Pens? Mine?");  // entries read before the items are built
  lib->getNumChildren();
  EXPECT_EQ(Children(*lib), "Chalks Pens Mine");
  EXPECT_EQ(lib->getStubChild(2)->getName(), "a&lt;b \"mine\"");
  CWSMElement* pens = lib->getStubChild(1);
  pens->getNumChildren();
  EXPECT_EQ(Children(*pens), "Ink -Pencil Named");
  EXPECT_EQ(pens->getStubChild(0)->getName(), "Indian Ink & <Sepia>");

  // Saved again unchanged, the file is the same.
  const std::string again = home.root() + "/again.xml";
  ASSERT_TRUE(root.Save(again));
  EXPECT_EQ(ReadAll(again), written);
}

TEST_F(WorkspaceTreeTest, LiveItemsTheFileDoesNotMentionComeAfterTheOthers) {
  const std::string file = home.root() + "/Workspace.xml";
  const std::string separator = "{89400D24-F441-435a-8AE4-54BD2613A5BB}";
  Write(file,
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
        "<document key=\"Root\" visible=\"1\" name=\"\">\n"
        "\t<brushes key=\"Brushes\" visible=\"1\" name=\"\">\n"
        "\t\t<brushlibrary key=\"Lib\" visible=\"1\" name=\"\">\n"
        "\t\t\t<brushcategory key=\"Pens\" visible=\"1\" name=\"\">\n"
        "\t\t\t\t<variant key=\"Gone\" visible=\"0\" name=\"\" substitution-table=\"3\" "
        "substitution-index=\"9\">\n"
        "\t\t\t\t</variant>\n"
        "\t\t\t\t<variant key=\"Pencil\" visible=\"1\" name=\"\">\n"
        "\t\t\t\t</variant>\n"
        "\t\t\t</brushcategory>\n"
        "\t\t</brushlibrary>\n"
        "\t\t<brushlibrary key=\"Retired\" visible=\"1\" name=\"\">\n"
        "\t\t\t<brushcategory key=\"Old\" visible=\"1\" name=\"\">\n"
        "\t\t\t</brushcategory>\n"
        "\t\t</brushlibrary>\n"
        "\t</brushes>\n"
        "</document>\n");
  CWSMRootElement root;
  ASSERT_TRUE(root.Load(file));
  EXPECT_EQ(Children(*root.getStubChild(0)), "Lib Other Yours Retired?");
  CWSMElement* lib = root.FindInTree("brushlibrary", "Lib");
  lib->getNumChildren();
  CWSMElement* pens = root.FindInTree("brushcategory", "Lib" + separator + "Pens");
  ASSERT_NE(pens, nullptr);
  pens->getNumChildren();
  EXPECT_EQ(Children(*pens), "-Gone? Pencil Ink Named");
  EXPECT_EQ(pens->getNumViewableChildren(), 3);

  ASSERT_TRUE(root.Save(file));
  const std::string written = ReadAll(file);
  // The stub of an item that is gone stays, with its list and index; the library that is gone
  // goes; only variants with both numbers carry them.
  EXPECT_NE(written.find("<variant key=\"Gone\" visible=\"0\" name=\"\" substitution-table=\"3\" "
                         "substitution-index=\"9\">"),
            std::string::npos)
      << written;
  EXPECT_NE(written.find("<variant key=\"Named\" visible=\"1\" name=\"\" substitution-table=\"1006\" "
                         "substitution-index=\"1\">"),
            std::string::npos)
      << written;
  EXPECT_EQ(written.find("Retired"), std::string::npos);
  // Every element has its end tag on a line of its own, children or not.
  EXPECT_NE(written.find("\t\t\t\t<variant key=\"Ink\" visible=\"1\" name=\"\">\n\t\t\t\t</variant>\n"),
            std::string::npos);
  // A localized name is no rename: the name stays empty.
  EXPECT_EQ(written.find("name=\"Default\""), std::string::npos);
}

TEST_F(WorkspaceTreeTest, AFileThatIsNotThisTreesLeavesTheTreeAsItWas) {
  const std::string file = home.root() + "/Workspace.xml";
  const struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"not XML", "<document key=\"Root\""},
      {"empty", ""},
      {"another root", "<preferences key=\"Root\" visible=\"1\"/>"},
      {"another key", "<document key=\"Top\" visible=\"1\"/>"},
  };
  for (const Case& c : cases) {
    Write(file, c.text);
    CWSMRootElement root;
    EXPECT_FALSE(root.Load(file)) << c.what;
    EXPECT_EQ(Children(*root.getStubChild(0)), "Lib Other Yours") << c.what;
  }
  EXPECT_FALSE(CWSMRootElement().Load(home.root() + "/missing.xml"));
  // An entry for which the tree has no element is kept as a stub, in the file's order.
  Write(file,
        "<document key=\"Root\" visible=\"1\">\n"
        " <libraries key=\"Libraries\" visible=\"1\"><papers key=\"Papers\"><paper key=\"Rough\" "
        "visible=\"0\"/></papers></libraries>\n"
        " <portfolios key=\"Elsewhere\" visible=\"1\"/>\n"
        "</document>\n");
  CWSMRootElement root;
  EXPECT_TRUE(root.Load(file));
  EXPECT_EQ(Children(*root.FindInTree("papers", "")), "-Rough?");
  EXPECT_EQ(Children(root), "Brushes Libraries Portfolios Elsewhere?");
}

TEST_F(WorkspaceTreeTest, AFailedSaveLeavesTheOldFileAndNoTemporaryFile) {
  CWSMRootElement root;
  // Where a folder stands the file cannot go: nothing is left behind.
  const std::string folder = home.root() + "/taken/Workspace.xml";
  Write(folder + "/inside", "kept");
  EXPECT_FALSE(root.Save(folder));
  EXPECT_EQ(ReadAll(folder + "/inside"), "kept");
  EXPECT_EQ(std::distance(fs::directory_iterator(home.root() + "/taken"), fs::directory_iterator()), 1);
  // A folder that does not exist.
  EXPECT_FALSE(root.Save(home.root() + "/nowhere/Workspace.xml"));
}

// The brush-library commands reset the brushes after a library changed on disk: the libraries
// and their categories are found again, and the workspace's settings apply to them as before.
TEST_F(WorkspaceTreeTest, ResettingTheBrushesFindsTheLibrariesAgainWithTheirSettings) {
  struct Finalized {
    ~Finalized() { CWorkspaceManager::finalize(); }
  } finalized;
  CWorkspaceManager& manager = CWorkspaceManager::GetInstance();
  manager.SetWorkspacesFolder(home.root() + "/workspaces");
  Write(manager.GetCurrentWorkspaceSettingsFileName(),
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
        "<document key=\"Root\" visible=\"1\" name=\"\">\n"
        "\t<brushes key=\"Brushes\" visible=\"1\" name=\"\">\n"
        "\t\t<brushlibrary key=\"Lib\" visible=\"1\" name=\"\">\n"
        "\t\t\t<brushcategory key=\"Pens\" visible=\"0\" name=\"\">\n"
        "\t\t\t</brushcategory>\n"
        "\t\t</brushlibrary>\n"
        "\t</brushes>\n"
        "</document>\n");
  manager.LoadCurrentWorkspaceSettings();
  auto children = [&manager](const char* className, const char* key) {
    CWSMElement* element = manager.getRootElement()->FindInTree(className, key);
    if (!element) return std::string("none");
    element->getNumChildren();
    return Children(*element);
  };
  EXPECT_EQ(children("brushes", ""), "Lib Other Yours");
  EXPECT_EQ(children("brushlibrary", "Lib"), "-Pens Mine Chalks");

  Write(user + "/Brushes/New/Wet/Wash.xml", "<brush/>");
  Write(user + "/Brushes/Lib/Inks/Sepia.xml", "<brush/>");
  fs::remove_all(user + "/Brushes/Yours");
  EXPECT_EQ(children("brushes", ""), "Lib Other Yours") << "the tree does not look at the disk by itself";
  CWorkspaceManager::ResetBrushes();
  EXPECT_EQ(children("brushes", ""), "Lib New Other");
  EXPECT_EQ(children("brushlibrary", "Lib"), "-Pens Inks Mine Chalks");
  EXPECT_EQ(Children(*manager.getRootElement()), "Brushes Libraries Portfolios");
}

}  // namespace
