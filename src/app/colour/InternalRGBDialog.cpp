#include "app/colour/InternalRGBDialog.h"

#include <memory>
#include <tuple>

#include "app/colour/ColourDialogKit.h"
#include "app/commands/CommandsMenuState.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/DialogServices.h"
#include "colour/CMStyleList.h"

namespace {

constexpr int kOk = 1, kCancel = 2, kIntentPopup = 4, kEnginePopup = 6;
constexpr int kIntentCount = 5;
// The text of the engines' second item, which no engine of this program answers to.
constexpr short kStrings = 15501, kSecondEngineEntry = 9;

}  // namespace

int16_t RenderIntentChoice(int32_t intent) {
  // Read as an unsigned 16-bit number, so a negative intent is out of range too.
  auto const n = static_cast<uint16_t>(intent);
  return n < kIntentCount ? int16_t(n + 1) : int16_t(1);
}

int16_t ColourEngineChoice(int32_t engine) { return int16_t(engine + 1); }

bool InternalRGBDialog(platform::DialogHost& host, CCMStyleList* styles) {
  StyleInfoRecStruct* style = styles ? styles->GetCurrentStyle() : nullptr;
  if (!style) return false;
  std::unique_ptr<platform::Menu> intents = MenuResourceCopy(kRenderIntentMenu);
  std::unique_ptr<platform::Menu> engines = MenuResourceCopy(kColourEngineMenu);
  if (!intents || !engines) return false;
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(host, kInternalRGBDialog);
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  engines->setItemText(engines->appendItem(""), EntryText(kStrings, kSecondEngineEntry));
  int16_t intent = RenderIntentChoice(style->RGBRenderIntent);
  int16_t engine = ColourEngineChoice(style->ColorEngine);
  for (auto [item, menu, id, value] : {std::tuple{kIntentPopup, intents.get(), kRenderIntentMenu, intent},
                                       std::tuple{kEnginePopup, engines.get(), kColourEngineMenu, engine}}) {
    d.setItemMenu(item, menu, id);
    d.setItemMaximum(item, menu->itemCount());
    d.setItemValue(item, value);
  }
  ModalMenus modal;
  d.show();
  platform::ModalFilter const filter = ImplicitKeyboardFilter();
  int item = 0;
  for (;;) {
    item = d.modal(filter);
    if (item == kOk || item == kCancel || item <= 0) break;
    // Only a choice moves a number: an engine the menu does not list stays as the style had it.
    if (item == kIntentPopup) intent = int16_t(d.itemValue(kIntentPopup));
    if (item == kEnginePopup) engine = int16_t(d.itemValue(kEnginePopup));
  }
  if (item == kOk) {
    style->RGBRenderIntent = intent - 1;
    style->ColorEngine = engine - 1;
  }
  d.setItemMenu(kIntentPopup, nullptr, 0);
  d.setItemMenu(kEnginePopup, nullptr, 0);
  return true;
}
