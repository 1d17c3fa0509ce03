/*
 * Holds one length-prefixed line of text, registers it under its category in the update table, and
 * redraws it when the text or the enabled state is set. Drawing makes the palette's window the
 * current port and then puts the previous one back.
 */
#include "palettes/controls/LabelObject.h"

#include <algorithm>
#include <cstring>

#include "palettes/windows/PaletteTheme.h"
#include "palettes/RecordFields.h"
#include "palettes/windows/ThemeText.h"
#include "palettes/UpdateTable.h"
#include "platform/surfaces/CurrentPort.h"
#include "platform/windows/Window.h"
#include "raster/math/RectFunctions.h"

namespace palettes {

label_object::label_object(short id_, std::int32_t flags_, palettes::palette* owner, palette_state* state_,
                           const Rect& r, const char* text, const char* category_)
    : palette_obj(id_, kLabelType, flags_, owner, state_, &r, nullptr) {
  // The length must fit the one prefix byte, so a text of 300 bytes is cut to 255; null gives an
  // empty label.
  const std::size_t n = std::min<std::size_t>(text ? std::strlen(text) : 0, 255);
  shown[0] = static_cast<unsigned char>(n);
  if (n) std::memcpy(shown + 1, text, n);
  // The name is filled in first because the registration is made under it.
  set_name(category, category_);
  update_table_manager(true, category, this);
}

bool label_object::draw(char**, const Rect* area, short pass) {
  if (pass != 3 || (area && !rects_overlap(update_rect, *area)) || !palette || !palette->window) return false;
  platform::Window* saved = platform::currentPort();
  platform::setCurrentPort(palette->window);
  DrawQDText(shown, rect, kThemeLabelFont, kJustLeft, disabled != 0);
  platform::setCurrentPort(saved);
  return true;
}

void label_object::GetString(unsigned char* out) const { std::memcpy(out, shown, std::size_t(shown[0]) + 1); }

void label_object::SetString(const unsigned char* text, bool now) {
  // Length byte and text are compared together, so setting the text already shown returns without
  // a redraw.
  if (!text || std::memcmp(text, shown, std::size_t(text[0]) + 1) == 0) return;
  std::memcpy(shown, text, std::size_t(text[0]) + 1);
  Update(now);
}

void label_object::AddRemoveUpdateTable(bool add) { update_table_manager(add, category, this); }

void label_object::Enable(bool enable, bool now) {
  disabled = enable ? 0 : 1;
  Update(now);
}

}  // namespace palettes
