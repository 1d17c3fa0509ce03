// The creator's observer pair and brush controller: partners unhook themselves whichever goes
// first, a nested broadcast reaches the same list, a value message 0 reaches nobody; save scopes
// put the user's brush back once at the outermost close and keep listeners quiet meanwhile; the
// radius clamp and keepRadius.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "brushlab/BLBrushController.h"
#include "brushlab/BLMessages.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/VariantSwitch.h"

namespace {

// One received broadcast. The pointer is compared by address and is not followed, so a test may
// pass whatever object is handy as data.
struct Heard {
  int32_t message;
  void* data;
};

// Listener that keeps what it hears in order of arrival. It must outlive its checks but not its
// broadcasters, since either side unhooks itself when destroyed.
class Recorder : public BLListener {
 public:
  void listenToMessage(int32_t message, void* data) override {
    heard.push_back({message, data});
    // Runs after the push, so a broadcast started inside the hook is recorded behind the one that
    // caused it.
    if (onHear) onHear(message);
  }
  std::vector<Heard> heard;
  // A plain function pointer takes captureless lambdas only, so a hook must reach the controller
  // through its singleton.
  void (*onHear)(int32_t) = nullptr;
};

// Refresh flags passed to the build hook, one per call. They live in a function static because the
// hook is a plain function pointer and cannot capture the fixture; the fixture clears them before
// each test.
std::vector<bool>& builds() {
  static std::vector<bool> b;
  return b;
}

BrushDefinition Brush(float radius, float opacity) {
  BrushDefinition b;
  b.radius = radius;
  b.opacity = opacity;
  return b;
}

// The brush, the build hook and the controller are process-wide, so the fixture saves the first
// two in its initialiser list, before the body overwrites them, and puts them back in the
// destructor. Each test starts with radius 10 and opacity 0.5.
class BrushControllerTest : public ::testing::Test {
 protected:
  BrushControllerTest() : saved(bdef), hook(variant_switch_hooks().build_current_variant) {
    builds().clear();
    variant_switch_hooks().build_current_variant = [](bool refresh) { builds().push_back(refresh); };
    controller().resetForTests();
    // Assigned directly rather than through the controller, so that no build is recorded and the
    // listener starts with nothing heard.
    bdef = Brush(10, 0.5f);
    controller().addListener(&listener);
  }
  ~BrushControllerTest() override {
    controller().removeListener(&listener);
    controller().resetForTests();
    variant_switch_hooks().build_current_variant = hook;
    bdef = saved;
  }
  static BLBrushController& controller() { return BLBrushController::instance(); }

  BrushDefinition saved;
  void (*hook)(bool);
  Recorder listener;
};

TEST(BroadcasterTest, ListsFollowAddAndRemoveFirstOccurrence) {
  BLBroadcaster b;
  Recorder l;
  b.addListener(nullptr);
  b.removeListener(nullptr);
  b.addListener(&l);
  b.addListener(&l);
  // Null was ignored, and the repeated add made a second entry on both sides, so the single
  // broadcast below is heard twice.
  ASSERT_EQ(b.getListeners().size(), 2u);
  ASSERT_EQ(l.getBroadcasters().size(), 2u);
  int data = 0;
  b.broadcastMessage(9, &data);
  ASSERT_EQ(l.heard.size(), 2u);
  EXPECT_EQ(l.heard[0].message, 9);
  EXPECT_EQ(l.heard[0].data, &data);
  b.removeListener(&l);
  EXPECT_EQ(b.getListeners().size(), 1u);
  EXPECT_EQ(l.getBroadcasters().size(), 1u);
  b.removeListener(&l);
  b.removeListener(&l);  // no longer there: nothing changes
  EXPECT_TRUE(b.getListeners().empty());
  EXPECT_TRUE(l.getBroadcasters().empty());
}

TEST(BroadcasterTest, ValueMessageZeroReachesNobody) {
  BLBroadcaster b;
  Recorder l;
  b.addListener(&l);
  // No message has been set yet, so the value is still 0 and nothing is sent. The argument becomes
  // the listener's data once a message is set.
  b.broadcastValueMessage(&b);
  EXPECT_TRUE(l.heard.empty());
  b.setValueMessage(kBLMsgClearPad);
  b.broadcastValueMessage(&b);
  ASSERT_EQ(l.heard.size(), 1u);
  EXPECT_EQ(l.heard[0].message, kBLMsgClearPad);
  EXPECT_EQ(l.heard[0].data, &b);
}

TEST(BroadcasterTest, DestroyedListenerLeavesBothBroadcasters) {
  BLBroadcaster first, second;
  Recorder stays;
  {
    auto gone = std::make_unique<Recorder>();
    first.addListener(gone.get());
    first.addListener(&stays);
    second.addListener(gone.get());
  }
  // The destroyed listener stood ahead of the other in this list, so its own entry had to go and
  // the later one had to stay.
  EXPECT_EQ(first.getListeners(), std::vector<BLListener*>{&stays});
  EXPECT_TRUE(second.getListeners().empty());
  first.broadcastMessage(3, nullptr);  // would reach freed memory if the listener stayed
  EXPECT_EQ(stays.heard.size(), 1u);
}

TEST(BroadcasterTest, DestroyedBroadcasterIsForgotten) {
  Recorder l;
  BLBroadcaster stays;
  stays.addListener(&l);
  {
    BLBroadcaster gone;
    gone.addListener(&l);
  }
  // The broadcaster dies first here. Were its pointer left behind, the listener's own destructor
  // would later try to unhook from a dead object.
  EXPECT_EQ(l.getBroadcasters(), std::vector<BLBroadcaster*>{&stays});
}

TEST_F(BrushControllerTest, ThreeSetsInOneScopeRestoreOnceAndStayQuiet) {
  const BrushDefinition before = bdef;
  {
    BLStBrushState scope;
    controller().setCurrentBrush(Brush(4, 0.1f), false, 0);
    controller().setCurrentBrush(Brush(5, 0.2f), false, 0);
    controller().setCurrentBrush(Brush(6, 0.3f), false, 0);
    EXPECT_FLOAT_EQ(bdef.radius, 6);
    EXPECT_TRUE(controller().isSaved());
  }
  // The brush returns to the state before the first set: the radius goes 10, 4, 5, 6 and back to
  // 10, not to 5.
  EXPECT_FALSE(bdef != before);
  EXPECT_FALSE(controller().isSaved());
  EXPECT_EQ(builds(), (std::vector<bool>{false, false, false, false}));  // three sets and the close
  EXPECT_TRUE(listener.heard.empty());
}

TEST_F(BrushControllerTest, NestedScopesRestoreAtTheOuterClose) {
  const BrushDefinition before = bdef;
  // The return value is the depth before the call, so the outermost save gives 0 and the nested
  // one 1.
  EXPECT_EQ(controller().saveBrush(), 0);
  EXPECT_EQ(controller().saveBrush(), 1);
  controller().setCurrentBrush(Brush(3, 0.9f), false, 0);
  controller().restoreBrush();
  EXPECT_FLOAT_EQ(bdef.radius, 3);  // still the temporary brush
  controller().restoreBrush();
  EXPECT_FALSE(bdef != before);
  EXPECT_EQ(controller().getNesting(), 0);
  EXPECT_TRUE(listener.heard.empty());
}

TEST_F(BrushControllerTest, OutsideAScopeEverySetIsAUserChange) {
  controller().setCurrentBrush(Brush(8, 0.4f), false, 0);
  // The refresh flag is true for a user's change and false for sets and restores inside a scope.
  EXPECT_EQ(builds(), std::vector<bool>{true});
  ASSERT_EQ(listener.heard.size(), 1u);
  EXPECT_EQ(listener.heard[0].message, kBLMsgBrushChanged);
  EXPECT_EQ(listener.heard[0].data, nullptr);
  // A scope with no change in it puts nothing back.
  { BLStBrushState scope; }
  EXPECT_EQ(builds().size(), 1u);
  EXPECT_FLOAT_EQ(bdef.radius, 8);
}

// One call to setCurrentBrush and the radius it should leave, given a current radius of 10.
struct RadiusCase {
  float brushRadius;
  bool keepRadius;
  float maxRadius;
  float expected;
};

TEST_F(BrushControllerTest, RadiusClampAndKeep) {
  const RadiusCase cases[] = {
      {20, false, 7, 7},   // clamped
      {5, false, 7, 5},    // below the clamp
      {20, false, 0, 20},  // 0: no clamp
      {20, true, 7, 10},   // the current radius wins over brush and clamp
      {3, true, 0, 10},
  };
  for (RadiusCase const& c : cases) {
    // Each row needs the starting radius again, because the set of the row before has replaced it
    // and the keepRadius rows expect 10.
    bdef = Brush(10, 0.5f);
    controller().setCurrentBrush(Brush(c.brushRadius, 0.7f), c.keepRadius, c.maxRadius);
    EXPECT_FLOAT_EQ(bdef.radius, c.expected)
        << c.brushRadius << " keep " << c.keepRadius << " max " << c.maxRadius;
    // keepRadius holds back the radius alone; the other settings still come from the new brush.
    EXPECT_FLOAT_EQ(bdef.opacity, 0.7f);
  }
}

TEST_F(BrushControllerTest, CurrentBrushChangedOnlyOutsideScopes) {
  controller().currentBrushChanged();
  EXPECT_EQ(listener.heard.size(), 1u);
  {
    BLStBrushState scope;
    controller().currentBrushChanged();
  }
  // Still the one message from before the scope: neither the call inside it nor its close added
  // another.
  EXPECT_EQ(listener.heard.size(), 1u);
}

TEST_F(BrushControllerTest, ListenerMayChangeTheBrushWhileHearing) {
  // A tab that hears a grid click sets the brush: a nested message 3 goes to the same list.
  Recorder tab;
  tab.onHear = [](int32_t message) {
    // The test on the message ends the recursion: the nested brush change comes back to this same
    // hook, which then does nothing.
    if (message == kBLMsgGridItem) BLBrushController::instance().setCurrentBrush(Brush(2, 1), true, 0);
  };
  controller().addListener(&tab);
  controller().broadcastMessage(kBLMsgGridItem, nullptr);
  controller().removeListener(&tab);
  // The fixture's listener was added first, so it hears the grid click before the tab reacts, and
  // then the nested change.
  ASSERT_EQ(listener.heard.size(), 2u);
  EXPECT_EQ(listener.heard[0].message, kBLMsgGridItem);
  EXPECT_EQ(listener.heard[1].message, kBLMsgBrushChanged);  // the nested one
  EXPECT_EQ(tab.heard.size(), 2u);
  EXPECT_FLOAT_EQ(bdef.radius, 10);
  EXPECT_FLOAT_EQ(bdef.opacity, 1);
}

}  // namespace
