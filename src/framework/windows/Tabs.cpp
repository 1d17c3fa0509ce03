/*
 * Hands a short source's value to setSelectedTab and moves the tabs to their stored position after
 * a parent resize.
 */
#include "framework/windows/Tabs.h"

namespace Vonti::Tessary::Framework {

void Tabs::onParentSizeChanged() {
  Object::onParentSizeChanged();
  move(x, y);
}

void Tabs::onSourceChanged(const IDataSource* source) {
  if (const auto* selected = dynamic_cast<const DataSource<short>*>(source))
    setSelectedTab(selected->getValue());
}

}  // namespace Vonti::Tessary::Framework
