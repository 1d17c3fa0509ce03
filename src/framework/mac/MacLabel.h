#pragma once
// The window-system twin of `Label`, and what the element "label" makes: a static text control.
// Only right alignment is honoured (anything else reads flush left); wrapping gives several lines
// and no ellipsis. Disabled, the text takes a colour between black and the background.

#include "framework/controls/Label.h"
#include "framework/mac/MacControls.h"
#include "framework/mac/MacObject.h"

namespace Vonti::Tessary::Framework::Mac {

// The background a disabled label blends towards when its palette offers none.
constexpr unsigned kLabelBackground = 217;

class Label : public Framework::Label, public IMacObject {
 public:
  explicit Label(IFrameworkObject* parent) : Framework::Label(parent) {}

  using Framework::Label::create;
  void create() override;
  void show() override;
  void hide() override;
  void enable() override;
  void disable() override;
  using Framework::Label::moveAndSize;
  void moveAndSize(long newX, long newY, long newWidth, long newHeight) override;
  Size measureCaption() override;
  void setCaption(const std::wstring& text) override;
  void setFontStyle(long size, long justification) override;
  void setDisabledAlpha(float alpha) override { disabledAlpha = alpha; }

  platform::Window* getWindowRef() override { return parentWindow(this); }
  platform::Control* getControlRef() const override { return control.get(); }
  bool requiresEmbedding() const override { return false; }
  platform::StaticText* getStaticText() const { return control.get(); }

  // The text colour of a disabled label: each channel (1 - alpha) of the background's.
  static std::uint32_t disabledColour(float alpha, unsigned background);

 private:
  void redraw();
  ControlSlot<platform::StaticText> control;
  bool compositing = true;
};

}  // namespace Vonti::Tessary::Framework::Mac
