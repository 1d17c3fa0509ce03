/*
 * Passes size and opacity from two data sources to the substitute brush. The listeners at the end
 * register themselves during static initialisation, and each change then looks up the brush and
 * converts the 16.16 value to a float field. A value that arrives while there is no substitute is
 * not stored by the listener.
 */
#include "brushlibrary/settings/SubstitutionListeners.h"

#include "brushlibrary/BrushDefinition.h"
#include "brushlibrary/BrushLibraryHooks.h"
#include "framework/DataSourceNames.h"
#include "raster/math/FixedMath.h"

using Vonti::Tessary::Framework::DataSource;
namespace DataSourceNames = Vonti::Tessary::Framework::DataSourceNames;
using Vonti::Tessary::Framework::IDataSource;

namespace {

// Null both when no hook is installed and when the hook has no brush. Asked again at each change,
// so no pointer to an earlier substitute is kept.
BrushDefinition* Substitute() {
  auto substitution = brush_library_hooks().substitution;
  return substitution ? substitution() : nullptr;
}

// A null source or one of another type reads as 0, which means radius 1 or opacity 0.
long ValueOf(IDataSource const* source) {
  auto const* typed = dynamic_cast<DataSource<long> const*>(source);
  return typed ? typed->getValue() : 0;
}

void Leave(Vonti::Tessary::Framework::IDataListener* listener) {
  if (IDataSource* source = listener->getDataSource()) source->unregisterForChangeNotifications(listener);
}

}  // namespace

DataSource<long>& subst_max_radius_log_source() {
  // Built on the first call, so it is ready whenever a listener's initialiser asks for it.
  static DataSource<long> source(DataSourceNames::kBrushSubstitutionRadius, 0);
  return source;
}

DataSource<long>& subst_opacity_source() {
  static DataSource<long> source(DataSourceNames::kBrushSubstitutionOpacity, 0);
  return source;
}

Absolutely_Random_ClassName_116::Absolutely_Random_ClassName_116(IDataSource& source) {
  source.registerForChangeNotifications(this, true);
}

// A listener that outlives its registration would leave the source a dangling pointer.
Absolutely_Random_ClassName_116::~Absolutely_Random_ClassName_116() { Leave(this); }

void Absolutely_Random_ClassName_116::onSourceChanged(IDataSource const* source) {
  BrushDefinition* brush = Substitute();
  if (!brush) return;
  // The exponential is also 16.16, hence the division: a source value of 0 gives 65536 and so
  // radius 1.0.
  brush->radius = static_cast<float>(FixExp(static_cast<Fixed16>(ValueOf(source)))) / 65536.0f;
}

Absolutely_Random_ClassName_123::Absolutely_Random_ClassName_123(IDataSource& source) {
  source.registerForChangeNotifications(this, true);
}

Absolutely_Random_ClassName_123::~Absolutely_Random_ClassName_123() { Leave(this); }

void Absolutely_Random_ClassName_123::onSourceChanged(IDataSource const* source) {
  BrushDefinition* brush = Substitute();
  if (!brush) return;
  // No exponential here, as opacity is linear: 32768 gives 0.5.
  brush->opacity = static_cast<float>(ValueOf(source)) / 65536.0f;
}

namespace {
// Built before the program's own code runs and listening for the whole run.
Absolutely_Random_ClassName_116 radius_listener(subst_max_radius_log_source());
// The source is complete before its listener is, so at exit the listener is destroyed first and
// can still unregister.
Absolutely_Random_ClassName_123 opacity_listener(subst_opacity_source());
}  // namespace
