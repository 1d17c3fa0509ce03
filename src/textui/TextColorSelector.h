// The text settings' colour selector: it shows the colour the settings target has (the text's
// fill or its shadow's; without a text layer the main colour, or black for a shadow) and a pick from
// the colour set becomes the current colour, or, while the target is the shadow, the shadow's colour.
#pragma once

#include "palettes/controls/ColorSelectors.h"

class CTextColorSelector : public palettes::CColorSelector {
 public:
  static constexpr short kCategory = 390;  // "PB Text Color Selector"
  void OnSelectionChanged() override;

 protected:
  std::uint32_t Fetch() const override;
};

// Fills the selector's buddy slot.
void register_text_color_selector();
