// One-line edit fields (type 27): free text, or a number between a minimum and a maximum that is
// typed, read back through the slider report it copies and committed by its named procedure when
// the field loses the focus. A numeric field may carry a drop-down slider, opened from a 10-pixel
// arrow strip at its right end. The slider control is in SliderControl.h, the drop-down in
// DropDownSlider.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "palettes/sliders/LegacySlider.h"
#include "palettes/controls/OneLineField.h"
#include "palettes/PaletteObj.h"
#include "palettes/sliders/SliderControl.h"

namespace palettes {

class CDropDownSliderControl;

// The stored record of the class, after the object header.
constexpr std::size_t kEditTextRecordSize = 200;
// The width of the arrow strip of a drop-down field.
constexpr short kDropDownStripWidth = 10;

// Turns a value typed in a slider's report units back into the slider's 16.16 value, by report
// number: 1 degrees to radians, 2 and 8-9 logarithmic, 7 per cent, 10 per cent above one.
long unreport_value(short report, long v);

// The 16.16 value a field's text stands for before its report is undone: the text is read up to its
// first character that is no digit, point or the user's decimal separator (a leading minus kept);
// false when nothing is left that reads as a number.
bool typed_fixed(const std::string& text, long* out);

// A value printed "%4.3f" with the user's decimal separator, without leading blanks.
std::string fixed_text(long value);

class edit_text_object : public palette_obj {
 public:
  edit_text_object();
  // From a stored record at `cursor`: the header, then either the 200-byte edit record (a type-27
  // header) or, with `from_slider`, the 222-byte record of a type-8 slider flagged 0x1000, which
  // becomes a drop-down field of type 27. A record that is short, of another type, or damaged (a
  // minimum above the maximum, a negative step, a slider too narrow for its arrow strip) leaves
  // `ok` false, the cursor where it was and nothing read past the bytes given.
  edit_text_object(const std::uint8_t*& cursor, std::size_t size, palettes::palette* owner, bool from_slider,
                   bool* ok = nullptr);
  // A field copying `slider`: its rectangles, range, step, report, strings and procedure; the
  // procedure runs with `modifiers` on commit. The field shows the variable the slider is bound to.
  edit_text_object(const slider_object& slider, palettes::palette* owner, palette_state* state,
                   short modifiers);
  // From a picture of the palette builder: a text field over its bounds in the interface font
  // (size 9 kept for the record), no range, no drop-down, no names.
  edit_text_object(short id, short type, std::int32_t flags, palettes::palette* owner, palette_state* state,
                   const ::picture* pic);
  ~edit_text_object() override;

  // Pass 3: the field white, its text in black (dimmed when disabled), its frame; the drop-down
  // form also its arrow strip.
  bool draw(char** offscreen, const Rect* area, short pass) override;
  // A press on the arrow strip opens the drop-down slider under the field; elsewhere the field
  // takes the focus. A disabled field takes no clicks.
  bool hit(const platform::Event& event) override;
  // Writes the 200-byte edit record (a field read from a slider record is written as one too).
  void packdeep(std::vector<std::uint8_t>& out, short how) override;
  // Up and down arrows step a drop-down field; Return, Enter and Tab commit; Escape drops the
  // typing and shows the value again; other keys edit the text. A disabled field takes no keys.
  bool keydown(const platform::Event& event) override;
  short packsizedeep() const override { return short(kEditTextRecordSize); }
  void translatedeep(short dx, short dy) override;
  bool HasRORect() const override { return (flags & kSliderAsEditField) != 0; }
  // Sizes the field to hold "99.999" or the widest text of its report, 20 pixels high, keeping its
  // top left; the drop-down form adds its strip at the right.
  void IdealResize() override;
  // The base anchoring, applied to the arrow strip and the text's rectangles as well.
  void OnParentResize(short dx, short dy) override;
  bool HasFixed() const override { return true; }
  bool HasShort() const override { return minimum != 0 || maximum != 0; }
  bool HasString() const override { return minimum == 0 && maximum == 0; }
  // The text read as a number, unreported and held to the range; 0 (held to the range) when it
  // reads as none.
  long GetFixed() const override;
  short GetShort() const override { return short((GetFixed() + 0x8000) >> 16); }
  void GetString(unsigned char* out) const override;
  void AddRemoveUpdateTable(bool add) override;
  // Disabled, the field is drawn dimmed and lets go of the focus, its typing dropped.
  void Enable(bool enable, bool now) override;
  void SetBool(bool value, bool now) override { SetShort(value ? 1 : 0, now); }
  // The report's text for a whole number, or the number.
  void SetShort(short value, bool now) override;
  void SetFixed(long value, bool now) override;
  void SetFixed(long value, bool now, long sel_start, long sel_end);
  void SetString(const unsigned char* text, bool now) override;
  void SetString(const unsigned char* text, bool now, long sel_start, long sel_end);
  // The text and its slider draw in the new palette's window.
  void MoveToPalette(palettes::palette* p) override;
  long UnreportValue(long v) const { return unreport_value(report, v); }
  // Whether the text reads as a number (always for a text field).
  bool TextIsValue() const;
  // Runs the field's named procedure (item 0, `commit_modifiers`). A numeric field whose text is
  // no number runs nothing and shows the value again: a slip of the keyboard never sets the minimum.
  void Commit();
  // Shows the value of the variable the field is bound to (its own when none), all of it selected
  // with `select`.
  void ShowValue(bool select);
  // The value the field shows when not typed into.
  long BoundValue() const;

  unsigned char tool_tip[64] = {};   // length-prefixed
  unsigned char procedure[64] = {};  // length-prefixed
  unsigned char category[64] = {};   // length-prefixed
  short proc_number = 0;
  short report = -1;  // the slider report kind; -1 for plain fields
  short font = -1, font_size = 0;
  long minimum = 0, maximum = 0, step = 0;  // 16.16; both 0 make a text field
  short commit_modifiers = 0;
  bool disabled = false;
  bool editing = false;  // its text-edit record is active
  std::unique_ptr<OneLineField> field;
  // The drop-down's slider and control: only for the drop-down form.
  std::unique_ptr<slider, void (*)(slider*)> sldr{nullptr, dispose_slider};
  std::unique_ptr<CDropDownSliderControl> drop_down;
  const long* value_source = nullptr;  // the variable shown, when it has one
  long own_value = 0;                  // the drop-down slider's value when no procedure binds it
  slider_report_proc report_text = nullptr;

 private:
  // The text's rectangles over `rect`, and the category joined.
  void make_field(palettes::palette* owner);
  // The drop-down's slider and control, bound by the field's procedure.
  void make_drop_down(palettes::palette* owner);
  void place_text(const Rect& over);
  platform::FontSpec text_font() const;
};

// Reads the object at `cursor` as an edit field: a type-27 record, or a type-8 slider record flagged
// 0x1000. Null, with the cursor where it was, for any other type and for a record that does not
// read (see the record constructor).
edit_text_object* read_edit_text_object(const std::uint8_t*& cursor, std::size_t size,
                                        palettes::palette* owner);

}  // namespace palettes

using palettes::edit_text_object;
