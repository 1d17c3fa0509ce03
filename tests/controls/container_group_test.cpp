// Containers, group boxes and groups: the offsets and spacings they give their children and the
// sizes they take.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ControlsFixture.h"
#include "framework/Messages.h"
#include "framework/macwindows/MacContainer.h"
#include "framework/macwindows/MacGroup.h"
#include "platform/controls/GroupBoxView.h"

namespace Vonti::Tessary::Framework {
namespace {

using Attributes = std::map<std::string, std::string>;

// A child of a fixed size that remembers the messages it was sent.
class Box : public Object {
 public:
  // Sets its geometry directly instead of through attributes. Passing the parent on to Object
  // makes the box one of its children, so the tests can create one without keeping the pointer.
  Box(IFrameworkObject* parent, long w, long h, bool flows = true) : Object(parent) {
    width = w;
    height = h;
    x = y = 0;
    flowable = flows;
  }
  using Object::notify;
  // Records the message first and then lets Object handle it as usual. The using declaration above
  // keeps Object's other notify overloads visible, which this override would otherwise hide.
  void notify(const std::string& message, std::map<std::string, std::string>& parameters) override {
    messages.push_back(message);
    Object::notify(message, parameters);
  }
  std::vector<std::string> messages;
};

class Grouping : public ControlsTest {
 protected:
  // Runs preCreate and create but leaves postCreate to the caller, because a group measures its
  // children there and they have to be added first.
  template <class T>
  T* make(const std::string& element, IFrameworkObject* parent, Attributes attributes) {
    auto* made = dynamic_cast<T*>(ItemFactory::instance()->createObject(element, parent, attributes));
    made->preCreate();
    made->create();
    return made;
  }
};

TEST_F(Grouping, AContainerOffsetsAndSpacesByItsAttributes) {
  backend.resizeScreen(1440, 900);
  // Empty text leaves the attribute out. "true" and "default" stand for 14 and 7, plain numbers
  // are taken as they are, and "2u" gives 2 * 0.8 * 22 = 35.2, cut to 35.
  const struct {
    const char* indent;
    const char* spacing;
    long offset, space;
  } cases[] = {
      {"", "", 0, 0},
      {"true", "default", 14, 7},
      {"12", "3", 12, 3},
      {"2u", "", long(2 * 0.8f * 22), 0},
  };
  for (const auto& c : cases) {
    Attributes attributes{{"x", "5"}, {"y", "6"}};
    if (*c.indent) attributes["indent"] = c.indent;
    if (*c.spacing) attributes["spacing"] = c.spacing;
    auto* container = make<Mac::Container>("container", owner, attributes);
    EXPECT_EQ(container->getInitialOffsetX(), c.offset) << c.indent;
    EXPECT_EQ(container->getInitialOffsetY(), c.offset) << c.indent;
    EXPECT_EQ(container->getControlSpacingX(), c.space) << c.spacing;
    EXPECT_EQ(container->getControlSpacingY(), c.space) << c.spacing;
    // The container lends its window to its children.
    EXPECT_EQ(container->getWindowRef(), window);
    // The container has no control of its own, so code that walks the parents must expect null
    // here.
    EXPECT_EQ(container->getControlRef(), nullptr);
  }
}

TEST_F(Grouping, NestedContainersAddTheirPositions) {
  auto* outer = make<Mac::Container>("container", owner, {{"x", "10"}, {"y", "20"}});
  auto* inner = make<Mac::Container>("container", outer, {{"x", "3"}, {"y", "4"}});
  auto* box =
      make<Mac::GroupBox>("groupbox", inner, {{"x", "1"}, {"y", "2"}, {"width", "50"}, {"height", "40"}});
  // A child offset includes the object's own position as well as those of its ancestors: 10 + 3 +
  // 1 = 14 across and 20 + 4 + 2 = 26 down for the box.
  EXPECT_EQ(outer->getChildOffset(), Point(10, 20));
  EXPECT_EQ(inner->getChildOffset(), Point(13, 24));
  EXPECT_EQ(box->getChildOffset(), Point(14, 26));
  ASSERT_NE(box->getControlRef(), nullptr);
  EXPECT_EQ(box->getControlRef()->bounds(), (platform::Rect{14, 26, 50, 40}));
  // The new position is relative to the parent while the control's bounds are in window
  // coordinates: 13 + 2 = 15 and 24 + 3 = 27.
  box->moveAndSize(2, 3, 60, 30);
  EXPECT_EQ(box->getControlRef()->bounds(), (platform::Rect{15, 27, 60, 30}));
  // Without an extent the control keeps its size.
  box->moveAndSize(0, 0, kNotSet, kNotSet);
  EXPECT_EQ(box->getControlRef()->bounds(), (platform::Rect{13, 24, 60, 30}));
}

TEST_F(Grouping, AGroupBoxMadeByCodeKeepsItsDefaultsForMissingExtents) {
  // Width and height are judged separately: a zero or negative extent becomes 32, while a valid
  // one beside it is kept, as in 80 by -3.
  const struct {
    Rect rect;
    long width, height;
  } cases[] = {{Rect(0, 0, 0, 0), 32, 32}, {Rect(4, 5, 80, -3), 80, 32}, {Rect(4, 5, 70, 20), 70, 20}};
  for (const auto& c : cases) {
    auto* box = dynamic_cast<Mac::GroupBox*>(ItemFactory::instance()->createObject("groupbox", owner));
    std::wstring title = L"Options";
    // The flag passed as true comes back from getFlag() but does not make the view a primary box.
    box->create(c.rect, &title, true);
    EXPECT_EQ(box->getObjectRect().width, c.width);
    EXPECT_EQ(box->getObjectRect().height, c.height);
    EXPECT_EQ(box->getCaption(), L"Options");
    EXPECT_TRUE(box->getFlag());
    auto* view = dynamic_cast<platform::GroupBoxView*>(box->getControlRef());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->title(), "Options");
    EXPECT_FALSE(view->primary());
  }
}

TEST_F(Grouping, AGroupSizesItselfToItsFlowableChildren) {
  struct Child {
    long w, h;
    bool flows;
  };
  // Along the flow the sizes and gaps add up, across it the largest child counts: 20 + 30 + 40 =
  // 90 by 25. In the third case three children make two gaps, so 10 + 5 + 12 + 5 = 32, and the 99
  // is ignored. Without a flow the group stays at 0 by 0.
  const struct {
    const char* flow;
    long spacingX, spacingY;
    std::vector<Child> children;
    long width, height;
  } cases[] = {
      {"left-to-right", 0, 0, {{20, 10, true}, {30, 25, true}, {40, 15, true}}, 90, 25},
      {"right-to-left", 4, 0, {{20, 10, true}, {30, 25, true}}, 54, 25},
      // A child that does not flow adds no size but counts between the others.
      {"top-to-bottom", 0, 5, {{20, 10, true}, {30, 12, true}, {99, 99, false}}, 30, 32},
      {"", 3, 3, {{20, 10, true}}, 0, 0},
  };
  for (const auto& c : cases) {
    Attributes attributes{{"x", "7"}, {"y", "8"}};
    if (*c.flow) attributes["flow"] = c.flow;
    auto* group = make<Mac::Group>("group", owner, attributes);
    group->setControlSpacingX(c.spacingX);
    group->setControlSpacingY(c.spacingY);
    for (const Child& child : c.children) new Box(group, child.w, child.h, child.flows);
    // Comes after the spacings and the children are in place, since the size is worked out from
    // both here.
    group->postCreate();
    EXPECT_EQ(group->getObjectRect(), Rect(7, 8, c.width, c.height)) << c.flow;
  }
}

TEST_F(Grouping, AGroupTellsItsDescendantsWhenLoadedAndWhenItsParentResizes) {
  auto* group = make<Mac::Group>("group", owner, {{"width", "100"}, {"height", "50"}, {"border", "true"}});
  auto* inner = make<Mac::Container>("container", group, {});
  // A grandchild of the group, so a message that arrives here has passed through the container and
  // not just reached the direct children.
  auto* leaf = new Box(inner, 10, 10);
  group->postCreate();
  // Given its size, the group keeps it.
  EXPECT_EQ(group->getObjectRect().width, 100);
  EXPECT_EQ(group->getObjectRect().height, 50);
  EXPECT_EQ(leaf->messages, std::vector<std::string>{Messages::kGroup_FinishedLoading});
  // A resize of the parent sends the same message again, so a receiver must cope with getting it
  // more than once.
  group->onParentSizeChanged();
  EXPECT_EQ(leaf->messages.size(), 2u);
  EXPECT_EQ(leaf->messages.back(), Messages::kGroup_FinishedLoading);
  // The border is a primary box without a title that follows the group.
  auto* view = dynamic_cast<platform::GroupBoxView*>(group->getControlRef());
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->primary());
  EXPECT_TRUE(view->title().empty());
  group->moveAndSize(30, 40, 80, 20);
  EXPECT_EQ(view->bounds(), (platform::Rect{30, 40, 80, 20}));
  group->moveAndSize(31, 41, -1, 20);  // -1: the box keeps its size
  EXPECT_EQ(view->bounds(), (platform::Rect{31, 41, 80, 20}));
  // The leaf sits at (0, 0) and its container was given no position, so the result is the group's
  // own place.
  EXPECT_EQ(leaf->getLocationRelativeToObject(inner), Point(31, 41));
}

}  // namespace
}  // namespace Vonti::Tessary::Framework
