// The text of every field kind of a variant in its XML file, and the readers that turn the text
// back into the field with the message code of each rejected text.
#pragma once

#include <cstdint>

#include "brushlibrary/files/NumberTexts.h"

constexpr int kPrivateDataSize = 44;  // a plug-in block's private data, in bytes

// Writers are static and put their text into `buffer`, returning it. A reader answers true when
// it accepted the text and stored the value. Otherwise it reports its message code through error()
// and answers false, leaving the field as it was. A flag-set reader reports each unknown word and
// goes on, still answering true when the rest of the text is sound.
struct BrushValueTexts {
  virtual ~BrushValueTexts() = default;
  // Shows a reader's message code; the variant file reader shows it in its alert.
  virtual void error(int /*code*/) {}

  static char* format_dab_type(int32_t value, ValueText& buffer);
  static char* format_dab_flags(uint32_t value, ValueText& buffer);
  static char* format_brush_source(int16_t value, ValueText& buffer);
  static char* format_stroke_type(int16_t value, ValueText& buffer);
  static char* format_pen_type(int16_t value, ValueText& buffer);
  static char* format_liquid_ink_type(int16_t value, ValueText& buffer);
  static char* format_behavior_flags(uint32_t value, ValueText& buffer);
  static char* format_pen_control_flags(uint32_t value, ValueText& buffer);
  static char* format_profile(int32_t value, ValueText& buffer);
  static char* format_z_drawing_type(int16_t value, ValueText& buffer);
  static char* format_z_drawing_mask(uint16_t value, ValueText& buffer);
  static char* format_color_variability_type(int16_t value, ValueText& buffer);
  static char* format_animator(int8_t value, ValueText& buffer);
  static char* format_clone_type(uint8_t value, ValueText& buffer);
  static char* format_clone_flags(uint8_t value, ValueText& buffer);
  static char* format_brush_control_flags(uint32_t value, ValueText& buffer);
  static char* format_brush_control_flags2(uint32_t value, ValueText& buffer);
  // 88 upper-case hexadecimal digits, the high half of each byte first.
  static char* format_hex_data(const unsigned char (&data)[kPrivateDataSize], ValueText& buffer);
  // Four characters, most significant byte first; a byte outside 0x20..0x7E is a blank.
  static char* format_res_type(uint32_t value, ValueText& buffer);
  // "(r,g,b)" of 0x00RRGGBB.
  static char* format_color(uint32_t value, ValueText& buffer);

  bool string_to_dab_type(const char* text, int32_t& value);                           // 17
  bool string_to_dab_flags(const char* text, uint32_t& value);                         // 18, 19
  bool string_to_brush_source(const char* text, int16_t& value);                       // 20
  bool string_to_stroke_type(const char* text, int16_t& value);                        // 21, 22, 23
  bool string_to_pen_type(const char* text, int16_t& value);                           // 24, 25, 26
  bool string_to_liquid_ink_type(const char* text, int16_t& value);                    // 27
  bool string_to_behavior_flags(const char* text, uint32_t& value);                    // 28, 29
  bool string_to_pen_control_flags(const char* text, uint32_t& value);                 // 30, 31
  bool string_to_profile(const char* text, int32_t& value);                            // 32
  bool string_to_z_drawing_type(const char* text, int16_t& value);                     // 33
  bool string_to_z_drawing_mask(const char* text, uint16_t& value);                    // 34, 35
  bool string_to_color_variability_type(const char* text, int16_t& value);             // 36
  bool string_to_animator(const char* text, int8_t& value);                            // 37
  bool string_to_clone_type(const char* text, uint8_t& value);                         // 38
  bool string_to_clone_flags(const char* text, uint8_t& value);                        // 39, 40
  bool string_to_hex_data(const char* text, unsigned char (&data)[kPrivateDataSize]);  // 41, 42
  // Also reads an older file's backslash-escaped quotation mark, apostrophe and backslash.
  bool string_to_res_type(const char* text, uint32_t& value);              // 43, 44
  bool string_to_brush_control_flags(const char* text, uint32_t& value);   // 45, 46
  bool string_to_brush_control_flags2(const char* text, uint32_t& value);  // 47, 48
  bool string_to_color(const char* text, uint32_t& value);                 // 49
  // `degrees`: the text is in degrees and the field in radians. 50 exponent over 35 or a value
  // beyond the float range, 51 malformed.
  bool string_to_float(const char* text, float& value, bool degrees = false);
  bool string_to_short(const char* text, int16_t& value);  // 52 out of range, 53 malformed
  bool string_to_bool(const char* text, bool& value);      // 5
};
