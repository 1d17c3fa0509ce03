// The script selector over both kinds of script library: a cell per script with its thumbnail
// brought to 30 x 30 (one of that size kept as it is, a missing one blank), a pick making the
// script current, an empty library changing nothing, and the command a cell gives a custom
// palette, which the palettes file reads back.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "app/scripts/ScriptSelector.h"
#include "base/ResourceStore.h"
#include "brushlibrary/variants/LookPreviews.h"
#include "palettes/custom/CommandMgr.h"
#include "scripting/Playback.h"
#include "scripting/Recording.h"
#include "scripting/ScriptingState.h"
#include "scripting/SessionLibrary.h"
#include "scripting/sessions/ScriptDataFile.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/ScriptRegistry.h"

namespace {

namespace fs = std::filesystem;
using Vonti::Tessary::Commands::CCmdDoScript;
using Vonti::Tessary::Commands::CCommandMgr;

// A pic buffer of one colour.
PicBytes solid(short side, std::uint32_t colour) {
  // The side is widened to size_t before the product, so the count is not worked out in 16 bits. A
  // side of 30 gives 900 pixels, all equal, which lets a test compare a whole icon byte for byte.
  const std::vector<std::uint32_t> pixels(std::size_t(side) * side, colour);
  return make_pic_bytes(side, side, pixels.data());
}

struct PicSize {
  short rows, columns;
};
// The size comes from the four 16-bit numbers at the front of the buffer: rows are the third less
// the first, columns the fourth less the second. A buffer shorter than 8 bytes is not read and
// gives 0 x 0, so a cell without an icon fails the size checks instead of being read past its end.
PicSize size_of(const std::vector<std::uint8_t>& pic) {
  std::int16_t rect[4] = {};
  if (pic.size() >= 8) std::memcpy(rect, pic.data(), 8);
  return {short(rect[2] - rect[0]), short(rect[3] - rect[1])};
}

// The name is kept with its length in the first byte, so the text starts at the second byte and
// needs no terminator.
std::string current_script() {
  const unsigned char* name = scripting_state().cur_session_name;
  return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

// Takes at most 255 bytes, since the length has to fit one byte and the text the rest of the
// buffer. All 256 bytes are copied, so nothing of a longer earlier name stays behind the new one.
void set_current_script(const std::string& text) {
  unsigned char name[256] = {};
  name[0] = static_cast<unsigned char>(text.size());
  std::memcpy(name + 1, text.data(), text.size());
  std::memcpy(scripting_state().cur_session_name, name, sizeof name);
}

class ScriptSelector : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's folder.
    // What an earlier process with the same id left there is removed before use.
    root_ = ScratchRoot() / ("script-selector-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    ASSERT_TRUE(initialize_scripts(session_script_handlers()));
    // No library in these tests has a script of this name, so finding it later means that nothing
    // was chosen, and finding another means that the selector chose one.
    set_current_script("Kept");
    CScriptSelector::finalize();  // each test's selector reads its own library
  }
  void TearDown() override {
    // The selector goes first, then the sessions and the open files, and the folder is deleted
    // last, when nothing should be using a file in it any more.
    CScriptSelector::finalize();
    kill_all_sessions();
    terminate_scripts();
    while (!script_files().empty()) close_script_file(script_files().back());
    // A negative number means that no resource file is open; 0 counts as an open one.
    if (scripting_state().session_rsrc_file >= 0)
      platform::ResourceStore::Instance().CloseFile(scripting_state().session_rsrc_file);
    fs::remove_all(root_);
  }

  // A script data file of scripts named `names`.
  void OpenDataFile(std::initializer_list<const char*> names) {
    // A script button stores this file name, without its folder, as its library. The button tests
    // compare with it, so it has to change there too.
    ASSERT_TRUE(open_session_file((root_ / "Scripts.jsd").string(), true));
    for (const char* name : names) {
      const std::string text = (root_ / "in.txt").string();
      // The unnamed stream is destroyed at the end of this statement, which writes out and closes
      // the file before the import reads it. Each turn overwrites the same file, so the scripts
      // differ only by name.
      std::ofstream(text, std::ios::binary) << "artist_name \"Ann Lee\"\n";
      ASSERT_TRUE(import_script_text(text, name));
    }
  }

  struct StoredScript {
    const char* name;
    std::int16_t id;
    short thumbnailSide;  // 0: no thumbnail
  };
  // An older scripts file of resources: each script's first chunk and its thumbnail.
  void OpenResourceFile(std::initializer_list<StoredScript> scripts) {
    platform::ResourceStore& store = platform::ResourceStore::Instance();
    const std::string path = (root_ / "Old Scripts").string();
    {
      // This scope ends with the inner block, before the finished file is opened again as a script
      // library.
      platform::CurrentResourceFileScope keep(-1);
      ASSERT_EQ(store.CreateFile(path), 0);
      const std::int16_t file = store.OpenFile(path, platform::kResPermReadWrite);
      ASSERT_GE(file, 0);
      for (const StoredScript& script : scripts) {
        ASSERT_TRUE(store.Add(std::vector<std::uint8_t>(16, 0), kScriptFirstChunk, script.id, script.name));
        if (script.thumbnailSide) {
          // The thumbnail is stored without a name: the id it shares with the first chunk is what
          // ties it to its script.
          ASSERT_TRUE(store.Add(solid(script.thumbnailSide, 0x00336699u), kSessionThumbnail, script.id));
        }
      }
      ASSERT_EQ(store.CloseFile(file), 0);
    }
    ASSERT_TRUE(open_session_file(path, false));
  }

  // Both are saved when the fixture is built, before SetUp changes the script name, and put back
  // when it is destroyed, after TearDown. TearDown therefore still sees the resource file number
  // that the test left.
  ScopedRestore<ScriptingState> state_{scripting_state()};
  ScopedRestore<PlaybackGlobals> playback_{playback_globals()};
  fs::path root_;
};

TEST_F(ScriptSelector, AnEmptyLibraryListsNothingAndKeepsTheCurrentScript) {
  OpenDataFile({});
  CScriptSelector& selector = CScriptSelector::getInstance();
  EXPECT_EQ(selector.GetCellCount(), 0);
  EXPECT_EQ(selector.GetSelectedIndex(), -1);
  EXPECT_EQ(current_script(), "Kept");
  EXPECT_EQ(selector.GetCommand(0), nullptr);
}

TEST_F(ScriptSelector, ResourceThumbnailsBecomeThirtySquareIcons) {
  OpenResourceFile({{"Square", 128, 30}, {"Large", 129, 64}, {"Bare", 130, 0}});
  CScriptSelector& selector = CScriptSelector::getInstance();
  ASSERT_EQ(selector.GetCellCount(), 3);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> icon;  // the exact icon; empty: only its size is checked
  };
  const Case cases[] = {
      {"Square", solid(30, 0x00336699u)},  // already the cell's size: kept as stored
      {"Large", {}},
      {"Bare", solid(30, 0x00FFFFFFu)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cells are looked up by name, so the test does not depend on the order in which the library
    // lists its scripts.
    const int index = selector.GetIndexByKey(c.name);
    ASSERT_GE(index, 0);
    const std::vector<std::uint8_t>& icon = selector.GetCell(index)->icon;
    const PicSize size = size_of(icon);
    EXPECT_EQ(size.rows, 30);
    EXPECT_EQ(size.columns, 30);
    // 8 bytes for the rectangle and 4 for each of the 900 pixels, 3608 in all.
    EXPECT_EQ(icon.size(), 8u + 4u * 30 * 30);
    if (!c.icon.empty()) {
      EXPECT_EQ(icon, c.icon);
    }
  }
  // The first script became the current one.
  EXPECT_EQ(current_script(), "Square");
}

TEST_F(ScriptSelector, DataFileScriptsWithoutAThumbnailShowABlankSixtyFourSquare) {
  OpenDataFile({"Shown"});  // an imported script carries a thumbnail
  scr_file* file = GetSessionScriptFile();
  ASSERT_NE(file, nullptr);
  const short bare = make_new_script_header(file);
  ASSERT_GE(bare, 0);
  // The length is written in octal because an octal escape ends after three digits. A hexadecimal
  // one would go on and swallow the B and the a of the name.
  set_script_name(file, bare, reinterpret_cast<const unsigned char*>("\004Bare"));
  CScriptSelector& selector = CScriptSelector::getInstance();
  ASSERT_EQ(selector.GetCellCount(), 2);
  struct Case {
    const char* name;
    short side;
  };
  // A missing thumbnail keeps the blank's own size here, while in a resource library it becomes a
  // 30 x 30 icon.
  for (const Case& c : {Case{"Bare", CScriptSelector::kBlankSide}, Case{"Shown", 30}}) {
    SCOPED_TRACE(c.name);
    const int index = selector.GetIndexByKey(c.name);
    ASSERT_GE(index, 0);
    const PicSize size = size_of(selector.GetCell(index)->icon);
    EXPECT_EQ(size.rows, c.side);
    EXPECT_EQ(size.columns, c.side);
  }
}

TEST_F(ScriptSelector, APickMakesItsScriptCurrentAndARebuildKeepsIt) {
  OpenDataFile({"One", "Two", "Three"});
  CScriptSelector& selector = CScriptSelector::getInstance();
  ASSERT_EQ(selector.GetCellCount(), 3);
  const int two = selector.GetIndexByKey("Two");
  ASSERT_TRUE(selector.SelectByIndex(two));
  selector.OnSelectionChanged();
  EXPECT_EQ(current_script(), "Two");
  // A script added ahead of it: the list is read again with the current script still chosen.
  const std::string text = (root_ / "in.txt").string();
  std::ofstream(text, std::ios::binary) << "artist_name \"Ann Lee\"\n";
  ASSERT_TRUE(import_script_text(text, "Zero"));
  selector.ResetData();
  // Three scripts from the start and the added one. The choice is checked by key, because the new
  // script may have moved the index of "Two".
  EXPECT_EQ(selector.GetCellCount(), 4);
  EXPECT_EQ(selector.GetSelectedKey(), "Two");
  EXPECT_EQ(current_script(), "Two");
}

TEST_F(ScriptSelector, ACellGivesAScriptButtonThatThePalettesFileReadsBack) {
  OpenDataFile({"One", "Two"});
  CScriptSelector& selector = CScriptSelector::getInstance();
  // The two indices just outside the list: with two scripts, -1 and 2.
  for (short outside : {short(-1), short(selector.GetCellCount())})
    EXPECT_EQ(selector.GetCommand(outside), nullptr) << outside;

  std::unique_ptr<Vonti::Tessary::Commands::CCommand> command = selector.GetCommand(1);
  // The cast only looks at the object; `command` still owns it and must outlive `script`.
  auto* script = dynamic_cast<CCmdDoScript*>(command.get());
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(script->Library(), "Scripts.jsd");
  EXPECT_EQ(script->GetName(), selector.GetKey(1));
  EXPECT_EQ(script->GetToolTip(), selector.GetKey(1));
  ASSERT_TRUE(script->HasIcon() || script->GetIcon() != nullptr) << "the icon comes from its cell";

  std::stringstream record;
  script->Serialize(record);
  // The reader is not told which kind of command to expect, so the cast below succeeds only if the
  // record itself leads back to a script button.
  std::unique_ptr<Vonti::Tessary::Commands::CCommand> read =
      CCommandMgr::getInstance()->DeserializeCommand(record);
  auto* back = dynamic_cast<CCmdDoScript*>(read.get());
  ASSERT_NE(back, nullptr) << "a script button's record is read";
  EXPECT_EQ(back->Library(), script->Library());
  EXPECT_EQ(back->GetName(), script->GetName());
  EXPECT_TRUE(back->HasIcon());
}

TEST_F(ScriptSelector, AScriptButtonPlaysItsScriptAndNothingWhenEitherIsMissing) {
  OpenDataFile({"One"});
  struct Case {
    const char* library;
    const char* script;
    bool plays;
  };
  const Case cases[] = {
      {"Scripts.jsd", "One", true},
      {"Scripts.jsd", "Gone", false},
      {"Missing.jsd", "One", false},  // no such library anywhere: the current one stays
      {"../Scripts.jsd", "One", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.library) + " " + c.script);
    CCmdDoScript button(c.library, c.script, c.script);
    button.Execute();
    // Execute only has to start the playback: no step is played here, so a current playback is the
    // sign that the script was found.
    EXPECT_EQ(current_playback() != nullptr, c.plays);
    EXPECT_EQ(current_session_file_name(), "Scripts.jsd");
    // Ends what the case started. A playback left over would make the next case, which must not
    // play, look as if it did.
    playback_stop(true);
  }
}

}  // namespace
