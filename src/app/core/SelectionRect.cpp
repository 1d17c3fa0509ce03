/*
 * Lets the user type a selection rectangle, either as a corner with height and width or as four
 * edges, and checks it against the document. While the dialog runs, a working copy holds both
 * forms, and each edit recalculates the value that depends on it, so the radio buttons can switch
 * the display without losing input. OK reads the fields again with range checks. The caller's
 * rectangle and mode change only when these pass; otherwise the dialog stays open, and Cancel
 * leaves both as they were.
 */
#include "app/core/SelectionRect.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "app/dialogs/Alerts.h"
#include "app/dialogs/Cursor.h"
#include "app/dialogs/DialogServices.h"
#include "app/dialogs/NumberText.h"
#include "app/dialogs/NumericFields.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "resources/ResourceIds.h"
#include "selection/RemoveSelection.h"

// Bottom and right are exclusive edges: in a document 100 high and 200 wide, a rectangle from 0, 0
// to 100, 200 passes, while a bottom of 101 fails. Empty and inverted rectangles are refused.
bool sel_rect_acceptable(const Rect& r, short doc_height, short doc_width) {
  if (r.bottom - r.top < 1 || r.right - r.left < 1) return false;
  if (r.top < 0 || r.left < 0) return false;
  return r.bottom <= doc_height && r.right <= doc_width;
}

bool can_reselect() {
  canvas* doc = canvas::main_buffer;
  if (!doc || doc->selection_active) return false;
  // A selection taken away is what Reselect brings back; without one, a deselected selection.
  if (frisket_backup const* kept = reselect_backup(doc)) return kept->can_reselect();
  return !emptyqueue(&doc->friskets) || doc->mask_selection;
}

namespace {

// These numbers must match the items of the dialog resource. The third and fourth fields change
// meaning with the mode.
enum SelRectItem {
  kOk = 1,
  kCancel = 2,
  kTop = 3,
  kLeft = 4,
  kThird = 5,   // height, or bottom
  kFourth = 6,  // width, or right
  kSizeRadio = 7,
  kCornerRadio = 8,
  kThirdLabel = 9,
  kFourthLabel = 10,
  kTopLabel = 11,
  kLeftLabel = 12,
};
constexpr short kLabelsList = 1;
// Size mode shows entries 268 and 269, corner mode 270 and 271.
constexpr short kHeightLabel = 268;  // then width, bottom, right

// The rectangle as the dialog edits it.
struct Working {
  // Height stays bottom minus top, and width right minus left, after each edit.
  short top, left, bottom, right, height, width;
};

// Top and left mean the same in both modes, so only the other two fields and their labels are
// redrawn.
void show_fields(platform::Dialog& d, const Working& w, bool size) {
  d.setItemValue(kSizeRadio, size ? 1 : 0);
  d.setItemValue(kCornerRadio, size ? 0 : 1);
  d.setItemText(kThirdLabel, EntryText(kLabelsList, size ? kHeightLabel : kHeightLabel + 2));
  d.setItemText(kFourthLabel, EntryText(kLabelsList, size ? kHeightLabel + 1 : kHeightLabel + 3));
  DialogEditText third(d, kThird), fourth(d, kFourth);
  PutShortIText(third, size ? w.height : w.bottom);
  PutShortIText(fourth, size ? w.width : w.right);
}

// Takes unfinished input without complaint: an empty field reads as 0, and 40000 is held to 32767.
// The strict checks wait for OK.
short typed(const platform::Dialog& d, int item) {
  return static_cast<short>(std::clamp(std::atol(d.itemText(item).c_str()), -32768L, 32767L));
}

}  // namespace

bool get_sel_rect(platform::DialogHost& host, Rect* rect, bool* sizeMode) {
  TsryEditArea* area = TsryEditArea::GetCurrent();
  canvas* doc = area ? area->GetCanvas() : nullptr;
  if (!doc || !rect || !sizeMode) return false;
  set_arrow_cursor();
  std::unique_ptr<platform::Dialog> d = GetCenterDialogNoShow(host, resources::kDlogSelectionRectangle);
  if (!d) return false;
  Working w{rect->top,
            rect->left,
            rect->bottom,
            rect->right,
            static_cast<short>(rect->bottom - rect->top),
            static_cast<short>(rect->right - rect->left)};
  bool size = *sizeMode;
  DialogEditText top(*d, kTop), left(*d, kLeft);
  PutShortIText(top, w.top);
  PutShortIText(left, w.left);
  show_fields(*d, w, size);
  // Selects the whole text, so that typing replaces it.
  d->selectText(kTop, 0, 32767);
  d->show();
  for (;;) {
    const int hit = d->modal(StandardModalFilter());
    // Switching mode keeps the rectangle: top 10 with height 20 is shown as bottom 30.
    if (hit == kSizeRadio || hit == kCornerRadio) {
      size = hit == kSizeRadio;
      show_fields(*d, w, size);
      continue;
    }
    switch (hit) {
      case kOk: {
        // Whole numbers inside the document: any document, up to its full size.
        const short H = static_cast<short>(doc->height), W = static_cast<short>(doc->width);
        // OK works on a copy, so a failed check leaves the working values as they were.
        Working v = w;
        DialogEditText third(*d, kThird), fourth(*d, kFourth);
        // Here and below, break leaves the switch and not the loop, so the dialog stays open for
        // correction.
        if (!GetShortIText(top, &v.top, 0, H) || !GetShortIText(left, &v.left, 0, W)) break;
        if (size) {
          if (!GetShortIText(third, &v.height, 0, H) || !GetShortIText(fourth, &v.width, 0, W)) break;
          // Each value can be in range while the sum is not: with a document height of 100, top 60
          // and height 50 give bottom 110, which sel_rect_acceptable refuses.
          v.bottom = static_cast<short>(v.top + v.height);
          v.right = static_cast<short>(v.left + v.width);
        } else {
          if (!GetShortIText(third, &v.bottom, 0, H) || !GetShortIText(fourth, &v.right, 0, W)) break;
          v.height = static_cast<short>(v.bottom - v.top);
          v.width = static_cast<short>(v.right - v.left);
        }
        const Rect r{v.top, v.left, v.bottom, v.right};
        // The field checks let 0 through, so an empty or inverted rectangle is caught here and
        // returns to the dialog without the alert.
        if (v.height < 1 || v.width < 1) break;
        if (!sel_rect_acceptable(r, H, W)) {
          stop_alrt(resources::kAlrtSelectionOutside);
          break;
        }
        *rect = r;
        *sizeMode = size;
        return true;
      }
      case kCancel:
        return false;
      case kTop:
        w.top = typed(*d, kTop);
        // In size mode the rectangle moves: top 15 with height 20 puts the bottom at 35. In corner
        // mode the bottom stays and the height gives way.
        if (size) w.bottom = static_cast<short>(w.top + w.height);
        else w.height = static_cast<short>(w.bottom - w.top);
        break;
      case kLeft:
        w.left = typed(*d, kLeft);
        if (size) w.right = static_cast<short>(w.left + w.width);
        else w.width = static_cast<short>(w.right - w.left);
        break;
      case kThird:
        if (size) {
          w.height = typed(*d, kThird);
          w.bottom = static_cast<short>(w.top + w.height);
        } else {
          w.bottom = typed(*d, kThird);
          w.height = static_cast<short>(w.bottom - w.top);
        }
        break;
      case kFourth:
        if (size) {
          w.width = typed(*d, kFourth);
          w.right = static_cast<short>(w.left + w.width);
        } else {
          w.right = typed(*d, kFourth);
          w.width = static_cast<short>(w.right - w.left);
        }
        break;
      // A click on a label selects the text of its field.
      case kThirdLabel:
        d->selectText(kThird, 0, 32767);
        break;
      case kFourthLabel:
        d->selectText(kFourth, 0, 32767);
        break;
      case kTopLabel:
        d->selectText(kTop, 0, 32767);
        break;
      case kLeftLabel:
        d->selectText(kLeft, 0, 32767);
        break;
      default:
        break;
    }
  }
}

bool get_sel_rect(Rect* rect, bool* sizeMode) {
  platform::DialogHost* host = platform::DialogHost::current();
  // Without a current dialog host the result is false, the same as for Cancel.
  return host && get_sel_rect(*host, rect, sizeMode);
}
