// The palette slider control (type 8): a legacy slider with a small field beside it in which the
// value is read and typed; a control taller than its track row shows its title above the track.
// It is bound to a program variable through its stuffing procedure, joins its update category
// and runs its command after each drag; the arrow keys step the value while the field has the
// focus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "palettes/sliders/LegacySlider.h"
#include "palettes/controls/OneLineField.h"
#include "palettes/PaletteObj.h"

namespace palettes {

// The stored record of the class, after the object header.
constexpr std::size_t kSliderRecordSize = 222;

class slider_object : public palette_obj {
 public:
  // An empty control with the defaults: no slider and no field.
  slider_object();
  slider_object(short id, short type, std::int32_t flags, palettes::palette* owner, palette_state* state,
                ::picture* pic);
  // From a stored record: the header, then the class record; a short record leaves `ok` false.
  slider_object(const std::uint8_t*& cursor, std::size_t size, palettes::palette* owner, bool* ok = nullptr);
  ~slider_object() override;
  // A control whose fields program code filled in, as a stored record would give them: laid out
  // and bound in `owner` as one read from its record.
  void bind(palettes::palette* owner);

  bool draw(char** offscreen, const Rect* area, short pass) override;
  bool hit(const platform::Event& event) override;
  void packdeep(std::vector<std::uint8_t>& out, short how) override;
  bool keydown(const platform::Event& event) override;
  short packsizedeep() const override { return short(kSliderRecordSize); }
  void translatedeep(short dx, short dy) override;
  bool HasRORect() const override { return true; }
  // Laying the slider out grew the read-out by a pixel above and below; the record keeps it ungrown.
  Rect StoredRORect() const override;
  bool PtInside(Point pt) const override;
  void OnParentResize(short dx, short dy) override;
  bool HasFixed() const override { return true; }
  // The value the slider refers to, after parsing the field when it is being edited.
  long GetFixed() const override;
  void AddRemoveUpdateTable(bool add) override;
  void Update(bool now) override;
  void Enable(bool enable, bool now) override;
  // The argument is not used: the slider shows the variable it is bound to.
  void SetShort(short value, bool now) override;
  void SetFixed(long value, bool now) override;
  void MoveToPalette(palettes::palette* p) override;

  // The title is the object's name (at most 31 characters); redrawn at the next update.
  void set_title(const unsigned char* title);
  // The field shows the value's text; with `select` all of it selected.
  void UpdateTextWithCurrentValue(bool select);
  void DrawWithEditText();
  // Whether the field's text reads as a number; a text that does not is told to the user.
  bool TypedTextIsNumber() const;
  // The value's text for the field: the report procedure's, or the raw value.
  void value_text(unsigned char* out, bool flag) const;

  std::unique_ptr<slider, void (*)(slider*)> sldr{nullptr, dispose_slider};
  long value = 0;  // edited until a stuffing procedure points the slider elsewhere
  short kept_field = -1;
  std::uint8_t kept_byte1 = 0, kept_byte2 = 0;
  bool disabled = false;
  bool tracking = false;  // being dragged
  long minimum = 0, maximum = 65536, increment = 655;
  short kept_field2 = -1, kept_field3 = 9;
  short report_number = -1;  // -1: none
  short kept_field4 = 0;
  unsigned char tool_tip[64] = {};   // length-prefixed, at most 63 characters
  unsigned char procedure[64] = {};  // the command run after each drag
  unsigned char category[64] = {};   // the update category's name
  std::unique_ptr<OneLineField> field;
  bool text_editing = false;  // its field is being edited

 private:
  void build(palettes::palette* owner);
  bool laid_out_ = false;  // build() ran: ro_rect is the grown one
};

// Stores the value a typed text stands for, by the control's report number; nothing when there is
// none, the text is no number or the number is not 0 - 11.
void convert_readout_value_to_dval(unsigned char* text, slider_object* object);

// The palettes' text procedure for sliders: measures `text`; without an owner returns its width;
// otherwise draws it over the owner's update area when the area shows in the palette.
short draw_palette_slider_bg(void* owner, Rect* area, bool draw, short h, short v, const unsigned char* text,
                             unsigned long colour);

}  // namespace palettes

using palettes::slider_object;
