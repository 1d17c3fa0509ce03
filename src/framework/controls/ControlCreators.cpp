/*
 * Ties each element name to an object that makes the matching control. `registerControlCreators`
 * hands the factory a pointer to one static creator per name, and a later request for that name
 * ends in the creator's `create`, which allocates the control for the given parent. A new control
 * needs its header, a creator object and a registration line here.
 */
#include "framework/controls/ControlCreators.h"

#include "framework/ItemFactory.h"
#include "framework/controls/Badge.h"
#include "framework/controls/DebugLines.h"
#include "framework/controls/ImageListControl.h"
#include "framework/macwindows/MacBackgroundWindow.h"
#include "framework/mac/MacBrushList.h"
#include "framework/mac/MacBrushMRU.h"
#include "framework/mac/MacButton.h"
#include "framework/macwindows/MacCustomWindow.h"
#include "framework/macwindows/MacContainer.h"
#include "framework/mac/MacCurvedSlider.h"
#include "framework/macwindows/MacDialog.h"
#include "framework/macwindows/MacGroup.h"
#include "framework/mac/MacCheckBox.h"
#include "framework/mac/MacColorWheel.h"
#include "framework/mac/MacComboBox.h"
#include "framework/macwindows/MacDivider.h"
#include "framework/macwindows/MacDrawer.h"
#include "framework/macwindows/MacFlyout.h"
#include "framework/mac/MacLabel.h"
#include "framework/mac/MacMaskedEdit.h"
#include "framework/macwindows/MacPalette.h"
#include "framework/mac/MacSlider.h"
#include "framework/macwindows/MacTabs.h"

namespace Vonti::Tessary::Framework {
namespace {

// A creator that does not register itself: the factory asks for these by name each time it is
// made, so a factory made anew (after `finalize`) knows them too.
template <class T>
class ControlCreator final : public IObjectCreator {
 public:
  // Being constexpr, it lets the creators below be set up before any dynamic initialisation,
  // provided the base class allows it; registration then does not depend on the order in which
  // static objects are constructed.
  constexpr ControlCreator() = default;
  // `T` must be a concrete class that can be constructed from a parent pointer. The creator keeps
  // no record of what it makes, so one creator serves any number of controls.
  IFrameworkObject* create(IFrameworkObject* parent) override { return new T(parent); }
};

// These objects have static storage because the factory is given their addresses; a local creator
// would leave it with a dangling pointer.
ControlCreator<Mac::Button> gButton;
// Made straight from the framework's own class, without a `Mac` twin, as are the debug lines and
// the image list.
ControlCreator<Badge> gBadge;
ControlCreator<WindowDebugLines> gWindowDebugLines;
ControlCreator<ButtonDebugLines> gButtonDebugLines;
ControlCreator<Mac::CustomWindow> gCustomWindow;
ControlCreator<Mac::Container> gContainer;
ControlCreator<Mac::GroupBox> gGroupBox;
ControlCreator<Mac::Group> gGroup;
ControlCreator<ImageListControl> gImageList;
ControlCreator<Mac::Dialog> gDialog;
ControlCreator<Mac::Label> gLabel;
ControlCreator<Mac::MaskedEdit> gMaskedEdit;
ControlCreator<Mac::Slider> gSlider;
ControlCreator<Mac::CheckBox> gCheckBox;
ControlCreator<Mac::RadioButton> gRadio;
// `ComboBox` leaves `fillCombo` and other methods pure virtual, so the creator has to name the Mac
// subclass. The same holds for `ColorWheel` and `CurvedSlider`.
ControlCreator<Mac::ComboBox> gCombo;
ControlCreator<Mac::Divider> gDivider;
ControlCreator<Mac::Palette> gPalette;
ControlCreator<Mac::Flyout> gFlyout;
ControlCreator<Mac::ColorWheel> gColorWheel;
ControlCreator<Mac::CurvedSlider> gCurvedSlider;
ControlCreator<Mac::Drawer> gDrawer;
ControlCreator<Mac::Background_Window> gBackgroundWindow;
ControlCreator<Mac::Tabs> gTabs;
ControlCreator<Mac::Brush_MRU> gBrushMRU;
ControlCreator<Mac::BrushList> gBrushList;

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
  // `ComboBox` and `CurvedSlider` ask the factory for "label" and cast the result to `Label*`.
  // Renaming the element, or registering a class not derived from `Label`, would leave them
  // without a label; "button" is used in the same way by the curved slider.
  ItemFactory::registerObject("label", &gLabel);
  ItemFactory::registerObject("masked-edit", &gMaskedEdit);
  ItemFactory::registerObject("slider", &gSlider);
  ItemFactory::registerObject("checkbox", &gCheckBox);
  ItemFactory::registerObject("radio", &gRadio);
  ItemFactory::registerObject("combo", &gCombo);
  ItemFactory::registerObject("divider", &gDivider);
  ItemFactory::registerObject("palette", &gPalette);
  ItemFactory::registerObject("flyout", &gFlyout);
  ItemFactory::registerObject("colorwheel", &gColorWheel);
  ItemFactory::registerObject("curved-slider", &gCurvedSlider);
  ItemFactory::registerObject("drawer", &gDrawer);
  ItemFactory::registerObject("background-window", &gBackgroundWindow);
  ItemFactory::registerObject("tabs", &gTabs);
  ItemFactory::registerObject("brush-mru", &gBrushMRU);
  ItemFactory::registerObject("brushlist", &gBrushList);
}

}  // namespace Vonti::Tessary::Framework
