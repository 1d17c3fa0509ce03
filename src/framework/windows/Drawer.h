#pragma once
// A drawer (element "drawer"): a panel that slides out sideways from its parent frame, such as
// the brush drawer. Closed, a narrow strip stays visible; open, it has its full width. A Boolean
// data source holds the state: setting it opens or closes the drawer. This portable half keeps
// the state, the two widths, the open/close button's tool tip and the messages; the window-
// system twin (mac/MacDrawer.h) adds the window, the slide and the drawing.

#include <map>
#include <memory>
#include <string>

#include "framework/DataSource.h"
#include "framework/FrameworkObject.h"

namespace Vonti::Tessary::Framework {

class Drawer : public Object {
 public:
  static constexpr long kDefaultClosedWidth = 51;

  explicit Drawer(IFrameworkObject* parent);
  ~Drawer() override;

  // "state" ("open"), "animation-time" (ms) and "closed-width"; the width read is the open one.
  void initializeAttributes(std::map<std::string, std::string>& attributes) override;
  // A Boolean source opens (true) or closes the drawer, refreshes the tool tip and sends the
  // drawer itself "drawer-toggle"; other sources are ignored.
  void onSourceChanged(const IDataSource* source) override;
  using Object::notify;
  // "application-loaded": shows an initially visible drawer and sets the tool tip.
  void notify(const std::string& message, std::map<std::string, std::string>& parameters) override;

  // Nothing when the drawer is in that state already.
  virtual void open() = 0;
  virtual void close() = 0;
  virtual long getClosedWidth() const { return closedWidth; }

  // The open/close button's tool tip source ("drawer-open-close-button-tooltip") for the state.
  void updateTooltip();

  bool isOpened() const { return isOpen; }
  long getOpenWidth() const { return openWidth; }
  long getAnimationTime() const { return animationTime; }

 protected:
  bool isOpen = false;
  long animationTime = 0;  // ms
  long closedWidth = 50;
  long openWidth = 366;

 private:
  // Made by the first drawer when no source of that name is there yet.
  std::unique_ptr<DataSource<std::wstring>> ownTooltipSource;
};

}  // namespace Vonti::Tessary::Framework
