/*
 * Registers two named data sources and keeps them in step with the brush selectors. The pointers
 * here own only what open_brush_drawer_sources made. The other functions look a source up by name
 * in the registry, so they also reach one registered elsewhere, and skip the update when it is
 * absent or holds another value type.
 */
#include "brushlibrary/settings/BrushDrawerSources.h"

#include <memory>
#include <string>

#include "brushlibrary/variants/VariantSwitch.h"
#include "framework/DataSource.h"
#include "framework/controls/BrushListHooks.h"

namespace {

using Vonti::Tessary::Framework::DataSource;
using Vonti::Tessary::Framework::DataSourceRegistry;

const std::string& kDrawerState = kDrawerStateSource;
const std::string& kCategory = kCategoryShownSource;

// Made at start-up, before the interface descriptions bind to them.
std::unique_ptr<DataSource<bool>> gDrawerState;
std::unique_ptr<DataSource<short>> gCategory;

}  // namespace

void open_brush_drawer_sources() {
  if (!gDrawerState && !DataSourceRegistry::instance().find(kDrawerState))
    gDrawerState = std::make_unique<DataSource<bool>>(kDrawerState, false, false);
  if (!gCategory && !DataSourceRegistry::instance().find(kCategory))
    gCategory = std::make_unique<DataSource<short>>(kCategory, short(brush_selector.selected), false);
}

// A source that was already registered at opening was not stored here, so the resets leave it
// alone.
void close_brush_drawer_sources() {
  gDrawerState.reset();
  gCategory.reset();
}

void note_category_shown() {
  auto* source = dynamic_cast<DataSource<short>*>(DataSourceRegistry::instance().find(kCategory));
  if (!source) return;
  source->setValue(short(brush_selector.selected));
  source->notify();
}

void set_brush_variant_notify(short cell) {
  if (cell < 0 || cell >= short(variant_selector.cells.size())) return;
  // The drawer may show another category than the current brush's: the choice takes both.
  // Copies: switching refills the selectors these come from.
  const std::string category = lastSelectedCategoryKey.empty() ? installed_category : lastSelectedCategoryKey;
  const std::string variant = variant_selector.cells[std::size_t(cell)].key;
  goto_brush_by_key(category, variant);
  auto list = Vonti::Tessary::Framework::brush_list_hooks().tracker_list;
  // The list is optional. It is told after the switch, because addCurrentBrush takes no argument:
  // called earlier, it would add the brush being left.
  if (auto* recent = list ? list("main") : nullptr) recent->addCurrentBrush();
  if (auto* state = dynamic_cast<DataSource<bool>*>(DataSourceRegistry::instance().find(kDrawerState)))
    state->setValue(false);
}
