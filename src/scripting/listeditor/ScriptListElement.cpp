/*
 * Builds the rows of the script list, one builder call a row. A builder looks up the label text,
 * fills a script_list_element with the offset, size and kind of the value plus its limits or extra
 * numbers, and hands it to add_sl_term, which decides whether the row counts, numbers it and
 * passes it to the callback. Values themselves are not read here; a row only says where one lies
 * and how to treat it. All builders share script_list_model(), so its callback, row index, nesting
 * level and display flags must be set before the first row is added.
 */
#include "scripting/listeditor/ScriptListElement.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/ResourceStore.h"
#include "framework/IndexString.h"
#include "base/MenuTemplate.h"
#include "platform/menus/LegacyMenuIds.h"
#include "platform/menus/Menu.h"
#include "scripting/tokens/TokenHeader.h"

namespace {

// The number 1.0 in 16.16; 2.5 becomes 163840.
constexpr std::int32_t kFixedOne = 65536;

// A text as a 16.16 number: value × 65536 + 0.5, truncated.
std::int32_t to_fixed(double value) { return static_cast<std::int32_t>(value * kFixedOne + 0.5); }

// The buffer must hold 256 bytes, a length byte and up to 255 characters. The length is zeroed
// first, so the label reads as empty if the lookup writes nothing.
void indexed_label(unsigned char* out, short list, short index) {
  out[0] = 0;
  GetIndexString(out, list, index);
}

// A menu the program made from its menu texts and lists under the id (a legacy number under the
// program's id for it), when the resource file has no menu of that id.
const platform::Menu* listed_menu(short menu_id) {
  return platform::MenuList::instance().find(platform::current_menu_id(menu_id));
}

// Writes a length byte and then the characters, without a terminator. The cut to 255 comes before
// the cast: a name of 300 bytes would otherwise wrap to a length of 44.
void set_label(unsigned char* out, std::string const& name) {
  out[0] = static_cast<unsigned char>(std::min<std::size_t>(name.size(), 255));
  std::memcpy(out + 1, name.data(), out[0]);
}

// A pop-up row is named after its menu resource.
void menu_label(unsigned char* out, short menu_id) {
  // Stays empty when neither the resource file nor the menu list has the menu.
  out[0] = 0;
  auto& store = platform::ResourceStore::Instance();
  auto menu = store.Get(four_char_code("MENU"), menu_id);
  if (!menu) {
    if (const platform::Menu* listed = listed_menu(menu_id)) set_label(out, listed->title());
    return;
  }
  // The name is copied out before the resource is released. A listed menu is only looked up, so
  // that path has nothing to release.
  set_label(out, menu->name());
  store.Release(menu);
}

// The number of items of a menu resource (or of the listed menu); 0 when it cannot be read.
std::uint16_t menu_item_count(short menu_id) {
  auto& store = platform::ResourceStore::Instance();
  auto menu = store.Get(four_char_code("MENU"), menu_id);
  if (!menu) {
    const platform::Menu* listed = listed_menu(menu_id);
    return listed ? static_cast<std::uint16_t>(listed->itemCount()) : 0;
  }
  // The items are counted from the decoded template, which is a local, so the resource can be
  // released before the result is checked and no path leaves it held.
  platform::MenuTemplate decoded;
  std::string error;
  const bool read = platform::decodeMenuTemplate(menu->data.data(), menu->data.size(), decoded, error);
  store.Release(menu);
  return read ? static_cast<std::uint16_t>(decoded.items.size()) : 0;
}

// A value row with its label from the value labels list.
script_list_element value_row(short label, long offset, long size, short kind) {
  unsigned char text[256];
  indexed_label(text, kValueLabelsList, label);
  script_list_element element;
  new_sl_element(&element, text, offset, size, kind);
  return element;
}

// Stores the limits exactly as given, so scaling is up to the caller: the short slider passes them
// in 16.16, the unsigned short slider as plain numbers. Whoever reads the row must go by its kind.
short slider_row(short kind, short label, long offset, long size, std::int32_t low, std::int32_t high,
                 short display) {
  script_list_element element = value_row(label, offset, size, kind);
  element.first_extra = static_cast<std::uint16_t>(label);
  element.second_extra = static_cast<std::uint16_t>(display);
  element.low_limit = low;
  element.high_limit = high;
  return add_sl_term(&element);
}

// A slider of real values: the range both in 16.16 and as it is.
short real_slider_row(short kind, short label, long offset, long size, double min, double max,
                      short display) {
  // A range of 0.5 to 2 is kept as 32768 to 131072 and also as 0.5 to 2.0. The limits must fit
  // 16.16, so they have to stay below 32768 in size.
  script_list_element element = value_row(label, offset, size, kind);
  element.first_extra = static_cast<std::uint16_t>(label);
  element.second_extra = static_cast<std::uint16_t>(display);
  element.low_limit = to_fixed(min);
  element.high_limit = to_fixed(max);
  element.low_limit_real = min;
  element.high_limit_real = max;
  return add_sl_term(&element);
}

// The limits are in the stored value's own units, with no scaling.
short range_row(short kind, short label, long offset, long size, std::int32_t low, std::int32_t high) {
  script_list_element element = value_row(label, offset, size, kind);
  element.low_limit = low;
  element.high_limit = high;
  return add_sl_term(&element);
}

// Only the real limits are set; the integer ones keep their defaults.
short real_range_row(short kind, short label, long offset, long size, double low, double high) {
  script_list_element element = value_row(label, offset, size, kind);
  element.low_limit_real = low;
  element.high_limit_real = high;
  return add_sl_term(&element);
}

}  // namespace

// One model for the whole program, made on the first call. It is returned by reference, so a
// change of level or callback affects the next row added anywhere.
ScriptListModel& script_list_model() {
  static ScriptListModel model;
  return model;
}

// Resets the whole element first, so flags, extras and limits must be set after this call. The
// level is taken from the model now, not when the row is added. A null label gives an empty one,
// and a long label is cut to kSlLabelLength.
void new_sl_element(script_list_element* element, const unsigned char* label, long offset, long size,
                    short kind) {
  *element = script_list_element{};
  const std::size_t length = label ? std::min<std::size_t>(label[0], kSlLabelLength) : 0;
  element->label[0] = static_cast<unsigned char>(length);
  if (length) std::memcpy(element->label + 1, label + 1, length);
  element->offset = static_cast<std::int32_t>(offset);
  element->size = static_cast<std::int32_t>(size);
  element->kind = static_cast<std::uint16_t>(kind);
  element->level = static_cast<std::uint16_t>(script_list_model().script_group_level);
}

// Rows of a level that is not displayed are dropped without using up an index, so indices run
// without gaps over the displayed rows. The builders pass a local element, so the callback must
// copy whatever it keeps.
short add_sl_term(script_list_element* element) {
  ScriptListModel& model = script_list_model();
  const int level = model.script_group_level;
  // The range test must come before the array access. A dropped row returns 0, as does a row added
  // with no callback set.
  if (level < 0 || level >= kSlLevels || !model.display_element[static_cast<std::size_t>(level)]) return 0;
  short result = 0;
  // The callback gets the index before it is raised, so the first row after a reset to 0 is row 0.
  // Without a callback the rows are still counted.
  if (model.sl_elt_proc) result = model.sl_elt_proc(element, model.sl_index);
  ++model.sl_index;
  return result;
}

// The alternate label changes only the text; first_extra holds the token number either way.
short add_sl_command(short token, long offset, long size, bool alternate_label, bool open, bool selected) {
  unsigned char text[256];
  indexed_label(text, alternate_label ? kAlternateTokenLabelsList : kTokenLabelsList, token);
  script_list_element element;
  new_sl_element(&element, text, offset, size, kSlCommand);
  element.first_extra = static_cast<std::uint16_t>(token);
  element.flags = static_cast<std::uint16_t>((open ? kSlOpen : 0) | (selected ? kSlSelected : 0));
  return add_sl_term(&element);
}

// The size follows from is_long alone, as the script is not read here; the flag must match the
// stored parameter.
short add_sl_parameter(short parameter, long offset, bool is_long, bool open, bool selected) {
  unsigned char text[256];
  indexed_label(text, kParameterLabelsList, parameter);
  script_list_element element;
  new_sl_element(&element, text, offset, is_long ? 12 : 10, kSlParameter);
  element.first_extra = static_cast<std::uint16_t>(parameter);
  element.flags = static_cast<std::uint16_t>((open ? kSlOpen : 0) | (selected ? kSlSelected : 0));
  return add_sl_term(&element);
}

// Differs from add_sl_check_box in the stored width, one byte here and two there; the kind tells
// them apart.
short add_sl_char_check_box(short label, long offset) {
  script_list_element element = value_row(label, offset, 1, kSlCharCheckBox);
  return add_sl_term(&element);
}

short add_sl_check_box(short label, long offset) {
  script_list_element element = value_row(label, offset, 2, kSlCheckBox);
  return add_sl_term(&element);
}

// One row stands for the whole group, backed by a single two-byte value. The row keeps the first
// label's number and the button count.
short add_sl_radio_buttons(short first_label, long offset, short count) {
  script_list_element element = value_row(first_label, offset, 2, kSlRadioButtons);
  element.first_extra = static_cast<std::uint16_t>(first_label);
  element.second_extra = static_cast<std::uint16_t>(count);
  return add_sl_term(&element);
}

// The item offset goes into low_limit, which is signed, so a negative offset survives; the extras
// are unsigned. The item count is 0 when the menu cannot be read.
short add_sl_popup(short menu_id, long offset, short item_offset) {
  unsigned char text[256];
  menu_label(text, menu_id);
  script_list_element element;
  new_sl_element(&element, text, offset, 2, kSlPopup);
  element.first_extra = static_cast<std::uint16_t>(menu_id);
  element.second_extra = menu_item_count(menu_id);
  element.low_limit = item_offset;
  return add_sl_term(&element);
}

// This kind keeps its range in the unsigned extras, not in the limits. A minimum of -1 is stored
// as 65535 and must be cast back to a signed short when read.
short add_sl_short(short label, long offset, short min, short max) {
  script_list_element element = value_row(label, offset, 2, kSlShort);
  element.first_extra = static_cast<std::uint16_t>(min);
  element.second_extra = static_cast<std::uint16_t>(max);
  return add_sl_term(&element);
}

// The range must already be in 16.16. The step is accepted but not kept in the row.
short add_sl_slider_fixed(short label, long offset, long min, long max, long /*step*/, short display) {
  return slider_row(kSlSliderFixed, label, offset, 4, static_cast<std::int32_t>(min),
                    static_cast<std::int32_t>(max), display);
}

// The size is that of the stored form, kSaneDoubleSize, not the size of a double in memory.
short add_sl_slider_double(short label, long offset, double min, double max, double /*step*/, short display) {
  return real_slider_row(kSlSliderDouble, label, offset, kSaneDoubleSize, min, max, display);
}

short add_sl_slider_float(short label, long offset, float min, float max, float /*step*/, short display) {
  return real_slider_row(kSlSliderFloat, label, offset, 4, min, max, display);
}

// A range of -10 to 100 is kept as -655360 to 6553600. Any short fits once scaled.
short add_sl_slider_short(short label, long offset, short min, short max, short display) {
  return slider_row(kSlSliderShort, label, offset, 2, std::int32_t{min} * kFixedOne,
                    std::int32_t{max} * kFixedOne, display);
}

// 65535 shifted into 16.16 would not fit a signed limit: the range is kept as it is given.
short add_sl_slider_ushort(short label, long offset, unsigned short min, unsigned short max,
                           unsigned short /*step*/, short display) {
  return slider_row(kSlSliderUShort, label, offset, 2, min, max, display);
}

short add_sl_Fixed(short label, long offset, long min, long max) {
  return range_row(kSlFixed, label, offset, 4, static_cast<std::int32_t>(min),
                   static_cast<std::int32_t>(max));
}

short add_sl_long(short label, long offset, long min, long max) {
  return range_row(kSlLong, label, offset, 4, static_cast<std::int32_t>(min), static_cast<std::int32_t>(max));
}

short add_sl_Fract(short label, long offset, long min, long max) {
  return range_row(kSlFract, label, offset, 4, static_cast<std::int32_t>(min),
                   static_cast<std::int32_t>(max));
}

short add_sl_float(short label, long offset, float min, float max) {
  return real_range_row(kSlFloat, label, offset, 4, min, max);
}

short add_sl_double(short label, long offset, double min, double max) {
  return real_range_row(kSlDouble, label, offset, kSaneDoubleSize, min, max);
}

// A colour has no range, so only the label number is kept beside the text.
short add_sl_Pixel(short label, long offset) {
  script_list_element element = value_row(label, offset, 4, kSlPixel);
  element.first_extra = static_cast<std::uint16_t>(label);
  return add_sl_term(&element);
}

// The caller gives the size of a string row. The three string builders differ only in the kind
// they set.
short add_sl_pascal_string(short label, long offset, short size) {
  script_list_element element = value_row(label, offset, size, kSlPascalString);
  return add_sl_term(&element);
}

short add_sl_word_string(short label, long offset, short size) {
  script_list_element element = value_row(label, offset, size, kSlWordString);
  return add_sl_term(&element);
}

short add_sl_string_block(short label, long offset, short size) {
  script_list_element element = value_row(label, offset, size, kSlStringBlock);
  return add_sl_term(&element);
}
