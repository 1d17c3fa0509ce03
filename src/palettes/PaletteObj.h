#pragma once
// The control of a legacy palette as commands read it: a control holds at most
// a few kinds of value (a slider a fixed value, a pop-up a short, a check box a
// bool, a text field a string), and says which it holds before it is read.

namespace palettes {

class palette_obj {
 public:
  virtual ~palette_obj();

  // 16.16 fixed-point value.
  virtual bool HasFixed() const { return false; }
  virtual long GetFixed() const { return 0; }
  // A menu or pop-up choice.
  virtual bool HasShort() const { return false; }
  virtual short GetShort() const { return 0; }
  // A check box or two-state button.
  virtual bool HasBool() const { return false; }
  virtual bool GetBool() const { return false; }
  // Fills `out` (256 bytes) with a length-prefixed string of at most 255 characters.
  virtual bool HasString() const { return false; }
  virtual void GetString(unsigned char* out) const;
};

}  // namespace palettes

using palettes::palette_obj;
