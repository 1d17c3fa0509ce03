#include "colour/CurrentColorSource.h"

#include "colour/ColourPicker.h"
#include "colour/CurrentColors.h"
#include "framework/DataSourceNames.h"
#include "raster/colour/ColourModel.h"

using namespace Vonti::Tessary::Framework;

namespace {
// Built before the program's own code runs, the source first: a change the listener hears
// before the picker has started is ignored.
DataSource<unsigned long> g_CurrentColor(DataSourceNames::kCurrentColor, 0x55FF8000UL, false);
Absolutely_Random_ClassName_92 Absolutely_Random_Name_92(g_CurrentColor);
}  // namespace

DataSource<unsigned long>& current_color_source() { return g_CurrentColor; }
Absolutely_Random_ClassName_92& current_color_listener() { return Absolutely_Random_Name_92; }

Absolutely_Random_ClassName_92::Absolutely_Random_ClassName_92(DataSource<unsigned long>& source) {
  source.registerForChangeNotifications(this, true);
}

void Absolutely_Random_ClassName_92::onSourceChanged(const IDataSource* source) {
  ColourState& s = colour_state;
  // A change that arrives before the picker has started is ignored.
  if (!s.cur_rgb_color || !s.cur_hsv_color) return;
  const auto* colour = dynamic_cast<const DataSource<unsigned long>*>(source);
  if (!colour) return;
  const uint32_t value = uint32_t(colour->getValue());
  if (value != *s.cur_hsv_color) {
    *s.cur_hsv_color = value;
    *s.cur_rgb_color = hsv2rgb(value);
  }
  apply_color_change(false, false);
}
