#include "framework/controls/ControlCreators.h"

#include "framework/ItemFactory.h"
#include "framework/controls/Badge.h"
#include "framework/controls/DebugLines.h"
#include "framework/controls/ImageListControl.h"
#include "framework/mac/MacButton.h"
#include "framework/mac/MacCustomWindow.h"
#include "framework/mac/MacContainer.h"
#include "framework/mac/MacDialog.h"
#include "framework/mac/MacGroup.h"

namespace Vonti::Tessary::Framework {
namespace {

// A creator that does not register itself: the factory asks for these by name each time it is
// made, so a factory made anew (after `finalize`) knows them too.
template <class T>
class ControlCreator final : public IObjectCreator {
 public:
  constexpr ControlCreator() = default;
  IFrameworkObject* create(IFrameworkObject* parent) override { return new T(parent); }
};

ControlCreator<Mac::Button> gButton;
ControlCreator<Badge> gBadge;
ControlCreator<WindowDebugLines> gWindowDebugLines;
ControlCreator<ButtonDebugLines> gButtonDebugLines;
ControlCreator<Mac::CustomWindow> gCustomWindow;
ControlCreator<Mac::Container> gContainer;
ControlCreator<Mac::GroupBox> gGroupBox;
ControlCreator<Mac::Group> gGroup;
ControlCreator<ImageListControl> gImageList;
ControlCreator<Mac::Dialog> gDialog;

}  // namespace

void registerControlCreators() {
  ItemFactory::registerObject("button", &gButton);
  ItemFactory::registerObject("badge", &gBadge);
  ItemFactory::registerObject("window-debug-lines", &gWindowDebugLines);
  ItemFactory::registerObject("button-debug-lines", &gButtonDebugLines);
  ItemFactory::registerObject("custom", &gCustomWindow);
  ItemFactory::registerObject("container", &gContainer);
  ItemFactory::registerObject("groupbox", &gGroupBox);
  ItemFactory::registerObject("group", &gGroup);
  ItemFactory::registerObject("imagelist", &gImageList);
  ItemFactory::registerObject("dialog", &gDialog);
}

}  // namespace Vonti::Tessary::Framework
