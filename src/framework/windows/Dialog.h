#pragma once
// A dialog ("dialog"): a movable-modal window built from a description file in the "Dialogs"
// folder of the interface folder, with an optional OK and an optional Cancel button in a button
// group at its bottom right. The caller loads it by name, binds its own sources, runs it
// (`doModal`), compares the button that ended the run with `getOKButton()` and deletes it. Any
// ending but OK puts every source the dialog's controls listen to back to its value at the
// start of the run.
//
// Attributes: "ok-button" and "cancel-button" (the button exists when the value holds "true",
// is the default one when it holds "default"), "ok-caption" and "cancel-caption" (string-table
// references; "Dialogs|OK" and "Dialogs|Cancel" when absent), "border-padding" (the margin
// around the client area and above the buttons; a base unit when absent) and "between-padding"
// (between the two buttons; half a base unit when absent).

#include <map>
#include <string>

#include "framework/Events.h"
#include "framework/FrameworkObject.h"

class TKVStringUTF8;

namespace Vonti::Tessary::Framework {

class Button;
class Group;

class Dialog : public Object {
 public:
  // The dialog of "Dialogs/<name>" (".xml" appended unless the name ends in it, exactly), owned
  // by the caller; null, with one line in the alert log, when the file is missing or builds no
  // dialog.
  static Dialog* load(const TKVStringUTF8& name);

  explicit Dialog(IFrameworkObject* parent);
  ~Dialog() override;

  void create() override;
  void initializeAttributes(std::map<std::string, std::string>& attributes) override;
  long getDefaultWidth() const override { return 640; }
  long getDefaultHeight() const override { return 480; }
  // Centred on the main screen's usable area.
  long getDefaultX() const override;
  long getDefaultY() const override;
  bool layout() override;
  long getInitialOffsetX() const override { return 0; }
  long getInitialOffsetY() const override { return 0; }
  long getControlSpacingX() const override { return 0; }
  long getControlSpacingY() const override { return 0; }

  virtual Button* performDoModal() = 0;
  virtual FlowDirection getButtonDirection() = 0;
  // Runs the dialog; the button that ended the run, or null.
  virtual Button* doModal();

  Button* getOKButton() const { return okButton; }
  Button* getCancelButton() const { return cancelButton; }
  // OK when it is marked default (null when there is none), else Cancel when marked default.
  Button* getDialogDefaultButton() const;
  Group* getButtonGroup() const { return buttonGroup; }
  long getPaddingBorder() const { return borderPadding; }
  long getPaddingBetween() const { return betweenPadding; }
  const std::wstring& getOKCaption() const { return okCaption; }
  const std::wstring& getCancelCaption() const { return cancelCaption; }
  Button* getClickedButton() const { return clickedButton; }
  // Only the OK and the Cancel button count.
  void buttonWasClicked(const Button* button);
  Button* createButton(const std::wstring& text, IFrameworkObject* owner, bool isDefault);

 protected:
  class DialogButtonEventHandler : public EventResponder {
   public:
    explicit DialogButtonEventHandler(Dialog* owner) : dialog(owner) {}
    void onClick(const Object* sender) override;

   private:
    Dialog* dialog;
  };

  long betweenPadding = 10;
  long borderPadding = 20;
  bool hasOKButton = false;
  bool okIsDefault = false;
  bool hasCancelButton = false;
  bool cancelIsDefault = false;
  Button* okButton = nullptr;
  Button* cancelButton = nullptr;
  Group* buttonGroup = nullptr;
  std::wstring okCaption;
  std::wstring cancelCaption;
  DialogButtonEventHandler buttonHandler{this};
  Button* clickedButton = nullptr;
};

}  // namespace Vonti::Tessary::Framework
