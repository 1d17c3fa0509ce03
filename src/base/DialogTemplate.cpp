/*
 * Turns dialog templates into resource bytes and back through one description of the stored
 * fields. templateFields and itemFields name the fields in file order and are instantiated twice:
 * with the Encoder, which writes each one, and with the Decoder, which reads it and stops reading
 * at the first problem. Validation runs before encoding, so that the narrowing writes lose
 * nothing, and after decoding, for rules a single field cannot settle, such as a default item that
 * must exist. Both directions fill a local and move it to the caller's output only on success.
 */
#include "base/DialogTemplate.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"

#include <array>

namespace platform {
namespace {

// The codes have gaps, so they are looked up in a list: a range test would let 1 to 3 through. A
// new item type must be added here too, or both directions refuse it.
constexpr std::array<DialogItemType, 9> kItemTypes = {
    DialogItemType::UserItem,    DialogItemType::Button,      DialogItemType::CheckBox,
    DialogItemType::RadioButton, DialogItemType::PopupButton, DialogItemType::StaticText,
    DialogItemType::EditText,    DialogItemType::Icon,        DialogItemType::Picture,
};

bool knownItemType(std::uint8_t code) {
  for (DialogItemType t : kItemTypes)
    if (static_cast<std::uint8_t>(t) == code) return true;
  return false;
}

// The kinds run from 0 without gaps, so the last one is the only limit; a kind added after Plain
// has to replace it here.
bool knownKind(std::uint8_t code) { return code <= static_cast<std::uint8_t>(DialogKind::Plain); }

bool sizeInRange(int w, int h) { return w >= 1 && h >= 1 && w <= kMaxDialogSide && h <= kMaxDialogSide; }
bool positionInRange(int x, int y) {
  return x >= -kMaxDialogCoordinate && y >= -kMaxDialogCoordinate && x <= kMaxDialogCoordinate &&
         y <= kMaxDialogCoordinate;
}

// A packed flag bit; `inverted` when the stored bit means the opposite
// (an item's "disabled" bit holds `enabled`).
template <typename B>
struct Bit {
  // A reference, so that the Decoder can assign through it; B is deduced as const bool when a
  // const template is encoded.
  B& value;
  std::uint8_t mask;
  bool inverted;
};
template <typename B>
Bit<B> bit(B& value, std::uint8_t mask) {
  return {value, mask, false};
}
template <typename B>
Bit<B> invertedBit(B& value, std::uint8_t mask) {
  return {value, mask, true};
}

// The stored form of a template, in the order of the file, written once for
// both directions: `Io` is the Encoder (with a const template) or the Decoder.
template <typename Io, typename Item>
void itemFields(Io& io, Item& item) {
  // The order and the stored widths of these calls are the file format. Changing either makes
  // existing resources unreadable unless the version changes with it.
  io.template code<std::uint8_t>(item.type, knownItemType, "item type");
  io.flags("item flags", invertedBit(item.enabled, 1), bit(item.hidden, 2), bit(item.on, 4));
  io.template number<std::int16_t>(item.x);
  io.template number<std::int16_t>(item.y);
  io.template number<std::int16_t>(item.width);
  io.template number<std::int16_t>(item.height);
  io.template number<std::int16_t>(item.resourceId);
  io.template number<std::uint8_t>(item.group);
  io.template text<std::uint16_t>(item.text);
}

template <typename Io, typename Template>
void templateFields(Io& io, Template& t) {
  io.template constant<std::uint16_t>(kDialogTemplateVersion, "template version");
  io.template code<std::uint8_t>(t.kind, knownKind, "template kind");
  io.flags("window flags", bit(t.visible, 1), bit(t.closeBox, 2));
  io.template number<std::int16_t>(t.x);
  io.template number<std::int16_t>(t.y);
  io.template number<std::int16_t>(t.width);
  io.template number<std::int16_t>(t.height);
  io.template number<std::uint16_t>(t.stages);
  io.template number<std::int16_t>(t.defaultItem);
  io.template number<std::int16_t>(t.cancelItem);
  io.template text<std::uint8_t>(t.title);
  // The lambda hands each element back to itemFields with the same Io, so the items need no code
  // of their own in either direction.
  io.template list<std::uint16_t>(t.items, kMaxDialogItems, [&](auto& item) { itemFields(io, item); });
}

// Writes the fields of a template already found sound.
class Encoder {
 public:
  explicit Encoder(std::vector<std::uint8_t>& out) : w_(out) {}

  template <typename Stored>
  void constant(Stored value, const char*) {
    w_.write<Stored>(value);
  }
  template <typename Stored, typename Enum, typename Known>
  void code(const Enum& value, Known, const char*) {
    w_.write<Stored>(static_cast<Stored>(value));
  }
  template <typename... Bits>
  void flags(const char*, Bits... bits) {
    // A bit is set when value and inverted differ. An item that is disabled, shown and on stores 1
    // | 4 = 5; an enabled one leaves bit 0 clear.
    std::uint8_t stored = 0;
    ((stored |= (bits.value != bits.inverted) ? bits.mask : 0), ...);
    w_.write<std::uint8_t>(stored);
  }
  template <typename Stored, typename Value>
  void number(const Value& value) {
    w_.write<Stored>(static_cast<Stored>(value));
  }
  template <typename Length>
  void text(const std::string& s) {
    // The length fits because validation has already held the title to 255 bytes and an item's
    // text to 32767.
    w_.write<Length>(static_cast<Length>(s.size()));
    w_.writeString(s);
  }
  template <typename Count, typename Element, typename Each>
  void list(const std::vector<Element>& elements, std::size_t, Each each) {
    w_.write<Count>(static_cast<Count>(elements.size()));
    for (const Element& e : elements) each(e);
  }

 private:
  ByteWriter w_;
};

// Reads the fields; the first field that is out of the ordinary stops it with
// `error` naming the field (and the item it belongs to).
class Decoder {
 public:
  Decoder(const std::uint8_t* data, std::size_t size) : r_(data, size) {}

  // Decoding can stop in two ways: the bytes run out, which the reader remembers, or a field holds
  // a bad value, which error_ records.
  bool ok() const { return r_.ok() && error_.empty(); }
  bool endedEarly() const { return !r_.ok(); }
  std::size_t remaining() const { return r_.remaining(); }
  const std::string& error() const { return error_; }

  template <typename Stored>
  void constant(Stored expected, const char* name) {
    Stored v{};
    // The value is judged only if it was read; otherwise the zero in v would be reported as an
    // unknown version.
    if (read(v) && v != expected) fail("unknown " + std::string(name) + " " + std::to_string(v));
  }
  template <typename Stored, typename Enum, typename Known>
  void code(Enum& value, Known known, const char* name) {
    Stored v{};
    if (!read(v)) return;
    if (!known(v)) return fail("unknown " + std::string(name) + " " + std::to_string(v));
    value = static_cast<Enum>(v);
  }
  template <typename... Bits>
  void flags(const char* name, Bits... bits) {
    std::uint8_t stored = 0;
    if (!read(stored)) return;
    // All the masks together, 7 for an item, so a stored 8 is refused instead of being dropped
    // silently.
    const std::uint8_t known = (bits.mask | ...);
    if (stored & ~known) return fail("unknown " + std::string(name));
    ((bits.value = ((stored & bits.mask) != 0) != bits.inverted), ...);
  }
  template <typename Stored, typename Value>
  void number(Value& value) {
    Stored v{};
    if (read(v)) value = static_cast<Value>(v);
  }
  template <typename Length>
  void text(std::string& s) {
    Length n{};
    if (read(n) && !r_.readString(n, s)) s.clear();
  }
  template <typename Count, typename Element, typename Each>
  void list(std::vector<Element>& elements, std::size_t max, Each each) {
    Count n{};
    if (!read(n)) return;
    // Checked before any element is made, so a bad count cannot make the list grow.
    if (n > max) return fail("more than " + std::to_string(max) + " items");
    // Testing ok() on each round ends the loop at the first bad or missing item, whatever the
    // count claims.
    for (std::size_t k = 1; k <= n && ok(); ++k) {
      // Items are numbered from 1, as in the default and cancel fields, and the prefix lets fail()
      // say which one is at fault.
      where_ = "item " + std::to_string(k) + ": ";
      each(elements.emplace_back());
    }
    where_.clear();
  }

 private:
  template <typename T>
  bool read(T& v) {
    // After a failure every read is refused, which is why templateFields can run on to its end
    // without checking anything between fields.
    return ok() && r_.read(v);
  }
  void fail(const std::string& what) {
    if (error_.empty()) error_ = where_ + what;
  }

  ByteReader r_;
  std::string where_;
  std::string error_;
};

}  // namespace

std::string validateDialogTemplate(const DialogTemplate& t) {
  // An enum variable can hold a number that none of its names has, so even a typed kind is
  // checked.
  if (!knownKind(static_cast<std::uint8_t>(t.kind))) return "unknown template kind";
  if (!sizeInRange(t.width, t.height))
    return "the window size " + std::to_string(t.width) + " x " + std::to_string(t.height) +
           " is outside 1 to " + std::to_string(kMaxDialogSide);
  if (!positionInRange(t.x, t.y)) return "the window position is out of range";
  if (t.title.size() > kMaxDialogTitleBytes) return "the title is longer than 255 bytes";
  if (t.items.size() > kMaxDialogItems) return "more than " + std::to_string(kMaxDialogItems) + " items";
  const int count = static_cast<int>(t.items.size());
  // 0 means none and items count from 1, so with 3 items the values 0 to 3 pass.
  if (t.defaultItem < 0 || t.defaultItem > count)
    return "the default item " + std::to_string(t.defaultItem) + " is not an item";
  if (t.cancelItem < 0 || t.cancelItem > count)
    return "the cancel item " + std::to_string(t.cancelItem) + " is not an item";
  // Together with the range test above, this means an alert has at least one item: 0 is refused
  // here, and 1 needs an item to name.
  if (t.isAlert() && t.defaultItem != 1 && t.defaultItem != 2)
    return "an alert's default item must be 1 or 2";
  for (int n = 1; n <= count; ++n) {
    const DialogTemplateItem& item = t.items[n - 1];
    const std::string which = "item " + std::to_string(n) + ": ";
    if (!knownItemType(static_cast<std::uint8_t>(item.type))) return which + "unknown item type";
    // Unlike the window, an item may have a width or height of 0.
    if (item.width < 0 || item.height < 0 || item.width > kMaxDialogSide || item.height > kMaxDialogSide)
      return which + "the size is out of range";
    if (!positionInRange(item.x, item.y)) return which + "the position is out of range";
    if (item.text.size() > kMaxDialogItemTextBytes) return which + "the text is longer than 32767 bytes";
  }
  return {};
}

bool encodeDialogTemplate(const DialogTemplate& t, std::vector<std::uint8_t>& out, std::string& error) {
  // On success this also clears any earlier message in error, whereas decodeDialogTemplate leaves
  // error alone when it succeeds.
  error = validateDialogTemplate(t);
  if (!error.empty()) return false;
  std::vector<std::uint8_t> bytes;
  Encoder encoder(bytes);
  templateFields(encoder, t);
  // Replaces what out held; nothing is appended to it.
  out = std::move(bytes);
  return true;
}

bool decodeDialogTemplate(const std::uint8_t* data, std::size_t size, DialogTemplate& out,
                          std::string& error) {
  Decoder decoder(data, size);
  DialogTemplate t;
  templateFields(decoder, t);
  // Comes before the test for left-over bytes, because a decoder that stopped at a bad field
  // usually leaves some unread.
  if (!decoder.error().empty()) {
    error = decoder.error();
    return false;
  }
  // remaining() is 0 after a failed read, so without this test a short record would pass the next
  // one.
  if (decoder.endedEarly()) {
    error = "the template ends early (" + std::to_string(size) + " bytes)";
    return false;
  }
  if (decoder.remaining() != 0) {
    error = std::to_string(decoder.remaining()) + " bytes follow the last item";
    return false;
  }
  // Catches values that read well but do not fit, such as default item 5 in a template of 3 items.
  if (std::string why = validateDialogTemplate(t); !why.empty()) {
    error = why;
    return false;
  }
  out = std::move(t);
  return true;
}

}  // namespace platform
