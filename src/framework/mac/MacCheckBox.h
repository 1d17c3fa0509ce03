#pragma once
// The window-system twins of `CheckBox` and `RadioButton`, and what the elements "checkbox" and
// "radio" make. A press asks the twin first: a check box bound to a Boolean source flips the
// source (which sets the mark back); without one the mark toggles itself. A radio button sets its
// source to its option and lets the mark turn on.

#include "framework/controls/CheckBox.h"
#include "framework/mac/MacControls.h"
#include "framework/mac/MacEventHandler.h"

namespace Vonti::Tessary::Framework::Mac {

class CheckBox : public Framework::CheckBox, public EventHandler {
 public:
  explicit CheckBox(IFrameworkObject* parent) : Framework::CheckBox(parent) {}

  void create() override;
  using Framework::CheckBox::moveAndSize;
  void moveAndSize(long newX, long newY, long newWidth, long newHeight) override;
  // The caption widened by the mark, at least the mark's height.
  Size measureCaption() override;
  void onSourceChanged(const IDataSource* source) override;
  void enable() override;
  void disable() override;
  long getDefaultSmallWidth() const override { return 100; }

  platform::Control* getControlRef() const override { return mark.get(); }
  int controlEventHandler(platform::UiEvent& event) override;
  bool requiresEmbedding() const override { return false; }
  platform::Window* getWindowRef() override { return parentWindow(this); }
  platform::CheckMark* getMark() const { return mark.get(); }

 private:
  ControlSlot<platform::CheckMark> mark;
};

class RadioButton : public Framework::RadioButton, public EventHandler {
 public:
  explicit RadioButton(IFrameworkObject* parent) : Framework::RadioButton(parent) {}

  void setCheck(bool on) override;
  bool isChecked() const override;
  void create() override;
  using Framework::RadioButton::moveAndSize;
  void moveAndSize(long newX, long newY, long newWidth, long newHeight) override;
  Size measureCaption() override;
  void enable() override;
  void disable() override;

  platform::Control* getControlRef() const override { return mark.get(); }
  platform::Window* getWindowRef() override { return parentWindow(this); }
  bool requiresEmbedding() const override { return false; }
  int controlEventHandler(platform::UiEvent& event) override;
  platform::CheckMark* getMark() const { return mark.get(); }

 private:
  ControlSlot<platform::CheckMark> mark;
};

}  // namespace Vonti::Tessary::Framework::Mac
