/*
 * Holds two names between draws and paints them one above the other with a line between. Setting a
 * name only stores it; the new text appears at the next OnDraw(), which is told its window and
 * rectangle.
 */
#include "palettes/controls/VariantLabel.h"

#include <cstring>

#include "palettes/windows/PaletteTheme.h"
#include "palettes/windows/ThemeText.h"
#include "platform/surfaces/CurrentPort.h"
#include "platform/windows/Window.h"

namespace palettes {
namespace {

// A length byte of at most 255 plus itself fits the 256 bytes exactly.
void copy_name(unsigned char (&to)[256], const unsigned char* from) {
  if (!from) return;
  std::memcpy(to, from, std::size_t(from[0]) + 1);
}

}  // namespace

CVariantLabel& CVariantLabel::getInstance() {
  static CVariantLabel shared;
  return shared;
}

void CVariantLabel::SetBrushDisplayName(const unsigned char* name) { copy_name(brush_, name); }
void CVariantLabel::SetVariantDisplayName(const unsigned char* name) { copy_name(variant_, name); }

void CVariantLabel::OnDraw(platform::Window* window, const Rect& r, bool erase) {
  if (!window) return;
  platform::Window* saved = platform::currentPort();
  platform::setCurrentPort(window);
  // From top 10 to bottom 41 the middle is 25: the brush name gets rows 10 to 24, the line row 25,
  // the variant name 26 to 40.
  const short mid = short(r.top + (r.bottom - r.top) / 2);
  {
    PalettePort cr(*window);
    if (erase) fill_rect(cr, r, theme_brush_colour(kBrushDialogBackground));
    draw_line(cr, r.left, mid, short(r.right - 1), mid, 0x000000);
  }
  DrawQDText(brush_, Rect{r.top, r.left, mid, r.right}, kThemeLabelFont, kJustLeft, 0UL);
  DrawQDText(variant_, Rect{short(mid + 1), r.left, r.bottom, r.right}, kThemeLabelFont, kJustLeft, 0UL);
  platform::setCurrentPort(saved);
}

}  // namespace palettes
