// A tab's selector row over a small library held in memory: the row shows the current category and
// variant, a reload of the variants leaves the current brush alone, a pick in a linked row makes
// the variant current and one in an unlinked row does not, message 8 without data changes nothing,
// and only the visible tab follows the current brush (a hidden one catches up when shown).

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "brushlab/BLMessages.h"
#include "brushlab/creator/BLCommonTab.h"
#include "brushlab/creator/BLControls.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/variants/VariantSwitch.h"

namespace {

// Runs the brush and variant selectors of a tab against hooks that answer from a map instead of
// the disk. The selectors read global state: the library name, the current category and variant,
// and bdef. The fixture therefore sets all of these before a case builds its tab, and clears or
// restores them afterwards. A variant that becomes current leaves two traces, its name in opened()
// and radius 9 in bdef, and the cases tell a mere reload from a real pick by them.
Rect R(int top, int left, int bottom, int right) {
  return Rect{short(top), short(left), short(bottom), short(right)};
}

std::map<std::string, std::vector<std::string>> const& library() {
  static const std::map<std::string, std::vector<std::string>> l{{"Oils", {"Flat", "Round"}},
                                                                 {"Pens", {"Bold", "Fine"}}};
  return l;
}

// Static, since the hook that adds to it captures nothing and could not reach a member of the
// fixture.
std::vector<std::string>& opened() {
  static std::vector<std::string> o;
  return o;
}

// Writes a length byte and then the characters, with no terminator, so a name may have at most 255
// bytes.
void set_pstring(unsigned char* out, std::string const& s) {
  out[0] = static_cast<unsigned char>(s.size());
  std::memcpy(out + 1, s.data(), s.size());
}

void make_current(std::string const& category, std::string const& variant) {
  unsigned char c[256], v[256];
  set_pstring(c, category);
  set_pstring(v, variant);
  CurrentBrushSelection::setCategory(c);
  CurrentBrushSelection::setVariant(v);
}

std::string text(unsigned char const* p) { return std::string(reinterpret_cast<char const*>(p + 1), p[0]); }

class Tab : public BLCommonTab {
 public:
  explicit Tab(Rect const& r) : BLCommonTab(r) {}
  // Replaces the tab's own handling, so a message that reaches the tab is noted and goes no
  // further.
  void listenToMessage(int32_t message, void*) override { heard.push_back(message); }
  std::vector<int32_t> heard;
};

class SelectorRowTest : public ::testing::Test {
 protected:
  SelectorRowTest() {
    // The ScopedRestore members are built before this body runs, so they already hold the earlier
    // hooks and brush when both are overwritten here.
    VariantSwitchHooks& h = variant_switch_hooks();
    h = VariantSwitchHooks{};
    h.list_categories = [](std::string const& lib, std::vector<SelectorCell>& out) {
      if (lib != "Lib") return false;
      // The display name differs from the key, so a label showing "Pens" where "Pens brushes"
      // belongs would fail.
      for (auto const& [category, variants] : library()) out.push_back({category, category + " brushes"});
      return true;
    };
    h.list_variants = [](std::string const&, std::string const& category, std::vector<SelectorCell>& out,
                         std::string& remembered) {
      // No variant is remembered for a category, so one that lacks the current variant falls back
      // to its first: going from Pens to Oils selects Flat.
      remembered.clear();
      auto it = library().find(category);
      if (it == library().end()) return false;
      for (std::string const& v : it->second) out.push_back({v, v + " variant"});
      return true;
    };
    h.open_variant_file = [](BrushDefinition& into, std::string const&, std::string const&,
                             std::string const& variant) {
      opened().push_back(variant);
      // The opened brush is the current one with radius 9 instead of 33, so the radius alone shows
      // whether a variant was taken up.
      into = bdef;
      into.radius = 9;
      return true;
    };
    opened().clear();
    set_pstring(brush_library_name, "Lib");
    make_current("Pens", "Fine");
    // The switch's own lists, as after going to Pens.
    variant_selector.cells = {{"Bold", "Bold"}, {"Fine", "Fine"}};
    variant_selector.selected = 1;
    bdef.radius = 33;
  }
  ~SelectorRowTest() override {
    // Done while this test's hooks are still in place; the ScopedRestore members put the old hooks
    // and brush back after this body.
    SelectorDataCache::finalize();
    brush_selector = {};
    variant_selector = {};
    brush_library_name[0] = 0;
    make_current("", "");
  }

  ScopedRestore<VariantSwitchHooks> hooks{variant_switch_hooks()};
  ScopedRestore<BrushDefinition> brush{bdef};
};

// Looks at the tab's direct children and gives the first label, or null when there is none.
BLVariantLabel const* LabelOf(BLCommonTab& tab) {
  for (BLView* v : tab.getChildren())
    if (auto* label = dynamic_cast<BLVariantLabel*>(v)) return label;
  return nullptr;
}

TEST_F(SelectorRowTest, TheRowShowsTheCurrentBrushAndReloadingKeepsIt) {
  Tab tab(R(0, 0, 300, 350));
  tab.createBrushSelectors(R(0, 1, 30, 310));
  BLBrushSelector* brushes = tab.getBrushSelector();
  BLVariantSelector* variants = tab.getVariantSelector();
  ASSERT_NE(brushes, nullptr);
  ASSERT_NE(variants, nullptr);
  struct Case {
    BLView* view;
    Rect rect;
  } const places[] = {{brushes, R(0, 1, 30, 40)}, {variants, R(0, 44, 30, 83)}};
  // The row asked for reaches to 310, but each selector is 39 wide with 4 between them: 1 to 40,
  // then 44 to 83.
  for (Case const& c : places) {
    EXPECT_EQ(c.view->getViewRect().left, c.rect.left);
    EXPECT_EQ(c.view->getViewRect().right, c.rect.right);
    EXPECT_EQ(c.view->getViewRect().bottom, c.rect.bottom);
  }
  EXPECT_EQ(brushes->GetSelectedKey(), "Pens");
  EXPECT_EQ(variants->GetSelectedKey(), "Fine");
  EXPECT_TRUE(tab.heard.empty());  // the tab hears the row's later messages only

  // A reload of the variants in a linked row reads the list only.
  brushes->broadcastValueMessage(brushes);
  EXPECT_EQ(variants->GetCellCount(), 2);
  EXPECT_EQ(variants->GetSelectedKey(), "Fine");
  // The variant was current before the reload, so its file must not be read again: that would
  // replace the user's changes to the brush, here the radius 33.
  EXPECT_TRUE(opened().empty());
  EXPECT_EQ(bdef.radius, 33);
  EXPECT_EQ(text(CurrentBrushSelection::getVariantKey()), "Fine");
  EXPECT_TRUE(variants->isLinkedToGlobalBrush());
  // The tab hears of the variant alone; the category message that set off the reload is not among
  // what it heard.
  EXPECT_EQ(tab.heard, std::vector<int32_t>{kBLMsgVariantChosen});
}

TEST_F(SelectorRowTest, PicksInLinkedAndUnlinkedRows) {
  struct Case {
    bool linked;
    bool opens;  // the variant's file is read: it becomes the current brush
    float radius;
  } const cases[] = {{true, true, 9}, {false, false, 33}};
  for (Case const& c : cases) {
    opened().clear();
    // The linked case leaves radius 9 behind, which would make the unlinked one look as if it had
    // opened a file.
    bdef.radius = 33;
    Tab tab(R(0, 0, 300, 350));
    BLBrushSelector* brushes = nullptr;
    BLVariantSelector* variants = nullptr;
    tab.createBrushSelectors(R(200, 1, 230, 310), brushes, variants, true);
    brushes->setLinkedToGlobalBrush(c.linked);
    variants->setLinkedToGlobalBrush(c.linked);
    EXPECT_TRUE(variants->getBindings().bottom);
    ASSERT_TRUE(variants->SelectByKey("Bold"));
    // Called by hand because SelectByKey just moves the selection and tells no one.
    variants->OnSelectionChanged();
    EXPECT_EQ(!opened().empty(), c.opens) << c.linked;
    // A loop, so that more than one read is accepted as long as each is of the picked variant.
    for (std::string const& v : opened()) EXPECT_EQ(v, "Bold");
    EXPECT_EQ(bdef.radius, c.radius) << c.linked;
    BLVariantLabel const* label = LabelOf(tab);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->getLabel(), nullptr);
    // The label follows the pick in both rows, even in the unlinked one, where the current brush
    // stays as it was.
    EXPECT_EQ(text(label->getLabel()->VariantDisplayName()), "Bold variant") << c.linked;
    EXPECT_EQ(text(label->getLabel()->BrushDisplayName()), "Pens brushes") << c.linked;
  }
}

TEST_F(SelectorRowTest, CategoryMessageWithoutDataChangesNothing) {
  Tab tab(R(0, 0, 300, 350));
  tab.createBrushSelectors(R(0, 1, 30, 310));
  BLVariantSelector* variants = tab.getVariantSelector();
  BLBrushSelector* brushes = tab.getBrushSelector();
  // Now the brush selector says Oils while the variants still list Pens, so a list reloaded by
  // mistake would show.
  ASSERT_TRUE(brushes->SelectByKey("Oils"));
  variants->listenToMessage(kBLMsgCategoryChosen, nullptr);
  EXPECT_EQ(variants->Category(), "Pens");
  EXPECT_EQ(variants->GetSelectedKey(), "Fine");
  // The sender is right but the message is not; the next call has both right and is the one that
  // switches the list.
  variants->listenToMessage(kBLMsgVariantChosen, brushes);  // not a category message
  EXPECT_EQ(variants->Category(), "Pens");
  variants->listenToMessage(kBLMsgCategoryChosen, brushes);
  EXPECT_EQ(variants->Category(), "Oils");
  EXPECT_EQ(variants->GetSelectedKey(), "Flat");
}

TEST_F(SelectorRowTest, OnlyTheVisibleTabFollowsAndAHiddenOneCatchesUp) {
  {
    // The block ends the tab control's life before the checks after it, which need the tabs gone.
    BLTabControl tabs(R(0, 0, 400, 360));
    auto* first = new Tab(tabs.getInternalRect());
    auto* second = new Tab(tabs.getInternalRect());
    first->createBrushSelectors(R(23, 1, 53, 310));
    second->createBrushSelectors(R(23, 1, 53, 310));
    tabs.addTab("first", first);
    tabs.addTab("second", second);
    // As the creator builds its tree hidden and then shows it.
    tabs.show(false);
    EXPECT_EQ(BLCommonTab::currentTab(), nullptr);
    tabs.show(true);
    EXPECT_EQ(BLCommonTab::currentTab(), first);

    make_current("Oils", "Round");
    BLCommonTab::updateCurrentBrushSelectors(false);
    EXPECT_EQ(first->getBrushSelector()->GetSelectedKey(), "Oils");
    EXPECT_EQ(first->getVariantSelector()->GetSelectedKey(), "Round");
    // The hidden tab still shows what it was built with, although the current brush has moved to
    // Oils and Round.
    EXPECT_EQ(second->getBrushSelector()->GetSelectedKey(), "Pens");
    EXPECT_EQ(second->getVariantSelector()->GetSelectedKey(), "Fine");

    // Being shown is enough to catch up: no further update call is made before the checks.
    tabs.setCurrentTab(1);
    EXPECT_EQ(BLCommonTab::currentTab(), second);
    EXPECT_EQ(second->getBrushSelector()->GetSelectedKey(), "Oils");
    EXPECT_EQ(second->getVariantSelector()->GetSelectedKey(), "Round");
  }
  EXPECT_EQ(BLCommonTab::currentTab(), nullptr);   // the creator closed
  // With no current tab the call has to return without touching the tabs just destroyed.
  BLCommonTab::updateCurrentBrushSelectors(true);  // and nothing to follow
}

}  // namespace
