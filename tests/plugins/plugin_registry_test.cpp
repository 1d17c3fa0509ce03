// Registrations: AI filters in their category menus (colons for slashes, the sort position,
// separators last, categories made from menu 81 and the default one when all are taken), plug-in
// layer kinds listed newest first, what a registration without an identifier or with overlong
// names becomes, and menu items run by position.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plugin_fixture.h"
#include "platform/menus/Menu.h"
#include "plugins/PluginShellHooks.h"
#include "plugins/PluginLayers.h"
#include "plugins/PluginResults.h"
#include "plugins/PluginRuns.h"
#include "ScopedRestore.h"
#include "TestPaths.h"
#include "base/ResourceStore.h"

using namespace plugintest;

namespace {

// The registry and the menus are shared by the whole process, so the host is reset both before and
// after each test. Most tests register straight through add_AIplugin with no plug-in behind the
// instance; the last two add a real one to see which selectors it is sent.
class Registry : public ::testing::Test {
 protected:
  void SetUp() override { ResetHost(); }
  void TearDown() override { ResetHost(); }

  // A filter of the fixture in `category`.
  AI_plugin_instance* Filter(const std::u32string& category, const std::u32string& name) {
    return add_AIplugin(0, 0, 1, &category, &name, nullptr, 0, 0, nullptr, 0);
  }
  // Reads a menu's item texts from top to bottom. Items are numbered from 1, and a menu that does
  // not exist gives an empty list, the same as an empty menu.
  std::vector<std::string> Items(short menu_id) {
    std::vector<std::string> out;
    if (platform::Menu* m = platform::MenuList::instance().find(menu_id))
      for (short i = 1; i <= m->itemCount(); ++i) out.push_back(m->item(i)->text);
    return out;
  }
  std::vector<std::string> Names(PluginList const& list) {
    std::vector<std::string> out;
    for (AI_plugin_instance* p : list) out.push_back(instance_name_utf8(*p));
    return out;
  }
};

TEST_F(Registry, FiltersTakeTheirPlacesInTheirCategory) {
  struct Case {
    std::u32string name;
    std::vector<std::string> items_after;
  };
  // Each name joins the same category in turn; a name other than the first item's goes before it,
  // one that begins (at its first or second character) with '-' goes last.
  std::vector<Case> const cases{
      {U"Blur/Soft", {"Blur:Soft"}},
      {U"Edges", {"Edges", "Blur:Soft"}},
      {U"-", {"Edges", "Blur:Soft", "-"}},
      {U"(-", {"Edges", "Blur:Soft", "-", "(-"}},
      {U"Edges", {"Edges", "Edges", "Blur:Soft", "-", "(-"}},
  };
  for (Case const& c : cases) {
    // The first call makes the Focus category as menu 81, and the others find it by its title.
    // List 1 of the registry belongs to menu 81 and list 0 to the default category.
    Filter(U"Focus", c.name);
    EXPECT_EQ(Items(81), c.items_after);
    // The names are compared with the same expected texts as the menu, so the colon in "Blur:Soft"
    // has to be in the instance's own name too. Items are run by position, which works only while
    // both orders agree.
    EXPECT_EQ(Names(plugin_registry().plugin_AIfilters[1]), c.items_after) << "the list follows the menu";
  }
  EXPECT_EQ(platform::MenuList::instance().find(81)->title(), "Focus");
  // The two separators count as filters as well.
  EXPECT_EQ(plugin_registry().nAIfilters, 5);
  EXPECT_EQ(plugin_registry().max_AIfilter_menu_id, 81);
}

TEST_F(Registry, CategoriesComeFromMenu81AndTheDefaultTakesTheRest) {
  // An empty category name means the default category, list 0.
  Filter(U"", U"Plain");
  EXPECT_EQ(Names(plugin_registry().plugin_AIfilters[0]), (std::vector<std::string>{"Plain"}));
  // Adds the letters 'b' to 't', nineteen categories that fill menus 81 to 99.
  for (int i = 1; i <= 19; ++i) Filter(U"Cat " + std::u32string(1, char32_t(U'a' + i)), U"F");
  EXPECT_EQ(plugin_registry().max_AIfilter_menu_id, 99);
  Filter(U"Cat b", U"Again");
  EXPECT_EQ(Items(81), (std::vector<std::string>{"Again", "F"})) << "an existing title is found";
  // The twentieth title finds no menu left. The filter is not lost but goes to the default
  // category, in front of "Plain", and no menu 100 is made.
  Filter(U"One too many", U"Overflow");
  EXPECT_EQ(Names(plugin_registry().plugin_AIfilters[0]), (std::vector<std::string>{"Overflow", "Plain"}));
  EXPECT_EQ(plugin_registry().max_AIfilter_menu_id, 99);
}

// The menus plug-ins fill come from the program's resources, empty and titled; the method-brush
// menu is hierarchical, the others wait off the bar until the Effects menu takes them.
TEST_F(Registry, ThePluginMenusComeFromTheProgramsResources) {
  auto& store = platform::ResourceStore::Instance();
  const std::int16_t file = store.OpenFile(BinaryDir() + "/resources/Jotterine.rsrc", platform::kResPermRead);
  ASSERT_GT(file, 0);
  auto& menus = platform::MenuList::instance();
  platform::Menu effects(9400, "Effects");
  // Static, because the hook below is a plain function pointer whose lambda cannot capture the
  // local menu.
  static platform::Menu* effects_menu = nullptr;
  effects_menu = &effects;
  {
    ScopedRestore host(plugin_shell_hooks());
    // Stands in for the program's own loader: it maps the hierarchical flag to the menu list's
    // placement, and the checks below read that placement back.
    plugin_shell_hooks().load_menu = [](short id, bool hierarchical) {
      using Placement = platform::MenuList::Placement;
      return platform::MenuList::instance().load(id, hierarchical ? Placement::Hierarchical : Placement::Off);
    };
    plugin_shell_hooks().find_menu_by_key = [](const char* key) {
      return std::string(key) == "MenuEffects|Effects" ? effects_menu : nullptr;
    };
    before_install_plugins();
    PluginRegistry const& r = plugin_registry();
    struct Expected {
      platform::Menu* menu;
      short id;
      const char* title;
      bool hierarchical;
    };
    // Each expectation pairs a menu pointer kept in the registry with the id, title and placement
    // it must have. All four menus must start empty and be absent from the menu bar.
    for (Expected const& e : {Expected{r.filter_menus[0], 60, "Plug-in Filters", false},
                              Expected{r.AIfilter_menus[0], 80, "Plug-ins", false},
                              Expected{r.stroke_brush_menu, 187, "Plug-in Strokes", false},
                              Expected{r.method_brush_menu, 2159, "Plug-in Brushes", true}}) {
      ASSERT_NE(e.menu, nullptr) << e.id;
      EXPECT_EQ(e.menu->id(), e.id);
      EXPECT_EQ(e.menu->title(), e.title);
      EXPECT_EQ(e.menu->itemCount(), 0) << e.id;
      EXPECT_EQ(menus.isHierarchical(e.id), e.hierarchical) << e.id;
      auto const bar = menus.barMenus();
      EXPECT_EQ(std::find(bar.begin(), bar.end(), e.menu), bar.end()) << e.id;
    }
    // A filter without a category goes into the default category's menu.
    Filter(U"", U"Plain");
    EXPECT_EQ(Items(80), (std::vector<std::string>{"Plain"}));
  }
  // The menu list is a process-wide singleton, so menus loaded here would otherwise still be found
  // by id in later tests.
  for (short id : {60, 80, 187, 2159}) menus.remove(id);
  store.CloseFile(file);
  // The menu it points at is a local of this test, so the static pointer must not keep its
  // address.
  effects_menu = nullptr;
}

TEST_F(Registry, LayerKindsAreListedNewestFirst) {
  for (char c = 'A'; c <= 'G'; ++c) {
    std::u32string const name(1, char32_t(c));
    // A Pascal identifier of two characters, 'k' and the kind's letter, so the seven differ only
    // in the last byte.
    unsigned char id[3] = {2, 'k', static_cast<unsigned char>(c)};
    add_AIplugin(0, 0, kPluginFloaterKind, nullptr, &name, id, 0, 0, nullptr, 0);
  }
  EXPECT_EQ(Names(plugin_registry().plugin_floater_pcps),
            (std::vector<std::string>{"G", "F", "E", "D", "C", "B", "A"}));
  // Positions count from 1 here, while the list itself counts from 0: position 1 is "G" at index
  // 0, and position 8 is past the seven kinds.
  ASSERT_NE(find_PCP_for_floater(1), nullptr);
  EXPECT_EQ(instance_name_utf8(*find_PCP_for_floater(1)), "G");
  EXPECT_EQ(find_PCP_for_floater(8), nullptr);
  EXPECT_EQ(invoke_AIplugin_floater(8), kPluginBadParameter) << "past the list's end nothing runs";
  unsigned char const kB[] = {2, 'k', 'B'};
  // B was registered second of seven, so with the newest first it stands at index 5.
  EXPECT_EQ(lookup_plugin_floater(kB), plugin_registry().plugin_floater_pcps[5]);
  // A prefix of all the identifiers; it matches none, because the length has to agree too.
  unsigned char const kShort[] = {1, 'k'};
  EXPECT_EQ(lookup_plugin_floater(kShort), nullptr);
}

TEST_F(Registry, KindsAndBrushesNeedAnIdentifier) {
  static std::vector<std::string> reports;
  reports.clear();
  ScopedRestore host(plugin_shell_hooks());
  plugin_shell_hooks().error_report = [](const char* text) { reports.push_back(text); };
  std::u32string const name = U"Nameless";
  // A zero length byte is refused just like a null pointer. Each refusal makes one report, leaves
  // added_plugin false and puts nothing in the list of layer kinds.
  unsigned char const empty[] = {0};
  EXPECT_EQ(add_AIplugin(0, 0, kPluginFloaterKind, nullptr, &name, nullptr, 0, 0, nullptr, 0), nullptr);
  EXPECT_EQ(add_AIplugin(0, 0, kPluginBrush, nullptr, &name, empty, 0, 0, nullptr, 1), nullptr);
  EXPECT_EQ(reports, (std::vector<std::string>(2, "floater/brush plugin missing identifier")));
  EXPECT_FALSE(plugin_calls().added_plugin);
  EXPECT_TRUE(plugin_registry().plugin_floater_pcps.empty());
}

TEST_F(Registry, OverlongNamesAndIdentifiersAreCut) {
  std::u32string const name(200, U'n');
  // Builds a Pascal string by hand: one length byte of 40, then 40 characters.
  std::basic_string<unsigned char> id(1, 40);
  id.append(40, 'i');
  AI_plugin_instance* p = add_AIplugin(0, 0, kPluginFloaterKind, nullptr, &name, id.data(), 0, 0, nullptr, 0);
  ASSERT_NE(p, nullptr);
  // The name is cut to 127 characters. The identifier is cut to 31 and its length byte rewritten
  // to match, so index 31 is its last character.
  EXPECT_EQ(instance_name_utf8(*p), std::string(127, 'n'));
  EXPECT_EQ(p->identifier[0], 31);
  EXPECT_EQ(p->identifier[31], 'i');
}

// The last argument names the brush menu, and each menu counts for itself: menu 1 starts at 100
// and menu 2 at 10, so the third call continues with 101 although menu 2 was used in between. Menu
// 0 gives 0. The repeated identifier is accepted, and all four brushes are listed.
TEST_F(Registry, BrushesAreNumberedByTheirMenu) {
  std::u32string const name = U"Brush";
  unsigned char const id[] = {1, 'b'};
  EXPECT_EQ(add_AIplugin(0, 0, kPluginBrush, nullptr, &name, id, 0, 0, nullptr, 1)->brush_index, 100);
  EXPECT_EQ(add_AIplugin(0, 0, kPluginBrush, nullptr, &name, id, 0, 0, nullptr, 2)->brush_index, 10);
  EXPECT_EQ(add_AIplugin(0, 0, kPluginBrush, nullptr, &name, id, 0, 0, nullptr, 1)->brush_index, 101);
  EXPECT_EQ(add_AIplugin(0, 0, kPluginBrush, nullptr, &name, id, 0, 0, nullptr, 0)->brush_index, 0);
  EXPECT_EQ(plugin_registry().plugin_brushes.size(), 4u);
}

TEST_F(Registry, MenuItemsRunByPosition) {
  EXPECT_EQ(invoke_plugin(3, 1, 60, nullptr), 1) << "no such list";
  EXPECT_EQ(invoke_plugin(1, 1, 0, nullptr), short(kPluginBadParameter)) << "an empty list";
  // A filter whose parameters are cancelled answers 'STOP' and is never sent the go selector.
  fixture().answers[kSelFilterParameters] = kPluginCancelled;
  // Declared after the answer is set but added only once on_startup is in place, since Add runs
  // the registration.
  AI_Integrated_Plugin plugin(FixtureEntry);
  fixture().on_startup = [](void*) {
    std::u32string const category = U"Focus", name = U"Sharpen";
    add_AIplugin(0, 0, 1, &category, &name, nullptr, 0, 0, nullptr, 0);
  };
  plugin.Add();
  fixture().seen.clear();
  // Item 1 of menu 81, the first category made. Cancelling the parameters ends the run before the
  // go selector, yet the unload is still sent, so the plug-in does not stay loaded.
  EXPECT_EQ(invoke_AIplugin_filter(1, 81), kPluginCancelled);
  EXPECT_EQ(selectors(), (std::vector<std::string>{kSelReload, kSelFilterParameters, kSelUnload}));
  fixture().seen.clear();
  // With the cancelling answer gone, the same item runs to the end: parameters, then go, between
  // one reload and one unload.
  fixture().answers.clear();
  EXPECT_EQ(invoke_AIplugin_filter(1, 81), 0);
  EXPECT_EQ(selectors(),
            (std::vector<std::string>{kSelReload, kSelFilterParameters, kSelGoFilter, kSelUnload}));
  // The category has one filter, so position 2 is past its end.
  EXPECT_EQ(invoke_AIplugin_filter(2, 81), kPluginBadParameter);
}

TEST_F(Registry, WithControlHeldAPluginIsOnlyAskedAboutItself) {
  ScopedRestore host(plugin_shell_hooks());
  // The hook is replaced only for this test; ScopedRestore puts the real key check back.
  plugin_shell_hooks().control_key_down = [] { return true; };
  AI_Integrated_Plugin plugin(FixtureEntry);
  fixture().on_startup = [](void* m) { RegisterLayerKind(m, U"Lens", "lens"); };
  plugin.Add();
  fixture().seen.clear();
  EXPECT_EQ(invoke_AIplugin_floater(1), 0);
  // The plug-in is loaded, asked about itself and unloaded. No layer selector is sent, and the
  // call still answers 0.
  EXPECT_EQ(selectors(), (std::vector<std::string>{kSelReload, kSelAbout, kSelUnload}));
}

}  // namespace
