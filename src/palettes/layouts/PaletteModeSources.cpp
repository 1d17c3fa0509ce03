/*
 * Makes four named data sources about the docked palettes, each behind a function that builds its
 * object on the first call and returns the same one afterwards. Two belong to handlers that
 * register as listeners of their own source; the other two stand alone.
 */
#include "palettes/layouts/PaletteModeSources.h"

#include "framework/DataSourceNames.h"
#include "palettes/scorecards/ScoreCards.h"

namespace palettes {

using namespace Vonti::Tessary::Framework;

// The source is made in the initialiser list, so it exists when the body registers this handler
// with it. The handler owns it and deletes it at the end.
PaletteModeTabHandler::PaletteModeTabHandler()
    : source_(new DataSource<short>(DataSourceNames::kTabModeSource, 0)) {
  source_->registerForChangeNotifications(this, true);
}

PaletteModeTabHandler::~PaletteModeTabHandler() { delete source_; }

void PaletteModeTabHandler::onSourceChanged(const IDataSource*) {
  // The mode's palettes are not laid out by tab yet: the first card is looked at, nothing changes.
  (void)CScoreCardMgr::GetAt(1);
}

PaletteModeVisibilityHandler::PaletteModeVisibilityHandler()
    : source_(new DataSource<bool>(DataSourceNames::kPaletteModeVisibilitySource, true)) {
  source_->registerForChangeNotifications(this, true);
}

PaletteModeVisibilityHandler::~PaletteModeVisibilityHandler() { delete source_; }

void PaletteModeVisibilityHandler::onSourceChanged(const IDataSource*) {
  (void)CScoreCardMgr::GetAt(1);
  (void)DataSourceRegistry::instance().find(DataSourceNames::kDockedPalettesWidth);
}

PaletteModeTabHandler& palette_mode_tab_handler() {
  static PaletteModeTabHandler handler;
  return handler;
}

PaletteModeVisibilityHandler& palette_mode_visibility_handler() {
  static PaletteModeVisibilityHandler handler;
  return handler;
}

DataSource<std::wstring>& open_close_palettes_tooltip() {
  static DataSource<std::wstring> g_OpenClosePalettesTooltip(DataSourceNames::kPalettesOpenCloseButtonTooltip,
                                                             std::wstring());
  return g_OpenClosePalettesTooltip;
}

DataSource<long>& docked_palettes_width() {
  static DataSource<long> g_DockedWidth(DataSourceNames::kDockedPalettesWidth, 216);
  return g_DockedWidth;
}

// Calling this again makes nothing new. A getter called earlier makes its source at that moment,
// out of this order.
void make_palette_mode_sources() {
  palette_mode_tab_handler();
  palette_mode_visibility_handler();
  open_close_palettes_tooltip();
  docked_palettes_width();
}

}  // namespace palettes
