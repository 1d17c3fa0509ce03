// The substitute brush's size and opacity as the newer interface sets them: two data sources and
// the listener on each that carries the value into the substitute brush's definition.
#pragma once

#include "framework/DataSource.h"

// 16.16: the natural logarithm of the substitute brush's radius, and its opacity; 0 at first.
Vonti::Tessary::Framework::DataSource<long>& subst_max_radius_log_source();  // "brush-substitution-radius"
Vonti::Tessary::Framework::DataSource<long>& subst_opacity_source();         // "brush-substitution-opacity"

// Sets the substitute brush's radius to e raised to the source's value; nothing without one.
class Absolutely_Random_ClassName_116 : public Vonti::Tessary::Framework::IDataListener {
 public:
  explicit Absolutely_Random_ClassName_116(Vonti::Tessary::Framework::IDataSource& source);
  ~Absolutely_Random_ClassName_116() override;
  void onSourceChanged(Vonti::Tessary::Framework::IDataSource const* source) override;
};

// Sets the substitute brush's opacity to the source's value; nothing without one.
class Absolutely_Random_ClassName_123 : public Vonti::Tessary::Framework::IDataListener {
 public:
  explicit Absolutely_Random_ClassName_123(Vonti::Tessary::Framework::IDataSource& source);
  ~Absolutely_Random_ClassName_123() override;
  void onSourceChanged(Vonti::Tessary::Framework::IDataSource const* source) override;
};
