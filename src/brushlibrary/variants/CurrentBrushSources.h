// The data sources through which the interface descriptions show the current brush: its preview
// picture ("current-variant-picture"), the brush tool's tooltip ("current-variant-name") and what
// kind of brush it is ("current-grain-brush", "current-nozzle-brush", "current-pattern-brush").
// None is kept between runs; they change only when update_brush_datasources() runs (the picture,
// with nobody listening, is copied only when its first listener comes).
#pragma once

#include <string>

#include "framework/DataSource.h"

struct BrushDefinition;
namespace Vonti::Tessary::Framework {
class NativePicture;
}

// What the selectors above the library give the sources; installed at start-up.
struct BrushSourceHooks {
  // A copy of the main variant selector's preview of its selected row, owned by the caller;
  // null when it shows none.
  Vonti::Tessary::Framework::NativePicture* (*selected_preview_copy)() = nullptr;
};
BrushSourceHooks& brush_source_hooks();

// The sources, made on first use (start-up makes them before any description binds to them).
Vonti::Tessary::Framework::DataSource<Vonti::Tessary::Framework::NativePicture*>& current_variant_picture();
Vonti::Tessary::Framework::DataSource<std::wstring>& current_variant_name();
Vonti::Tessary::Framework::DataSource<bool>& current_grain_brush();
Vonti::Tessary::Framework::DataSource<bool>& current_nozzle_brush();
Vonti::Tessary::Framework::DataSource<bool>& current_pattern_brush();
void open_current_brush_sources();

// What kind of brush `brush` is for the three Boolean sources: at most one of them holds, decided
// in the order nozzle, grain, pattern.
struct BrushKinds {
  bool grain = false, nozzle = false, pattern = false;
  bool operator==(const BrushKinds&) const = default;
};
BrushKinds brush_kinds(const BrushDefinition& brush);

// Brings every source up to date with the current variant; each tells its listeners only of a
// change (the picture, a new copy each time, always does).
void update_brush_datasources();
