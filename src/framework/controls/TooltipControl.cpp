/*
 * Puts a text on the owner's control as its help tag. create shows the text as written and, when
 * it names a data source, binds that source so that onStringChanged can replace the tag with later
 * values. setText has to come before create, which reads the text once.
 */
#include "framework/controls/TooltipControl.h"

#include "framework/FrameworkObject.h"
#include "framework/mac/MacObject.h"
#include "kvcore/strings/KVString.h"
#include "platform/controls/Control.h"
#include "platform/controls/HelpTags.h"

namespace Vonti::Tessary::Framework {

TooltipControl::TooltipControl() {
  platform::HelpTags::instance().setDelay(platform::kDefaultHelpTagDelayMs);
}

void TooltipControl::create(IFrameworkObject* owner) {
  attachedTo = owner;
  auto* side = dynamic_cast<Mac::IMacObject*>(owner);
  if (!side || text.empty()) return;
  const std::string narrow = w_to_utf8(text);
  if (AttributeBinding<std::wstring, TooltipControl>::isTaggedDataSource(narrow)) {
    // Cuts off whatever stands before the tag; the name handed to bind starts with the tag itself.
    const std::string name = narrow.substr(narrow.find(kDataSourceTag));
    binding.bind(name, nullptr, this, &TooltipControl::onStringChanged);
  }
  // The binding's first call came before the control was known: until the source next tells,
  // the tag shows the text as written.
  helpText = text;
  control = side->getControlRef();
  applyHelpText();
}

void TooltipControl::onStringChanged(const IDataSource* source) {
  const auto* words = dynamic_cast<const DataSource<std::wstring>*>(source);
  if (!words || !control) return;
  helpText = words->getValue();
  applyHelpText();
}

void TooltipControl::applyHelpText() {
  if (control) control->setHelpTag(w_to_utf8(helpText));
}

}  // namespace Vonti::Tessary::Framework
