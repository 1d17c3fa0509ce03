// The icon button (type 2): a picture on a small bevel button, one of an icon group (the toolbox's
// tool buttons). A click selects it and runs the group's procedure; a quick second click runs the
// group's double-click procedure. Buttons that stand for one slot lie on top of one another in a
// mirror group: only the mirror group's current one draws and takes clicks, and holding it opens
// the pop-up of its alternatives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "palettes/controls/Buttons.h"

namespace palettes {

// The stored record after the 76-byte header.
constexpr std::size_t kIconButtonRecordSize = 140;
// Two clicks closer than this in time and in both directions make a double click.
constexpr std::uint64_t kIconDoubleClickTicks = 16;
constexpr short kIconDoubleClickSlop = 3;

class rect_rb_icon_object : public radio_btn_object {
 public:
  // From a stored record: the picture it names comes from a 'T3PC' resource (a missing one is
  // reported); the groups of `groups` whose range holds the id make its group and its mirror
  // group. A short record leaves `ok` false and reads nothing of the class record.
  rect_rb_icon_object(const std::uint8_t*& cursor, std::size_t size, palettes::palette* owner, TQueue* groups,
                      bool* ok = nullptr);
  // From a pic buffer: a copy of it, or with `blank` a white picture of its size (null: stop
  // alert 11, no picture); the next button of `group` when there is one.
  rect_rb_icon_object(short id, short type, std::int32_t flags, palettes::palette* owner,
                      palette_state* state, char** pic, bool blank, rb_group* group);
  // The same from a picture: its bounds, its name and its colours (opaque).
  rect_rb_icon_object(short id, short type, std::int32_t flags, palettes::palette* owner,
                      palette_state* state, ::picture* pic, bool blank, rb_group* group);
  ~rect_rb_icon_object() override;

  bool draw(char** offscreen, const Rect* area, short pass) override;
  bool hit(const platform::Event& event) override;
  void packdeep(std::vector<std::uint8_t>& out, short how) override;
  short packsizedeep() const override { return short(kIconButtonRecordSize); }
  void translatedeep(short dx, short dy) override;
  palette_obj* FindObject(Point pt) override;
  short GetShort() const override { return position; }
  void SetShort(short value, bool now) override;
  void Enable(bool enable, bool now) override;
  // A button stands for what it is named after (the toolbox's buttons for their tools): the
  // name is its string, and a name sent to the group's category selects the group's button of
  // that name; a name no button has clears the selection shown.
  bool HasString() const override { return true; }
  void GetString(unsigned char* out) const override;
  void SetString(const unsigned char* text, bool now) override;

  // Whether it stands for its slot now: not a mirror group's hidden alternative.
  bool current_in_mirror() const;

  char** picture = nullptr;  // owned
  short picture_id = -1;
  bool hidden = false;  // stored as a negative disabled byte: never drawn
  short position = 0;   // its value in the group
  short aux1 = 0;
  unsigned char spare_text[64] = {};
  short home_top = 0, home_left = 0;  // the top left where it was built into its group

 protected:
  bool record_whole_ = false;  // the record constructor read the whole class record

 private:
  void set_up(char** pic, bool blank, rb_group* group);
};

// A pic buffer of a picture's colours, opaque; null for none. The caller owns it.
char** picture_colours_to_pic(const ::picture* pic);

// Where and when the last click on an icon button was released (double clicks).
struct IconButtonRelease {
  bool seen = false;
  std::uint64_t when = 0;
  platform::Point where{};
};
IconButtonRelease& last_rb_mouse_up();

}  // namespace palettes

using palettes::rect_rb_icon_object;
