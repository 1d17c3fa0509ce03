/*
 * Runs the two modal dialogs of printing and copies their choices into the caller's settings and
 * page format. Each fills its controls from the current values, switches the menus to their modal
 * state, loops on modal() until a button ends it, then detaches its local menu and switches the
 * menus back. The caller's structures are written only after an accepted OK, so cancelling needs
 * no undo.
 */
#include "app/files/PrintDialog.h"

#include <iterator>
#include <memory>
#include <string>

#include "app/dialogs/Alerts.h"
#include "app/dialogs/DialogServices.h"
#include "app/dialogs/NumericFields.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/menus/Menu.h"
#include "workspace/WorkspaceHost.h"

namespace {

constexpr int kOk = 1, kCancel = 2;
constexpr short kLocalMenuId = -1;
constexpr short kPrintTypes = 4;
constexpr long kLastPossiblePage = 9999;
// Names of the destinations beside the printers (string list 1).
constexpr short kPostScriptFileName = 2142;
constexpr short kPdfFileName = 2143;
constexpr short kPreviewName = 2144;
constexpr short kMessagesList = 1;

// Does nothing where no hook is installed. A call with true has to be matched by one with false.
void modal_menus(bool on) {
  if (auto f = workspace_host_hooks().modal_menu_state) f(on);
}

std::string destination_name(PrintDestination const& d) {
  switch (d.kind) {
    case PrintDestinationKind::Printer:
      return d.printer;
    case PrintDestinationKind::File:
      return EntryText(kMessagesList, d.format == kPdfFormat ? kPdfFileName : kPostScriptFileName);
    case PrintDestinationKind::Preview:
      return EntryText(kMessagesList, kPreviewName);
  }
  return {};
}

// The path is left out, so a file destination is found again in the list whatever file name it
// last had.
bool same_place(PrintDestination const& a, PrintDestination const& b) {
  return a.kind == b.kind && a.printer == b.printer && a.format == b.format;
}

}  // namespace

bool run_print_dialog(platform::DialogHost& host, PrintSettings& settings,
                      std::vector<PrintDestination> const& destinations, bool postscript) {
  if (destinations.empty()) return false;
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(host, kPrintDialog);
  if (!dialog) return false;
  platform::Menu menu(kLocalMenuId, "");
  int chosen = 1;
  for (std::size_t i = 0; i < destinations.size(); ++i) {
    menu.appendItem(destination_name(destinations[i]));
    // Menu items count from 1, so destinations[2] is item 3; with no match the first item stays
    // chosen.
    if (same_place(destinations[i], settings.destination)) chosen = int(i) + 1;
  }
  dialog->setItemMenu(kPrintDestinationItem, &menu, kLocalMenuId);
  dialog->setItemMaximum(kPrintDestinationItem, int(destinations.size()));
  dialog->setItemValue(kPrintDestinationItem, chosen);
  dialog->setItemText(kPrintFileItem, settings.destination.path);

  // OK with all pages stores 1 to 9999, which this test recognises when the dialog opens again.
  const bool all = settings.first_page <= 1 && settings.last_page >= kLastPossiblePage;
  dialog->setItemValue(all ? kPrintAllPagesItem : kPrintFromItem, 1);
  DialogEditText first(*dialog, kPrintFirstPageItem), last(*dialog, kPrintLastPageItem);
  PutLongIText(first, settings.first_page);
  PutLongIText(last, all ? settings.first_page : settings.last_page);

  short type = GetPrintType();
  // A type outside 1 to 4, or any type without PostScript, becomes raster. Types map to items from
  // 12 on, so type 3 is item 14.
  if (type < 1 || type > kPrintTypes || !postscript) type = kPrintRaster;
  dialog->setItemValue(kPrintRasterItem + type - 1, 1);
  for (int t = 2; t <= kPrintTypes; ++t) dialog->setItemEnabled(kPrintRasterItem + t - 1, postscript);
  dialog->setItemValue(kPrintSizeToFitItem, GetSizeToFit() ? 1 : 0);

  // The file name can be edited only while a File destination is selected, so this runs once
  // before the dialog shows and again whenever the destination item is hit.
  const auto show_file = [&] {
    const int d = dialog->itemValue(kPrintDestinationItem);
    const bool file = d >= 1 && d <= int(destinations.size()) &&
                      destinations[std::size_t(d - 1)].kind == PrintDestinationKind::File;
    dialog->setItemEnabled(kPrintFileItem, file);
  };
  show_file();

  const platform::ModalFilter filter = StandardModalFilter();
  modal_menus(true);
  dialog->show();
  bool printed = false;
  for (;;) {
    const int hit = dialog->modal(filter);
    if (hit == kCancel || hit <= 0) break;
    if (hit == kPrintDestinationItem) show_file();
    // Touching either page field selects the page range, so that typed numbers are not passed over
    // in favour of all pages.
    if (hit == kPrintFirstPageItem || hit == kPrintLastPageItem) {
      dialog->setItemValue(kPrintAllPagesItem, 0);
      dialog->setItemValue(kPrintFromItem, 1);
    }
    if (hit != kOk) continue;
    const int d = dialog->itemValue(kPrintDestinationItem);
    if (d < 1 || d > int(destinations.size())) {
      host.beep();
      continue;
    }
    // The checks work on local copies: a beep and continue keep the dialog open with the settings
    // untouched.
    PrintDestination destination = destinations[std::size_t(d - 1)];
    if (destination.kind == PrintDestinationKind::File) {
      destination.path = dialog->itemText(kPrintFileItem);
      if (destination.path.empty()) {
        host.beep();
        continue;
      }
    }
    // These values stand when the range is not selected. A selected range must lie within 1 to
    // 9999 and not run backwards, so 5 to 3 is refused; the limit also keeps the casts to short
    // below lossless.
    long from = 1, to = kLastPossiblePage;
    if (dialog->itemValue(kPrintFromItem) &&
        (!GetLongIText(first, &from, 1, 0) || !GetLongIText(last, &to, 1, 0) || from < 1 || to < from ||
         to > kLastPossiblePage)) {
      host.beep();
      continue;
    }
    short chosen_type = kPrintRaster;
    for (int t = 1; t <= kPrintTypes; ++t)
      if (dialog->itemValue(kPrintRasterItem + t - 1)) chosen_type = short(t);
    settings.destination = destination;
    settings.first_page = short(from);
    settings.last_page = short(to);
    settings.print_type = chosen_type;
    settings.size_to_fit = dialog->itemValue(kPrintSizeToFitItem) != 0;
    printed = true;
    break;
  }
  // The menu is declared after the dialog and so destroyed before it; detaching it first leaves
  // the dialog no pointer to a dead menu.
  dialog->setItemMenu(kPrintDestinationItem, nullptr, 0);
  modal_menus(false);
  return printed;
}

bool run_page_setup_dialog(platform::DialogHost& host, PageFormat& format) {
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(host, kPageSetupDialog);
  if (!dialog) return false;
  platform::Menu menu(kLocalMenuId, "");
  for (PaperSize const& paper : kPaperSizes) menu.appendItem(paper.name);
  dialog->setItemMenu(kPagePaperItem, &menu, kLocalMenuId);
  dialog->setItemMaximum(kPagePaperItem, int(std::size(kPaperSizes)));
  // format.paper counts from 0 and menu items from 1, so paper 2 selects item 3.
  dialog->setItemValue(kPagePaperItem, format.paper + 1);
  dialog->setItemValue(format.orientation == kLandscape ? kPageLandscapeItem : kPagePortraitItem, 1);
  const platform::ModalFilter filter = StandardModalFilter();
  modal_menus(true);
  dialog->show();
  int hit;
  do hit = dialog->modal(filter);
  while (hit != kOk && hit != kCancel && hit > 0);
  if (hit == kOk) {
    const int paper = dialog->itemValue(kPagePaperItem);
    if (paper >= 1 && paper <= int(std::size(kPaperSizes))) format.paper = paper - 1;
    format.orientation = dialog->itemValue(kPageLandscapeItem) ? kLandscape : kPortrait;
  }
  dialog->setItemMenu(kPagePaperItem, nullptr, 0);
  modal_menus(false);
  // Cancel answers true as well, with the format unchanged: false is kept for a dialog that could
  // not be loaded, which page_setup reports as a failure.
  return true;
}
