/*
 * Moves pictures between the pattern and nozzle libraries and document windows, in both
 * directions. Checking out builds a document from the library item, resamples it unless the scale
 * is 1, gives it the new-document defaults, opens its window and only then records the command.
 * Adding checks its preconditions, asks for a name, confirms a replacement, saves, and then makes
 * the stored item current. While a check-out is under way its document has no other owner, so
 * scaled_document and open_window dispose of it when they fail.
 */
#include "app/files/portfolios/PortfolioCheckOut.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "app/commands/CommandsMenuState.h"
#include "app/core/SmallUtilities.h"
#include "app/dialogs/DialogServices.h"
#include "app/dialogs/NumericFields.h"
#include "app/files/DocumentLocations.h"
#include "docwindow/Documents.h"
#include "documents/saving/NewDocumentSettings.h"
#include "materials/MaterialHooks.h"
#include "materials/MaterialStrings.h"
#include "materials/patterns/NozzleState.h"
#include "materials/patterns/PatternSource.h"
#include "materials/portfolios/FloatingItems.h"
#include "materials_selectors/MaterialSelectors.h"
#include "materials_selectors/NozzleLibrary.h"
#include "materials_selectors/PatternLibrary.h"
#include "materials_selectors/PortfolioLibraries.h"
#include "materials_selectors/PortfolioLibraryRecords.h"
#include "materials_selectors/PortfolioSelectors.h"
#include "palettes/scorecards/ScoreCardLayout.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/PictureState.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "selection/SelectionCommands.h"
#include "workspace/StringSubstitution.h"

namespace {

constexpr int kOk = 1, kCancel = 2, kField = 3, kPrompt = 4;
constexpr short kReplaceButton = 1;
constexpr short kAlertNameTooLong = 335;
// In 16.16 these bounds become 655 and 6553600, which fit easily in 32 bits.
constexpr short kPercentMin = 1, kPercentMax = 10000;
constexpr short kPatternsCard = 5;

// Falls back to the key itself when there is no substitution table or it has no entry for the key,
// so the caller gets a usable name either way.
std::string display_name(const std::string& key) {
  std::string shown;
  if (CStringSubstitution::initInstance() && CStringSubstitution::getInstance().getDisplayString(key, shown))
    return shown;
  return key;
}

// The document `made` at `height` x `width`, resampled, in `made`'s place; `made` goes. Null
// (and `made` gone) when the new one cannot be had.
canvas* scaled_document(canvas* made, short height, short width, std::int32_t scale) {
  canvas* scaled = make_picture(height, width, made->getFullPathPOSIX(), 0xFF000000, false);
  // A failed resample leaves two documents to dispose of, a failed make_picture only one.
  if (!scaled || !resample_picture(made, scaled)) {
    if (scaled) dispose_cruiser(scaled);
    dispose_cruiser(made);
    return nullptr;
  }
  // These settings are read from `made`, so they have to be copied before it is disposed of.
  scaled->AddNote(made->note);
  scaled->wrap_enabled = made->wrap_enabled;
  scaled->wrap_mode = made->wrap_mode;
  // The wrap shift grows with the picture. Adding 0.5 before the floor rounds to the nearest,
  // halves upward: at scale 98304 (1.5) a shift of 25 gives 37.5 and so 38, and -25 gives -37.
  scaled->wrap_shift = short(std::floor(double(made->wrap_shift) * scale / 65536.0 + 0.5));
  scaled->current_use_mask = made->current_use_mask;
  scaled->current_mask_inverted = made->current_mask_inverted;
  dispose_cruiser(made);
  return scaled;
}

// The item `pointer` of `port` as a new document named after the item, in the library's folder.
canvas* item_document(portfolio_port* port, attr_pointer pointer, const std::string& name) {
  auto* doc = dynamic_cast<canvas*>(floating_item_instance(port, pointer, true, 1, false, nullptr));
  if (!doc) return nullptr;
  // "/a/b/Lib" gives "/a/b/". A path without a slash gives an empty folder, because npos + 1 wraps
  // to 0, and the document's parent is then left alone.
  const std::string folder = std::string(port->path, 0, port->path.rfind('/') + 1);
  if (!folder.empty()) setCanvasParentFromFSSpec(doc, folder);
  unsigned char counted[256], file[256];
  // The name is cut to 255 bytes because it goes into a counted string: one length byte followed
  // by the characters, 256 bytes in all.
  const std::string shown = display_name(name).substr(0, 255);
  counted[0] = static_cast<unsigned char>(shown.size());
  shown.copy(reinterpret_cast<char*>(counted + 1), shown.size());
  mac2filename(counted, file);
  doc->setFileName(file);
  return doc;
}

// A checked-out item opens as a new document would: the New dialog's resolution, units and paper.
void give_new_document_defaults(canvas* doc) {
  const NewDocumentSettings& s = new_document_settings;
  doc->resolution = static_cast<float>(s.new_picture_dpu);
  doc->resolution_unit = static_cast<std::uint16_t>(s.new_picture_resol_unit);
  doc->width_unit = static_cast<std::uint16_t>(s.new_picture_width_unit);
  doc->height_unit = static_cast<std::uint16_t>(s.new_picture_height_unit);
  doc->paper_color = s.new_picture_paper_color;
}

// Opens the new document's window; false (the document gone) when it cannot be.
bool open_window(canvas* doc) { return make_edit_window(doc, false); }

// A name asked for in dialog `id`, pre-filled with `name`: OK only while it is not empty, a name
// too long shows stop alert 335 and asks again. False when cancelled or no dialog can be shown.
bool ask_item_name(short id, const std::string& prompt, std::string& name) {
  platform::DialogHost* host = platform::DialogHost::current();
  if (!host) return false;
  std::string error;
  // Loaded hidden, so that the name and prompt are in place before the dialog is seen.
  std::unique_ptr<platform::Dialog> dialog =
      platform::Dialog::load(*host, id, error, platform::Dialog::Showing::Hidden);
  if (!dialog) return false;
  dialog->setItemText(kField, name);
  if (!prompt.empty()) dialog->setItemText(kPrompt, prompt);
  dialog->show();
  // The menus stay in their modal state until the matching call after the loop. The loop is
  // therefore left by break and not by return.
  modal_menu_state(true);
  bool chosen = false;
  for (;;) {
    // Evaluated again before each turn of the dialog, so OK follows the field as it is emptied or
    // filled.
    dialog->setItemEnabled(kOk, !dialog->itemText(kField).empty());
    const int hit = dialog->modal(StandardModalFilter());
    if (hit == kCancel || hit <= 0) break;
    if (hit != kOk) continue;
    const std::string typed = dialog->itemText(kField);
    if (typed.empty()) continue;
    // The limit of 32 is exclusive: a name of 31 bytes passes, one of 32 brings the alert, which
    // quotes 31. `name` is written only after this test, so a cancelled dialog leaves it as it
    // was.
    if (typed.size() >= std::size_t(kLibraryItemNameLimit)) {
      material_stop_alert(kAlertNameTooLong, std::to_string(kLibraryItemNameLimit - 1));
      continue;
    }
    name = typed;
    chosen = true;
    break;
  }
  modal_menu_state(false);
  return chosen;
}

// The document's name as the name dialog starts with it.
std::string name_of(const canvas* doc) {
  const std::string file = doc->getFileName().ToUTF8();
  unsigned char counted[256];
  filename2mac(file, counted);
  // The first byte holds the length, so the text is taken from the second byte on without relying
  // on a terminator.
  return std::string(reinterpret_cast<const char*>(counted + 1), counted[0]);
}

// Stores `doc` as the top-level item `name` of `user`, asking first when one of that name is there.
bool store_into(portfolio_port* user, canvas* doc, short dialog, short replaceAlert,
                const std::string& prompt, std::string& name) {
  // `name` carries the document's name into the dialog and the typed name out of it; the callers
  // use it to find the stored item again.
  name = name_of(doc);
  if (!ask_item_name(dialog, prompt, name)) return false;
  attr_pointer existing;
  // The alert appears only if the name is taken, and an answer other than Replace ends the call
  // before anything is stored.
  if (lookup_FLOT_resource(user, name, existing) &&
      material_caution_alert(replaceAlert, name) != kReplaceButton)
    return false;
  attr_pointer stored;
  return save_floating_item(user, doc, name, true, 0, 0, stored);
}

}  // namespace

// Each step passes null on when it has nothing to work with, so a missing item, a missing library
// port and a failed resample all end in the same menu update.
void check_out_pattern() {
  PatternLibraryState& s = pattern_library_state;
  attr_pointer pointer = s.cur_pattern_pointer;
  // Without a pointer at hand the item is looked up by its current name.
  if (pointer.null()) pointer = family_find_item(pattern_family(), s.cur_pattern_name);
  portfolio_port* port = GetCurrentPatternLibraryPort();
  canvas* doc = pointer.null() || !port ? nullptr : item_document(port, pointer, s.cur_pattern_name);
  // At unit scale the item's own document is used, without a resampling pass.
  if (doc && s.pattern_scale != kPatternUnitScale)
    doc = scaled_document(doc, scaled_side(doc->height, s.pattern_scale),
                          scaled_side(doc->width, s.pattern_scale), s.pattern_scale);
  if (!doc) {
    host_menu_update();
    return;
  }
  give_new_document_defaults(doc);
  set_clone_to_pattern(doc);
  if (!open_window(doc)) {
    // The document has gone with the failed window, so the clone source must leave it and return
    // to the library's pattern.
    set_clone_to_pattern(s.current_pattern_from_library);
    host_menu_update();
    return;
  }
  // Recorded last, so that a check-out that failed puts nothing into the script.
  rec_check_out_pattern();
}

bool checkout_scale_dialog() {
  platform::DialogHost* host = platform::DialogHost::current();
  if (!host) return false;
  std::string error;
  std::unique_ptr<platform::Dialog> dialog =
      platform::Dialog::load(*host, kCheckOutScaleDialog, error, platform::Dialog::Showing::Hidden);
  if (!dialog) return false;
  NozzleLibraryState& s = nozzle_library_state;
  DialogEditText field(*dialog, kField);
  // The stored 16.16 scale is shown as a whole percentage: 98304 appears as 150.
  PutLongIText(field, std::lround(double(s.checkout_scale) * 100.0 / 65536.0));
  dialog->show();
  modal_menu_state(true);
  bool chosen = false;
  for (;;) {
    const int hit = dialog->modal(StandardModalFilter());
    if (hit == kCancel || hit <= 0) break;
    if (hit != kOk) continue;
    short percent = 0;
    if (!GetShortIText(field, &percent, kPercentMin, kPercentMax)) continue;  // it says why
    // Rounded to the nearest 16.16 value: 33 % is 21626.88, stored as 21627, and comes up as 33
    // the next time. Cancelling leaves the former scale untouched.
    s.checkout_scale = std::int32_t(std::lround(percent / 100.0 * 65536.0));
    chosen = true;
    break;
  }
  modal_menu_state(false);
  return chosen;
}

void check_out_nozzle() {
  if (!checkout_scale_dialog()) return;
  NozzleLibraryState& s = nozzle_library_state;
  // Loading the item sets the nozzle description; the image hose keeps its own.
  const NozzleState kept = nozzle_state;
  // As with patterns, a null pointer is replaced by a lookup by name.
  attr_pointer pointer = s.cur_nozzle_pointer;
  if (pointer.null()) pointer = family_find_item(nozzle_family(), s.cur_nozzle_name);
  portfolio_port* port = GetCurrentNozzleLibraryPort();
  canvas* doc = pointer.null() || !port ? nullptr : item_document(port, pointer, s.cur_nozzle_name);
  // The order matters here: item_document has filled nozzle_state with the item's layout, which is
  // copied out before the kept description is put back. Copying after the restore would describe
  // the image hose's own nozzle in the note.
  const NozzleState layout = nozzle_state;
  nozzle_state = kept;
  short itemHeight = layout.item_height, itemWidth = layout.item_width;
  if (doc && s.checkout_scale != kNozzleUnitScale) {
    // The new size is worked out from the item size as well as the whole picture. The item size
    // that results replaces the old one, because the note has to describe the items as they are
    // after scaling.
    const NozzleScaledSize size =
        nozzle_scaled_size(doc->height, doc->width, itemHeight, itemWidth, s.checkout_scale);
    doc = scaled_document(doc, size.height, size.width, s.checkout_scale);
    itemHeight = size.itemHeight;
    itemWidth = size.itemWidth;
  }
  if (!doc) {
    host_menu_update();
    return;
  }
  give_new_document_defaults(doc);
  char note[256];
  // The note is a counted string, so the text starts at note + 1 and its length goes into note[0].
  // A nozzle of rank 2 with 3 by 4 items of 20 by 30 gives "image hose 3 by 4 items (height 20,
  // width 30)" and a length byte of 45.
  const int ranks = layout.index_rank;
  int length = 0;
  if (ranks >= 3)
    length = std::snprintf(note + 1, sizeof note - 1, "image hose %d by %d by %d items (height %d, width %d)",
                           layout.rank_items[0], layout.rank_items[1], layout.rank_items[2], itemHeight,
                           itemWidth);
  else if (ranks == 2)
    length = std::snprintf(note + 1, sizeof note - 1, "image hose %d by %d items (height %d, width %d)",
                           layout.rank_items[0], layout.rank_items[1], itemHeight, itemWidth);
  else
    length = std::snprintf(note + 1, sizeof note - 1, "image hose %d items (height %d, width %d)",
                           layout.rank_items[0], itemHeight, itemWidth);
  // snprintf returns the length the full text needs, so it is capped to what one byte can hold.
  note[0] = char(std::min(length, 255));
  doc->AddNote(reinterpret_cast<const unsigned char*>(note));
  if (!open_window(doc)) {
    host_menu_update();
    return;
  }
  // The rectangle covers the whole document, in the order top, left, bottom, right.
  const Rect whole{0, 0, doc->height, doc->width};
  dirty_selection(&whole);
  rec_check_out_nozzle();
}

bool add_image_to_pattern_library() {
  canvas* doc = canvas::main_buffer;
  portfolio_port* user = GetUserPatternLibraryPort();
  // wrap_enabled is what makes a document count as a pattern here. The library must exist and be
  // writable before the user is asked for a name.
  if (!doc || !doc->wrap_enabled || !user || user->readOnly) return false;
  const std::string prompt = material_string(1, 525, "");
  std::string name;
  if (!store_into(user, doc, kPatternItemNameDialog, kAlertReplacePattern, prompt, name)) return false;
  update_pattern_selector();
  // `name` now holds the name as typed, so the item just stored becomes the current one.
  goto_pattern_by_key(name);
  reload_selector<CPatternSelector>(true);
  return true;
}

bool add_sclone_to_nozzle_library() {
  auto* doc = dynamic_cast<canvas*>(nozzle_state.nozzle);
  NozzleLibraryState& s = nozzle_library_state;
  portfolio_port* user = GetUserNozzleLibraryPort();
  // A nozzle that came from the library is refused, since it is already an item there.
  if (!doc || doc == s.current_nozzle_from_library || !user || user->readOnly) return false;
  std::string name;
  if (!store_into(user, doc, kNozzleItemNameDialog, kAlertReplaceNozzle, {}, name)) return false;
  // Done only after the save has succeeded; a cancelled or failed add returns earlier and leaves
  // the loaded nozzle in use.
  release_nozzle_buffers(nozzle_state);
  update_nozzle_selector();
  goto_nozzle_by_key(name);
  reload_selector<CNozzleSelector>(true);
  // The image hose paints from the library nozzle again.
  if (nozzle_state.nozzle != s.current_nozzle_from_library || !nozzle_state.buf) restore_library_nozzle();
  return true;
}

void CMDCheckOutPattern(const CMDParams&) { check_out_pattern(); }
void CMDCheckOutNozzle(const CMDParams&) { check_out_nozzle(); }
// The commands drop the result, so a refused add ends without a further message from here.
void CMDAddImageToLibrary(const CMDParams&) { add_image_to_pattern_library(); }
void CMDAddNozzleToLibrary(const CMDParams&) { add_sclone_to_nozzle_library(); }
void CMDSetNozzleScale(const CMDParams&) { noz_scale_respond(); }
void CMDLaunchPatternPal(const CMDParams&) { palettes::ShowHideScoreCardByIndex(kPatternsCard, true, true); }
