// The responder a paper-texture button calls when it is clicked: it makes the paper the button
// names (its user data, the paper's name as a wide string) current.
#pragma once

#include "framework/Events.h"

namespace Vonti::Tessary::Framework {

class ClickPaperButton : public EventResponder {
 public:
  ClickPaperButton() : EventResponder(EventResponderNames::kPaperTextureClickEvent) {}
  // A sender that is not a button, or a button without a name, changes nothing.
  void onClick(const Object* sender) override;
};

// Registered under "paper-texture-click" before the program's own code runs.
ClickPaperButton& click_paper_button();
inline ClickPaperButton& g_ClickPaperButton = click_paper_button();

}  // namespace Vonti::Tessary::Framework
