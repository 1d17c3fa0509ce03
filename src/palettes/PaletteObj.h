// The palette object: the base of every control that sits in a legacy palette. It is a node of
// one list (the palette's own objects, one of its states' or a score card's), has a type code
// that names its class, and answers the palette machinery through virtual operations whose base
// forms do nothing (draw nothing, take no click, hold no value).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "base/Event.h"
#include "palettes/PaletteCommand.h"
#include "palettes/PaletteRecords.h"
#include "palettes/TQueue.h"
#include "raster/RasterTypes.h"

namespace platform {
class Surface;
class Window;
}  // namespace platform
class picture;

namespace palettes {

class score_card_object;

// Bits of palette_obj::flags.
enum PaletteObjFlags : std::int32_t {
  kBottomFollows = 0x100,  // the bottom edge follows the palette's height change
  kTopStays = 0x200,       // clear: the top edge moves with the height change
  kRightFollows = 0x400,
  kLeftStays = 0x800,
  kSliderAsEditField = 0x1000,
  kHoldsCustomButtons = 0x2000,
  kBuiltControl = 0x10000,
  kHilited = 0x200000,
  kDrawsNothingOffscreen = 0x2000000,
  kFillsBackground = 0x4000000,
  kClickable = 0x8000000,
  kDrawsIndicator = 0x20000000,
};

// Type codes of the classes the palette code tests.
constexpr short kSliderType = 8;
constexpr short kPopupType = 9;
constexpr short kPushButtonType = 12;
constexpr short kFlatColorRectType = 18;
constexpr short kQuickDrawRectType = 20;
constexpr short kCheckBoxType = 23;
constexpr short kRadioButtonType = 24;
constexpr short kEditTextType = 27;
constexpr short kScoreCardType = 28;
constexpr short kBrowserType = 31;

// A stored object starts with this header, most significant byte first.
constexpr std::size_t kObjectHeaderSize = 76;

class palette_obj : public TQueue {
 public:
  // Everything zero and empty.
  palette_obj();
  // From a stored record: reads the 76-byte header at `cursor` and moves it past. A short record
  // leaves `ok` false and the object empty.
  explicit palette_obj(const std::uint8_t*& cursor, std::size_t size, bool* ok = nullptr);
  // From a rectangle and a name (at most 31 characters kept); `rect` may be null.
  palette_obj(short id, short type, std::int32_t flags, palettes::palette* owner, palette_state* state,
              const Rect* rect, const unsigned char* name);
  // From a picture: `rect` and `update_rect` are its bounds, the state number the state's (0
  // without one), the name the picture's, cut to 31 bytes without splitting a character.
  palette_obj(short id, short type, std::int32_t flags, palettes::palette* owner, palette_state* state,
              const ::picture* pic);
  // Takes everything of `source` but its list links; only objects without a command are copied.
  explicit palette_obj(const palette_obj* source);
  // Deletes the command and takes itself out of every update category that still lists it.
  ~palette_obj() override;

  // Pass 2 paints into `offscreen`, a pic buffer whose origin is the top left of `area`; pass 3
  // draws in the palette window (the offscreen is gone by then). True when it drew anything.
  virtual bool draw(char** offscreen, const Rect* area, short pass);
  virtual bool hit(const platform::Event& event);
  // Writes the class record (`how` 1 or 2: in stored byte order).
  virtual void packdeep(std::vector<std::uint8_t>& out, short how);
  virtual bool keydown(const platform::Event& event);
  virtual short packsizedeep() const { return 0; }
  virtual void translatedeep(short dx, short dy);
  virtual bool HasRORect() const { return false; }
  virtual bool PtInside(Point pt) const;
  virtual palette_obj* FindObject(Point pt);
  virtual void ShowHide(bool show);
  virtual void IdealResize() {}
  virtual void OnParentResize(short dx, short dy);
  virtual bool HasFixed() const { return false; }
  virtual bool HasShort() const { return false; }
  virtual bool HasBool() const { return false; }
  virtual bool HasString() const { return false; }
  virtual long GetFixed() const { return -65536; }  // -1.0 in 16.16
  virtual short GetShort() const { return -1; }
  virtual bool GetBool() const { return false; }
  // Fills `out` (256 bytes) with a length-prefixed string.
  virtual void GetString(unsigned char* out) const;
  virtual void AddRemoveUpdateTable(bool add);
  virtual void Update(bool now);
  virtual void Enable(bool enable, bool now);
  virtual void SetBool(bool value, bool now);
  virtual void SetShort(short value, bool now);
  virtual void SetFixed(long value, bool now);
  virtual void SetPixel(unsigned long pixel, bool now);
  virtual void SetString(const unsigned char* text, bool now);
  virtual void SetPicId(short id, bool now);
  virtual short GetCursor(const platform::Event& event);
  virtual void MoveToPalette(palettes::palette* p) { palette = p; }
  virtual bool HandlesOptionKey(const platform::Event& event);
  virtual void OnPaletteVisibilityChange(bool visible);
  // The read-out rectangle as a stored record holds it: classes that lay it out again when they are
  // read give back what they were read from, so that saving and reading again changes nothing.
  virtual Rect StoredRORect() const { return ro_rect; }

  // Moves all four rectangles, then what the class adds.
  void translate(short dx, short dy);
  // The stored header of this object.
  void pack_header(std::vector<std::uint8_t>& out) const;

  short id = 0;
  short type = 0;
  std::int32_t flags = 0;
  palettes::palette* palette = nullptr;
  palette_state* state = nullptr;
  score_card_object* score_card = nullptr;
  short state_number = 0;  // -1: score cards never show or hide it
  short hilite_id = 0;
  Rect rect{};
  Rect update_rect{};
  Rect ro_rect{};
  Rect extra_rect{};
  unsigned char name[32] = {};   // length-prefixed, at most 31 characters
  unsigned char title[64] = {};  // length-prefixed, at most 63: the long title a menu category gives
  std::unique_ptr<Vonti::Tessary::Commands::CCommand> command;
  // Set once the object is filed under its command's menu update categories; the destructor
  // takes it out of them.
  bool filed_as_menu_command = false;
  // Set once an update category lists it: only such an object has slots to give up when it goes
  // (most objects made and dropped while the cards are built never joined one).
  bool ever_listed = false;
};

// Flags with neither horizontal anchor get kLeftStays, with neither vertical one kTopStays.
std::int32_t default_anchoring(std::int32_t flags);

// The window of the palette that holds `object`; none for no object, palette or window.
platform::Window* window_of(const palette_obj* object);

// Tracks a press on `object` (buttons, check boxes, radio buttons): `pressed` follows whether the
// pointer is inside `rect`, the object redrawing at each change; true when released inside.
bool track_press(palette_obj& object, bool& pressed, platform::Point start);

}  // namespace palettes

using palettes::palette_obj;
