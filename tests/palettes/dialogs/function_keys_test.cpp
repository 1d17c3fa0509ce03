// The function keys read from the settings file: only the keys stored change, a damaged entry
// changes nothing, and the menu choice recorded for assignment.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ScratchRoot.h"
#include "base/ResourceStore.h"
#include "palettes/dialogs/FunctionKeys.h"
#include "palettes/layouts/PaletteLayoutHooks.h"
#include "palettes/windows/PaletteMenus.h"
#include "picture/hooks/ScopedHook.h"

namespace {

using namespace palettes;

// Reads the text by its length byte and not by a terminator, so bytes left over behind a shorter
// text don't show in a comparison.
std::string Field(int key, FunctionKeyField field) {
  const unsigned char* p = fkey_field(key, field);
  return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

// An entry of four length-prefixed texts at 0, 64, 128 and 192.
std::vector<std::uint8_t> Entry(const std::vector<std::string>& texts,
                                std::size_t size = kFunctionKeyEntrySize) {
  // The zero fill makes each field without a text read as empty, since its length byte is 0.
  std::vector<std::uint8_t> bytes(size, 0);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::size_t at = i * kFunctionKeyFieldSize;
    // A size below four full fields cuts the entry short instead of writing past the vector. At
    // 255 bytes the last field still starts at 192 and holds its whole text, so only one trailing
    // zero byte is lost.
    if (at >= size) break;
    bytes[at] = static_cast<std::uint8_t>(texts[i].size());
    for (std::size_t j = 0; j < texts[i].size() && at + 1 + j < size; ++j) bytes[at + 1 + j] = texts[i][j];
  }
  return bytes;
}

// Runs each test on a fresh settings file and an emptied key table. The table is shared by the
// whole process, so it is emptied before and after each test to keep one test's keys out of the
// next.
class FunctionKeysTest : public ::testing::Test {
 protected:
  // Static because the hook is a plain function pointer: its lambda can't capture the fixture. The
  // lambda reads the value when called, so SetUp can open the file after the hook is in place.
  static inline std::int16_t file = -1;
  std::filesystem::path folder;
  ScopedHook<std::int16_t (*)()> settings_{palette_layout_hooks().settings_file, [] { return file; }};

  void SetUp() override {
    folder = ScratchRoot() / ("jot-pfky-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left, so the file is created in
    // an empty folder.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    platform::ResourceStore& store = platform::ResourceStore::Instance();
    ASSERT_EQ(store.CreateFile((folder / "Settings.rsrc").string()), platform::kResOK);
    file = store.OpenFile((folder / "Settings.rsrc").string(), platform::kResPermReadWrite);
    ASSERT_GE(file, 0);
    init_fkeys();
  }
  void TearDown() override {
    // The file is closed before its folder is deleted, and the number goes back to -1 so that no
    // later call uses a closed file.
    if (file >= 0) platform::ResourceStore::Instance().CloseFile(file);
    file = -1;
    init_fkeys();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  // Adds one entry to the settings file, which has to be the current one while Add runs. The id
  // counts keys from 1. A failed assertion here ends only this helper, not the test that called
  // it.
  void Store(std::int16_t id, std::vector<std::uint8_t> bytes) {
    platform::ResourceStore& store = platform::ResourceStore::Instance();
    platform::CurrentResourceFileScope in(file, store);
    platform::ResourceHandle res = store.Add(std::move(bytes), kFunctionKeyType, id, "");
    ASSERT_TRUE(res);
    store.Release(res);
  }
};

TEST_F(FunctionKeysTest, OnlyTheStoredKeyIsFilled) {
  Store(3, Entry({"Undo", "Redo", "Edit Undo", "Edit Redo"}));
  load_fkey_settings();
  for (int key = 0; key < kFunctionKeyCount; ++key) {
    SCOPED_TRACE(key);
    // Resource ids start at 1 and table indexes at 0, so the entry stored under id 3 fills key 2.
    const bool stored = key == 2;
    EXPECT_EQ(Field(key, kKeyMenuText), stored ? "Undo" : "");
    EXPECT_EQ(Field(key, kShiftKeyMenuText), stored ? "Redo" : "");
    EXPECT_EQ(Field(key, kKeyCommandName), stored ? "Edit Undo" : "");
    EXPECT_EQ(Field(key, kShiftKeyCommandName), stored ? "Edit Redo" : "");
  }
  EXPECT_EQ(platform::ResourceStore::Instance().CurrentFile(), file)
      << "the settings file was current before";

  init_fkeys();
  EXPECT_EQ(Field(2, kKeyCommandName), "") << "emptied again";
}

TEST_F(FunctionKeysTest, ADamagedEntryLeavesTheKeyAsItWas) {
  // 63 is the longest text a field can hold: 64 bytes less the length byte.
  const std::string longest(63, 'm');
  std::vector<std::uint8_t> overlong = Entry({"Cut", "Copy", "Edit Cut", "Edit Copy"});
  overlong[2 * kFunctionKeyFieldSize] = 64;  // the command name would run into the next field
  std::vector<std::uint8_t> last_overlong = Entry({"Cut", "Copy", "Edit Cut", "Edit Copy"});
  // The last field has no neighbour to run into; its text would pass the end of the entry, as 192
  // + 1 + 255 is 448 against 256 bytes.
  last_overlong[3 * kFunctionKeyFieldSize] = 255;
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool taken;
  } const cases[] = {
      {"short by one byte", Entry({"Cut", "Copy", "Edit Cut", "Edit Copy"}, 255), false},
      {"empty", {}, false},
      {"a length byte of 64", overlong, false},
      {"a length byte of 255 in the last field", last_overlong, false},
      {"63 characters fit", Entry({longest, "Copy", "Edit Cut", "Edit Copy"}), true},
      {"longer than an entry: the first 256 bytes", Entry({"Cut", "Copy", "Edit Cut", "Edit Copy"}, 300),
       true},
  };
  std::int16_t id = 1;
  // The cases get ids 1 to 6 in order, so case i belongs to key i in the checks below.
  for (const Case& c : cases) Store(id++, c.bytes);
  // What each key held before: a damaged entry must leave it so.
  for (int key = 0; key < kFunctionKeyCount; ++key)
    fkeys[key] = [] {
      FunctionKeyEntry e{};
      const std::vector<std::uint8_t> before =
          Entry({"Old", "Old shift", "Old Command", "Old Shift Command"});
      std::copy(before.begin(), before.end(), e.begin());
      return e;
    }();
  // Loading comes after the table is filled with old texts, so a key that was skipped can be told
  // from one that was emptied.
  load_fkey_settings();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    const int key = static_cast<int>(i);
    if (cases[i].taken) {
      EXPECT_EQ(Field(key, kKeyCommandName), "Edit Cut");
      // Index 4 is the 63-character case, so this line depends on the order of the cases above.
      EXPECT_EQ(Field(key, kKeyMenuText), i == 4 ? longest : "Cut");
    } else {
      EXPECT_EQ(Field(key, kKeyMenuText), "Old");
      EXPECT_EQ(Field(key, kShiftKeyCommandName), "Old Shift Command");
    }
  }
  EXPECT_EQ(Field(11, kKeyMenuText), "Old") << "a key not stored is left as it was";
}

TEST_F(FunctionKeysTest, WithoutASettingsFileNothingChanges) {
  // Replaces the fixture's hook with a null one, which the loader must take as having no settings
  // file.
  ScopedHook<std::int16_t (*)()> none{palette_layout_hooks().settings_file, nullptr};
  // A length byte of 1 and one character make up a menu text, set directly in the table so that
  // any change by the loader would show.
  fkeys[0][0] = 1;
  fkeys[0][1] = 'k';
  load_fkey_settings();
  EXPECT_EQ(Field(0, kKeyMenuText), "k");
}

TEST(RecordedMenuChoice, TheNextChoiceReplacesTheLast) {
  // Menu 129 comes twice with different items, and both ways of recording alternate, so each
  // choice must overwrite the one left by the other way.
  struct Choice {
    short menu, item;
    bool from_palette;  // a palette's menu hands its choice back
  } const choices[] = {{129, 4, false}, {131, 12, true}, {129, 1, false}, {1200, 3, true}};
  for (const Choice& c : choices) {
    // The handed-back choice is one long with the menu in the high 16 bits and the item in the low
    // 16: menu 131, item 12 gives 131 * 65536 + 12 = 8585228.
    if (c.from_palette) hand_back_menu_choice((long(c.menu) << 16) | c.item);
    else set_new_fkey_mitem(c.menu, c.item);
    EXPECT_EQ(new_menu_id, c.menu);
    EXPECT_EQ(new_menu_item_id, c.item);
  }
}

}  // namespace
