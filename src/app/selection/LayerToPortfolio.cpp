/*
 * Moves a layer out of its document's list and into the image portfolio under a name the user
 * gives. The refusals and questions come first, while the item is still linked; once it has been
 * unlinked the result is either stored or failed. ask_name runs the name dialog and changes the
 * caller's string only when the typed name is accepted.
 */
#include "app/selection/LayerToPortfolio.h"

#include <memory>
#include <string>

#include "app/commands/CommandsMenuState.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/DialogServices.h"
#include "app/selection/ImagePortfolio.h"
#include "materials/MaterialHooks.h"
#include "materials/portfolios/FloatingItems.h"
#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "picture/model/GroupBounds.h"
#include "picture/tree/LayerQueries.h"
#include "picture/tree/LayerVisitors.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "raster/Queue.h"

namespace {

constexpr int kOk = 1, kCancel = 2, kField = 3, kPrompt = 4;
constexpr short kMessagesList = 1;
constexpr short kReplaceButton = 1;
// A name of this many characters or more is refused.
constexpr std::size_t kNameLimit = 32;

// The name typed in the dialog; false when cancelled or when no dialog can be shown.
bool ask_name(std::string& name) {
  platform::DialogHost* host = platform::DialogHost::current();
  if (!host) return false;
  std::string error;
  std::unique_ptr<platform::Dialog> dialog =
      platform::Dialog::load(*host, kLayerItemNameDialog, error, platform::Dialog::Showing::Hidden);
  if (!dialog) return false;
  dialog->setItemText(kField, name);
  dialog->setItemText(kPrompt, EntryText(kMessagesList, kPortfolioPromptEntry));
  dialog->setTitle(EntryText(kMessagesList, kPortfolioTitleEntry));
  dialog->selectText(kField, 0, name.size());  // typing replaces the offered name
  dialog->show();
  ModalMenus const modal;
  for (;;) {
    dialog->setItemEnabled(kOk, !dialog->itemText(kField).empty());
    int const hit = dialog->modal(StandardModalFilter());
    if (hit == kCancel || hit <= 0) return false;
    if (hit != kOk) continue;
    std::string const typed = dialog->itemText(kField);
    if (typed.empty()) continue;
    // A length of 31 passes; 32 is refused and the alert quotes 31. The loop then goes on with the
    // same dialog, so the typed text is still there to shorten.
    if (typed.size() >= kNameLimit) {
      material_stop_alert(kAlertPortfolioNameTooLong, std::to_string(kNameLimit - 1));
      continue;
    }
    name = typed;
    return true;
  }
}

}  // namespace

short save_cruiser_to_portfolio(canvas* doc, cruiser* item) {
  // An item without a `next` is not linked in a list, so there would be nothing to take it out of.
  if (!doc || !item || !item->next) return kPortfolioKept;
  if (!asf_are_real_pictures(doc)) {
    // The refusal is already decided here; the statistics just choose which alert explains it.
    SelectionStats stats;
    floating_selection_stats(&stats);
    material_stop_alert(stats.has_plugin_layers ? kAlertPortfolioPlugins : kAlertPortfolioNotImages);
    return kPortfolioKept;
  }
  portfolio_port* port = GetImagePortfolioPort();
  if (!port) return kPortfolioKept;
  std::string name = doc->current_layer ? doc->current_layer->name.ToUTF8() : std::string();
  if (!ask_name(name)) return kPortfolioKept;
  if (portfolio_item_exists(port, name) &&
      material_caution_alert(kAlertPortfolioReplace, name) != kReplaceButton)
    return kPortfolioKept;
  // The enclosing group is looked up while the item is still in place, and its rectangle is
  // computed after the removal so that it no longer counts the item. When the holder is the
  // document itself, no group needs this.
  cruiser_group* holder = find_tightest_enclosing_group(doc, item);
  remqueue(item);
  if (holder && holder != doc) compute_group_rect(holder);
  attr_pointer stored;
  bool const saved = save_floating_item(port, item, name, true, 0, 0, stored);
  redo_portfolio();
  // A save that reports success but gives back a null pointer still counts as failed.
  return saved && !stored.null() ? kPortfolioStored : kPortfolioFailed;
}
