/*
 * Opens or closes a drawer when a boolean source changes and keeps a tooltip text, shared by name
 * through the registry, in step with it. The attributes supply the starting state and widths. Each
 * change then runs open or close, the tooltip update and a toggle message, in that order.
 */
#include "framework/windows/Drawer.h"

#include "framework/AttributeText.h"
#include "framework/DataSourceNames.h"
#include "framework/Messages.h"
#include "framework/StringTable.h"

namespace Vonti::Tessary::Framework {

Drawer::Drawer(IFrameworkObject* parent) : Object(parent) {
  width = closedWidth;
  // A source already registered under this name is used as it is; otherwise the drawer makes one
  // and owns it.
  if (!DataSourceRegistry::instance().find(DataSourceNames::kDrawerOpenCloseButtonTooltip))
    ownTooltipSource =
        std::make_unique<DataSource<std::wstring>>(DataSourceNames::kDrawerOpenCloseButtonTooltip, L"");
}

Drawer::~Drawer() = default;

void Drawer::initializeAttributes(std::map<std::string, std::string>& attributes) {
  Object::initializeAttributes(attributes);
  isOpen = Attribute(attributes, "state") == "open";
  ReadNumber(Attribute(attributes, "animation-time"), animationTime);
  closedWidth = kDefaultClosedWidth;
  ReadNumber(Attribute(attributes, "closed-width"), closedWidth);
  // Takes the width as it stands after the base class has read the attributes, so that call must
  // come first.
  openWidth = width;
}

void Drawer::onSourceChanged(const IDataSource* source) {
  const auto* state = dynamic_cast<const DataSource<bool>*>(source);
  // A source of another type than bool changes nothing and sends no message.
  if (!state) return;
  std::string action;
  if (state->getValue()) {
    open();
    action = "open";
  } else {
    close();
    action = "close";
  }
  // The text is chosen by isOpen, so this follows open or close.
  updateTooltip();
  std::map<std::string, std::string> parameters{{Messages::kDrawer_Toggle, action}};
  notify(Messages::kDrawer_Toggle, parameters);
}

void Drawer::notify(const std::string& message, std::map<std::string, std::string>& parameters) {
  if (message == Messages::kApplication_FinishedLoading) {
    if (getInitialVisibility()) show();
    updateTooltip();
  }
  Object::notify(message, parameters);
}

void Drawer::updateTooltip() {
  auto* source = dynamic_cast<DataSource<std::wstring>*>(
      DataSourceRegistry::instance().find(DataSourceNames::kDrawerOpenCloseButtonTooltip));
  if (!source) return;
  const std::wstring text = String::Table::instance().getString(
      L"Toolbox Tooltips", isOpen ? L"Close Brush Drawer" : L"Open Brush Drawer");
  source->setValue(text);
  // Listeners hear of it even when the text stays.
  source->notify();
}

}  // namespace Vonti::Tessary::Framework
