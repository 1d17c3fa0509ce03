// The options dialog of the burn, tear and bevel layers: one procedure driven by a table per kind
// that lists each dialog item with its kind, the record field it edits, its label, range and
// readout. The user's changes go into a working copy that is applied to the layer as they happen
// while "preview" is on, else when the dialog closes. The bevel's dialog also shows its profile
// and a lit sphere on which the light is dragged.
#pragma once

#include <cstdint>
#include <span>

namespace BurnAndTear {

enum ItemKind : uint8_t {
  kItemEnd = 0,
  kItemDialog = 1,
  kItemGroupTitle = 2,
  kItemOk = 3,
  kItemReset = 4,
  kItemSave = 5,
  kItemColorBox = 7,
  kItemColorTitle = 8,
  kItemCheckBox = 9,
  kItemSlider = 10,
  kItemSlider2 = 11,
  kItemPreviewBox = 12,
  kItemCancel = 13,
};
// What a group action is asked to do.
enum ActionType : uint8_t { kActionSetUp = 0, kActionClick = 1, kActionUpdate = 2, kActionDispose = 3 };
// The preview box an item belongs to.
enum class Group : uint8_t { kNone, kProfile, kLighting };
// How a slider shows its value.
enum class Readout : uint8_t { kNone, kPercent, kDegrees, kTwoDecimals, kShort };

// One dialog item; entry 0 describes the dialog (its resource id in `label_list`).
struct DialogItem {
  ItemKind kind = kItemEnd;
  const char* name = "";
  int16_t field = -1;  // offset in the record; -1 none
  Group group = Group::kNone;
  int16_t label_list = 0, label_index = 0;
  bool live = false;  // the slider updates its group's preview while it moves
  Readout readout = Readout::kNone;
  int32_t minimum = 0, maximum = 0;  // 16.16
};

// The table of a kind as it stands (sliders keep the ranges that opening widened); empty for
// another kind.
std::span<DialogItem> dialog_items(int32_t kind);
// The table of a kind as it was made, before any opening widened it.
std::span<DialogItem const> factory_items(int32_t kind);
// The number of the table's last item; 0 for another kind.
int item_max(int32_t kind);
// The first item of `item_kind` editing `field`; 0 when there is none.
int find_item_kind(int32_t kind, ItemKind item_kind, int16_t field);
// One step of a slider: a whole unit for degrees and whole numbers, 0.01 for percentages, else a
// hundredth of the range.
long slider_increment(DialogItem const& item);
// The degree readout: whole degrees, the long form through the format of list 15253.
void degrees4_report_proc(long value, unsigned char* text, bool long_form);
void short4_report_proc(long value, unsigned char* text, bool long_form);

// Applies the working copy to the layer when that is due: a rendering forced, "review original"
// or the kernel display changed, or (unless the dialog is up with "preview" off) the settings.
// True when it rendered.
bool possibly_redo_edge_effect(char* record, const char* working);

// The dialog on a native record: 0 on OK, 'STOP' on Cancel (the layer shows the record again),
// 'PARM' for another kind, 'CANT' when the dialog cannot be made. The record ends with the values
// last applied and the dialog's position.
int32_t run_edge_dialog(char* record);

}  // namespace BurnAndTear
