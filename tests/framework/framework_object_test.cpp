// Framework objects: the attributes every element may carry, the create cycle with its data-source
// bindings, the tree and its ownership, messages down the tree, tool tips and picture paths.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "FrameworkProbe.h"
#include "ScopedRestore.h"
#include "ScreenOf.h"
#include "framework/BundleResources.h"
#include "framework/DataSource.h"
#include "framework/FrameworkHost.h"
#include "framework/FrameworkObject.h"
#include "framework/Messages.h"
#include "framework/PaletteProxy.h"
#include "framework/StringTable.h"
#include "TestPaths.h"

namespace {

using namespace Vonti::Tessary::Framework;
using Attributes = std::map<std::string, std::string>;

// Applies the attributes and stops there: neither preCreate nor create has run, so no position is
// filled in and no data source is bound. Taking the map by value lets a caller pass a braced list
// and still gives initializeAttributes a variable of its own.
std::unique_ptr<Probe> Made(Attributes attributes) {
  auto probe = std::make_unique<Probe>(nullptr);
  probe->initializeAttributes(attributes);
  return probe;
}

class ObjectAttributes : public WithScreen {
 protected:
  // Puts the fixture's own screen in use, so lengths given in per cent are worked out from 1280
  // and not from the machine that runs the test.
  void SetUp() override { use(&screen); }
  ScreenOf screen{1280, 1000, 0};
};

TEST_F(ObjectAttributes, WithoutAttributesNothingIsSetUntilPreCreateGivesThePosition) {
  auto probe = Made({});
  EXPECT_EQ(probe->getObjectRect(), Rect(kNotSet, kNotSet, kNotSet, kNotSet));
  // Fills in the missing position with 0, 0. The width and height stay kNotSet, so code that reads
  // the rectangle after this step must still expect an unset size.
  probe->preCreate();
  // The base class has no default size.
  EXPECT_EQ(probe->getObjectRect(), Rect(0, 0, kNotSet, kNotSet));
  EXPECT_EQ(probe->getOffsets(), (Point{kNotSet, kNotSet}));
  EXPECT_EQ(int(probe->getTextAlignment()), 17);  // left, ellipsis
  EXPECT_EQ(probe->getControlSize(), Object::kSizeNormal);
  EXPECT_EQ(probe->getFlowWeight(), 1.0f);
  EXPECT_EQ(probe->getFlowRetryCount(), 20);
  EXPECT_TRUE(probe->isEnabled());
  EXPECT_FALSE(probe->getInitialVisibility());
}

// Words are found anywhere in the value; "fill" only as the whole value.
TEST_F(ObjectAttributes, AnchorAndDockWordsAreFoundBySubstring) {
  // The numbers are sums of bits, and the two attributes do not share them all. Top is 1 and left
  // is 2 in both, but bottom and right are 4 and 8 for an anchor and 8 and 4 for a dock. "left
  // right" is thus 2 + 8 = 10 as an anchor and 2 + 4 = 6 as a dock.
  const struct {
    const char* value;
    unsigned int anchor, dock;
  } cases[] = {
      {"top left", 3, 3}, {"lefttop", 3, 3},   {"fill", 0, 15},     {"fill top", 1, 1}, {"bottom", 4, 8},
      {"right", 8, 4},    {"h-center", 16, 0}, {"v-center", 32, 0}, {"", 0, 0},         {"left right", 10, 6},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Made({{"anchor", c.value}})->getAnchorStyle(), c.anchor) << "anchor " << c.value;
    EXPECT_EQ(Made({{"dock", c.value}})->getDockStyle(), c.dock) << "dock " << c.value;
  }
}

TEST_F(ObjectAttributes, FlowNamesAreMatchedWhole) {
  // The comparison is exact, so a capital letter or a trailing space is enough to give kFlowNone.
  const struct {
    const char* value;
    Object::FlowDirection flow;
  } cases[] = {
      {"left-to-right", Object::kFlowLeftToRight},
      {"top-to-bottom", Object::kFlowTopToBottom},
      {"counter-clockwise", Object::kFlowCounterClockwise},
      {"clockwise", Object::kFlowClockwise},
      {"auto", Object::kFlowAutomatic},
      {"equal-vertical", Object::kFlowEqualVertical},
      {"equal-horizontal", Object::kFlowEqualHorizontal},
      {"fill", Object::kFlowFill},
      {"right-to-left", Object::kFlowRightToLeft},
      {"Clockwise", Object::kFlowNone},
      {"clockwise ", Object::kFlowNone},
      {"", Object::kFlowNone},
  };
  for (const auto& c : cases) EXPECT_EQ(Made({{"flow", c.value}})->getFlowDirection(), c.flow) << c.value;
}

// The circle's settings count only for the circular flows; the angle keeps its sign.
TEST_F(ObjectAttributes, CircularSettingsAndTheStartAngleRemainder) {
  // The angle is the remainder after division by 360 and takes the sign of the value: -450 gives
  // -90, and 725 gives 5. Text without a number gives 0 for the angle and leaves the divisions at
  // 1, while "3x" is read as 3.
  const struct {
    const char* flow;
    const char* angle;
    const char* divisions;
    short startAngle, expectedDivisions;
    bool sizesChildren;
  } cases[] = {
      {"clockwise", "-450", "6", -90, 6, true},       {"clockwise", "725", "", 5, 1, true},
      {"counter-clockwise", "90", "3x", 90, 3, true}, {"clockwise", "east", "", 0, 1, true},
      {"left-to-right", "45", "6", 0, 1, false},
  };
  for (const auto& c : cases) {
    auto probe = Made(
        {{"flow", c.flow}, {"start-angle", c.angle}, {"divisions", c.divisions}, {"radius-factor", "0.5"}});
    EXPECT_EQ(probe->getCircularFlow().startAngle, c.startAngle) << c.flow << " " << c.angle;
    EXPECT_EQ(probe->getCircularFlow().divisions, c.expectedDivisions) << c.flow << " " << c.angle;
    // 0.3 is the value without the attribute. The left-to-right row shows it although "0.5" was
    // given.
    EXPECT_EQ(probe->getCircularFlow().radiusFactor, c.sizesChildren ? 0.5 : 0.3) << c.flow;
    EXPECT_EQ(probe->doChildrenSizeToContainer(), c.sizesChildren) << c.flow;
  }
  // Outside the circular flows the attribute decides, and it takes the exact word "true".
  EXPECT_TRUE(Made({{"auto-size-children", "true"}})->doChildrenSizeToContainer());
  EXPECT_FALSE(Made({{"auto-size-children", "yes"}})->doChildrenSizeToContainer());
}

TEST_F(ObjectAttributes, StyleVisibleAndEnabledTakeOnlyTheirExactWords) {
  // "small toolbox" is one name and not two words to be found separately. A value that matches no
  // name as a whole, such as "mini normal", gives the normal size.
  const struct {
    const char* style;
    Object::ControlSizes size;
  } styles[] = {
      {"small toolbox", Object::kSizeSmall}, {"toolbox", Object::kSizeToolbox},
      {"mini", Object::kSizeMini},           {"size-to-fit", Object::kSizeToFit},
      {"mini normal", Object::kSizeNormal},  {"huge", Object::kSizeNormal},
  };
  for (const auto& c : styles) EXPECT_EQ(Made({{"style", c.style}})->getControlSize(), c.size) << c.style;

  // The two switches have opposite defaults. Visibility is off unless the value is exactly "true",
  // and enabling is on unless it is exactly "false", so "True" and "no" change neither.
  const struct {
    const char* value;
    bool initiallyVisible, enabled;
  } switches[] = {
      {nullptr, false, true}, {"true", true, true},    {"True", false, true},
      {"no", false, true},    {"false", false, false},
  };
  for (const auto& c : switches) {
    Attributes attributes;
    // A null value leaves both attributes out of the map, which is the case of an element that
    // does not mention them.
    if (c.value) attributes = {{"visible", c.value}, {"enabled", c.value}};
    auto probe = Made(attributes);
    const std::string shown = c.value ? c.value : "(missing)";
    EXPECT_EQ(probe->getInitialVisibility(), c.initiallyVisible) << shown;
    EXPECT_EQ(probe->isEnabled(), c.enabled) << shown;
    // The object is shown here and not while its attributes are read, so the count of shows is
    // checked after this call.
    probe->postCreate();
    EXPECT_EQ(probe->shows, c.initiallyVisible ? 1 : 0) << shown;
  }
}

TEST_F(ObjectAttributes, NumbersAreReadFromTheStartOfTheText) {
  const struct {
    const char* weight;
    float flowWeight;
    const char* retry;
    long retries;
  } cases[] = {{"2.5", 2.5f, "7", 7}, {"3px", 3.0f, "4 tries", 4}, {"heavy", 1.0f, "many", 20}};
  // Digits at the start count and the rest is ignored, so "3px" is 3. Text that does not start
  // with a number leaves the defaults, 1.0 and 20.
  for (const auto& c : cases) {
    auto probe = Made({{"weight", c.weight}, {"flow-retry", c.retry}});
    EXPECT_EQ(probe->getFlowWeight(), c.flowWeight) << c.weight;
    EXPECT_EQ(probe->getFlowRetryCount(), c.retries) << c.retry;
  }
}

TEST_F(ObjectAttributes, LengthsPadsNamesAndTextStyle) {
  auto probe = Made({{"x", "10"},
                     {"y", "2in"},
                     {"width", "5%w"},
                     {"height", "40"},
                     {"offset-x", "12"},
                     {"pad-left", "5"},
                     {"pad-top", "data-source:no-such-pad"},
                     {"update-category", "Brush Size"},
                     {"function", "size_changeproc"},
                     {"data-source", "current-color"},
                     {"content-source", "texture-image-source"},
                     {"text-style", "right;v-center;"}});
  // 2 inches at 96 dots per inch; 5 per cent of 1280.
  EXPECT_EQ(probe->getObjectRect(), Rect(10, 192, 64, 40));
  // The two offsets are independent: giving offset-x does not turn the missing offset-y into 0.
  EXPECT_EQ(probe->getOffsets(), (Point{12, kNotSet}));
  EXPECT_EQ(probe->getPad(0), 5);
  EXPECT_EQ(probe->getPad(1), 0);
  EXPECT_EQ(probe->getPad(2), 0);  // bound, not given: stays until the source is found
  EXPECT_EQ(probe->getUpdateCategory(), "Brush Size");
  EXPECT_EQ(probe->getFunction(), "size_changeproc");
  EXPECT_EQ(probe->getDataSourceName(), "current-color");
  EXPECT_EQ(probe->getContentSourceName(), "texture-image-source");
  // Merged: right replaces left, the ellipsis stays, the vertical centre joins.
  EXPECT_EQ(int(probe->getTextAlignment()),
            TextAlignment::kRight | TextAlignment::kEllipsis | TextAlignment::kVCenter);
}

TEST(ObjectCaptions, KeysComeFromTheStringTableAndOtherTextStands) {
  // The folder is set before the table is finalized, so that the next lookup reads the table from
  // the test data. The last two lines undo both for the tests that follow.
  SetBundleResourceFolder(TestDataDir() + "/ui");
  String::Table::finalize();
  auto probe = Made({{"caption", "Captions|Brushes"}, {"tool-tip", "Paint with the presets"}});
  // "Captions|Brushes" is looked up as category and key. The tool tip has no bar and is taken as
  // the text itself.
  EXPECT_EQ(probe->getCaption(), L"Preset brushes");
  EXPECT_EQ(probe->getTooltip(), L"Paint with the presets");
  SetBundleResourceFolder("");
  String::Table::finalize();
}

// Sources registered for one case, leaving the registry when it ends.
class Bound : public ObjectAttributes {
 protected:
  // A source enters the registry under its name when it is constructed, so the attributes can
  // refer to these by text alone.
  DataSource<bool> shown{"probe-visible", true};
  DataSource<bool> usable{"probe-enabled", false};
  DataSource<long> pad{"probe-pad", 9};
  DataSource<short> value{"probe-value", 4};
  // Saves the palette hooks and puts them back after each case, so a test may install its own
  // without clearing them.
  ScopedRestore<PaletteProxyHooks> proxies{palette_proxy_hooks()};
};

TEST_F(Bound, CreateBindsTheTaggedAttributesAndTheDataSource) {
  Probe parent(nullptr);
  parent.moveAndSize(0, 0, 200, 100);
  // The parent owns the child and deletes it, so the test must not delete it, although the parent
  // itself lives on the stack.
  auto* child = new Probe(&parent);
  Attributes attributes{{"visible", "data-source:probe-visible"},
                        {"enabled", "data-source:probe-enabled"},
                        {"pad-left", "data-source:probe-pad"},
                        {"anchor", "left"},
                        {"width", "20"},
                        {"height", "10"},
                        {"data-source", "probe-value"}};
  // The order is fixed: the attributes supply the source names, preCreate settles the position,
  // and create looks the names up and binds them.
  child->initializeAttributes(attributes);
  child->preCreate();
  child->create();
  // Each binding ran at once with the source's value.
  EXPECT_EQ(child->sourceChanges, 1);
  EXPECT_EQ(child->positionChanges, 1);
  EXPECT_EQ(child->getPad(0), 9);
  EXPECT_TRUE(child->getVisibility());
  EXPECT_FALSE(child->isEnabled());
  EXPECT_TRUE(value.isRegistered(child));

  // The parent may already have laid out its children while the child was created, so the check is
  // made against the count at this point.
  const int flowsBefore = parent.flows;
  shown = false;  // the parent closes the gap
  EXPECT_FALSE(child->getVisibility());
  EXPECT_EQ(parent.flows, flowsBefore + 1);
  shown = true;
  usable = true;
  EXPECT_TRUE(child->getVisibility());
  EXPECT_TRUE(child->isEnabled());
  pad = 4;
  EXPECT_EQ(child->getPad(0), 4);
  EXPECT_EQ(child->positionChanges, 2);
  value = 5;
  EXPECT_EQ(child->sourceChanges, 2);

  // With a bound visibility the request is written into the source, and the child is hidden by the
  // notification that follows. Other listeners of that source would see the change too.
  child->makeInvisible();  // through the visibility source
  EXPECT_FALSE(shown.getValue());
  EXPECT_FALSE(child->getVisibility());
}

TEST_F(Bound, NamesThatAreNotRegisteredLeaveTheObjectAsItsAttributesMadeIt) {
  auto probe = Made({{"visible", "data-source:nothing-here"},
                     {"data-source", "nothing-either"},
                     {"pad-top", "data-source:none"}});
  probe->preCreate();
  probe->create();
  EXPECT_EQ(probe->sourceChanges, 0);
  EXPECT_EQ(probe->positionChanges, 0);
  EXPECT_TRUE(probe->getVisibility());
  // Hiding goes through the source alone, so without one the object stays visible. hide() is the
  // direct way and needs no source.
  probe->makeInvisible();  // no source: nothing happens
  EXPECT_TRUE(probe->getVisibility());
}

// A category and a procedure make the object a palette proxy's listener instead of the source's.
TEST_F(Bound, ACategoryAndAProcedureGoThroughThePaletteHooks) {
  // The hook functions below capture nothing and can use this record because it is static. A
  // static also survives a repeated run of the test, hence the reset before use.
  static struct {
    std::string function;
    short category = 0;
    int links = 0;
  } seen;
  seen = {};
  auto probe = Made(
      {{"update-category", "Brush Size"}, {"function", "size_changeproc"}, {"data-source", "probe-value"}});
  // Even without hooks the object does not fall back to its data source: probe-value is
  // registered, yet no change is reported.
  probe->create();  // nothing installed: unbound
  EXPECT_EQ(probe->sourceChanges, 0);
  EXPECT_EQ(probe->getPaletteProxy(), nullptr);

  palette_proxy_hooks().category_number = [](const std::string& name) -> short {
    return name == "Brush Size" ? 42 : -1;
  };
  // Returning the existing proxy, null here, leaves the object without one. The test looks at the
  // arguments passed, not at a working proxy.
  palette_proxy_hooks().link = [](Object&, PaletteObjectProxy* existing, const std::string& function,
                                  short category, PaletteProxyType) {
    seen.function = function;
    seen.category = category;
    ++seen.links;
    return existing;
  };
  probe->create();
  EXPECT_EQ(seen.links, 1);
  EXPECT_EQ(seen.function, "size_changeproc");
  EXPECT_EQ(seen.category, 42);
  EXPECT_EQ(probe->sourceChanges, 0);  // the source is not bound beside the proxy
}

TEST(ObjectTree, AParentOwnsItsSubtreeAndRemovingLeavesTheChild) {
  // The count is shared by all probes, including those of earlier tests, so it starts again from
  // zero.
  Probe::deleted() = 0;
  auto* root = new Probe(nullptr);
  auto* a = new Probe(root);
  auto* b = new Probe(root);
  // No pointer is kept, because a and b own these children and delete them with themselves.
  new Probe(a);
  new Probe(b);
  EXPECT_EQ(root->getChildren().size(), 2u);
  EXPECT_EQ(a->getParentPtr(), root);
  EXPECT_EQ(a->getParent<Object>(), root);

  root->removeChild(b);
  // Removing null is allowed and changes nothing, as the list checked next still holds a.
  root->removeChild(nullptr);
  EXPECT_EQ(root->getChildren(), std::list<IFrameworkObject*>{a});
  delete root;
  EXPECT_EQ(Probe::deleted(), 3);  // the root, a and a's child; b was taken out
  // Once removed, b belongs to the caller, who has to delete it. Its own child goes with it, which
  // takes the count from 3 to 5.
  delete b;
  EXPECT_EQ(Probe::deleted(), 5);
}

TEST_F(ObjectAttributes, MessagesGoDownTheTreeAndLoadingShowsTheInitiallyVisible) {
  Probe root(nullptr);
  root.moveAndSize(0, 0, 100, 100);
  auto* shownAtLoad = new Probe(&root);
  Attributes attributes{{"visible", "true"}, {"anchor", "right"}, {"width", "10"}, {"height", "10"}};
  shownAtLoad->initializeAttributes(attributes);
  auto* hidden = new Probe(shownAtLoad);
  hidden->hide();

  // An ordinary message passes through the child to the grandchild and shows nothing on its way.
  root.notify("drawer-toggle");
  EXPECT_EQ(shownAtLoad->shows, 0);
  EXPECT_EQ(hidden->messages, std::vector<std::string>{"drawer-toggle"});

  root.moveAndSize(0, 0, 300, 100);  // the child re-anchors only when told
  // Still unset, since preCreate was not called for this child and resizing the parent does not
  // lay it out.
  EXPECT_EQ(shownAtLoad->getObjectRect().x, kNotSet);
  root.notify(Messages::kApplication_FinishedLoading);
  EXPECT_EQ(shownAtLoad->shows, 1);
  // Anchored to the right of a parent 300 wide and itself 10 wide, the child starts at 300 - 10 =
  // 290.
  EXPECT_EQ(shownAtLoad->getObjectRect().x, 290);
  // This probe has no "visible" attribute, so the loading message reaches it without showing it.
  EXPECT_FALSE(hidden->getVisibility());
  EXPECT_EQ(hidden->messages.back(), "application-loaded");
}

TEST_F(ObjectAttributes, ATooltipAttachesItsControlAndPicturesLieInTheInterfaceFolder) {
  Probe probe(nullptr);
  // An empty text does not attach the tool tip control. The first real text does, with the probe
  // as its owner.
  probe.setTooltip(L"");
  EXPECT_FALSE(probe.getTooltipCtrl().isAttached());
  probe.setTooltip(L"Grain");
  EXPECT_EQ(probe.getTooltipCtrl().getOwner(), &probe);
  EXPECT_EQ(probe.getTooltipCtrl().getText(), L"Grain");

  EXPECT_EQ(Object::getImagePath("brush.png"), L"");  // no interface folder
  // The path is built from this hook at each call, so the same name that gave an empty path above
  // now gives a full one.
  framework_host_hooks().interface_folder = [] { return std::string("/opt/jot/interface"); };
  EXPECT_EQ(Object::getImagePath("brush.png"), L"/opt/jot/interface/Images/brush.png");
  EXPECT_EQ(Object::getImagePath(L"é.png"), L"/opt/jot/interface/Images/é.png");
}

}  // namespace
