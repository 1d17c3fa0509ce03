#include "app/commands/CommandsCurrentBrush.h"

DataSourceCurrentBrush::DataSourceCurrentBrush() : DataSource<short>("current-brush", kQuillardNoBrush) {}

DataSourceCurrentBrush& DataSourceCurrentBrush::getInstance() {
  static DataSourceCurrentBrush source;
  return source;
}

void DataSourceCurrentBrush::setCurrentBrush(eQuillardBrushes brush) {
  getInstance().setValue(static_cast<short>(brush));
}
