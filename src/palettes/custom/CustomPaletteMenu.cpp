// The custom palettes' items of the Window menu's Custom Palette submenu: after its own items and
// a separator, one item a palette in slot order, checked while the palette shows.
#include "palettes/custom/CustomPalettes.h"

#include "palettes/custom/CustomPaletteHooks.h"
#include "palettes/layouts/PaletteLayoutHooks.h"
#include "palettes/scorecards/ScoreCards.h"
#include "palettes/windows/PaletteWindows.h"
#include "platform/menus/Menu.h"

namespace Vonti::Tessary::UI::Palettes {

void CustomPalettes::RebuildCustomPalettesMenu() {
  short first = 0;
  auto lookup = palette_layout_hooks().custom_palettes_menu;
  platform::Menu* menu = lookup ? lookup(first) : nullptr;
  if (!menu || first < 2) return;
  // The separator before the first palette's item, and everything after it, are made again.
  while (menu->itemCount() >= first - 1) menu->removeItem(menu->itemCount());
  menu->appendItem("-");
  auto tag = custom_palette_hooks().tag_palette_item;
  for (short n = palettes::CScoreCardMgr::kFirstCustomCard; n < palettes::CScoreCardMgr::GetCount(); ++n) {
    const score_card_object* card = palettes::CScoreCardMgr::GetAt(n);
    if (!card) continue;
    const short item =
        menu->appendItem(std::string(reinterpret_cast<const char*>(card->name + 1), card->name[0]));
    if (tag) tag(*menu, item);
    menu->checkItem(item, card->Visible() && card->palette && palettes::is_palette_visible(card->palette));
  }
}

}  // namespace Vonti::Tessary::UI::Palettes
