// The label (type 5): one line of text in a palette that the program sets through its update
// category, such as a readout of a value no control edits. It takes no clicks.
#pragma once

#include <cstdint>

#include "palettes/PaletteObj.h"

namespace palettes {

constexpr short kLabelType = 5;

class label_object : public palette_obj {
 public:
  // `text` is shown until the category sends another (null: nothing); the texts are C strings, a
  // category name of at most 63 bytes.
  label_object(short id, std::int32_t flags, palettes::palette* owner, palette_state* state, const Rect& r,
               const char* text, const char* category);

  bool draw(char** offscreen, const Rect* area, short pass) override;
  bool hit(const platform::Event&) override { return false; }
  bool HasString() const override { return true; }
  void GetString(unsigned char* out) const override;
  void SetString(const unsigned char* text, bool now) override;
  void AddRemoveUpdateTable(bool add) override;
  void Enable(bool enable, bool now) override;

  unsigned char shown[256] = {};  // length-prefixed
  std::uint8_t disabled = 0;
  unsigned char category[64] = {};
};

}  // namespace palettes

using palettes::label_object;
