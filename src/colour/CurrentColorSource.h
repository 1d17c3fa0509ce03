// The "current-color" data source: the packed HLS value of the edited colour, which the interface's
// colour wheel binds to. Its listener turns a value written from outside into a colour change.
#pragma once

#include <cstdint>

#include "framework/DataSource.h"

class Absolutely_Random_ClassName_92 : public Vonti::Tessary::Framework::IDataListener {
 public:
  explicit Absolutely_Random_ClassName_92(Vonti::Tessary::Framework::DataSource<unsigned long>& source);
  void onSourceChanged(const Vonti::Tessary::Framework::IDataSource* source) override;
};

// The source, registered by name as the program starts; it starts at pure red (0x55FF8000) and is
// not kept in the preferences.
Vonti::Tessary::Framework::DataSource<unsigned long>& current_color_source();
// The one listener, registered with the source as the program starts.
Absolutely_Random_ClassName_92& current_color_listener();
