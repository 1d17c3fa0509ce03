#include "workspace/PaletteVisibility.h"

namespace workspace {

PaletteVisibility& PaletteVisibility::instance() {
  if (!instance_) instance_ = new PaletteVisibility();
  return *instance_;
}

void PaletteVisibility::finalize() {
  delete instance_;
  instance_ = nullptr;
}

PaletteVisibility::Source& PaletteVisibility::source(short category) {
  std::unique_ptr<Source>& slot = sources_[category];
  if (!slot) slot = std::make_unique<Source>(false);
  return *slot;
}

void PaletteVisibility::hideAll() {
  if (hasRemembered_) return;
  for (const auto& [category, source] : sources_) remembered_[category] = source->getValue();
  hasRemembered_ = true;
  for (const auto& entry : sources_) entry.second->setValue(false);
}

void PaletteVisibility::showAll() {
  if (!hasRemembered_) return;
  // Taken out first: a listener that hides a palette while the values come back must not find
  // them still remembered.
  const std::map<short, bool> values = std::move(remembered_);
  remembered_.clear();
  hasRemembered_ = false;
  for (const auto& [category, visible] : values)
    if (auto it = sources_.find(category); it != sources_.end()) it->second->setValue(visible);
}

bool PaletteVisibility::anyVisible() const {
  for (const auto& entry : sources_)
    if (entry.second->getValue()) return true;
  return false;
}

bool PaletteVisibility::isVisible(short category) const {
  const auto it = sources_.find(category);
  return it != sources_.end() && it->second->getValue();
}

}  // namespace workspace
