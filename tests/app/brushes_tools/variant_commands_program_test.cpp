// Save, copy and delete a variant on the program started in process, through the File menu, with
// the shipped library and the user's folder of the program's scratch home: a wider brush saved
// under a new name is written to the user's folder, current and listed in the brush drawer;
// copied to another category it is listed there; deleted, its user files go and the category's
// first variant is current. While the drawer shows another category, copy and delete still act on
// the variant in use. Capture Brush Category makes a category and variant of one name from a
// selected rectangle (and refuses without one); Restore Default Variant and Restore All Variants
// give back the variants as saved, the second after its question.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "MenuBarPointing.h"
#include "app/menus/CommandBarMenus.h"
#include "app/menus/CommandsTable.h"
#include "app/menus/MenuChoices.h"
#include "app/core/Prefs.h"
#include "app/dialogs/BrushNameDialog.h"
#include "app/dialogs/VariantManagementDialogs.h"
#include "brushlab/BLTrackerBuddy.h"
#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "brushlibrary/variants/VariantManagement.h"
#include "picture/model/Canvas.h"
#include "resources/ResourceIds.h"
#include "framework/controls/BrushListHooks.h"
#include "platform/dialogs/Dialog.h"
#include "platform/menus/Menu.h"

namespace {

using namespace inprocess;
using menubar::ItemOf;
namespace fs = std::filesystem;
namespace fw = Vonti::Tessary::Framework;

constexpr char kSaved[] = "Wider Test";

std::string Key(const std::string& text) { return std::string(1, char(text.size())) + text; }
const unsigned char* Raw(const std::string& key) {
  return reinterpret_cast<const unsigned char*>(key.c_str());
}

// The user's file of `variant` in `category` of the current library, by kind.
enum class File { kBase, kCached, kNib, kStroke };
std::string UserFile(File kind, const std::string& category, const std::string& variant) {
  const std::string c = Key(category), v = Key(variant);
  std::string path;
  switch (kind) {
    case File::kBase:
      compute_library_base_variant_path(brush_library_name, Raw(c), Raw(v), path, kUserDomain);
      break;
    case File::kCached:
      compute_library_cached_variant_path(brush_library_name, Raw(c), Raw(v), path);
      break;
    case File::kNib:
      compute_library_variant_nib_path(brush_library_name, Raw(c), Raw(v), path, kUserDomain);
      break;
    case File::kStroke:
      compute_library_variant_stroke_path(brush_library_name, Raw(c), Raw(v), path, kUserDomain);
      break;
  }
  return path;
}

// A file's bytes, or "<missing>".
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return in ? bytes.str() : std::string("<missing>");
}

// The variants the brush drawer lists for the category it shows.
std::vector<std::string> DrawerVariants() {
  std::vector<std::string> keys;
  const fw::BrushListHooks& hooks = fw::brush_list_hooks();
  for (int i = 0; hooks.variant_count && i < hooks.variant_count(); ++i) {
    fw::BrushCell cell;
    if (hooks.variant_cell(i, cell)) keys.push_back(cell.key);
  }
  return keys;
}

bool Lists(const std::vector<std::string>& keys, const std::string& key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The row of a category in the brush drawer's tabs; -1 when it has none.
int Row(const std::string& key) {
  for (std::size_t i = 0; i < brush_selector.cells.size(); ++i)
    if (brush_selector.cells[i].key == key) return int(i);
  return -1;
}

class VariantCommandsProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    ASSERT_NE(file, nullptr);
    category = fw::brush_list_hooks().current_category_key();
    first = installed_variant;
    ASSERT_FALSE(category.empty());
    ASSERT_FALSE(first.empty());
  }
  bool Enabled(const char* key) {
    UpdateMenuItems(*file);
    const short item = ItemOf(*file, key);
    return item > 0 && file->isItemEnabled(item);
  }
  void Choose(const char* key) {
    const short item = ItemOf(*file, key);
    ASSERT_GT(item, 0) << key;
    do_menu((long(file->id()) << 16) | item, 0, nullptr);
    program.Settle();
  }
  // Time passes with the program idle, so that its timers come due.
  void Wait(int ms) {
    for (int t = 0; t < ms; t += 50) {
      program.clock.advance(50);
      program.Settle();
    }
  }

  Program program;
  platform::DialogHost& host = *program.context.dialogs;
  platform::Menu* file = GetMenuInfo("MenuBar|File").menu;
  std::string category, first;
};

TEST_F(VariantCommandsProgram, SavedCopiedAndDeletedFromTheFileMenu) {
  // A wider brush: three presses of the size key, and the rebuild once they rest.
  const double radius = double(bdef.radius);
  for (int press = 0; press < 3; ++press) program.Key(']', 0);
  Wait(500);
  ASSERT_GT(double(bdef.radius), radius + 0.5);
  const double wider = double(bdef.radius);

  // Save Variant under a new name. The changes go with it: the variant in use before keeps what
  // its cache held.
  const std::string first_cache = UserFile(File::kCached, category, first);
  const std::string first_cached = Bytes(first_cache);
  ASSERT_TRUE(Enabled("MenuFile|Save_Variant"));
  host.script().push(platform::DialogAnswer::hit(1, kBrushNameDialog).type(3, kSaved));
  Choose("MenuFile|Save_Variant");
  EXPECT_TRUE(host.script().empty());
  ASSERT_TRUE(fs::is_regular_file(UserFile(File::kBase, category, kSaved))) << "saved in the user's folder";
  EXPECT_EQ(installed_variant, kSaved);
  EXPECT_EQ(fw::brush_list_hooks().current_variant_key(), kSaved);
  EXPECT_NEAR(double(bdef.radius), wider, 0.01) << "the saved variant keeps the wider size";
  EXPECT_TRUE(Lists(DrawerVariants(), kSaved)) << "the drawer lists it";
  EXPECT_EQ(Bytes(first_cache), first_cached) << first << "'s cache";
  EXPECT_TRUE(Enabled("MenuFile|Delete_Variant")) << "a variant the user saved can be deleted";

  // Copy Variant to another category, chosen in the dialog's pop-up.
  ASSERT_GE(brush_selector.cells.size(), 2u);
  const short target_row = brush_selector.cells[0].key == category ? 2 : 1;
  const std::string target = brush_selector.cells[std::size_t(target_row - 1)].key;
  platform::DialogAnswer copy = platform::DialogAnswer::hit(kCopyVariantCategoryItem, kCopyVariantDialog);
  copy.looks.emplace_back(0,
                          [&](platform::Dialog& d) { d.setItemValue(kCopyVariantCategoryItem, target_row); });
  copy.thenHit(1);
  host.script().push(copy);
  ASSERT_TRUE(Enabled("MenuFile|Copy_Variant"));
  Choose("MenuFile|Copy_Variant");
  EXPECT_TRUE(host.script().empty());
  EXPECT_TRUE(fs::is_regular_file(UserFile(File::kBase, target, kSaved)));
  std::vector<SelectorCell> listed;
  std::string remembered;
  ASSERT_TRUE(variant_switch_hooks().list_variants(
      std::string(reinterpret_cast<const char*>(brush_library_name + 1), brush_library_name[0]), target,
      listed, remembered));
  EXPECT_TRUE(
      std::any_of(listed.begin(), listed.end(), [](const SelectorCell& c) { return c.key == kSaved; }))
      << "listed in " << target;
  EXPECT_EQ(installed_variant, kSaved) << "copying keeps the variant in use";

  // Delete Variant: the question answered yes.
  host.recorder().clear();
  host.script().push(platform::DialogAnswer::hit(1, kDeleteVariantAlert));
  Choose("MenuFile|Delete_Variant");
  EXPECT_TRUE(host.script().empty());
  ASSERT_NE(host.recorder().last(), nullptr);
  EXPECT_NE(host.recorder().last()->allStaticText().find(kSaved), std::string::npos);
  for (File kind : {File::kBase, File::kCached, File::kNib, File::kStroke})
    EXPECT_FALSE(fs::exists(UserFile(kind, category, kSaved))) << int(kind);
  EXPECT_TRUE(fs::is_regular_file(UserFile(File::kBase, target, kSaved))) << "the copy stays";
  const std::vector<std::string> after = DrawerVariants();
  EXPECT_FALSE(Lists(after, kSaved));
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(installed_variant, after.front()) << "the category's first variant is current";
  EXPECT_EQ(fw::brush_list_hooks().current_variant_key(), after.front());
  EXPECT_FALSE(Enabled("MenuFile|Delete_Variant")) << "a shipped variant has nothing to delete";
}

TEST_F(VariantCommandsProgram, AfterLookingAtAnotherCategoryTheCommandsActOnTheVariantInUse) {
  // A category of a single variant, captured from a selected rectangle (every shipped category
  // holds more than one).
  canvas* doc = canvas::main_buffer;
  ASSERT_NE(doc, nullptr);
  update_brush_selector();
  const std::string single = "Single Capture";
  doc->selection_active = 1;
  doc->rectangle_selection = 1;
  doc->effect_rect = Rect{20, 30, 60, 90};
  host.script().push(platform::DialogAnswer::hit(1, kBrushNameDialog).type(3, single));
  Choose("MenuFile|Capture_Brush_Category");
  ASSERT_TRUE(host.script().empty());
  doc->selection_active = 0;
  ASSERT_GE(Row(single), 0);

  ASSERT_EQ(execute_command("Brushes|Airbrush", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  ASSERT_EQ(installed_variant, "Airbrush");
  host.script().push(platform::DialogAnswer::hit(1, kBrushNameDialog));  // its own name: a saved copy
  Choose("MenuFile|Save_Variant");
  ASSERT_TRUE(fs::is_regular_file(UserFile(File::kBase, category, "Airbrush")));
  ASSERT_GE(Row("Bristles"), 0);
  ASSERT_GE(Row("Oils"), 0);

  // The drawer shows Bristles; Copy Variant to Oils copies the Airbrush in use.
  fw::brush_list_hooks().select_category(Row("Bristles"));
  program.Settle();
  ASSERT_FALSE(Lists(DrawerVariants(), "Airbrush")) << "the drawer shows another category";
  platform::DialogAnswer copy = platform::DialogAnswer::hit(kCopyVariantCategoryItem, kCopyVariantDialog);
  copy.looks.emplace_back(
      0, [&](platform::Dialog& d) { d.setItemValue(kCopyVariantCategoryItem, Row("Oils") + 1); });
  copy.thenHit(1);
  host.script().push(copy);
  Choose("MenuFile|Copy_Variant");
  EXPECT_TRUE(host.script().empty());
  EXPECT_TRUE(fs::is_regular_file(UserFile(File::kBase, "Oils", "Airbrush")));

  // The drawer shows the category of a single variant; Delete Variant asks about Airbrush (not
  // refusing to delete a category's only variant) and deletes its saved copy.
  fw::brush_list_hooks().select_category(Row(single));
  program.Settle();
  ASSERT_EQ(DrawerVariants().size(), 1u);
  host.recorder().clear();
  host.script().push(platform::DialogAnswer::hit(1, kDeleteVariantAlert));
  Choose("MenuFile|Delete_Variant");
  EXPECT_TRUE(host.script().empty());
  ASSERT_NE(host.recorder().last(), nullptr);
  EXPECT_NE(host.recorder().last()->allStaticText().find("Airbrush"), std::string::npos);
  EXPECT_FALSE(fs::exists(UserFile(File::kBase, category, "Airbrush")));
  EXPECT_EQ(fw::brush_list_hooks().current_category_key(), category);
  EXPECT_EQ(fw::brush_list_hooks().selected_category_key(), category) << "its variants under its own tab";
  EXPECT_TRUE(Lists(DrawerVariants(), "Airbrush")) << "the shipped Airbrush is listed again";
  EXPECT_EQ(installed_variant, DrawerVariants().front());
}

// The recent brushes' Save Variant saves the selected item's brush under the name given; the brush
// in use is current again afterwards.
TEST_F(VariantCommandsProgram, TheRecentBrushesSaveTheSelectedItem) {
  BLTrackerBuddy* recent = *get_tracker_buddy("main");
  ASSERT_NE(recent, nullptr);
  const fw::BrushListHooks& drawer = fw::brush_list_hooks();
  for (const char* variant : {"Airbrush", "Pencil"}) {  // chosen in the drawer: both among the recent
    const std::vector<std::string> shown = DrawerVariants();
    const auto cell = std::find(shown.begin(), shown.end(), variant);
    ASSERT_NE(cell, shown.end()) << variant;
    drawer.set_brush_variant_notify(short(cell - shown.begin()));
    program.Settle();
  }
  ASSERT_EQ(installed_variant, "Pencil");
  const double pencil = double(bdef.radius);
  ASSERT_GE(recent->Count(), 2u);
  ASSERT_EQ(recent->GetItem(2)->getKey(), "Airbrush");
  ASSERT_TRUE(recent->SetSelected(2));  // as a click on the item makes it the brush
  program.Settle();
  const double radius = double(bdef.radius);
  ASSERT_GT(std::abs(radius - pencil), 0.5) << "the two brushes differ in size";

  host.recorder().clear();
  host.script().push(platform::DialogAnswer::hit(1, kBrushNameDialog).type(3, "Tracked Air"));
  EXPECT_EQ(execute_command("MenuTrackerPal|Save_Variant", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  EXPECT_TRUE(host.script().empty());
  ASSERT_NE(host.recorder().last(), nullptr);
  EXPECT_EQ(host.recorder().records().front().editText(3), "Tracked Air");
  BrushDefinition saved;
  const std::string key = Key("Tracked Air");
  ASSERT_TRUE(open_base_variant_file(Raw(key), saved));
  EXPECT_NEAR(double(saved.radius), radius, 0.01) << "the item's brush";
  EXPECT_EQ(installed_variant, "Airbrush") << "the brush in use is current again";
}

TEST_F(VariantCommandsProgram, CaptureBrushCategoryTakesASelectedRectangle) {
  canvas* doc = canvas::main_buffer;
  ASSERT_NE(doc, nullptr);
  // Listed afresh: the drawer's list outlives a program of an earlier test, whose home is gone.
  update_brush_selector();
  const std::size_t categories = brush_selector.cells.size();
  const std::string captured = "Captured Test";

  // Without a selection: the stop alert, nothing made.
  host.recorder().clear();
  host.script().push(platform::DialogAnswer::hit(1, resources::kAlrtNothingToCapture));
  Choose("MenuFile|Capture_Brush_Category");
  EXPECT_TRUE(host.script().empty()) << "the alert was shown";
  EXPECT_EQ(brush_selector.cells.size(), categories);
  EXPECT_EQ(installed_variant, first);

  // A selected rectangle: asked for a name, the category and its one variant of that name made.
  doc->selection_active = 1;
  doc->rectangle_selection = 1;
  doc->effect_rect = Rect{20, 30, 60, 90};
  host.script().push(platform::DialogAnswer::hit(1, kBrushNameDialog).type(3, captured));
  Choose("MenuFile|Capture_Brush_Category");
  EXPECT_TRUE(host.script().empty());
  std::string listed;
  for (const SelectorCell& cell : brush_selector.cells) listed += cell.key + "; ";
  EXPECT_EQ(brush_selector.cells.size(), categories + 1) << listed;
  EXPECT_GE(Row(captured), 0) << "listed";
  EXPECT_EQ(installed_category, captured);
  EXPECT_EQ(installed_variant, captured);
  const std::string key = Key(captured);
  std::string icon;
  ASSERT_TRUE(compute_library_category_icon_path(brush_library_name, Raw(key), icon, kUserDomain));
  EXPECT_TRUE(fs::is_regular_file(icon)) << "its icon from the selection";
  BrushDefinition saved;
  ASSERT_TRUE(open_base_variant_file(Raw(key), saved));
  EXPECT_EQ(saved.substitution_table, -1) << "no localized name";
  doc->selection_active = doc->rectangle_selection = 0;
}

TEST_F(VariantCommandsProgram, RestoringGivesBackTheVariantsAsSaved) {
  const double radius = double(bdef.radius);
  for (int press = 0; press < 3; ++press) program.Key(']', 0);
  Wait(500);
  ASSERT_GT(double(bdef.radius), radius + 0.5);
  ASSERT_TRUE(Enabled("MenuFile|Restore_Default_Variant"));
  Choose("MenuFile|Restore_Default_Variant");
  EXPECT_NEAR(double(bdef.radius), radius, 0.01);
  EXPECT_EQ(installed_variant, first);

  // Restore All: left on another variant, the widened one keeps its changes in its cache until
  // the question is answered yes.
  for (int press = 0; press < 3; ++press) program.Key(']', 0);
  Wait(500);
  const auto other = std::find_if(variant_selector.cells.begin(), variant_selector.cells.end(),
                                  [&](const SelectorCell& c) { return c.key != first; });
  ASSERT_NE(other, variant_selector.cells.end());
  const std::string key = other->key;  // switching refills the list
  goto_brush_by_key(category, key);
  program.Settle();
  ASSERT_NE(installed_variant, first);
  ASSERT_TRUE(fs::is_regular_file(UserFile(File::kCached, category, first)));
  for (int answer : {2, 1}) {
    SCOPED_TRACE(answer);
    host.recorder().clear();
    host.script().push(platform::DialogAnswer::hit(answer, resources::kAlrtRestoreAllVariants));
    Choose("MenuFile|Restore_All_Variants");
    EXPECT_TRUE(host.script().empty()) << "asked";
    EXPECT_EQ(fs::exists(UserFile(File::kCached, category, first)), answer != 1);
  }
  goto_brush_by_key(category, first);
  program.Settle();
  EXPECT_NEAR(double(bdef.radius), radius, 0.01);
}

}  // namespace
