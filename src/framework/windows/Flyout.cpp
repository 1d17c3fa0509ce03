/*
 * Lets one button in the parent stand for a set of member buttons and keeps the two in step.
 * Attributes are read first, create then makes the button and hides the flyout, and postCreate
 * needs the finished children to pick the default look, work out the size and lay them out. After
 * that a hold on the button toggles the flyout, and a change of the bound source copies the
 * matching member's look and hides it.
 */
#include "framework/windows/Flyout.h"

#include <algorithm>
#include <sstream>

#include "framework/ItemFactory.h"
#include "framework/controls/Button.h"
#include "kvcore/strings/KVStringUTF8.h"

namespace Vonti::Tessary::Framework {
namespace {

// An absent, empty or unreadable value leaves the field at its default. Reading stops at the first
// character that does not fit, so "12px" gives 12.
template <class N>
void readWhenGiven(std::map<std::string, std::string>& attributes, const char* name, N& field) {
  const auto it = attributes.find(name);
  if (it == attributes.end() || it->second.empty()) return;
  std::istringstream in(it->second);
  N value{};
  if (in >> value) field = value;
}

}  // namespace

void Flyout::initializeAttributes(std::map<std::string, std::string>& attributes) {
  Object::initializeAttributes(attributes);
  readWhenGiven(attributes, "flyout-width", flyoutWidth);
  readWhenGiven(attributes, "flyout-height", flyoutHeight);
  readWhenGiven(attributes, "hold-time", holdTime);
  readWhenGiven(attributes, "default", defaultMember);
  if (flowDirection == kFlowNone) flowDirection = kFlowLeftToRight;
}

void Flyout::create() {
  // The factory may give no button; the pointer is then null, and the later uses test for that.
  flyoutButton = dynamic_cast<Button*>(ItemFactory::instance()->createObject("button", getParentPtr()));
  if (flyoutButton) {
    flyoutButton->setControlSize(kSizeToolbox);
    // At the flyout's own place when the description gives one; otherwise the parent's flow
    // places it.
    flyoutButton->create(Rect(x, y, kNotSet, kNotSet), Button::Iconic, nullptr, false);
    flyoutButton->clickAndHoldEvent().registerForEvent(this, nullptr);
    flyoutButton->setOverlayImage(kFlyoutOverlayImage);
    flyoutButton->setHoldTime(holdTime);
  }
  if (!updateCategory.empty()) {
    auto number = palette_proxy_hooks().category_number;
    // Without the hook the proxy gets category number -1.
    createPaletteProxyObject(std::string(), number ? number(updateCategory) : short(-1),
                             PaletteProxyType::kShort);
  }
  Object::create();
  hide();
}

void Flyout::postCreate() {
  // A default below 0 or past the last child leaves the button with its own look. The sign is
  // tested first because the cast would turn a negative number into a huge one.
  if (flyoutButton && defaultMember >= 0 && std::size_t(defaultMember) < children.size()) {
    auto member = std::next(children.begin(), defaultMember);
    if (auto* button = dynamic_cast<Button*>(*member)) button->copyAttributesTo(flyoutButton);
  }
  if (flyoutWidth == 0 || flyoutHeight == 0) {
    for (IFrameworkObject* member : children) {
      const Rect r = member->getObjectRect();
      flyoutHeight = std::max(flyoutHeight, r.height);
      // With both sizes at 0, three members of 48 by 40 give 3 * (48 + 3) + 2 * 3 = 159 wide and
      // 40 + 2 * 3 = 46 high.
      flyoutWidth += r.width + getControlSpacingX();
    }
    flyoutWidth += 2 * getControlSpacingX();
    flyoutHeight += 2 * getInitialOffsetY();
  }
  flow();
}

void Flyout::onSourceChanged(const IDataSource* source) {
  const auto* number = dynamic_cast<const DataSource<short>*>(source);
  const auto* text = dynamic_cast<const DataSource<TKVStringUTF8>*>(source);
  // A source of another type returns here and so leaves an open flyout open.
  if (!number && !text) return;
  for (IFrameworkObject* child : children) {
    auto* member = dynamic_cast<Button*>(child);
    if (!member) continue;  // only buttons stand for commands
    const bool matches = number ? member->getCommandID() == number->getValue()
                                : TKVStringUTF8(member->getCommand().c_str()) == text->getValue();
    if (!matches) continue;
    if (flyoutButton) {
      member->copyAttributesTo(flyoutButton);
      flyoutButton->invalidate();
    }
    break;
  }
  hide();
}

void Flyout::onClickAndHold(const Object*) {
  if (!getVisibility()) {
    // Put at its stored place and size while still hidden, so that it appears there.
    moveAndSize(x, y, width, height);
    show();
  } else {
    hide();
  }
}

}  // namespace Vonti::Tessary::Framework
