#pragma once
// The window-system twin of `MaskedEdit`, and what the element "masked-edit" makes: a one-line
// edit field whose keys go through the key filter below before the field edits with them.
//
// The key filter, by the key's character code:
//   3 Enter, 13 Return   commit, then the window's focus is cleared; the key is spent
//   30 up, 31 down       step up or down; spent when it stepped, else the field has it
//   127, other below 32  the field has it (left and right, Tab, Backspace...)
//   anything else        the formatter's input filter decides; every key without one

#include "framework/controls/MaskedEdit.h"
#include "framework/mac/MacControls.h"
#include "framework/mac/MacEventHandler.h"

namespace Vonti::Tessary::Framework::Mac {

class MaskedEdit : public Framework::MaskedEdit, public EventHandler {
 public:
  explicit MaskedEdit(IFrameworkObject* parent) : Framework::MaskedEdit(parent) {}
  ~MaskedEdit() override;

  using Framework::MaskedEdit::create;
  void create() override;
  void show() override;
  void hide() override;
  void enable() override;
  void disable() override;
  using Framework::MaskedEdit::moveAndSize;
  // Moves the field; a new size also shows the value again, formatted for the new width.
  void moveAndSize(long newX, long newY, long newWidth, long newHeight) override;
  long getDefaultNormalWidth() const override { return 60; }
  long getDefaultNormalHeight() const override { return 20; }
  Size measureCaption() override;
  void setText(const std::wstring& text) override;
  std::wstring getText() override;

  // The focus leaving the field commits it.
  int controlEventHandler(platform::UiEvent& event) override;
  // Whether the text fits the field's width; an empty one always does.
  bool validateStringLength(const std::wstring& text) const override;
  platform::Window* getWindowRef() override { return parentWindow(this); }
  platform::Control* getControlRef() const override { return field.get(); }
  bool requiresEmbedding() const override { return false; }
  platform::EditText* getEditText() const { return field.get(); }

  // True lets the field have the key, false spends it.
  bool customKeyFilter(std::uint32_t charCode);

 private:
  ControlSlot<platform::EditText> field;
  bool committing = false;  // a Return's own commit: the focus it clears commits nothing more
};

}  // namespace Vonti::Tessary::Framework::Mac
