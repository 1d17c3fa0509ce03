// A user typing into the fields of an interface dialog while it runs modally: the events of a
// press in a field, its whole text selected and replaced, and Tab (the focus leaving commits the
// field), queued before the dialog opens so that its modal loop takes them before the scripted
// answer that ends it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "EventBuilders.h"
#include "base/Event.h"
#include "framework/windows/Dialog.h"
#include "framework/mac/MacCheckBox.h"
#include "framework/macwindows/MacDialog.h"
#include "framework/mac/MacMaskedEdit.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "platform/windows/Frame.h"

namespace dialogtyping {

// The middles of the dialog's controls of one kind (`Mac::MaskedEdit`, `Mac::CheckBox`...) on the
// screen, in the order its description gives them, from a copy loaded and dropped again (the
// dialog that runs is made and centred the same way). Empty when the dialog cannot be loaded.
template <class Kind>
std::vector<platform::Point> ControlsOnScreen(const char* dialogName) {
  using namespace Vonti::Tessary::Framework;
  std::unique_ptr<Dialog> dialog(Dialog::load(TKVStringUTF8(dialogName)));
  if (!dialog) return {};
  const platform::Rect content = platform::contentRect(*dynamic_cast<Mac::Dialog&>(*dialog).getWindowRef());
  std::vector<platform::Point> points;
  std::vector<IFrameworkObject*> pending(dialog->getChildren().rbegin(), dialog->getChildren().rend());
  while (!pending.empty()) {
    IFrameworkObject* o = pending.back();
    pending.pop_back();
    if (auto* control = dynamic_cast<Kind*>(o); control && control->getControlRef()) {
      const platform::Rect b = control->getControlRef()->bounds();
      points.push_back({content.x + b.x + b.width / 2, content.y + b.y + b.height / 2});
    }
    pending.insert(pending.end(), o->getChildren().rbegin(), o->getChildren().rend());
  }
  return points;
}

inline std::vector<platform::Point> FieldsOnScreen(const char* dialogName) {
  return ControlsOnScreen<Vonti::Tessary::Framework::Mac::MaskedEdit>(dialogName);
}

// A press and a release at `where`.
inline std::vector<platform::Event> Click(platform::Point where) {
  platform::Event press;
  press.type = platform::EventType::MouseDown;
  press.where = where;
  press.button = 1;
  platform::Event release = press;
  release.type = platform::EventType::MouseUp;
  return {press, release};
}

// A press in the field at `where`, End and Shift-Home selecting its text, `text` typed over it
// and Tab.
inline std::vector<platform::Event> ReplaceText(platform::Point where, const std::string& text) {
  std::vector<platform::Event> events = Click(where);
  events.push_back(testevents::Key(platform::kKeyEnd));
  events.push_back(testevents::Key(platform::kKeyHome, platform::kShift));
  for (char c : text) events.push_back(testevents::Key(std::uint32_t(c), 0, char32_t(c)));
  events.push_back(testevents::Key(platform::kKeyTab, 0, U'\t'));
  return events;
}

}  // namespace dialogtyping
