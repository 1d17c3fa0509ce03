// The palette visibility service: one Boolean source per menu category, each followed by its
// palette's window; hiding all remembers what showed (once), showing all puts exactly that back,
// listeners hear each real change once.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "workspace/PaletteVisibility.h"

namespace {

using Vonti::Tessary::Framework::IDataListener;
using Vonti::Tessary::Framework::IDataSource;
using workspace::PaletteVisibility;

// Stands in for a palette's window: it follows a source and counts the changes it is told of.
struct Counter : IDataListener {
  int told = 0;
  void onSourceChanged(const IDataSource*) override { ++told; }
};

class PaletteVisibilityService : public ::testing::Test {
 protected:
  // The service is a single shared instance, so it is dropped before and after each test; sources
  // left by another test would count among the palettes here.
  void SetUp() override { PaletteVisibility::finalize(); }
  void TearDown() override { PaletteVisibility::finalize(); }

  static std::map<short, bool> values(const std::vector<short>& categories) {
    std::map<short, bool> out;
    for (short c : categories) out[c] = PaletteVisibility::instance().isVisible(c);
    return out;
  }
};

TEST_F(PaletteVisibilityService, HideAllAndShowAllSequences) {
  const std::vector<short> categories{59, 60, 61};
  // Category 60 starts hidden, which tells putting the earlier state back apart from simply
  // showing all three.
  const std::map<short, bool> start{{59, true}, {60, false}, {61, true}};
  const std::map<short, bool> hidden{{59, false}, {60, false}, {61, false}};
  const struct Case {
    const char* what;
    std::vector<char> steps;  // 'h' hideAll, 's' showAll
    std::map<short, bool> expected;
  } cases[] = {
      {"hide", {'h'}, hidden},
      {"hide then show", {'h', 's'}, start},
      {"hide twice then show: the first hide's values", {'h', 'h', 's'}, start},
      {"show without a hide", {'s'}, start},
      {"hide, show, show", {'h', 's', 's'}, start},
      {"hide, show, hide", {'h', 's', 'h'}, hidden},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Gives each case a new service, so a state remembered by a hide in one case cannot be put
    // back in the next.
    PaletteVisibility::finalize();
    PaletteVisibility& v = PaletteVisibility::instance();
    // A map keeps its elements in place as it grows, so the addresses registered below stay valid
    // while further windows are added.
    std::map<short, Counter> windows;
    for (const auto& [category, visible] : start) {
      v.source(category) = visible;
      // A source that no window follows does not count as shown. Without this the lone show-all
      // would find nothing showing and would show 60 as well.
      v.source(category).registerForChangeNotifications(&windows[category], false);
    }
    // In "hide twice" the second hide finds all three hidden; were it to remember that, the show
    // would bring nothing back.
    for (char step : c.steps) step == 'h' ? v.hideAll() : v.showAll();
    EXPECT_EQ(values(categories), c.expected);
  }
}

// Asking about a category that has no source gives false, for a negative id too, so callers need
// not check first.
TEST_F(PaletteVisibilityService, AnyVisibleAndUnknownCategories) {
  PaletteVisibility& v = PaletteVisibility::instance();
  EXPECT_FALSE(v.anyVisible()) << "no sources";
  EXPECT_FALSE(v.isVisible(59));
  Counter windows[2];
  v.source(59) = false;
  v.source(61) = false;
  // Registered so that the sources can count as shown; anyVisible is then false because of their
  // values, not for want of a window.
  v.source(59).registerForChangeNotifications(&windows[0], false);
  v.source(61).registerForChangeNotifications(&windows[1], false);
  EXPECT_FALSE(v.anyVisible());
  v.source(61) = true;
  EXPECT_TRUE(v.anyVisible());
  // A window held back for a reason of its own shows nothing, whatever its source says.
  v.setHeldBack([](short id) { return id == 61; });
  EXPECT_FALSE(v.anyVisible()) << "the only shown palette is held back";
  v.setHeldBack([](short id) { return id == 59; });
  EXPECT_TRUE(v.anyVisible()) << "another one held back";
  // Null takes the test away again.
  v.setHeldBack(nullptr);
  EXPECT_FALSE(v.isVisible(62)) << "no source of that category";
  EXPECT_FALSE(v.isVisible(-1));
}

TEST_F(PaletteVisibilityService, ListenersHearOnlyRealChanges) {
  PaletteVisibility& v = PaletteVisibility::instance();
  Counter shown, closed;
  // Set before the listener registers, so this change is not in its count.
  v.source(59) = true;
  v.source(59).registerForChangeNotifications(&shown, false);
  v.source(60).registerForChangeNotifications(&closed, false);
  // Category 59 goes from true to false and back, two changes. Category 60 is false at each step,
  // and writing the same value again must not reach its listener.
  v.hideAll();
  v.showAll();
  EXPECT_EQ(shown.told, 2) << "hidden, then shown again";
  EXPECT_EQ(closed.told, 0) << "it stayed hidden throughout";
}

// Finalizing detaches the listeners without a last notification, so a window is neither told of a
// change nor left pointing at a source that is gone.
TEST_F(PaletteVisibilityService, FinalizeLetsListenersGoUntold) {
  Counter listener;
  PaletteVisibility::instance().source(59).registerForChangeNotifications(&listener, false);
  PaletteVisibility::finalize();
  EXPECT_EQ(listener.getDataSource(), nullptr);
  EXPECT_EQ(listener.told, 0);
  // Asking for the instance after finalize makes a new service, which knows nothing of category
  // 59.
  EXPECT_FALSE(PaletteVisibility::instance().isVisible(59)) << "a fresh service";
}

}  // namespace
