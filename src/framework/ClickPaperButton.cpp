/*
 * Passes the paper name carried by a clicked button to the host's set_paper hook, as UTF-8.
 */
#include "framework/ClickPaperButton.h"

#include <string>

#include "framework/FrameworkHost.h"
#include "framework/controls/Button.h"
#include "kvcore/strings/KVStringUTF8.h"

namespace Vonti::Tessary::Framework {

ClickPaperButton& click_paper_button() {
  static ClickPaperButton responder;
  return responder;
}

void ClickPaperButton::onClick(const Object* sender) {
  const auto* button = dynamic_cast<const Button*>(sender);
  if (!button) return;
  // The cast is unchecked: a button using this responder must carry a std::wstring that still
  // exists at the click, or null.
  const auto* name = static_cast<const std::wstring*>(button->getUserData());
  if (!name || name->empty()) return;
  // Paper names are length-prefixed in the library: at most 255 bytes of them count.
  std::string narrow = TKVStringUTF8(*name).ToUTF8();
  if (narrow.size() > 255) narrow.resize(255);
  if (auto const set = framework_host_hooks().set_paper) set(narrow);
}

}  // namespace Vonti::Tessary::Framework
