// Named presets in a real resource file: names cut to 31 characters, a replacement that asks and
// never loses the old preset, factory keys behind their display names, and the pop-up in the
// file's index order.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "base/ResourceStore.h"
#include "effects/NamedPresets.h"
#include "effects/PresetHooks.h"
#include "picture/hooks/PaletteHooks.h"
#include "platform/menus/Menu.h"

namespace fs = std::filesystem;
using platform::ResourceStore;

namespace {

constexpr platform::ResType kType = platform::MakeResType("PGPS");
constexpr short kCategory = 396;
// Every preset here has this size, but only its first byte carries a value; that byte is what the
// cases compare.
constexpr std::size_t kBodySize = 36;

// What the application would answer, set by each case.
std::int16_t g_file = -1;
std::string g_typed;               // the name dialog's answer; empty: cancelled
std::vector<std::string> g_asked;  // the names each caution alert was shown with
// 1 lets the replacement go ahead, 2 keeps the old preset.
short g_answer = 1;
// Null stands for a category that has no pop-up.
popup_record* g_popup = nullptr;
CReverseLookup* g_factory = nullptr;  // display names of factory keys

// Fails the way write does on a full disk: errno is set first, then the comma expression returns
// -1.
ssize_t FailingWrite(int, const void*, size_t) { return errno = ENOSPC, -1; }

// Returns a packer that first checks that the buffer it gets holds only zeros, then writes the
// value into the first byte. The body must have at least one byte.
PresetPacker Fill(std::uint8_t value) {
  return [value](std::span<std::uint8_t> body) {
    for (std::uint8_t b : body) EXPECT_EQ(b, 0) << "the body reaches the packer zeroed";
    body[0] = value;
  };
}

// The resource file is real; only the dialogs, alerts and pop-up are replaced. The hooks are
// lambdas without captures, so they read their answers from the globals above, and a case steers
// them by setting those globals.
class NamedPresets : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's file.
    path_ = ScratchRoot() / ("named-presets-" + std::to_string(::getpid()) + ".rsrc");
    // Clears away a file left by an earlier run; it is no error if there is none.
    fs::remove(path_);
    ASSERT_EQ(store().CreateFile(path_), platform::kResOK);
    g_file = store().OpenFile(path_, platform::kResPermReadWrite);
    ASSERT_NE(g_file, -1);
    // The globals outlive a case, so the answers of the one before must be reset here.
    g_typed.clear();
    g_asked.clear();
    g_answer = 1;
    g_popup = &popup_;
    popup_.menu = &menu_;
    g_factory = nullptr;
    PresetHooks& hooks = preset_hooks();
    hooks.presets_file = [](bool) { return g_file; };
    // The text names its own source: "33/4" in an expected menu means entry 4 of list 33.
    hooks.entry_text = [](short list, short index) {
      return std::to_string(list) + "/" + std::to_string(index);
    };
    // A key starting with "<str" is shown as "Sunrise" only while g_factory is set; other names
    // are shown as they are. Each shown name is added to the lookup with its key, so a chosen name
    // can be traced back to what is stored.
    hooks.display_string = [](const std::string& key, std::string& display, CReverseLookup& lookup) {
      display = key;
      if (g_factory && key.rfind("<str", 0) == 0) display = "Sunrise";
      lookup.add(display, key);
    };
    hooks.caution_alert = [](short alert, const std::string& name) {
      EXPECT_EQ(alert, kPresetReplaceAlert);
      g_asked.push_back(name);
      return g_answer;
    };
    // Returning false means cancelled, and an empty g_typed stands for that.
    hooks.name_dialog = [](short dialog, std::string& name, bool) {
      EXPECT_EQ(dialog, kPresetNameDialog);
      if (g_typed.empty()) return false;
      name = g_typed;
      return true;
    };
    PaletteHooks& palettes = palette_hooks();
    palettes.category_popup = [](short category) { return category == kCategory ? g_popup : nullptr; };
    // Values count from 0 and pop-up items from 1, so value 2 shows item 3.
    palettes.update_short_dispatcher = [](short category, short value, bool) {
      if (category == kCategory) g_popup->value = short(value + 1);
    };
  }
  void TearDown() override {
    // Goes first, so that a failing write set by a case is not in force while the file is closed,
    // nor in later cases.
    platform::SetAtomicWriteIO(nullptr);
    store().CloseFile(g_file);
    fs::remove(path_);
  }

  static ResourceStore& store() { return ResourceStore::Instance(); }
  // The presets of the type as the file now holds them: name and first byte, in index order.
  std::vector<std::pair<std::string, int>> stored() {
    // The calls that count and fetch presets look only in the current file, so g_file is made
    // current for the length of this function.
    platform::CurrentResourceFileScope scope(g_file);
    std::vector<std::pair<std::string, int>> out;
    for (int i = 1; i <= store().CountOne(kType); ++i) {
      platform::ResourceHandle res = store().GetOneIndexed(kType, i);
      // A preset without data is listed as -1, which cannot be mistaken for a stored byte.
      out.emplace_back(res->name(), res->data.empty() ? -1 : res->data[0]);
      store().Release(res);
    }
    return out;
  }
  // The same after closing and opening the file again: what is on the disk.
  std::vector<std::pair<std::string, int>> reopened() {
    platform::SetAtomicWriteIO(nullptr);
    store().CloseFile(g_file);
    g_file = store().OpenFile(path_, platform::kResPermReadWrite);
    return stored();
  }
  std::vector<std::string> items() const {
    std::vector<std::string> out;
    for (short i = 1; i <= menu_.itemCount(); ++i) out.push_back(menu_.item(i)->text);
    return out;
  }
  // Passes the replace alert, so saving over an existing name asks first, and gives no function
  // for choosing an id.
  bool save(const std::string& name, std::uint8_t value) {
    return save_resource(kType, name, g_file, kBodySize, Fill(value), nullptr, kPresetReplaceAlert);
  }

  ScopedRestore<PresetHooks> hooks_{preset_hooks()};
  ScopedRestore<PaletteHooks> palettes_{palette_hooks()};
  fs::path path_;
  platform::Menu menu_{465, "Presets"};
  popup_record popup_;
};

using Stored = std::vector<std::pair<std::string, int>>;

TEST_F(NamedPresets, SavedPresetsRestoreFromDiskAndMissingOnesChangeNothing) {
  ASSERT_TRUE(save("Wide", 7));
  EXPECT_TRUE(g_asked.empty()) << "nothing to replace, nothing asked";
  EXPECT_EQ(reopened(), (Stored{{"Wide", 7}}));
  std::vector<std::uint8_t> got;
  const auto take = [&got](std::span<const std::uint8_t> body) { got.assign(body.begin(), body.end()); };
  EXPECT_TRUE(restore_resource(kType, "Wide", g_file, take, false));
  ASSERT_EQ(got.size(), kBodySize);
  EXPECT_EQ(got[0], 7);
  got.clear();
  EXPECT_FALSE(restore_resource(kType, "Narrow", g_file, take, false));
  // The reader is not called for a missing name, so the cleared buffer stays empty.
  EXPECT_TRUE(got.empty());
  EXPECT_FALSE(remove_resource(kType, "Narrow", g_file));
  EXPECT_TRUE(remove_resource(kType, "Wide", g_file));
  EXPECT_EQ(reopened(), Stored{});
}

TEST_F(NamedPresets, ReplacingAsksAndTheSecondButtonKeepsTheOld) {
  ASSERT_TRUE(save("Wide", 1));
  g_answer = 2;
  EXPECT_FALSE(save("Wide", 2));
  // Checked before the third save, which asks again and would add a second entry.
  EXPECT_EQ(g_asked, std::vector<std::string>{"Wide"});
  EXPECT_EQ(reopened(), (Stored{{"Wide", 1}}));
  g_answer = 1;
  EXPECT_TRUE(save("Wide", 3));
  EXPECT_EQ(reopened(), (Stored{{"Wide", 3}})) << "one preset of the name afterwards";
}

TEST_F(NamedPresets, AFailedWriteOfTheReplacementKeepsTheOldPreset) {
  ASSERT_TRUE(save("Wide", 1));
  ASSERT_TRUE(save("Tall", 4));
  // Only the write fails; the other three are the real calls. It is static because the store keeps
  // using it through the pointer, which is not reset until after this scope could have ended.
  static const platform::AtomicWriteIO kFull{FailingWrite, ::fsync, ::close, ::rename};
  platform::SetAtomicWriteIO(&kFull);
  EXPECT_FALSE(save("Wide", 2));
  EXPECT_EQ(stored(), (Stored{{"Wide", 1}, {"Tall", 4}})) << "the old one stays in the open file";
  // reopened() first puts normal writing back, then reads what the failed save left on the disk.
  EXPECT_EQ(reopened(), (Stored{{"Wide", 1}, {"Tall", 4}})) << "and on the disk";
}

TEST_F(NamedPresets, AnIdTheOldPresetHoldsPassesToTheNewOne) {
  ASSERT_TRUE(save_resource(
      kType, "Wide", g_file, kBodySize, Fill(1), [] { return std::int16_t(300); }, 0));
  // The old preset still holds id 300 when the new one asks for it. Afterwards there must be one
  // preset of the name, with the new body and the same id.
  ASSERT_TRUE(save_resource(
      kType, "Wide", g_file, kBodySize, Fill(2), [] { return std::int16_t(300); }, 0));
  EXPECT_EQ(reopened(), (Stored{{"Wide", 2}}));
  // Made after reopened(), which may have changed g_file.
  platform::CurrentResourceFileScope scope(g_file);
  platform::ResourceHandle res = store().GetOneNamed(kType, "Wide");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->id(), 300);
  store().Release(res);
}

TEST_F(NamedPresets, TypedNamesAreCutTo31Characters) {
  struct Case {
    const char* typed;
    const char* kept;
  } const cases[] = {
      {"abcdefghijklmnopqrstuvwxyz0123456789ABCD", "abcdefghijklmnopqrstuvwxyz01234"},
      {"short", "short"},
      // Two bytes a character: 31 characters are 62 bytes, never half of one.
      {"ééééééééééééééééééééééééééééééééééééééé", "ééééééééééééééééééééééééééééééé"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    g_typed = c.typed;
    std::string saved;
    ASSERT_TRUE(add_preset(kCategory, kType, kBodySize, Fill(5), nullptr, &saved));
    EXPECT_EQ(saved, c.kept);
    // Removing by the cut name proves how it was stored and also empties the file for the next
    // round.
    ASSERT_TRUE(remove_resource(kType, c.kept, g_file)) << "stored under the cut name";
  }
  g_typed.clear();
  EXPECT_FALSE(add_preset(kCategory, kType, kBodySize, Fill(5), nullptr, nullptr)) << "cancelled";
  EXPECT_EQ(stored(), Stored{});
}

TEST_F(NamedPresets, SavingUnderAFactoryPresetsShownNameReplacesItsKey) {
  const std::string key = "<str t=00200 i=001>";
  ASSERT_TRUE(save(key, 1));
  CReverseLookup factory;
  g_factory = &factory;
  build_preset_popup_menu(kCategory, kType, "");
  EXPECT_EQ(items(), std::vector<std::string>{"Sunrise"});
  g_typed = "Sunrise";
  ASSERT_TRUE(add_preset(kCategory, kType, kBodySize, Fill(9), nullptr, nullptr));
  // The alert gets the stored key, not the typed "Sunrise", so the name was traced back before the
  // search for an old preset.
  EXPECT_EQ(g_asked, std::vector<std::string>{key});
  EXPECT_EQ(reopened(), (Stored{{key, 9}}));
  std::vector<std::uint8_t> got;
  // With true as the last argument the shown name is enough to find the preset stored under its
  // key.
  EXPECT_TRUE(restore_resource(
      kType, "Sunrise", g_file, [&got](std::span<const std::uint8_t> b) { got.assign(b.begin(), b.end()); },
      true));
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got[0], 9);
}

TEST_F(NamedPresets, ThePopupListsPresetsInIndexOrderAfterItsStylesFirstItem) {
  // The names are saved out of alphabetical order, so a sorted menu would fail the comparison.
  for (const char* name : {"Zeta", "Alpha", "Mid"}) ASSERT_TRUE(save(name, 1));
  struct Case {
    CPresetPopupStyle style;
    std::vector<std::string> items;
    short chosenMid;  // the pop-up's item (from 1) showing "Mid"
  } const cases[] = {
      {kPresetPopupPlain, {"Zeta", "Alpha", "Mid"}, 3},
      {kPresetPopupFirstNone, {"33/4", "Zeta", "Alpha", "Mid"}, 4},
      {kPresetPopupFirstOther, {"33/5", "Zeta", "Alpha", "Mid"}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.style));
    set_popup_style(kCategory, c.style);
    build_preset_popup_menu(kCategory, kType, "Mid");
    EXPECT_EQ(items(), c.items);
    EXPECT_EQ(popup_.value, c.chosenMid);
    // The selection counts from 0: "Mid" is item 3 in the plain style, giving 2, and item 4 behind
    // a first item, giving 3.
    EXPECT_EQ(get_cur_menu_selection(kCategory), c.chosenMid - 1);
    build_preset_popup_menu(kCategory, kType, "Gone");
    EXPECT_EQ(popup_.value, 1) << "nothing matched: value 0";
  }
  // The style is set for the category and not by the fixture, so it is put back for the cases that
  // follow.
  set_popup_style(kCategory, kPresetPopupPlain);
  EXPECT_EQ(get_cur_menu_selection(kCategory + 1), -1) << "no pop-up";
}

TEST_F(NamedPresets, DeletingRemovesThePresetChosenInThePopup) {
  for (const char* name : {"Zeta", "Alpha"}) ASSERT_TRUE(save(name, 1));
  build_preset_popup_menu(kCategory, kType, "Alpha");
  delete_preset(kCategory, kType);
  EXPECT_EQ(reopened(), (Stored{{"Zeta", 1}}));
  // Deleting also rebuilds the menu, so the removed name is no longer offered.
  EXPECT_EQ(items(), std::vector<std::string>{"Zeta"});
  g_popup = nullptr;
  delete_preset(kCategory, kType);
  EXPECT_EQ(stored(), (Stored{{"Zeta", 1}})) << "without a pop-up nothing is deleted";
}

}  // namespace
