// The named sources through which the framework's windows read and set the docked palettes'
// width, the palette mode a tab chose, whether the palettes of that mode show, and the tool tip of
// the button that opens and closes the palettes. Two handlers make and own two of them.
#pragma once

#include <string>

#include "framework/DataSource.h"

namespace palettes {

// Makes and owns "tab-mode-source" (short, 0); hears its changes.
class PaletteModeTabHandler : public Vonti::Tessary::Framework::IDataListener {
 public:
  PaletteModeTabHandler();
  ~PaletteModeTabHandler() override;
  void onSourceChanged(const Vonti::Tessary::Framework::IDataSource* source) override;
  Vonti::Tessary::Framework::DataSource<short>* source() const { return source_; }

 private:
  Vonti::Tessary::Framework::DataSource<short>* source_;
};

// Makes and owns "palette-mode-visible" (bool, true); hears its changes.
class PaletteModeVisibilityHandler : public Vonti::Tessary::Framework::IDataListener {
 public:
  PaletteModeVisibilityHandler();
  ~PaletteModeVisibilityHandler() override;
  void onSourceChanged(const Vonti::Tessary::Framework::IDataSource* source) override;
  Vonti::Tessary::Framework::DataSource<bool>* source() const { return source_; }

 private:
  Vonti::Tessary::Framework::DataSource<bool>* source_;
};

// Each made on first use and kept until the program ends.
PaletteModeTabHandler& palette_mode_tab_handler();
PaletteModeVisibilityHandler& palette_mode_visibility_handler();
Vonti::Tessary::Framework::DataSource<std::wstring>& open_close_palettes_tooltip();
Vonti::Tessary::Framework::DataSource<long>& docked_palettes_width();

// Makes the four, in the order the program has always made them: the tab handler's, the
// visibility handler's, the tool tip, the docked width.
void make_palette_mode_sources();

}  // namespace palettes
