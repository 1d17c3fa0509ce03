// The program rectangle (type 7): a rectangle of a palette that owns a picture of its own size,
// filled by the compute procedure of its name (the paper and gradient squares, the gradient bar)
// and painted into the palette's offscreen; its clicks and double-clicks go to the procedures of
// its command name. A value sent to its update category only redraws it: the compute procedure
// reads what it shows from the program's state.
#pragma once

#include <cstddef>
#include <cstdint>

#include "palettes/PaletteObj.h"

namespace palettes {

constexpr short kProgramRectType = 7;
// The stored record after the 76-byte header.
constexpr std::size_t kProgramRectRecordSize = 264;

class rect_program_object : public palette_obj {
 public:
  // As the card builders make it: the names are C strings (at most 63 bytes kept); the object
  // joins its category and has a blank picture of its rectangle's size.
  rect_program_object(short id, std::int32_t flags, palettes::palette* owner, palette_state* state,
                      const Rect& r, const char* category, const char* command_name, const char* compute_name,
                      const char* tool_tip);
  // From a stored record: a blank picture of its rectangle's size, or 'T3PC' `picture_id` when the
  // record names one (missing: stop alert 11, and the object joins no category). A short record
  // leaves `ok` false.
  rect_program_object(const std::uint8_t*& cursor, std::size_t size, bool* ok = nullptr);
  // A blank picture of the picture's size, without texts.
  rect_program_object(short id, short type, std::int32_t flags, palettes::palette* owner,
                      palette_state* state, const ::picture* pic);
  ~rect_program_object() override;

  bool draw(char** offscreen, const Rect* area, short pass) override;
  bool hit(const platform::Event& event) override;
  void packdeep(std::vector<std::uint8_t>& out, short how) override;
  short packsizedeep() const override { return short(kProgramRectRecordSize); }
  void OnParentResize(short dx, short dy) override;
  void AddRemoveUpdateTable(bool add) override;
  void Enable(bool enable, bool now) override;
  void SetBool(bool, bool now) override { Update(now); }
  void SetShort(short, bool now) override { Update(now); }
  void SetFixed(long, bool now) override { Update(now); }
  void SetString(const unsigned char*, bool now) override { Update(now); }

  char** picture = nullptr;  // owned
  short picture_id = -1;
  short proc_number = -1;  // -1: clicks go to the procedures of `command_name`
  std::uint8_t flag_bytes[2] = {};
  std::uint8_t disabled = 0;
  std::uint8_t spare = 0;
  unsigned char tool_tip[64] = {};
  unsigned char command_name[64] = {};
  unsigned char category[64] = {};
  unsigned char compute_name[64] = {};
};

// The time and place of the last click on a program rectangle, for double-clicks.
struct ProgramRectClick {
  std::uint64_t when = 0;
  Point where{0, 0};
};
ProgramRectClick& last_rect_prog_mouse_up();

}  // namespace palettes

using palettes::rect_program_object;
