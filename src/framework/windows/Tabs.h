#pragma once
// The category tabs (element "tabs"): one icon tab for every brush category of the current
// library along the top of a framed content area. The tabs mirror the category selector: their
// number, order, icons and names come from it, the selected tab is its selected category, and a
// click on a tab selects that category there. The portable half follows a short data source for
// the selected tab; the twin (mac/MacTabs.h) draws the strip and takes the pointer.

#include "framework/FrameworkObject.h"

namespace Vonti::Tessary::Framework {

class Tabs : public Object {
 public:
  explicit Tabs(IFrameworkObject* parent) : Object(parent) {}

  // Placed again, at its own place.
  void onParentSizeChanged() override;
  // A short source: its value is the selected tab; other sources are ignored.
  void onSourceChanged(const IDataSource* source) override;
  virtual void setSelectedTab(short index) = 0;
};

}  // namespace Vonti::Tessary::Framework
