/*
 * Edits a weave's threading, treadling, colour texts and tie-up in a modal dialog. Grid clicks
 * change a working copy at once, while the texts stay in their fields and are evaluated into a
 * further copy on OK; only when all of them read correctly does the result replace the caller's
 * weave. The length shown beside each text comes from a silent trial evaluation of what is typed.
 * The edit command signals the change only after an accepted OK.
 */
#include "app/colour/WeaveEditorDialog.h"

#include <array>
#include <optional>

#include "app/colour/TieupGrid.h"
#include "app/dialogs/DialogServices.h"
#include "materials/weaves/WeaveChoice.h"
#include "materials/weaves/WeaveDraft.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/windows/Frame.h"

namespace {

// Each text's item, the item showing its length, its default and its name in the messages.
struct TextItem {
  int item;
  int length;
  WeaveText which;
  const char* fallback;
  short name;
};
// TakeTexts checks in this order and stops at the first fault, so the order here decides which
// fault is reported first.
constexpr std::array<TextItem, 4> kTextItems{{
    {kEditWeaveThreading, 4, kWarpThreadingText, kDefaultThreading, kDraftWarpThreading},
    {kEditWeaveTreadling, 6, kTreadlingText, kDefaultTreadling, kDraftTreadling},
    {kEditWeaveWarpColours, 8, kWarpColourText, kDefaultWarpColours, kDraftWarpColours},
    {kEditWeaveWeftColours, 10, kWeftColourText, kDefaultWeftColours, kDraftWeftColours},
}};

// Counts the expanded sequence, not the typed characters, so it means something only after that
// text has been evaluated into the weave.
std::size_t ExpandedSize(const weaving& w, WeaveText which) {
  switch (which) {
    case kWarpThreadingText:
      return w.threading.size();
    case kTreadlingText:
      return w.treadling.size();
    case kWarpColourText:
      return w.warp_color_index.size();
    case kWeftColourText:
      return w.weft_color_index.size();
  }
  return 0;
}

// The view points into the weave's own tie-up: later flips show through it, and the weave must
// outlive the view.
TieupView View(const weaving& w) { return TieupView{&w.tieup, w.shafts, w.treadles}; }

void ShowLengths(platform::Dialog& dialog, const weaving& edit) {
  for (const TextItem& t : kTextItems)
    dialog.setItemText(t.length, weave_text_length(edit, t.which, dialog.itemText(t.item)));
}

platform::Point LocalPoint(platform::Dialog& dialog, int item, platform::Point screen) {
  // The item's rectangle is relative to the dialog's content, so both origins come off: screen x
  // 150 with content at 100 and the item at 20 gives 30.
  const platform::Rect content = dialog.contentBounds(), r = dialog.itemRect(item);
  return {screen.x - content.x - r.x, screen.y - content.y - r.y};
}

// A press in the grid flips the cell under it; dragging on gives every cell entered the same value.
bool TieupClick(platform::Dialog& dialog, weaving& edit, const platform::Event& event) {
  const platform::Rect grid = dialog.itemRect(kEditWeaveTieup);
  const platform::Point p = LocalPoint(dialog, kEditWeaveTieup, event.where);
  // False hands the press back to the dialog's normal handling; true means the grid has used it.
  if (p.x < 0 || p.y < 0 || p.x >= grid.width || p.y >= grid.height) return false;
  const TieupView view = View(edit);
  const std::optional<TieupCell> first = tieup_cell_at(grid.width, view, p);
  if (!first) return true;  // inside the item, outside the cells: nothing
  // The first cell decides the value for the whole drag: starting on a set cell clears, starting
  // on a clear one sets.
  const std::uint8_t value = edit.tieup[size_t(first->treadle)][size_t(first->shaft)] ? 0 : 1;
  edit.tieup[size_t(first->treadle)][size_t(first->shaft)] = value;
  dialog.drawItem(kEditWeaveTieup);
  platform::trackMouse(dialog.host().backend(), event.where, [&](platform::Point at) {
    const std::optional<TieupCell> cell =
        tieup_cell_at(grid.width, view, LocalPoint(dialog, kEditWeaveTieup, at));
    // Cells already at the value are skipped, so moving about inside one cell neither flips it
    // back nor redraws the grid.
    if (!cell || edit.tieup[size_t(cell->treadle)][size_t(cell->shaft)] == value) return;
    edit.tieup[size_t(cell->treadle)][size_t(cell->shaft)] = value;
    dialog.drawItem(kEditWeaveTieup);
  });
  return true;
}

// The texts checked with their messages, in the order the dialog shows them; false at the first
// fault (shown), the copy then holding what read before it.
bool TakeTexts(platform::Dialog& dialog, weaving& edit) {
  for (const TextItem& t : kTextItems) {
    if (!evaluate_weaving_text(edit, t.which, dialog.itemText(t.item), true)) {
      dialog.setFocus(t.item);
      return false;
    }
  }
  // Run only once all four texts have been evaluated, since a fault above returns first.
  build_weaving_colors(edit);
  return true;
}

}  // namespace

std::string weave_text_length(const weaving& w, WeaveText which, const std::string& text) {
  // Evaluation writes into the weave it is given, so it works on a throwaway copy. A text that
  // cannot be read shows "!" instead of a count.
  weaving scratch = w;
  scratch.drawdown.clear();
  if (!evaluate_weaving_text(scratch, which, text, false)) return "!";
  return std::to_string(ExpandedSize(scratch, which));
}

std::unique_ptr<platform::Dialog> make_weave_editor_dialog(platform::DialogHost& host, weaving& edit) {
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(host, kEditWeaveDialog);
  if (!dialog) return nullptr;
  for (const TextItem& t : kTextItems) {
    const std::string& text = edit.text(t.which);
    // A weave without a stored text opens with the default, which OK then evaluates like a typed
    // one.
    dialog->setItemText(t.item, text.empty() ? std::string(t.fallback) : text);
  }
  // The draw procedure keeps a reference to edit, so the caller's weave must live as long as the
  // dialog.
  dialog->setUserItemDraw(kEditWeaveTieup, [&edit](platform::Dialog& d, int item, cairo_t* cr) {
    draw_tieup_grid(cr, d.itemRect(item), View(edit));
  });
  ShowLengths(*dialog, edit);
  return dialog;
}

int get_warp_and_weft(weaving& w) {
  platform::DialogHost* host = platform::DialogHost::current();
  if (!host) return 0;
  // The dialog works on a copy: Cancel, and a fault on OK, leave the weave as it was.
  weaving edit = w;
  edit.drawdown.clear();
  // Declared after edit and therefore destroyed before it, which keeps the draw procedure's
  // reference valid.
  std::unique_ptr<platform::Dialog> dialog = make_weave_editor_dialog(*host, edit);
  if (!dialog) return 0;
  dialog->setFocus(kEditWeaveThreading);
  dialog->show();
  auto filter = [&edit](platform::Dialog& d, platform::Event& event, int& itemHit) {
    const bool key = event.type == platform::EventType::KeyDown || event.type == platform::EventType::AutoKey;
    if (key && !platform::isCancelKey(event) && event.keyCode != platform::kKeyReturn &&
        event.keyCode != platform::kKeyEnter) {
      // Typing: the lengths follow each key.
      int hit = 0;
      // The key goes to the dialog first, so the field already holds the new text when the lengths
      // are read. Returning true then keeps the key from being handled twice. Cancel keys, Return
      // and Enter skip this branch.
      d.handleEvent(event, hit);
      ShowLengths(d, edit);
      for (const TextItem& t : kTextItems) d.drawItem(t.length);
      itemHit = hit;
      return true;
    }
    if (event.type != platform::EventType::MouseDown || !TieupClick(d, edit, event)) return false;
    itemHit = 0;
    return true;
  };
  for (;;) {
    const int hit = dialog->modal(filter);
    if (hit == kEditWeaveCancel || hit <= 0) return 0;
    if (hit == kEditWeaveCopyThreading)
      dialog->setItemText(kEditWeaveTreadling, dialog->itemText(kEditWeaveThreading));
    if (hit == kEditWeaveCopyColours)
      dialog->setItemText(kEditWeaveWeftColours, dialog->itemText(kEditWeaveWarpColours));
    if (hit == kEditWeaveOK) {
      // A second copy, because evaluation may fail after some texts were taken. The dialog then
      // stays up with edit, including its tie-up changes, as it was.
      weaving checked = edit;
      if (TakeTexts(*dialog, checked)) {
        // The working copies carry an empty drawdown, so the weave's own is moved across before w
        // is overwritten; in the other order it would be lost.
        checked.drawdown = std::move(w.drawdown);
        w = std::move(checked);
        return 1;
      }
    }
    // Reached after the copy buttons, a refused OK and any other item, so the lengths always match
    // the fields before the next pass.
    ShowLengths(*dialog, edit);
    dialog->draw();
  }
}

bool edit_weaving() {
  weaving* w = global_weaving();
  // Without a current weave, or when the dialog is cancelled or cannot be made, weaving_edited is
  // not called.
  if (!w || !get_warp_and_weft(*w)) return false;
  weaving_edited();
  return true;
}

void CMDEditWeave(const CMDParams&) { edit_weaving(); }
