#include "app/commands/CommandsCurrentBrush.h"

#include <iterator>
#include <string>

#include "brushlibrary/variants/VariantSwitch.h"
#include "docwindow/tools/ToolHooks.h"
#include "framework/DataSourceNames.h"

namespace Names = Vonti::Tessary::Framework::DataSourceNames;

static_assert(std::size(kPresetBrushVariants) == kQuillardBlender + 1, "a variant key for every preset");

namespace {

// The tool's brush row hook while the tool is chosen again, and whether the switch built the row.
struct RowWatch {
  void (*row)() = nullptr;
  bool built = false;
};
RowWatch& row_watch() {
  static RowWatch watch;
  return watch;
}
void watched_row() {
  row_watch().built = true;
  if (auto row = row_watch().row) row();
}

}  // namespace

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
  // As an install ends: the controls built since the variant was installed show its settings, and
  // the brush tool is chosen. The tool's switch builds the property bar's brush row from those
  // controls: built there, it is not built again.
  if (auto reset = variant_switch_hooks().reset_interface) reset();
  auto const bar = variant_switch_hooks().update_brush_prop_bar;
  bool built = false;
  if (auto tool = variant_switch_hooks().tool_for_variant) {
    auto& row = tool_hooks().update_brush_prop_bar;
    RowWatch& watch = row_watch();
    watch = {row, false};
    if (row) row = watched_row;
    tool();
    row = watch.row;
    built = watch.built && watch.row == bar;
  }
  if (bar && !built) bar();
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
