/*
 * Shows or hides a window by comparing a short source with the command id read from its
 * attributes.
 */
#include "framework/windows/Palette.h"

#include <sstream>

namespace Vonti::Tessary::Framework {

void Palette::initializeAttributes(std::map<std::string, std::string>& attributes) {
  Object::initializeAttributes(attributes);
  if (const auto it = attributes.find("command-id"); it != attributes.end() && !it->second.empty()) {
    std::istringstream in(it->second);
    short id = 0;
    // An id that is not a number or does not fit a short leaves -1, which also keeps create from
    // making a proxy.
    if (in >> id) commandId = id;
  }
  const auto it = attributes.find("child");
  child = it != attributes.end() && it->second == "true";
}

void Palette::create() {
  if (commandId != -1 && !updateCategory.empty()) {
    auto number = palette_proxy_hooks().category_number;
    createPaletteProxyObject(std::string(), number ? number(updateCategory) : short(-1),
                             PaletteProxyType::kShort);
  }
  Object::create();
}

void Palette::onSourceChanged(const IDataSource* source) {
  const auto* command = dynamic_cast<const DataSource<short>*>(source);
  if (!command) return;
  // The id has no special case here, so a palette left at -1 is shown when the source holds -1.
  if (command->getValue() == commandId) show();
  else hide();
}

// The source's value is not read here; the change goes through the same handling as a new parent
// size.
void Palette::onPositionChanged(const IDataSource*) { onParentSizeChanged(); }

}  // namespace Vonti::Tessary::Framework
