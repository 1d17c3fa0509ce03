// The item factory on small description files: the root, gating, unknown elements, nesting and
// the create order, top-level objects, loading on demand, registration, the folder read at
// start-up and a broken file among good ones.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameworkProbe.h"
#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "ScreenOf.h"
#include "TestPaths.h"
#include "framework/DataSourceSerializer.h"
#include "framework/FrameworkHost.h"
#include "framework/ItemFactory.h"
#include "framework/Messages.h"
#include "kvcore/strings/KVStringUTF8.h"

namespace {

using namespace Vonti::Tessary::Framework;

const std::string kFixtures = TestDataDir() + "/factory/";

// Another kind of object, to tell which creator made an element.
class OtherProbe : public Probe {
 public:
  using Probe::Probe;
};

std::vector<std::string> Ids(IFrameworkObject* object) {
  std::vector<std::string> ids;
  for (IFrameworkObject* child : object->getChildren()) ids.push_back(static_cast<Probe*>(child)->id());
  return ids;
}

std::vector<std::string> ContainerIds() {
  std::vector<std::string> ids;
  for (IFrameworkObject* top : ItemFactory::instance()->getContainers())
    ids.push_back(static_cast<Probe*>(top)->id());
  return ids;
}

// Each case registers its own creators with a fresh factory and ends it again; the messages the
// factory sends are kept.
class Factory : public WithScreen {
 protected:
  void SetUp() override {
    use(&screen);
    ItemFactory::finalize();
    ItemFactory::registerObject("box", &boxes);
    Probe::log().clear();
    warnings().clear();
    framework_host_hooks().warn = [](FrameworkMessage message, const std::string& file,
                                     const std::string& detail) {
      warnings().push_back({message, file, detail});
    };
  }
  void TearDown() override {
    ItemFactory::finalize();
    if (DataSourceSerializer::Instantiated()) delete DataSourceSerializer::Instance();
  }

  struct Warning {
    FrameworkMessage message;
    std::string file, detail;
  };
  static std::vector<Warning>& warnings() {
    static std::vector<Warning> said;
    return said;
  }

  bool Load(const std::string& name) {
    return ItemFactory::instance()->load(TKVStringUTF8(kFixtures + name), true);
  }

  ScreenOf screen{1280, 1000, 0};
  ObjectCreator<Probe> boxes{"box"};
};

TEST_F(Factory, NothingIsMadeOutsideTheRoot) {
  EXPECT_TRUE(Load("no-root.xml"));
  EXPECT_TRUE(ItemFactory::instance()->getContainers().empty());
  EXPECT_TRUE(Probe::log().empty());
}

// The user's preferences file, with one switch set, in a scratch folder of the case.
class FactoryWithUserDefaults : public Factory {
 protected:
  void SetUp() override {
    Factory::SetUp();
    if (DataSourceSerializer::Instantiated()) delete DataSourceSerializer::Instance();
    std::filesystem::create_directories(folder());
    std::ofstream(folder() + "/UserPrefs.xml")
        << "<?xml version=\"1.0\" ?>\n<preferences><user-defaults>"
           "<default name=\"show-debug-palettes\">1</default><default name=\"off-switch\">0</default>"
           "</user-defaults></preferences>\n";
    framework_host_hooks().user_folder = [] { return folder(); };
    framework_host_hooks().default_file_name = [](std::string& out, short) {
      out = "UserPrefs.xml";
      return true;
    };
  }
  void TearDown() override {
    Factory::TearDown();
    std::filesystem::remove_all(folder());
  }
  static std::string folder() {
    return (ScratchRoot() / ("jot-factory-" + std::to_string(::getpid()))).string();
  }
};

TEST_F(FactoryWithUserDefaults, GatedAndUnknownElementsPassTheirChildrenToTheEnclosingObject) {
  ASSERT_TRUE(Load("gated.xml"));
  ASSERT_EQ(ContainerIds(), std::vector<std::string>{"outer"});
  IFrameworkObject* outer = ItemFactory::instance()->getContainers().front();
  EXPECT_EQ(Ids(outer), (std::vector<std::string>{"inside the gated", "mac", "newer mac",
                                                  "inside the unknown", "set key"}));
  // The container whose last child was gated out is post-created all the same, once.
  EXPECT_EQ(std::count(Probe::log().begin(), Probe::log().end(), "postCreate outer"), 1);
  EXPECT_EQ(Probe::log().back(), "postCreate outer");
  EXPECT_TRUE(warnings().empty());
}

TEST_F(FactoryWithUserDefaults, TheOsValuesAndTheUserDefaultsThatPass) {
  const struct {
    const char* name;
    const char* value;
    bool made;
  } cases[] = {
      {"os", "mac", true},
      {"os", "mac-leopard", true},
      {"os", "", true},
      {"os", "win", false},
      {"os", "Mac", false},
      {"os", "mac ", false},
      {"enable-key", "show-debug-palettes", true},
      {"enable-key", "off-switch", false},
      {"enable-key", "never-set", false},
      {"enable-key", "x']|//*[@name='show-debug-palettes", false},
  };
  for (const auto& c : cases) {
    std::map<std::string, std::string> attributes{{c.name, c.value}, {"id", "gated"}};
    IFrameworkObject* object = ItemFactory::instance()->createObject("box", nullptr, attributes);
    EXPECT_EQ(object != nullptr, c.made) << c.name << " = " << c.value;
    if (object) {
      EXPECT_EQ(static_cast<Probe*>(object)->id(), "gated");
    }
    delete object;
  }
  std::map<std::string, std::string> none;
  EXPECT_EQ(ItemFactory::instance()->createObject("no-such-element", nullptr, none), nullptr);
  EXPECT_FALSE(ItemFactory::instance()->isRegistered("no-such-element"));
}

TEST_F(Factory, EachObjectGoesThroughItsCycleAroundItsChildren) {
  ASSERT_TRUE(Load("dialog.xml"));
  EXPECT_EQ(Probe::log(), (std::vector<std::string>{
                              "construct", "attributes dialog", "preCreate dialog", "create dialog",
                              "construct", "attributes field", "preCreate field", "create field", "construct",
                              "attributes last element", "preCreate last element", "create last element",
                              "postCreate last element", "postCreate field", "postCreate dialog"}));
}

TEST_F(Factory, TwoTopLevelElementsMakeTwoContainersInDocumentOrder) {
  ASSERT_TRUE(Load("two-top.xml"));
  EXPECT_EQ(ContainerIds(), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(Ids(ItemFactory::instance()->getContainers().back()), std::vector<std::string>{"second's child"});

  // Messages reach every container and every child.
  ItemFactory::instance()->notify(Messages::kShowModalDialog);
  for (IFrameworkObject* top : ItemFactory::instance()->getContainers()) {
    EXPECT_EQ(static_cast<Probe*>(top)->messages, std::vector<std::string>{"show-modal"});
    EXPECT_EQ(static_cast<Probe*>(top->getChildren().front())->messages,
              std::vector<std::string>{"show-modal"});
  }
  Probe::deleted() = 0;
  ItemFactory::shutdown();
  EXPECT_EQ(Probe::deleted(), 4);
  EXPECT_TRUE(ItemFactory::instance()->getContainers().empty());
  EXPECT_TRUE(ItemFactory::instance()->isRegistered("box"));  // the creators stay
}

TEST_F(Factory, LoadingOnDemandHandsTheCallerTheTopOfTheTree) {
  IFrameworkObject* top = ItemFactory::instance()->loadLocal(TKVStringUTF8(kFixtures + "dialog.xml"));
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(static_cast<Probe*>(top)->id(), "dialog");  // not the last element made
  EXPECT_TRUE(ItemFactory::instance()->getContainers().empty());
  delete top;

  EXPECT_EQ(ItemFactory::instance()->loadLocal(TKVStringUTF8(kFixtures + "no-root.xml")), nullptr);
  EXPECT_EQ(ItemFactory::instance()->loadLocal(TKVStringUTF8(kFixtures + "no-such-file.xml")), nullptr);
  ASSERT_EQ(warnings().size(), 1u);
  EXPECT_EQ(warnings()[0].detail, "it cannot be opened");
}

// What loading on demand made and does not hand out is deleted at once: nobody else could reach
// it. The other trees of the file; everything of a file broken halfway, which gives nothing.
TEST_F(Factory, LoadingOnDemandDeletesWhatItDoesNotHandOut) {
  const int before = Probe::deleted();
  IFrameworkObject* top = ItemFactory::instance()->loadLocal(TKVStringUTF8(kFixtures + "two-top.xml"));
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(static_cast<Probe*>(top)->id(), "second");
  EXPECT_EQ(Ids(top), std::vector<std::string>{"second's child"});
  EXPECT_EQ(Probe::deleted() - before, 2) << "the first tree, parent and child";
  delete top;

  const int made = static_cast<int>(std::count(Probe::log().begin(), Probe::log().end(), "construct"));
  const std::string broken = TestDataDir() + "/ui/interface/a-broken.xml";
  EXPECT_EQ(ItemFactory::instance()->loadLocal(TKVStringUTF8(broken)), nullptr);
  const int madeThen =
      static_cast<int>(std::count(Probe::log().begin(), Probe::log().end(), "construct")) - made;
  EXPECT_EQ(madeThen, 2);
  EXPECT_EQ(Probe::deleted() - before, 4 + madeThen);
  EXPECT_TRUE(ItemFactory::instance()->getContainers().empty());
  ASSERT_EQ(warnings().size(), 1u);
  EXPECT_EQ(warnings()[0].file, broken);
}

TEST_F(Factory, ALaterRegistrationOfANameWins) {
  ObjectCreator<OtherProbe> others("box");
  ASSERT_TRUE(Load("two-top.xml"));
  for (IFrameworkObject* top : ItemFactory::instance()->getContainers())
    EXPECT_NE(dynamic_cast<OtherProbe*>(top), nullptr);
}

TEST_F(Factory, BytesAreReadAsLatin1WhateverTheDeclarationSays) {
  ASSERT_TRUE(Load("latin1.xml"));
  ASSERT_EQ(ItemFactory::instance()->getContainers().size(), 1u);
  EXPECT_EQ(static_cast<Probe*>(ItemFactory::instance()->getContainers().front())->getCaption(),
            L"Caf\u00e9");
}

// At start-up every ".xml" file directly in the folder is read, in name order; a broken one is
// reported once with its line and keeps what it made before the error, and the next still loads.
TEST_F(Factory, TheFolderIsReadAndABrokenFileDoesNotStopTheOthers) {
  framework_host_hooks().interface_folder = [] { return TestDataDir() + "/ui/interface"; };
  ItemFactory::initialize();
  EXPECT_EQ(ContainerIds(), (std::vector<std::string>{"before the error", "palette", "upper case"}));
  ASSERT_EQ(warnings().size(), 1u);
  EXPECT_EQ(warnings()[0].message, FrameworkMessage::InterfaceFileDamaged);
  EXPECT_EQ(warnings()[0].file, TestDataDir() + "/ui/interface/a-broken.xml");
  EXPECT_EQ(warnings()[0].detail.rfind("line 4: ", 0), 0u) << warnings()[0].detail;
  // Elements still open at the error are never post-created.
  EXPECT_EQ(std::count(Probe::log().begin(), Probe::log().end(), "postCreate before the error"), 0);

  // "application-loaded" after a rebuild: everything is made again and told.
  ItemFactory::shutdown();
  warnings().clear();
  ItemFactory::reinitialize();
  ASSERT_EQ(ItemFactory::instance()->getContainers().size(), 3u);
  EXPECT_EQ(static_cast<Probe*>(ItemFactory::instance()->getContainers().back())->messages,
            std::vector<std::string>{"application-loaded"});
}

// Only names ending in ".xml" (any case) that are not folders, links followed, are read; a folder
// given with a slash at its end names its files alike.
TEST_F(Factory, TheFolderGivesOnlyItsDescriptionFiles) {
  namespace fs = std::filesystem;
  const fs::path root = ScratchRoot() / ("jot-factory-folder-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "d.xml");
  const auto write = [&](const std::string& name) {
    std::ofstream(root / name) << "<tessary-ui><box id=\"" << name << "\"/></tessary-ui>";
  };
  for (const char* name : {"b.xml", "A.XML", ".xml", "c.xmlx", "g.txt", "x.xm", "target"}) write(name);
  fs::create_directory_symlink(root / "d.xml", root / "e.xml");
  fs::create_symlink(root / "target", root / "f.Xml");
  fs::create_symlink(root / "missing", root / "h.xml");
  for (const std::string& folder : {root.string(), root.string() + "/"}) {
    SCOPED_TRACE(folder);
    ItemFactory::shutdown();
    warnings().clear();
    static std::string named;
    named = folder;
    framework_host_hooks().interface_folder = [] { return named; };
    ItemFactory::initialize();
    EXPECT_EQ(ContainerIds(), (std::vector<std::string>{"A.XML", "b.xml", "target"}));
    // The link that leads nowhere is a file that cannot be opened.
    ASSERT_EQ(warnings().size(), 1u);
    EXPECT_EQ(warnings()[0].file, root.string() + "/h.xml");
    EXPECT_EQ(warnings()[0].detail, "it cannot be opened");
  }
  fs::remove_all(root);
}

TEST_F(Factory, WithoutAnInterfaceFolderNothingIsLoaded) {
  ItemFactory::initialize();
  framework_host_hooks().interface_folder = [] { return TestDataDir() + "/no-such-folder"; };
  ItemFactory::initialize();
  EXPECT_TRUE(ItemFactory::instance()->getContainers().empty());
  EXPECT_TRUE(warnings().empty());
}

}  // namespace
