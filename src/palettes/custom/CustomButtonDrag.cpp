/*
 * Tracks a shift-drag of one palette button and settles where it ends. The test function must have
 * said yes first, because the drag function casts the command and follows the card pointer without
 * checking either. A drop in the card rewrites the command's grid cell and lays the card out
 * again; a drop outside destroys the button.
 */
#include "palettes/custom/CustomButtonDrag.h"

#include "palettes/PaletteObj.h"
#include "palettes/WindowObjects.h"
#include "palettes/custom/CustomPalCommand.h"
#include "palettes/custom/CustomPaletteHooks.h"
#include "palettes/custom/CustomPalettes.h"
#include "palettes/scorecards/ScoreCards.h"
#include "palettes/windows/DragOutline.h"
#include "palettes/windows/PaletteClicks.h"
#include "platform/surfaces/CurrentPort.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

namespace palettes {

namespace {

constexpr short kDragSlop = 10;
constexpr float kPoofSize = 64.0f;

using Vonti::Tessary::Commands::CCustomPalCommand;
using Vonti::Tessary::UI::Palettes::CustomPalettes;

using PortScope = platform::CurrentPortScope;

bool inside(const Rect& r, Point pt) {
  return pt.h >= r.left && pt.h < r.right && pt.v >= r.top && pt.v < r.bottom;
}

void invalidate(palette_obj& o, const Rect& r) {
  if (o.palette && o.palette->window)
    platform::invalidateContent(*o.palette->window, {r.left, r.top, r.right - r.left, r.bottom - r.top});
}

}  // namespace

bool is_custom_button_drag(const palette_obj& button, const platform::Event& event) {
  return dynamic_cast<const CCustomPalCommand*>(button.command.get()) && button.score_card &&
         (event.modifiers & platform::kShift);
}

CustomDragEnd drag_custom_button(palette_obj* button, const platform::Event& event) {
  score_card_object* card = button->score_card;
  auto* command = static_cast<CCustomPalCommand*>(button->command.get());
  if (!button->palette || !button->palette->window) return CustomDragEnd::Click;
  deactivate_obj_with_focus();
  const Point start{short(event.where.y), short(event.where.x)};
  Point offset{0, 0};
  short result;
  {
    const PortScope port(button->palette->window);
    result = DoDragDropRect(button->update_rect, start, kDragSlop, offset, nullptr);
  }
  if (result == kDragNotStarted) return CustomDragEnd::Click;
  // Copied by value, so the area the card covered before the new layout is the one repainted.
  const Rect card_area = card->update_rect;
  if (result == kDragDropped) {
    const Point drop{short(start.v + offset.v), short(start.h + offset.h)};
    if (!inside(card_area, drop)) {
      // The command leaves its tables while the button still exists; the delete comes after the
      // last use of it.
      command->RemoveFromUpdateTable(button);
      TQueue::Remove(button);
      if (auto poof = custom_palette_hooks().show_poof) {
        const platform::Rect content = platform::contentRect(*card->palette->window);
        poof(platform::Point{content.x + drop.h, content.y + drop.v}, kPoofSize);
      }
      delete button;
      invalidate(*card, card_area);
      return CustomDragEnd::Removed;
    }
    // The button gives up its own cell before the search; otherwise it would count as an occupant,
    // and a drop back on its old cell would push it one column to the right.
    command->row = command->column = -1;
    // Whole cells past the 10 pixel margin: a drop at 10 + 2 * kCustomGrid from the body's left
    // edge gives column 2.
    short column = short((drop.h - card->ro_rect.left - 10) / kCustomGrid);
    const short row = short((drop.v - card->ro_rect.top - 10) / kCustomGrid);
    while (!CustomPalettes::IsGridPositionEmpty(card, column, row, 1)) ++column;
    command->row = row;
    command->column = column;
    card->LayoutCustomControls();
  }
  invalidate(*card, card_area);
  return CustomDragEnd::Moved;
}

}  // namespace palettes
