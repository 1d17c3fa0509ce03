/*
 * Fills the hook records through which the palette layouts, the custom palettes and the drop-down
 * lists call back into the program. The lambdas capture nothing and look up preferences, menus and
 * the settings file when called, so a change made after installation is seen at the next call.
 * Where no dialog host or command item is found, the hooks answer false or leave the menu item
 * untagged.
 */
#include "app/hooks/PaletteLayoutHooks.h"

#include "app/menus/CommandBarMenus.h"
#include "app/core/Prefs.h"
#include "app/core/CommandsShortcuts.h"
#include "app/windows/PaletteCommands.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/PaletteLayoutDialogs.h"
#include "app/prefs/PrefsRecords.h"
#include "app/dialogs/Progress.h"
#include "app/core/SmallUtilities.h"
#include "docwindow/tools/ToolSwitch.h"
#include "palettes/WindowObjects.h"
#include "palettes/custom/CustomPaletteHooks.h"
#include "palettes/custom/CustomPalettes.h"
#include "framework/StringTable.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "framework/controls/Menu.h"
#include "palettes/layouts/PaletteLayoutHooks.h"
#include "palettes/layouts/PaletteLayouts.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/menus/MenuBar.h"
#include "platform/windows/ScreenMetrics.h"
#include "workspace/ContentsManager.h"
#include "workspace/StringSubstitution.h"

namespace app {
namespace {

std::string utf8(const std::wstring& text) { return TKVStringUTF8(text).ToUTF8(); }

constexpr short kBrushToolNumber = 1;

// The layout commands' alerts: the text of entry `alert` of list 1 with `text` as ^1.
short layout_alert(short alert, const std::string& text) {
  ParamText(nullptr, text.c_str(), nullptr, nullptr);
  std::string message = ExpandParamTexts(EntryText(1, alert));
  // Entry 217 is a question, so it alone gets two named buttons; the result of standard_alert goes
  // back to the caller, who has to tell the two answers apart.
  if (alert == 217) return standard_alert(message, std::string(), "Replace", "Keep");
  return standard_alert(message, std::string(), "OK", std::string());
}

}  // namespace

platform::Menu* palette_layout_menu() { return GetMenuInfo(kArrangePalettesKey).menu; }

void installPaletteLayoutHooks() {
  PaletteLayoutHooks& h = palette_layout_hooks();
  h.settings_file = [] { return ContentsManager::GetInstance().GetTessarySettings().GetFRefNum(); };
  h.settings_writable = [] { return ContentsManager::GetInstance().SettingsWritable(); };
  h.colour_form = [] { return std::uint8_t(prefs.option_bits & kPrefPaletteStyleMask); };
  h.set_colour_form = [](std::uint8_t bits) {
    // Only the bits under the mask change, since option_bits holds other options too. If the mask
    // were 0x0C, option_bits 0xF5 and bits 0x08 would give 0xF1 | 0x08 = 0xF9.
    prefs.option_bits =
        std::uint8_t((prefs.option_bits & ~kPrefPaletteStyleMask) | (bits & kPrefPaletteStyleMask));
  };
  h.tool_tips_on = [] { return prefs.tool_tips_on != 0; };
  h.tell_user = [](const std::string& text) { standard_alert(text, std::string(), "OK", std::string()); };
  h.layout_alert = layout_alert;
  h.list_string = [](short list, short index) { return EntryText(list, index); };
  // The two parts are joined with a bar to make one table key: section MenuWindow and key Default
  // look up MenuWindow|Default.
  h.table_string = [](const char* section, const char* key) {
    return utf8(
        Vonti::Tessary::Framework::String::Table::instance().getString(std::string(section) + "|" + key));
  };
  // A text without a substitution is returned as it came, so callers can pass layout names of
  // either kind.
  h.display_string = [](const std::string& text) {
    std::string display;
    if (!CStringSubstitution::getInstance().getDisplayString(text, display)) return text;
    return display;
  };
  // A card's menu arrow drops the palette menu its saved layout names by number.
  h.menu_for_id = [](short number) -> platform::Menu* { return GetPaletteMenuHandle(number); };
  h.toolbox_default_height = [] { return gToolboxDefaultHeight; };
  // Gives two answers: first_item is set even when the menu returned is null.
  h.custom_palettes_menu = [](short& first_item) -> platform::Menu* {
    first_item = first_cust_pal_menu_id;
    return GetMenuInfo(kCustomPalettesKey).menu;
  };
  // Palettes keep their title bars below the menu bar, where the pointer can reach them.
  h.menu_bar_height = [] { return short(platform::menuBarShown() ? platform::kMenuBarHeight : 0); };
  h.layout_menu = [] { return palette_layout_menu(); };
  // When the standard item is not registered, the new item stays in the menu without the property.
  h.tag_layout_item = [](platform::Menu& menu, short item) {
    // A saved layout's item runs the command of the standard arrangement's item.
    if (const ItemData* standard = CSCKManager::GetItem(kArrangeStandardKey))
      menu.setItemProperty(item, Vonti::Tessary::Framework::kItemDataCreator,
                           Vonti::Tessary::Framework::kItemDataTag, standard);
  };
  h.ask_layout_name = [](std::string& name, short mode) {
    // Without a dialog host the answer is false, the same as a refused dialog, and the name is
    // left untouched.
    platform::DialogHost* host = platform::DialogHost::current();
    return host && do_palette_name_dlog(*host, name, mode);
  };
  h.choose_layout_to_remove = [](std::string& name) {
    platform::DialogHost* host = platform::DialogHost::current();
    // The names are gathered at the call, so the dialog also lists layouts saved after the hooks
    // were installed.
    return host && choose_palette_layout_to_remove(*host, palettes::palette_layout_names(), name);
  };
}

void installCustomPaletteHooks() {
  CustomPaletteHooks& h = custom_palette_hooks();
  // The resource folder stands for the program's own folder.
  h.application_folder = [] { return ContentsManager::GetInstance().GetDomainFolder(1); };
  h.user_abort = [] { return test_abort(); };
  h.show_poof = [](platform::Point where, float size) {
    // The screen's Point takes the vertical coordinate first: x 300, y 40 becomes Point{40, 300}.
    ShowPoof(Point{short(where.y), short(where.x)}, size);
  };
  h.select_brush_tool = [] { set_tool_toolbox(kBrushToolNumber); };
  h.tag_palette_item = [](platform::Menu& menu, short item) {
    if (const ItemData* toggle = CSCKManager::GetItem(kToggleCustomPaletteKey))
      menu.setItemProperty(item, Vonti::Tessary::Framework::kItemDataCreator,
                           Vonti::Tessary::Framework::kItemDataTag, toggle);
  };
  // This hook belongs to the window objects' record, not to the custom palettes' one filled above.
  window_object_hooks().drop_list_item = [](platform::Point where, CDropDownListControl* list, short index) {
    Vonti::Tessary::UI::Palettes::CustomPalettes::DropObject(where, list, index);
  };
}

}  // namespace app
