#include "workspace/PaletteVisibility.h"

namespace workspace {

PaletteVisibility& PaletteVisibility::instance() {
  if (!instance_) instance_ = new PaletteVisibility();
  return *instance_;
}

void PaletteVisibility::finalize() {
  if (instance_ && instance_->hasRemembered_) {
    for (const auto& [id, visible] : instance_->remembered_) {
      if (auto it = instance_->sources_.find(id); it != instance_->sources_.end()) {
        it->second->removeNotify();  // no palette reacts
        it->second->setValue(visible);
      }
    }
    instance_->remembered_.clear();
    instance_->hasRemembered_ = false;
  }
  delete instance_;
  instance_ = nullptr;
}

void PaletteVisibility::addPalette(short id, const std::string& name, bool initial) {
  std::unique_ptr<Source>& slot = sources_[id];
  // Start-up connects the palettes more than once: a second source of the same name would take
  // the first one's place in the registry while the windows still listened to the first.
  const auto* registry = Vonti::Tessary::Framework::DataSourceRegistry::existing();
  if (slot && slot->getName() == name && registry && registry->find(name) == slot.get()) return;
  slot = std::make_unique<Source>(name, initial, true);
}

void PaletteVisibility::addMainPalettes() {
  for (const PaletteVisibilityRow& row : kPaletteVisibilityRows) addPalette(row.id, row.source, row.initial);
}

void PaletteVisibility::changeVisibility(short id, bool visible) {
  const auto it = sources_.find(id);
  if (it == sources_.end()) return;
  if (visible && hasRemembered_) {
    // Out of hidden-all: the others stay hidden until a show-all, which then shows every one.
    remembered_.clear();
    hasRemembered_ = false;
    showEveryOne_ = true;
  }
  it->second->setValue(visible);
}

PaletteVisibility::Source& PaletteVisibility::source(short category) {
  std::unique_ptr<Source>& slot = sources_[category];
  if (!slot) slot = std::make_unique<Source>(false);
  return *slot;
}

void PaletteVisibility::hideAll() {
  if (hasRemembered_) return;
  showEveryOne_ = false;
  for (const auto& [category, source] : sources_) remembered_[category] = source->getValue();
  hasRemembered_ = true;
  for (const auto& entry : sources_) entry.second->setValue(false);
}

void PaletteVisibility::showAll() {
  if (!hasRemembered_ && !showEveryOne_ && anyVisible()) return;
  showEveryOne_ = false;
  // Taken out first: a listener that hides a palette while the values come back must not find
  // them still remembered.
  const std::map<short, bool> values = std::move(remembered_);
  remembered_.clear();
  hasRemembered_ = false;
  for (const auto& [category, source] : sources_) {
    const auto it = values.find(category);
    source->setValue(it == values.end() || it->second);
  }
}

bool PaletteVisibility::anyVisible() const {
  for (const auto& [id, source] : sources_)
    if (source->getValue() && source->listenerCount() > 0 && !(heldBack_ && heldBack_(id))) return true;
  return false;
}

bool PaletteVisibility::isVisible(short category) const {
  const auto it = sources_.find(category);
  return it != sources_.end() && it->second->getValue();
}

}  // namespace workspace
