// Persistent data sources and "UserPrefs.xml": runs of the program as the data sources see them
// (sources made, the registry initialised, values changed, the registry finalised), one after
// another over a scratch user folder; damaged and unwritable files.
#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <tinyxml.h>

#include "framework/DataSource.h"
#include "framework/DataSourceSerializer.h"
#include "framework/files/FileLocations.h"
#include "framework/FrameworkHost.h"
#include "framework/GeneralInitializer.h"
#include "ScopedRestore.h"
#include "ScratchRoot.h"

namespace {

namespace fs = std::filesystem;
using namespace Vonti::Tessary::Framework;

// Set when a ScratchUserFolder is made. Tests also use it directly to build paths, so only one
// such folder can be in use at a time.
std::string g_folder;  // the user folder the hooks report
struct Warning {
  FrameworkMessage message;
  std::string file, detail;
};
// Filled by the warn hook and emptied by each new ScratchUserFolder, so a count taken in a loop
// over cases belongs to the current case.
std::vector<Warning> g_warnings;

// The host as start-up installs it, over a scratch folder; damaged files are moved aside as the
// contents manager does it, to "<name>.damaged".
class ScratchUserFolder {
 public:
  // restore_ is set up before the hooks are replaced below, so what it puts back at the end is the
  // state from before the test.
  ScratchUserFolder() : restore_(framework_host_hooks()) {
    // mkdtemp needs the six X at the end of the pattern and replaces them in place, which is why
    // the path is held in a string that can be changed.
    std::string pattern = (ScratchRoot() / "jot-userprefs-XXXXXX").string();
    g_folder = mkdtemp(pattern.data());
    g_warnings.clear();
    // The whole struct is assigned, so hooks not named here, such as user_files_in_use, go back to
    // their defaults. Tests that need another answer change single hooks after this.
    framework_host_hooks() = {
        .user_folder = [] { return g_folder; },
        .default_file_name =
            [](std::string& out, short type) {
              // Only the preferences have a file name here; for any other type the hook says false
              // and leaves the name empty.
              out = type == kContentUserPrefs ? "UserPrefs.xml" : "";
              return !out.empty();
            },
        .keep_damaged_copy =
            [](const std::string& path, std::string& problem) {
              std::error_code ec;
              // A rename keeps the bytes as they are and frees the original name for a new file.
              // On failure the reason goes into `problem` and the empty return value says that no
              // copy was kept.
              fs::rename(path, path + ".damaged", ec);
              if (ec) problem = ec.message();
              return ec ? std::string() : path + ".damaged";
            },
        .warn =
            [](FrameworkMessage m, const std::string& f, const std::string& d) {
              g_warnings.push_back({m, f, d});
            },
        .show_scroll_bars = [] { return false; },
        .backend = [] { return static_cast<platform::Backend*>(nullptr); },
    };
  }
  // The order matters: finalising may still write, so it needs the folder and the hooks. One test
  // takes away write permission, which must come back before the folder can be emptied. restore_
  // is a member, so it puts the old hooks back only after this body has run.
  ~ScratchUserFolder() {
    DataSourceRegistry::instance().finalize();  // and the serializer, if a case left one
    // The error code versions are used so that a failed clean-up does not throw out of a
    // destructor.
    std::error_code ec;
    fs::permissions(g_folder, fs::perms::owner_all, ec);
    fs::remove_all(g_folder, ec);
  }
  std::string file() const { return g_folder + "/UserPrefs.xml"; }

 private:
  ScopedRestore<FrameworkHostHooks> restore_;
};

// A file that cannot be opened reads as an empty text, so comparing with expected contents also
// catches a missing file.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
void WriteText(const std::string& path, const std::string& text) {
  // The stream is a temporary: it is flushed and closed at the end of this statement, so the bytes
  // are in the file when the function returns.
  std::ofstream(path, std::ios::binary) << text;
}

// One run: `during` makes the sources, initialises the registry as start-up does and uses them;
// then the registry is finalised as at quit, which writes the file.
void RunProgram(const std::function<void()>& during) {
  // Sources local to `during` are destroyed before the registry is finalised. They hand over their
  // values as they go, as AnUnfinalisedPersistentSourceWritesItsValueWhenDestroyed checks, so
  // finalising still has them to write. A test that wants stored values read must call initialize
  // itself.
  during();
  DataSourceRegistry::instance().finalize();
}

std::vector<std::wstring> Texts(const std::vector<TKVDynamicString>& list) {
  std::vector<std::wstring> out;
  for (const TKVDynamicString& s : list) out.push_back(static_cast<std::wstring>(s));
  return out;
}

TEST(UserPrefs, AFirstRunWritesEveryPersistentSourceAndOnlyThose) {
  ScratchUserFolder folder;
  RunProgram([] {
    DataSource<short> brush("current-brush", 3, true);
    DataSource<bool> grain("any-brush-tool-using-grain-active", true, true);
    DataSource<bool> undo("enable-undo", false);  // not persistent
  });
  // The entries are in order of name, not of creation: current-brush was made first but comes
  // second. A bool is written as 1.
  EXPECT_EQ(ReadText(folder.file()),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
            "<preferences>\n"
            "    <datasource name=\"any-brush-tool-using-grain-active\">1</datasource>\n"
            "    <datasource name=\"current-brush\">3</datasource>\n"
            "</preferences>\n");
  EXPECT_TRUE(g_warnings.empty());
}

TEST(UserPrefs, ValuesCarryOverToTheNextRun) {
  ScratchUserFolder folder;
  using List = std::vector<TKVDynamicString>;
  RunProgram([] {
    // The sources exist before the registry is initialised, as static ones do.
    DataSource<bool> dropper("dropper-tool-active", true, true);
    DataSource<List> three("MostRecentlyUsedList-Fonts", List{}, true);
    DataSource<List> none("MostRecentlyUsedList-Papers", List{"old"}, true);
    DataSource<unsigned long> colour("Dialog-Prefs-Colour", 0, true);
    dropper = false;
    // The empty text in the middle checks that an empty element keeps its place and does not end
    // or shorten the list.
    three = List{"Serif", "", "Mono"};
    // Assigned over the default {"old"}, so "stored as empty" can be told from "not stored".
    none = List{};
    // 3000000000 is above 2147483647, the largest signed 32-bit value, so going through a signed
    // int on the way would show.
    colour = 3000000000UL;
  });
  RunProgram([] {
    DataSource<bool> dropper("dropper-tool-active", true, true);
    // The defaults of this run differ from those of the first, so a default cannot pass for the
    // stored value.
    DataSource<List> three("MostRecentlyUsedList-Fonts", List{"x"}, true);
    DataSource<List> none("MostRecentlyUsedList-Papers", List{"default"}, true);
    DataSource<unsigned long> colour("Dialog-Prefs-Colour", 0, true);
    DataSourceRegistry::instance().initialize();
    EXPECT_FALSE(dropper.getValue());
    EXPECT_EQ(Texts(three.getValue()), (std::vector<std::wstring>{L"Serif", L"", L"Mono"}));
    EXPECT_TRUE(none.getValue().empty()) << "an empty list is found, and read as empty";
    EXPECT_EQ(colour.getValue(), 3000000000UL);
  });
  // This is the file as the second run wrote it again, so the empty list has survived a read and a
  // write.
  const std::string text = ReadText(folder.file());
  EXPECT_NE(text.find("<datasource name=\"MostRecentlyUsedList-Papers\" />"), std::string::npos) << text;
  EXPECT_NE(text.find("<listElement>Mono</listElement>"), std::string::npos) << text;
}

TEST(UserPrefs, ABadStoredNumberKeepsTheDefaultAndIsReplacedAtQuit) {
  ScratchUserFolder folder;
  WriteText(folder.file(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<preferences>"
            "<datasource name=\"Dialog-New-Width\">wide</datasource>"
            "<datasource name=\"Dialog-New-Height\">600</datasource>"
            "<other keep=\"yes\"/></preferences>\n");
  RunProgram([] {
    DataSource<long> width("Dialog-New-Width", 800, true);
    DataSource<long> height("Dialog-New-Height", 500, true);
    DataSourceRegistry::instance().initialize();
    // "wide" is not a number, so the default 800 stays. The good entry after it is still read:
    // 600, not its default 500.
    EXPECT_EQ(width.getValue(), 800);
    EXPECT_EQ(height.getValue(), 600);
  });
  const std::string text = ReadText(folder.file());
  EXPECT_NE(text.find("<datasource name=\"Dialog-New-Width\">800</datasource>"), std::string::npos) << text;
  // The input had no space before "/>", so finding one here shows that the file was written anew
  // with the unknown element carried over, not left alone.
  EXPECT_NE(text.find("<other keep=\"yes\" />"), std::string::npos) << "what the program does not know stays";
  EXPECT_TRUE(g_warnings.empty());
}

// Reads its value while the source part is built: the derived part sees it from its start.
class LateSource : public DataSource<long> {
 public:
  // The base class is complete before seenAtStart is initialised, so getValue already answers with
  // the stored value if the base constructor has read it.
  LateSource() : DataSource<long>("Dialog-Prefs-Undo", 32, true), seenAtStart(getValue()) {}
  long seenAtStart;
};

TEST(UserPrefs, ASourceMadeAfterInitialiseReadsItsValueInItsConstructor) {
  ScratchUserFolder folder;
  WriteText(folder.file(),
            "<preferences><datasource name=\"Dialog-Prefs-Undo\">64</datasource></preferences>");
  // Initialised before the source exists, the reverse of the other tests: the source has to fetch
  // 64 itself, as this call cannot do it later.
  DataSourceRegistry::instance().initialize();
  LateSource late;
  EXPECT_EQ(late.seenAtStart, 64);
  late.finalize();
}

TEST(UserPrefs, AnUnfinalisedPersistentSourceWritesItsValueWhenDestroyed) {
  ScratchUserFolder folder;
  {
    // Neither the source nor the registry is finalised before the scope ends, so only the
    // destructor can hand over the 2.
    DataSource<short> tab("tab-mode-source", 1, true);
    tab = 2;
  }
  // The registry must forget the source along with it, or it would keep a pointer to a destroyed
  // object.
  EXPECT_EQ(DataSourceRegistry::instance().find("tab-mode-source"), nullptr);
  short stored = 0;
  // Asks the serializer directly; the registry is finalised only later, when `folder` goes.
  // `stored` starts at 0, which is neither the default 1 nor the new value 2.
  EXPECT_TRUE(DataSourceSerializer::Instance()->Read(L"tab-mode-source", stored));
  EXPECT_EQ(stored, 2);
}

TEST(UserPrefs, FilesThatCannotBeReadWholeAreKeptAsideWithOneWarning) {
  const struct Case {
    const char* what;
    // A std::string rather than a C string, because the binary row contains zero bytes. It is
    // built with its length, 18, as the text would otherwise end at the first of them.
    std::string bytes;
    bool valueSurvives;  // the value before the damage is still read in the run
  } cases[] = {
      {"truncated XML",
       "<?xml version=\"1.0\" ?>\n<preferences><datasource name=\"current-brush\">5</datasource>"
       "<datasource name=\"dropper-tool-active\">0</data",
       true},
      {"binary bytes", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made inside the loop, so each case has an empty folder and an empty list of warnings.
    ScratchUserFolder folder;
    WriteText(folder.file(), c.bytes);
    short seen = -1;
    RunProgram([&] {
      DataSource<short> brush("current-brush", 3, true);
      DataSourceRegistry::instance().initialize();
      seen = brush.getValue();
    });
    // In the truncated file the current-brush element is complete before the cut, so its 5 is
    // read. The binary file has nothing to read, and the default 3 stays.
    EXPECT_EQ(seen, c.valueSurvives ? 5 : 3);
    EXPECT_EQ(ReadText(folder.file() + ".damaged"), c.bytes) << "the damaged file is kept as it was";
    // An ASSERT, since the lines below read element 0 and must not run on an empty list.
    ASSERT_EQ(g_warnings.size(), 1u);
    EXPECT_EQ(g_warnings[0].message, FrameworkMessage::UserPrefsDamaged);
    EXPECT_EQ(g_warnings[0].file, folder.file());
    EXPECT_EQ(g_warnings[0].detail, folder.file() + ".damaged");
    TiXmlDocument written;
    EXPECT_TRUE(written.LoadFile(folder.file().c_str())) << "a new, whole file at quit";
  }
}

TEST(UserPrefs, ADamagedFileThatCannotBeKeptAsideIsNeverWrittenOver) {
  ScratchUserFolder folder;
  const std::string damaged = "<preferences><datasource name=\"current-brush\">5</data";
  WriteText(folder.file(), damaged);
  // Declared after `folder` and so undone first: the folder's own hooks are back when its
  // destructor finalises the registry.
  ScopedRestore<FrameworkHostHooks> keep(framework_host_hooks());
  framework_host_hooks().keep_damaged_copy = [](const std::string&, std::string& problem) {
    problem = "the disk is full";
    return std::string();
  };
  // The registry is not initialised in this run, yet the damage is still noticed. The brush has a
  // value to store, so an untouched file means that writing was held back.
  RunProgram([] { DataSource<short> brush("current-brush", 3, true); });
  EXPECT_EQ(ReadText(folder.file()), damaged);
  ASSERT_EQ(g_warnings.size(), 1u);
  EXPECT_EQ(g_warnings[0].message, FrameworkMessage::UserPrefsNotKept);
  EXPECT_EQ(g_warnings[0].detail, "the disk is full");
}

TEST(UserPrefs, AFolderThatCannotBeWrittenKeepsTheOldFileAndSaysSo) {
  // Stands before the folder is made, so a skipped test leaves nothing to clean up.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop the superuser";
  ScratchUserFolder folder;
  const std::string old = "<preferences><datasource name=\"current-brush\">5</datasource></preferences>";
  WriteText(folder.file(), old);
  RunProgram([&] {
    DataSource<short> brush("current-brush", 3, true);
    DataSourceRegistry::instance().initialize();
    // A new value gives the program something to save at quit. The folder is closed to writing
    // only after initialize has read the file.
    brush = 7;
    ::chmod(g_folder.c_str(), 0500);
  });
  // Mode 0500 stops files from being created or renamed in the folder, but not writing into one
  // that is already there. An attempt to save in place could therefore change the old file and
  // fail this check.
  EXPECT_EQ(ReadText(folder.file()), old);
  ASSERT_EQ(g_warnings.size(), 1u);
  EXPECT_EQ(g_warnings[0].message, FrameworkMessage::UserPrefsNotSaved);
  EXPECT_EQ(g_warnings[0].detail, "permission denied");
}

TEST(UserPrefs, WithoutAUserFolderNothingIsReadOrWritten) {
  ScratchUserFolder folder;
  ScopedRestore<FrameworkHostHooks> keep(framework_host_hooks());
  framework_host_hooks().user_folder = [] { return std::string(); };
  RunProgram([] {
    DataSource<short> brush("current-brush", 3, true);
    brush = 4;
  });
  // file() is built from g_folder and not from the hook, so this looks in the scratch folder,
  // where the preferences would otherwise have gone.
  EXPECT_FALSE(fs::exists(folder.file()));
  EXPECT_TRUE(g_warnings.empty());
}

// While another Jotterine holds the user folder, this run reads the file as it is and neither
// writes it at quit nor moves a damaged one aside: the first run's file stays whole.
TEST(UserPrefs, WhileAnotherRunHoldsTheFolderTheFileIsOnlyRead) {
  const struct Case {
    const char* what;
    std::string bytes;
    short seen;  // the value read in the run
  } cases[] = {
      {"a whole file", "<preferences><datasource name=\"current-brush\">5</datasource></preferences>", 5},
      {"a damaged file",
       "<preferences><datasource name=\"current-brush\">5</datasource><datasource "
       "name=\"dropper-tool-active\">0</data",
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchUserFolder folder;
    ScopedRestore<FrameworkHostHooks> keep(framework_host_hooks());
    // ScratchUserFolder leaves this hook at its default, so it is set after the folder is made.
    framework_host_hooks().user_files_in_use = [] { return true; };
    WriteText(folder.file(), c.bytes);
    short seen = -1;
    RunProgram([&] {
      DataSource<short> brush("current-brush", 3, true);
      DataSourceRegistry::instance().initialize();
      seen = brush.getValue();
      // Differs from the stored 5, so a write at quit would show in the comparison of bytes below.
      brush = 7;
    });
    EXPECT_EQ(seen, c.seen);
    EXPECT_EQ(ReadText(folder.file()), c.bytes);
    EXPECT_FALSE(fs::exists(folder.file() + ".damaged"));
    // Holds for the damaged file too: it is neither moved aside nor reported while another run has
    // the folder.
    EXPECT_TRUE(g_warnings.empty());
  }
}

// Counts the T objects made by an initializer.
struct Counted {
  static inline int made = 0;
  Counted() { ++made; }
};

TEST(GeneralInitializers, ActivateRunsEachOnceInOrder) {
  // The list belongs to the whole process, so it is emptied for this test and put back afterwards.
  // The initializers below are declared later and destroyed earlier, and restoring the list drops
  // the pointers to them.
  ScopedRestore<std::vector<const GeneralInitializer*>> list(GeneralInitializer::getList());
  GeneralInitializer::getList().clear();
  std::vector<int> order;
  struct Recorder : GeneralInitializer {
    std::vector<int>* order;
    int id;
    // Each recorder adds itself to the list when it is made, so the order of the declarations
    // below is the order Activate should follow.
    Recorder(std::vector<int>* o, int i) : order(o), id(i) { Add(this); }
    void OnInitialize() const override { order->push_back(id); }
  };
  Recorder first(&order, 1);
  FireUpOnes<Counted> fire;
  Recorder last(&order, 2);
  // Reset after the initializers are made, so that only objects made by Activate are counted.
  Counted::made = 0;
  GeneralInitializer::Activate();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(Counted::made, 1);
}

// Each kind of file dialog remembers its folder across runs, under its own key, and starts at
// the Documents folder.
TEST(UserPrefs, FileDialogLocationsStartAtTheDocumentsFolderAndKeepTheirOwnFolder) {
  ScratchUserFolder folder;
  // The default folder is set without the final slash and is expected back with one.
  const std::string documents = g_folder + "/Documents/";
  FileLocationMgr::setDefaultFolder(g_folder + "/Documents");
  IFileDialogLocations* const kinds[] = {FileLocationMgr::FileOpen(), FileLocationMgr::FileSaveAs(),
                                         FileLocationMgr::SketchbookOpen(),
                                         FileLocationMgr::SketchbookSaveAs()};
  const wchar_t* const keys[] = {L"Quillard/FileIO/IOLocations/Open", L"Quillard/FileIO/IOLocations/SaveAs",
                                 L"Quillard/Sketchbook/IOLocations/Open",
                                 L"Quillard/Sketchbook/IOLocations/SaveAs"};
  // Copying char by char is right for ASCII paths only, which limits what the scratch folder may
  // be called.
  const std::wstring wideDocuments(documents.begin(), documents.end());
  RunProgram([&] {
    DataSourceRegistry::instance().initialize();
    for (IFileDialogLocations* kind : kinds) EXPECT_EQ(kind->get(), wideDocuments) << "a first run";
    // Saving a sketchbook elsewhere leaves the other three where they were.
    FileLocationMgr::SketchbookSaveAs()->set(L"/books/");
    EXPECT_EQ(FileLocationMgr::FileOpen()->get(), wideDocuments);
    EXPECT_EQ(FileLocationMgr::SketchbookSaveAs()->get(), L"/books/");
  });
  // Moved between the runs, so a folder remembered from the first run can be told from the current
  // default.
  FileLocationMgr::setDefaultFolder(g_folder + "/Elsewhere");
  RunProgram([&] {
    DataSourceRegistry::instance().initialize();
    EXPECT_EQ(FileLocationMgr::SketchbookSaveAs()->get(), L"/books/") << "a later run keeps the set folder";
    // The first run stored the Documents folder for the kinds it read.
    EXPECT_EQ(FileLocationMgr::FileOpen()->get(), wideDocuments);
    FileLocationMgr::remember(FileLocationMgr::kFileOpen, "/pictures");
    // The slash is added here as well: "/pictures" goes in and "/pictures/" comes out.
    EXPECT_EQ(FileLocationMgr::get(FileLocationMgr::kFileOpen), "/pictures/");
  });
  const std::string file = ReadText(folder.file());
  // All four keys are expected although only two folders were set: reading a kind in the first run
  // was enough to store it.
  for (const wchar_t* key : keys) {
    const std::string narrow(key, key + std::wcslen(key));
    EXPECT_NE(file.find("name=\"" + narrow + "\""), std::string::npos) << narrow;
  }
  EXPECT_NE(file.find(">/pictures/<"), std::string::npos);
  // The default folder is static and would otherwise point later tests at a folder that has been
  // removed.
  FileLocationMgr::setDefaultFolder("");
}

}  // namespace
