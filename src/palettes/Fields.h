// One-line edit fields (type 27): free text, or a number between a minimum and a maximum that is
// typed, read back through the slider report it copies and committed by its named procedure when
// the field loses the focus. The slider control is in SliderControl.h.
#pragma once

#include <memory>
#include <string>

#include "palettes/LegacySlider.h"
#include "palettes/OneLineField.h"
#include "palettes/PaletteObj.h"
#include "palettes/SliderControl.h"

namespace palettes {

// Turns a value typed in a slider's report units back into the slider's 16.16 value, by report
// number: 1 degrees to radians, 2 and 8-9 logarithmic, 7 per cent, 10 per cent above one.
long unreport_value(short report, long v);

// The 16.16 value a field's text stands for before its report is undone: the text is read up to its
// first character that is no digit or point (a leading minus kept); false when nothing is left
// that reads as a number.
bool typed_fixed(const std::string& text, long* out);

class edit_text_object : public palette_obj {
 public:
  edit_text_object() { type = kEditTextType; }
  // A field copying `slider`: its rectangles, range, step, report, strings and procedure; the
  // procedure runs with `modifiers` on commit. The field shows the variable the slider is bound to.
  edit_text_object(const slider_object& slider, palettes::palette* owner, palette_state* state,
                   short modifiers);
  ~edit_text_object() override;

  // Pass 3: the field white, its text in black.
  bool draw(char** offscreen, const Rect* area, short pass) override;
  bool hit(const platform::Event& event) override;
  // Up and down arrows step a drop-down field; Return, Enter and Tab commit; Escape drops the
  // typing and shows the value again; other keys edit the text.
  bool keydown(const platform::Event& event) override;
  void translatedeep(short dx, short dy) override;
  bool HasRORect() const override { return (flags & 0x1000) != 0; }
  bool HasFixed() const override { return true; }
  bool HasShort() const override { return minimum != 0 || maximum != 0; }
  bool HasString() const override { return minimum == 0 && maximum == 0; }
  // The text read as a number, unreported and held to the range; 0 (held to the range) when it
  // reads as none.
  long GetFixed() const override;
  short GetShort() const override { return short((GetFixed() + 0x8000) >> 16); }
  void GetString(unsigned char* out) const override;
  void AddRemoveUpdateTable(bool add) override;
  void SetFixed(long value, bool now) override;
  void SetFixed(long value, bool now, long sel_start, long sel_end);
  void SetString(const unsigned char* text, bool now) override;
  void SetString(const unsigned char* text, bool now, long sel_start, long sel_end);
  long UnreportValue(long v) const { return unreport_value(report, v); }
  // Whether the text reads as a number (always for a text field).
  bool TextIsValue() const;
  // Runs the field's named procedure (item 0, `commit_modifiers`). A numeric field whose text is
  // no number runs nothing and shows the value again: a slip of the keyboard never sets the minimum.
  void Commit();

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
  const long* value_source = nullptr;  // the variable of the slider copied, when it has one
  slider_report_proc report_text = nullptr;

 private:
  void show_value(bool select);
};

}  // namespace palettes

using palettes::edit_text_object;
