// Switching the current variant over a small library held in memory: unknown keys, the first
// variant by default, browsing without a switch, plug-in brushes that are not loaded and
// unreadable files.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "brushlibrary/BrushDefinition.h"
#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/VariantSwitch.h"

namespace {

struct FakeVariant {
  std::string key;
  int32_t dab_type;  // marks which file bdef was read from
  int16_t stroke_type = 0;
  bool readable = true;
};

std::string text(unsigned char const* name) {
  return std::string(reinterpret_cast<char const*>(name + 1), name[0]);
}

const std::string kLongKey(200, 'v');  // far over the old 31-letter keys

// Categories in selector order; "Solo" stands alone in library "One".
std::map<std::string, std::vector<std::pair<std::string, std::vector<FakeVariant>>>> library_data() {
  return {
      {"Main",
       {{"Scrivelle", {{"Pencil", 1}, {"Eraser", 4}, {kLongKey, 5}}},
        {"Cloners", {{"Soft Cloner", 6}, {"Plug", 7, 12}, {"Broken", 8, 0, false}}},
        {"Empty", {}}}},
      {"One", {{"Solo", {{"Only", 9}}}}},
      {"None", {}},
  };
}

struct Recorder {
  std::vector<short> alerts;
  std::vector<std::string> saved;  // category/variant remembered as current
  int builds = 0;
  int resets = 0;                   // brush controls brought up to date
  int cached = 0;                   // the variant being left written to the brush cache
  std::vector<std::string> opened;  // variant files read
  std::vector<std::string> passed;  // variants cached without being installed
};
Recorder* recorder = nullptr;

std::vector<FakeVariant> const* variants_of(std::string const& library, std::string const& category) {
  static auto data = library_data();
  for (auto const& [key, variants] : data[library])
    if (key == category) return &variants;
  return nullptr;
}

void install_fake_host() {
  VariantSwitchHooks& host = variant_switch_hooks();
  host.list_categories = [](std::string const& library, std::vector<SelectorCell>& out) {
    static auto data = library_data();
    if (!data.count(library)) return false;
    for (auto const& entry : data[library]) out.push_back({entry.first, entry.first + " name"});
    return true;
  };
  host.list_variants = [](std::string const& library, std::string const& category,
                          std::vector<SelectorCell>& out, std::string& remembered) {
    auto const* variants = variants_of(library, category);
    if (!variants) return false;
    for (auto const& v : *variants) out.push_back({v.key, v.key + " name"});
    remembered.clear();
    return true;
  };
  host.open_variant_file = [](BrushDefinition& into, std::string const& library, std::string const& category,
                              std::string const& variant) {
    auto const* variants = variants_of(library, category);
    if (!variants) return false;
    recorder->opened.push_back(category + "/" + variant);
    for (auto const& v : *variants)
      if (v.key == variant && v.readable) {
        into.dab_type = v.dab_type;
        into.stroke_type = v.stroke_type;
        return true;
      }
    return false;
  };
  host.save_current_variant = [](std::string const&, std::string const& category,
                                 std::string const& variant) {
    recorder->saved.push_back(category + "/" + variant);
  };
  host.build_current_variant = [](bool) { ++recorder->builds; };
  host.reset_interface = [] { ++recorder->resets; };
  host.update_brush_cache = [] { recorder->cached += variant_index >= 1; };  // as the real cache decides
  host.cache_passed_variant = nullptr;  // every passed variant installed, unless a test says
  host.plugin_brush_is_loaded = [](unsigned char const*) { return false; };
  host.stop_alert = [](short number, std::string const&, std::string const&, std::string const&) {
    recorder->alerts.push_back(number);
  };
}

class VariantSwitch : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_bdef_ = bdef;
    saved_host_ = variant_switch_hooks();
    Reset();
  }
  // A fresh start: no library, nothing installed, nothing recorded.
  void Reset() {
    record_ = {};
    recorder = &record_;
    install_fake_host();
    brush_library_name[0] = 0;
    brush_selector = {};
    variant_selector = {};
    unsigned char none[1] = {0};
    CurrentBrushSelection::setCategory(none);
    CurrentBrushSelection::setVariant(none);
    installed_category.clear();
    installed_variant.clear();
    variant_index = 0;
    forceKeepCurrentVariant = false;
    bdef = BrushDefinition{};
  }
  void TearDown() override {
    bdef = saved_bdef_;
    variant_switch_hooks() = saved_host_;
    forceKeepCurrentVariant = false;
    recorder = nullptr;
  }
  Recorder record_;
  BrushDefinition saved_bdef_;
  VariantSwitchHooks saved_host_;
};

TEST_F(VariantSwitch, TheDefaultLibraryOpensWithItsCategoryAndVariantInstalled) {
  ASSERT_TRUE(open_default_brushes("Main", "Scrivelle", "Pencil"));
  EXPECT_EQ(std::string(reinterpret_cast<char const*>(brush_library_name + 1), brush_library_name[0]),
            "Main");
  EXPECT_EQ(installed_category, "Scrivelle");
  EXPECT_EQ(installed_variant, "Pencil");
  EXPECT_EQ(text(CurrentBrushSelection::getVariantDisplayName()), "Pencil name");
  EXPECT_EQ(bdef.dab_type, 1);
  EXPECT_GT(record_.builds, 0);
  EXPECT_GT(record_.resets, 0);
  EXPECT_TRUE(record_.alerts.empty());
}

TEST_F(VariantSwitch, TheDefaultVariantIsInstalledOnceAndTheCategorysFirstOnlyCachedOnTheWay) {
  // The category's first (or remembered) variant is cached on the way when the host can make
  // its cache alone; else it is installed and left once, so that its cache is written once. The
  // asked-for variant is installed once, and every variant installed is read once.
  enum class Cache { unset, made, refused };
  const struct {
    char const* variant;
    Cache cache;
    std::vector<std::string> saved, opened, passed;
    int cached;
  } cases[] = {
      {"Eraser",
       Cache::unset,
       {"Scrivelle/Pencil", "Scrivelle/Eraser"},
       {"Scrivelle/Pencil", "Scrivelle/Eraser"},
       {},
       1},
      {"Eraser", Cache::made, {"Scrivelle/Eraser"}, {"Scrivelle/Eraser"}, {"Scrivelle/Pencil"}, 0},
      {"Eraser",
       Cache::refused,
       {"Scrivelle/Pencil", "Scrivelle/Eraser"},
       {"Scrivelle/Pencil", "Scrivelle/Eraser"},
       {"Scrivelle/Pencil"},
       1},
      // The first variant asked for passes nothing.
      {"Pencil", Cache::made, {"Scrivelle/Pencil"}, {"Scrivelle/Pencil"}, {}, 0},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(std::string(c.variant) + " " + std::to_string(int(c.cache)));
    Reset();
    if (c.cache == Cache::made)
      variant_switch_hooks().cache_passed_variant = [](std::string const& category,
                                                       std::string const& variant) {
        recorder->passed.push_back(category + "/" + variant);
        return true;
      };
    if (c.cache == Cache::refused)
      variant_switch_hooks().cache_passed_variant = [](std::string const& category,
                                                       std::string const& variant) {
        recorder->passed.push_back(category + "/" + variant);
        return false;
      };
    ASSERT_TRUE(open_default_brushes("Main", "Scrivelle", c.variant));
    EXPECT_EQ(record_.saved, c.saved);
    EXPECT_EQ(record_.opened, c.opened);
    EXPECT_EQ(record_.passed, c.passed);
    EXPECT_EQ(record_.cached, c.cached);
    EXPECT_EQ(installed_category, "Scrivelle");
    EXPECT_EQ(installed_variant, c.variant);
    EXPECT_EQ(text(CurrentBrushSelection::getVariantKey()), c.variant);
    EXPECT_EQ(bdef.dab_type, std::string(c.variant) == "Eraser" ? 4 : 1);
    EXPECT_GT(record_.builds, 0);
    EXPECT_GT(record_.resets, 0);
  }

  // A switch to a category afterwards installs its remembered variant as ever, and nothing is
  // passed over.
  goto_brush_by_key("Cloners");
  EXPECT_EQ(installed_variant, "Soft Cloner");
  EXPECT_EQ(record_.opened.back(), "Cloners/Soft Cloner");
  EXPECT_EQ(std::count(record_.opened.begin(), record_.opened.end(), "Cloners/Soft Cloner"), 1);
  EXPECT_TRUE(record_.passed.empty());

  // An unknown category: the second stands in, and its variant is installed.
  Reset();
  ASSERT_TRUE(open_default_brushes("Main", "Nowhere", "Soft Cloner"));
  EXPECT_EQ(installed_category, "Cloners");
  EXPECT_EQ(installed_variant, "Soft Cloner");
  EXPECT_EQ(bdef.dab_type, 6);
  EXPECT_TRUE(record_.alerts.empty());
}

TEST_F(VariantSwitch, AnUnknownCategoryFallsBackToTheSecondOrFirstOrNone) {
  const struct {
    char const* library;
    char const* category;
    bool alerts;
    bool found;
    int selected;  // brush selector row afterwards
    size_t alert_count;
  } cases[] = {
      {"Main", "Cloners", true, true, 1, 0},
      {"Main", "Nowhere", true, false, 1, 1},   // the second category stands in
      {"Main", "Nowhere", false, false, 1, 0},  // no alert when none is wanted
      {"One", "Nowhere", true, false, 0, 1},    // one category: the first, never a row past it
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(std::string(c.library) + "/" + c.category);
    Reset();
    ASSERT_TRUE(select_library(c.library, true));
    EXPECT_EQ(select_category(c.category, c.alerts), c.found);
    EXPECT_EQ(brush_selector.selected, c.selected);
    EXPECT_EQ(record_.alerts.size(), c.alert_count);
    if (c.alert_count) {
      EXPECT_EQ(record_.alerts[0], kAlertUnknownCategory);
    }
    ASSERT_NE(brush_selector.selected_cell(), nullptr);
    EXPECT_EQ(installed_category, brush_selector.selected_cell()->key);
  }
  // No categories at all: nothing is selected and nothing installed.
  Reset();
  EXPECT_FALSE(select_category("Nowhere", false));
  EXPECT_EQ(brush_selector.selected, -1);
  EXPECT_TRUE(installed_category.empty());
}

TEST_F(VariantSwitch, ALibraryWithoutCategoriesIsRefusedAndKeepsTheCurrentOne) {
  ASSERT_TRUE(open_default_brushes("Main", "Scrivelle", "Pencil"));
  record_.alerts.clear();
  EXPECT_FALSE(select_library("None", true));
  EXPECT_FALSE(address_variant("Missing", "Scrivelle", "Pencil", false));
  EXPECT_EQ(std::string(reinterpret_cast<char const*>(brush_library_name + 1), brush_library_name[0]),
            "Main");
  EXPECT_EQ(brush_selector.cells.size(), 3u);
  // The open says why (no categories), then the switch that it did not happen; a lookup by key
  // without alerts says nothing.
  EXPECT_EQ(record_.alerts, (std::vector<short>{143, kAlertLibraryNotSwitched}));
}

TEST_F(VariantSwitch, AddressingAVariantByKey) {
  ASSERT_TRUE(select_library("Main", true));
  EXPECT_TRUE(address_variant("Main", "Scrivelle", "Eraser", true));
  EXPECT_EQ(bdef.dab_type, 4);
  EXPECT_EQ(installed_variant, "Eraser");
  EXPECT_EQ(get_selected_variant_index(), 2);

  // An unknown variant: alert 344, the selection stays where the selector put it.
  EXPECT_FALSE(address_variant("Main", "Scrivelle", "Nowhere", true));
  ASSERT_EQ(record_.alerts.size(), 1u);
  EXPECT_EQ(record_.alerts[0], kAlertUnknownVariant);
  EXPECT_EQ(installed_category, "Scrivelle");
}

TEST_F(VariantSwitch, KeysLongerThanThirtyOneLettersAreInstalledWhole) {
  ASSERT_TRUE(select_library("Main", true));
  EXPECT_TRUE(address_variant("Main", "Scrivelle", kLongKey, true));
  EXPECT_EQ(installed_variant, kLongKey);
  EXPECT_EQ(bdef.dab_type, 5);
}

TEST_F(VariantSwitch, AnEmptyVariantKeySelectsTheFirstVariant) {
  ASSERT_TRUE(open_default_brushes("Main", "Scrivelle", "Eraser"));
  goto_brush_by_key("Cloners", "");
  EXPECT_EQ(get_selected_variant_index(), 1);
  EXPECT_EQ(installed_category, "Cloners");
  EXPECT_EQ(installed_variant, "Soft Cloner");
  EXPECT_EQ(bdef.dab_type, 6);
}

TEST_F(VariantSwitch, BrowsingACategoryLeavesTheCurrentVariantAlone) {
  ASSERT_TRUE(open_default_brushes("Main", "Scrivelle", "Eraser"));
  int const builds = record_.builds;
  int const resets = record_.resets;
  forceKeepCurrentVariant = true;
  goto_brush_by_key("Cloners");
  forceKeepCurrentVariant = false;
  EXPECT_EQ(variant_selector.cells.front().key, "Soft Cloner");  // the list shows the new category
  EXPECT_EQ(text(CurrentBrushSelection::getCategoryKey()), "Scrivelle");
  EXPECT_EQ(text(CurrentBrushSelection::getVariantKey()), "Eraser");
  EXPECT_EQ(installed_variant, "Eraser");
  EXPECT_EQ(bdef.dab_type, 4);
  EXPECT_EQ(record_.builds, builds);
  EXPECT_EQ(record_.resets, resets);
}

TEST_F(VariantSwitch, AVariantThatCannotBeInstalledLeavesBdefAsItWas) {
  ASSERT_TRUE(open_default_brushes("Main", "Cloners", "Soft Cloner"));
  record_.saved.clear();
  const struct {
    int index;  // 1-based
    short alert;
    short index_after;
  } cases[] = {
      {2, kAlertPluginBrushMissing, 2},  // a plug-in brush whose plug-in is not loaded
      {3, 0, 3},                         // an unreadable file fails silently
      {0, 0, 1},                         // outside the list
      {4, 0, 1},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.index);
    variant_index = 1;
    record_.alerts.clear();
    EXPECT_FALSE(install_current_variant(c.index));
    EXPECT_EQ(bdef.dab_type, 6);
    EXPECT_EQ(installed_variant, "Soft Cloner");
    EXPECT_EQ(variant_index, c.index_after);
    EXPECT_EQ(record_.alerts, c.alert ? std::vector<short>{c.alert} : std::vector<short>{});
  }
  EXPECT_TRUE(record_.saved.empty());
}

TEST_F(VariantSwitch, InstallingRemembersTheVariantAsItsCategorysCurrent) {
  ASSERT_TRUE(open_default_brushes("Main", "Scrivelle", "Pencil"));
  record_.saved.clear();
  set_brush_variant(1);
  EXPECT_EQ(record_.saved, std::vector<std::string>{"Scrivelle/Eraser"});
  EXPECT_EQ(variant_index, 2);
  EXPECT_EQ(get_selected_variant_index(), 2);
  std::string key;
  EXPECT_TRUE(get_brush_variant_key(2, key));
  EXPECT_EQ(key, "Eraser");
  EXPECT_FALSE(get_brush_variant_key(4, key));
}

TEST_F(VariantSwitch, RestoringStartsAtTheFirstVariantAndSkipsAnEmptyCategory) {
  ASSERT_TRUE(open_default_brushes("Main", "Scrivelle", "Eraser"));
  variant_index = 0;
  bdef.dab_type = 0;
  restore_current_variant();
  EXPECT_EQ(variant_index, 1);
  EXPECT_EQ(bdef.dab_type, 1);

  goto_brush_by_key("Empty");
  EXPECT_EQ(get_variant_count(), 0);
  EXPECT_EQ(bdef.dab_type, 1);
  EXPECT_EQ(installed_category, "Scrivelle");
}

}  // namespace
