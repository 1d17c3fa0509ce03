/*
 * Turns a dialog template into a compact big-endian byte form and back, and checks that its values
 * are within range. Both directions share one validator: encoding runs it before writing a byte,
 * decoding after the last byte is read. Writer and Reader must handle the same fields in the same
 * order, since the bytes carry no field names; a change to one side needs the matching change to
 * the other. Work is done on local values, so a failure leaves the caller's output as it was and
 * puts the reason in the error string.
 */
#include "platform/base/DialogTemplate.h"

#include "platform/base/BigEndian.h"

#include <array>

namespace platform {
namespace {

constexpr std::array<DialogItemType, 8> kItemTypes = {
    DialogItemType::UserItem,    DialogItemType::Button,     DialogItemType::CheckBox,
    DialogItemType::RadioButton, DialogItemType::StaticText, DialogItemType::EditText,
    DialogItemType::Icon,        DialogItemType::Picture,
};

// Looks the code up in the table, so a new item type must be added there before templates that use
// it pass.
bool knownItemType(std::uint8_t code) {
  for (DialogItemType t : kItemTypes)
    if (static_cast<std::uint8_t>(t) == code) return true;
  return false;
}

// Accepts the codes from 0 up to Plain, so Plain has to stay the highest kind.
bool knownKind(std::uint8_t code) { return code <= static_cast<std::uint8_t>(DialogKind::Plain); }

// Both limits, and the negative positions, fit the signed 16-bit fields that hold them in the byte
// form.
constexpr int kMaxSide = 8192;
constexpr int kMaxCoordinate = 16384;

bool sizeInRange(int w, int h) { return w >= 1 && h >= 1 && w <= kMaxSide && h <= kMaxSide; }
bool positionInRange(int x, int y) {
  return x >= -kMaxCoordinate && y >= -kMaxCoordinate && x <= kMaxCoordinate && y <= kMaxCoordinate;
}

class Writer {
 public:
  explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}
  void u8(unsigned v) { out_.push_back(static_cast<std::uint8_t>(v)); }
  void u16(unsigned v) {
    u8((v >> 8) & 0xFF);
    u8(v & 0xFF);
  }
  // Negative values are stored as two's complement: -2 becomes the bytes FF FE, and the reader's
  // cast to a signed 16-bit value restores it.
  void i16(int v) { u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))); }
  void bytes(const std::string& s) { out_.insert(out_.end(), s.begin(), s.end()); }

 private:
  std::vector<std::uint8_t>& out_;
};

// Reads big-endian fields; once a read runs past the end every later read
// gives 0 and ok() stays false.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool ok() const { return ok_; }
  // Gives 0 after a failed read too, so ok() has to be asked first to tell a full read from a
  // short one.
  std::size_t remaining() const { return ok_ ? size_ - pos_ : 0; }
  std::uint8_t u8() {
    if (!need(1)) return 0;
    return data_[pos_++];
  }
  std::uint16_t u16() {
    if (!need(2)) return 0;
    const std::uint16_t v = loadBE16(data_ + pos_);
    pos_ += 2;
    return v;
  }
  int i16() { return static_cast<std::int16_t>(u16()); }
  std::string bytes(std::size_t n) {
    if (!need(n)) return {};
    std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return s;
  }
  std::size_t offset() const { return pos_; }

 private:
  // The position never passes the size, so the subtraction cannot wrap, and a large length cannot
  // overflow as it might if added to the position. A failed read does not move the position.
  bool need(std::size_t n) {
    if (ok_ && size_ - pos_ >= n) return true;
    ok_ = false;
    return false;
  }
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace

std::string validateDialogTemplate(const DialogTemplate& t) {
  if (!knownKind(static_cast<std::uint8_t>(t.kind))) return "unknown template kind";
  if (!sizeInRange(t.width, t.height))
    return "the window size " + std::to_string(t.width) + " x " + std::to_string(t.height) +
           " is outside 1 to " + std::to_string(kMaxSide);
  if (!positionInRange(t.x, t.y)) return "the window position is out of range";
  if (t.title.size() > kMaxDialogTitleBytes) return "the title is longer than 255 bytes";
  if (t.items.size() > kMaxDialogItems) return "more than " + std::to_string(kMaxDialogItems) + " items";
  const int count = static_cast<int>(t.items.size());
  // Items are numbered from 1, and 0 is accepted as well: with three items, 0 to 3 pass.
  if (t.defaultItem < 0 || t.defaultItem > count)
    return "the default item " + std::to_string(t.defaultItem) + " is not an item";
  if (t.cancelItem < 0 || t.cancelItem > count)
    return "the cancel item " + std::to_string(t.cancelItem) + " is not an item";
  // Together with the check against the count, this means an alert needs at least one item, and
  // two if its default is 2.
  if (t.isAlert() && t.defaultItem != 1 && t.defaultItem != 2)
    return "an alert's default item must be 1 or 2";
  for (int n = 1; n <= count; ++n) {
    const DialogTemplateItem& item = t.items[n - 1];
    const std::string which = "item " + std::to_string(n) + ": ";
    if (!knownItemType(static_cast<std::uint8_t>(item.type))) return which + "unknown item type";
    // Unlike the window, an item may have a width or height of 0.
    if (item.width < 0 || item.height < 0 || item.width > kMaxSide || item.height > kMaxSide)
      return which + "the size is out of range";
    if (!positionInRange(item.x, item.y)) return which + "the position is out of range";
    if (item.text.size() > kMaxDialogItemTextBytes) return which + "the text is longer than 32767 bytes";
  }
  return {};
}

bool encodeDialogTemplate(const DialogTemplate& t, std::vector<std::uint8_t>& out, std::string& error) {
  error = validateDialogTemplate(t);
  if (!error.empty()) return false;
  std::vector<std::uint8_t> bytes;
  Writer w(bytes);
  // The fixed fields take 21 bytes, the title's length byte and the item count included; an item
  // adds 15 bytes plus its text.
  w.u16(kDialogTemplateVersion);
  w.u8(static_cast<std::uint8_t>(t.kind));
  w.u8((t.visible ? 1 : 0) | (t.closeBox ? 2 : 0));
  w.i16(t.x);
  w.i16(t.y);
  w.i16(t.width);
  w.i16(t.height);
  w.u16(t.stages);
  w.i16(t.defaultItem);
  w.i16(t.cancelItem);
  w.u8(static_cast<unsigned>(t.title.size()));
  w.bytes(t.title);
  w.u16(static_cast<unsigned>(t.items.size()));
  for (const DialogTemplateItem& item : t.items) {
    w.u8(static_cast<std::uint8_t>(item.type));
    // Bit 0 is set for a disabled item, the reverse of the field, so an enabled, visible item that
    // is off has flags 0. A disabled and hidden one has 3.
    w.u8((item.enabled ? 0 : 1) | (item.hidden ? 2 : 0) | (item.on ? 4 : 0));
    w.i16(item.x);
    w.i16(item.y);
    w.i16(item.width);
    w.i16(item.height);
    w.i16(item.resourceId);
    w.u8(item.group);
    w.u16(static_cast<unsigned>(item.text.size()));
    w.bytes(item.text);
  }
  out = std::move(bytes);
  return true;
}

bool decodeDialogTemplate(const std::uint8_t* data, std::size_t size, DialogTemplate& out,
                          std::string& error) {
  Reader r(data, size);
  DialogTemplate t;
  const unsigned version = r.u16();
  // A short input reads as 0, so ok() is tested first; otherwise the message would blame the
  // version rather than the missing bytes.
  if (r.ok() && version != kDialogTemplateVersion) {
    error = "unknown template version " + std::to_string(version);
    return false;
  }
  const std::uint8_t kind = r.u8();
  if (r.ok() && !knownKind(kind)) {
    error = "unknown template kind " + std::to_string(kind);
    return false;
  }
  t.kind = static_cast<DialogKind>(kind);
  const std::uint8_t flags = r.u8();
  // Bits without a meaning are refused, not ignored. No ok() test is needed, as a failed read
  // gives 0 and passes on to the length check at the end.
  if (flags & ~0x03u) {
    error = "unknown window flags";
    return false;
  }
  t.visible = flags & 1;
  t.closeBox = flags & 2;
  t.x = r.i16();
  t.y = r.i16();
  t.width = r.i16();
  t.height = r.i16();
  t.stages = r.u16();
  t.defaultItem = r.i16();
  t.cancelItem = r.i16();
  t.title = r.bytes(r.u8());
  const unsigned count = r.u16();
  if (r.ok() && count > kMaxDialogItems) {
    error = "more than " + std::to_string(kMaxDialogItems) + " items";
    return false;
  }
  // Stops at the first short read. The partly read item is still added, but only to the local
  // template, which is then dropped.
  for (unsigned n = 1; r.ok() && n <= count; ++n) {
    DialogTemplateItem item;
    const std::uint8_t type = r.u8();
    if (r.ok() && !knownItemType(type)) {
      error = "item " + std::to_string(n) + ": unknown item type " + std::to_string(type);
      return false;
    }
    item.type = static_cast<DialogItemType>(type);
    const std::uint8_t itemFlags = r.u8();
    if (itemFlags & ~0x07u) {
      error = "item " + std::to_string(n) + ": unknown item flags";
      return false;
    }
    item.enabled = !(itemFlags & 1);
    item.hidden = itemFlags & 2;
    item.on = itemFlags & 4;
    item.x = r.i16();
    item.y = r.i16();
    item.width = r.i16();
    item.height = r.i16();
    item.resourceId = static_cast<std::int16_t>(r.i16());
    item.group = r.u8();
    item.text = r.bytes(r.u16());
    t.items.push_back(std::move(item));
  }
  if (!r.ok()) {
    error = "the template ends early (" + std::to_string(size) + " bytes)";
    return false;
  }
  // Exact length is required: even one byte after the last item makes the template invalid.
  if (r.remaining() != 0) {
    error = std::to_string(r.remaining()) + " bytes follow the last item";
    return false;
  }
  // The reads above check codes, flags and the item count; sizes, positions and the default and
  // cancel items are checked here.
  if (std::string why = validateDialogTemplate(t); !why.empty()) {
    error = why;
    return false;
  }
  out = std::move(t);
  return true;
}

}  // namespace platform
