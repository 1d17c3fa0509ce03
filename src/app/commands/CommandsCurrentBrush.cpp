#include "app/commands/CommandsCurrentBrush.h"

#include <iterator>
#include <string>

#include "brushlibrary/VariantSwitch.h"
#include "framework/DataSourceNames.h"

namespace Names = Vonti::Tessary::Framework::DataSourceNames;

static_assert(std::size(kPresetBrushVariants) == kQuillardBlender + 1, "a variant key for every preset");

DataSourceCurrentBrush::DataSourceCurrentBrush()
    : DataSource<short>(Names::kCurrentBrush, kQuillardPencil, true) {
  registerForChangeNotifications(this, true);
}

// Never destroyed: the registry finalises it at quit, and nothing may write the preferences
// while the program's static objects are being destroyed.
DataSourceCurrentBrush& DataSourceCurrentBrush::getInstance() {
  static DataSourceCurrentBrush* source = new DataSourceCurrentBrush;
  return *source;
}

void DataSourceCurrentBrush::setCurrentBrush(eQuillardBrushes brush) {
  getInstance().setValue(static_cast<short>(brush));
}

void DataSourceCurrentBrush::onSourceChanged(const Vonti::Tessary::Framework::IDataSource*) {
  // Compared without sign: negative indexes fall outside too.
  const auto index = static_cast<unsigned short>(getCurrentBrush());
  if (index >= std::size(kPresetBrushVariants)) return;
  goto_brush_by_key(std::string(kPresetBrushCategory), std::string(kPresetBrushVariants[index]));
}
