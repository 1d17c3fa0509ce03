#pragma once
// The current brush as the interface observes it ("current-brush"): the
// toolbox's brush buttons set it, and 999 means that no brush is chosen.

#include "framework/DataSource.h"

enum eQuillardBrushes : short {
  kQuillardNoBrush = 999,
};

class DataSourceCurrentBrush : public Vonti::Tessary::Framework::DataSource<short> {
 public:
  static DataSourceCurrentBrush& getInstance();
  // Stores the brush number; the listeners are told when it changes.
  static void setCurrentBrush(eQuillardBrushes brush);

 private:
  DataSourceCurrentBrush();
};
