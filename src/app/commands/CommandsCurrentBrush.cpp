#include "app/commands/CommandsCurrentBrush.h"

#include <iterator>
#include <string>

#include "brushlibrary/variants/VariantSwitch.h"
#include "framework/DataSourceNames.h"

namespace Names = Vonti::Tessary::Framework::DataSourceNames;

static_assert(std::size(kPresetBrushVariants) == kQuillardBlender + 1, "a variant key for every preset");

DataSourceCurrentBrush::DataSourceCurrentBrush()
    : DataSource<short>(Names::kCurrentBrush, kQuillardPencil, true) {
  registerForChangeNotifications(this, true);
}

// Never destroyed at exit: the registry finalises it at quit, and nothing may write the
// preferences while the program's static objects are being destroyed. A program started again in
// the same process (as the tests do) gets a new one: the finalised source has left the registry
// and no longer hears its own changes, so the Brushes commands would select nothing.
DataSourceCurrentBrush& DataSourceCurrentBrush::getInstance() {
  static DataSourceCurrentBrush* source = nullptr;
  if (source && source->isFinalized()) {
    delete source;
    source = nullptr;
  }
  if (!source) source = new DataSourceCurrentBrush;
  return *source;
}

void DataSourceCurrentBrush::setCurrentBrush(eQuillardBrushes brush) {
  getInstance().setValue(static_cast<short>(brush));
}

void DataSourceCurrentBrush::onSourceChanged(const Vonti::Tessary::Framework::IDataSource*) {
  if (following) return;
  // Compared without sign: negative indexes fall outside too.
  const auto index = static_cast<unsigned short>(getCurrentBrush());
  if (index >= std::size(kPresetBrushVariants)) return;
  goto_brush_by_key(std::string(kPresetBrushCategory), std::string(kPresetBrushVariants[index]));
}

void DataSourceCurrentBrush::tellAgain() {
  const auto index = static_cast<unsigned short>(getCurrentBrush());
  const bool installed = index < std::size(kPresetBrushVariants) &&
                         installed_category == kPresetBrushCategory &&
                         installed_variant == kPresetBrushVariants[index];
  following = installed;
  notify();
  following = false;
  if (!installed) return;
  // As an install ends: the brush tool chosen, and the controls built since the variant was
  // installed show its settings.
  if (auto tool = variant_switch_hooks().tool_for_variant) tool();
  if (auto reset = variant_switch_hooks().reset_interface) reset();
  if (auto bar = variant_switch_hooks().update_brush_prop_bar) bar();
}

void DataSourceCurrentBrush::followInstalledVariant(const std::string& category, const std::string& variant) {
  // Looked up, not made: before start-up makes the source it reads the stored index first.
  auto* source = dynamic_cast<DataSourceCurrentBrush*>(
      Vonti::Tessary::Framework::DataSourceRegistry::instance().find(Names::kCurrentBrush));
  if (!source || !source->follows || source->following) return;
  short index = kQuillardNoBrush;
  if (category == kPresetBrushCategory)
    for (std::size_t i = 0; i < std::size(kPresetBrushVariants); ++i)
      if (variant == kPresetBrushVariants[i]) index = static_cast<short>(i);
  source->following = true;
  source->setValue(index);
  source->following = false;
}
