#pragma once
// The window-system twin of `ComboBox`, and what the element "combo" makes: a pop-up button whose
// menu lists the entries (each entry's index its command); with a caption the button moves 14
// pixels down and the caption label takes the strip above it.

#include "framework/controls/ComboBox.h"
#include "framework/mac/MacControls.h"
#include "framework/mac/MacEventHandler.h"

namespace Vonti::Tessary::Framework::Mac {

class ComboBox : public Framework::ComboBox, public EventHandler {
 public:
  static constexpr long kCaptionHeight = 14;

  explicit ComboBox(IFrameworkObject* parent) : Framework::ComboBox(parent) {}

  void create() override;
  void enable() override;
  void disable() override;
  using Framework::ComboBox::moveAndSize;
  void moveAndSize(long newX, long newY, long newWidth, long newHeight) override;
  // Takes the button's own height, centred in what it was given.
  bool validateRect(Rect& rect) override;
  long getDefaultNormalWidth() const override { return 150; }
  long getDefaultSmallWidth() const override { return 70; }
  long getDefaultNormalHeight() const override { return 35; }
  Rect getDefaultComboRect() const override;
  Rect getDefaultChildLabelRect() const override;
  void fillCombo() override;
  void setSelectedItem(short index) override;
  short getSelectedItem() override;

  platform::Control* getControlRef() const override { return popup.get(); }
  // A chosen item: the selection into the bound source; the button goes on with its own handling.
  int controlEventHandler(platform::UiEvent& event) override;
  bool requiresEmbedding() const override { return false; }
  platform::Window* getWindowRef() override { return parentWindow(this); }
  platform::PopupButton* getPopup() const { return popup.get(); }

 private:
  ControlSlot<platform::PopupButton> popup;
};

}  // namespace Vonti::Tessary::Framework::Mac
