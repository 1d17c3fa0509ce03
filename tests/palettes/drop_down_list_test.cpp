// The least drop-down list and the two brush selectors over it: lookups by key and name, and a
// pick in a selector switching the current category or variant.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brushlibrary/BrushDefinition.h"
#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "materials_selectors/BrushSelectors.h"
#include "palettes/controls/DropDownListControl.h"

namespace {

// Runs the brush category and variant selectors over stub hooks that supply two categories and two
// variants without reading a library from disk. Picking a category installs its first variant, and
// picking a variant loads a brush definition, whose dab type shows which variant was opened. The
// selectors, their data cache and the current brush are globals, so the fixture saves or resets
// them around each test.
class DropDownList : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_host_ = variant_switch_hooks();
    saved_bdef_ = bdef;
    VariantSwitchHooks& host = variant_switch_hooks();
    // Clears every hook first, so nothing from an earlier host is reached through one this fixture
    // does not set.
    host = {};
    host.list_categories = [](std::string const&, std::vector<SelectorCell>& out) {
      out = {{"Pens", "Pens"}, {"Airbrushes", "Air"}};
      return true;
    };
    host.list_variants = [](std::string const&, std::string const& category, std::vector<SelectorCell>& out,
                            std::string& remembered) {
      // Keys are built from the category, so an installed variant's key also shows which category
      // it was listed for.
      out = {{category + " 1", "One"}, {category + " 2", "Two"}};
      remembered.clear();
      return true;
    };
    host.open_variant_file = [](BrushDefinition& into, std::string const&, std::string const&,
                                std::string const& variant) {
      // The last character of the key becomes the number: "Airbrushes 2" gives 2.
      into.dab_type = variant.back() - '0';
      return true;
    };
    brush_library_name[0] = 0;
    variant_index = 0;
    // Comes after the hooks are in place, as opening the library may already ask them for its
    // lists.
    ASSERT_TRUE(open_brush_library("Lib"));
  }
  void TearDown() override {
    CBrushSelector::finalize();
    CVariantSelector::finalize();
    SelectorDataCache::finalize();
    variant_switch_hooks() = saved_host_;
    bdef = saved_bdef_;
    brush_selector = {};
    variant_selector = {};
    brush_library_name[0] = 0;
    variant_index = 0;
  }
  VariantSwitchHooks saved_host_;
  BrushDefinition saved_bdef_;
};

TEST_F(DropDownList, LooksUpRowsByKeyIndexAndName) {
  CBrushSelector selector;
  selector.ResetData();
  ASSERT_EQ(selector.GetCellCount(), 2);
  EXPECT_EQ(selector.GetSelectedKey(), "Pens");
  EXPECT_TRUE(selector.SelectByKey("Airbrushes"));
  EXPECT_FALSE(selector.SelectByKey("Nowhere"));
  EXPECT_EQ(selector.GetSelectedIndex(), 1);
  EXPECT_EQ(selector.GetSelectedDisplayName(), "Air");
  EXPECT_EQ(selector.GetIndexByName("Air"), 1);
  EXPECT_EQ(selector.GetIndexByName("Nowhere"), -1);
  // There are two rows, so index 5 clears the selection rather than keeping the old one.
  selector.SelectByIndex(5);
  EXPECT_EQ(selector.GetSelectedIndex(), -1);
  EXPECT_EQ(selector.GetSelectedKey(), "");
}

TEST_F(DropDownList, PicksInTheSelectorsSwitchTheCurrentVariant) {
  CBrushSelector& categories = CBrushSelector::getInstance();
  categories.SelectByKey("Airbrushes");
  categories.OnSelectionChanged();
  EXPECT_EQ(installed_category, "Airbrushes");
  EXPECT_EQ(installed_variant, "Airbrushes 1");

  CVariantSelector& variants = CVariantSelector::getInstance();
  variants.ResetData();
  variants.SelectByIndex(1);
  variants.OnSelectionChanged();
  EXPECT_EQ(installed_variant, "Airbrushes 2");
  EXPECT_EQ(bdef.dab_type, 2);
  // Counted from 1: the row at index 1 is variant 2.
  EXPECT_EQ(variant_index, 2);
}

}  // namespace
