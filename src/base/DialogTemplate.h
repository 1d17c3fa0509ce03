#pragma once
// Dialog and alert templates as they are kept in the resource file: the window
// (title, size, default and cancel items) and its numbered items. Templates are
// written from XML sources by the resource compiler and read back here.
//
// Resource types: 'DLOG' a dialog, 'ALRT' an alert. The data is big-endian:
//   u16 version (1)
//   u8  kind (DialogKind)            u8  flags (bit 0 visible when built, bit 1 close box)
//   i16 x, y, width, height          the content rectangle (x and y: where it starts on screen)
//   u16 stages                       alerts: bit 3 set when item 2 is the default
//   i16 default item, cancel item    0: none
//   u8  title length, title bytes (UTF-8)
//   u16 item count, then per item:
//     u8  type (DialogItemType)      u8  flags (bit 0 disabled, bit 1 hidden, bit 2 on)
//     i16 x, y, width, height        in content coordinates
//     i16 resource id                picture ('PNG ') or icon ('PNGI'; 0-2 the built-in alert icons)
//     u8  group                      radio buttons of one group exclude each other; 0 none
//     u16 text length, text bytes (UTF-8)
//
// Part of the platform base, which needs no other library, so that the
// resource compiler links it too. Encoding and decoding share one list of the
// stored fields.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The kind of a template: a dialog, or the kind of alert (which icon shows).
enum class DialogKind : std::uint8_t { Dialog = 0, Stop = 1, Note = 2, Caution = 3, Plain = 4 };

// Item type codes, as stored.
enum class DialogItemType : std::uint8_t {
  UserItem = 0,
  Button = 4,
  CheckBox = 5,
  RadioButton = 6,
  PopupButton = 7,  // its resource id names its menu; "on" is unused, the value starts at 1
  StaticText = 8,
  EditText = 16,
  Icon = 32,
  Picture = 64,
};

// Controls are the items that track the mouse (buttons, check boxes, radio buttons).
constexpr bool isControl(DialogItemType t) {
  return t == DialogItemType::Button || t == DialogItemType::CheckBox || t == DialogItemType::RadioButton;
}

// Resource ids of icons that are drawn by the platform rather than loaded.
constexpr std::int16_t kStopIconId = 0;
constexpr std::int16_t kNoteIconId = 1;
constexpr std::int16_t kCautionIconId = 2;

constexpr std::uint16_t kDialogTemplateVersion = 1;
constexpr std::size_t kMaxDialogItems = 1000;
constexpr std::size_t kMaxDialogTitleBytes = 255;
constexpr std::size_t kMaxDialogItemTextBytes = 32767;
// Window and item sides run up to kMaxDialogSide, positions within +-kMaxDialogCoordinate.
constexpr int kMaxDialogSide = 8192;
constexpr int kMaxDialogCoordinate = 16384;

// The stage word of an alert: bit 3 of each of the four stage nibbles says
// item 2 is the default, bit 2 that the alert is drawn, bit 0 a beep.
constexpr std::uint16_t alertStagesFor(int defaultItem) {
  const std::uint16_t nibble = (defaultItem == 2 ? 0x8 : 0x0) | 0x4 | 0x1;
  return static_cast<std::uint16_t>(nibble * 0x1111);
}

struct DialogTemplateItem {
  DialogItemType type = DialogItemType::UserItem;
  int x = 0, y = 0, width = 0, height = 0;
  bool enabled = true;
  bool hidden = false;
  bool on = false;  // check boxes and radio buttons
  std::int16_t resourceId = 0;
  std::uint8_t group = 0;
  std::string text;
  friend bool operator==(const DialogTemplateItem&, const DialogTemplateItem&) = default;
};

struct DialogTemplate {
  DialogKind kind = DialogKind::Dialog;
  bool visible = true;  // shown as soon as it is built
  bool closeBox = false;
  int x = 0, y = 0, width = 0, height = 0;  // content rectangle
  std::uint16_t stages = 0;
  int defaultItem = 0;
  int cancelItem = 0;
  std::string title;
  std::vector<DialogTemplateItem> items;  // item 1 first

  bool isAlert() const { return kind != DialogKind::Dialog; }
  friend bool operator==(const DialogTemplate&, const DialogTemplate&) = default;
};

// Checks what both the compiler and the reader insist on: sizes in range,
// default and cancel items naming items, texts within their limits. Returns
// an empty string when the template is sound, else what is wrong.
std::string validateDialogTemplate(const DialogTemplate& t);

// Writes the resource data; fails (returns false, says why) on an unsound template.
bool encodeDialogTemplate(const DialogTemplate& t, std::vector<std::uint8_t>& out, std::string& error);

// Reads resource data; a short, long, unknown-version or unsound record gives
// false with `error` saying what is wrong, and leaves `out` untouched.
bool decodeDialogTemplate(const std::uint8_t* data, std::size_t size, DialogTemplate& out,
                          std::string& error);

}  // namespace platform
