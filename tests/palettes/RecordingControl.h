// A palette control that records what it is told: the update categories' and the palettes'
// calls, each with its value and its redraw flag.
#pragma once

#include <string>
#include <vector>

#include "palettes/PaletteObj.h"

// Equality compares all three fields, so a call with the wrong redraw flag does not match.
struct Told {
  std::string call;
  long value = 0;
  bool now = false;
  friend bool operator==(const Told&, const Told&) = default;
};

// Each override appends to one list, so the order of calls across different methods can be checked
// too.
class RecordingControl : public palette_obj {
 public:
  RecordingControl() = default;
  explicit RecordingControl(short id_, short type_ = 0) {
    id = id_;
    type = type_;
  }

  void Update(bool now) override { told.push_back({"Update", 0, now}); }
  void Enable(bool enable, bool now) override { told.push_back({"Enable", enable, now}); }
  void SetBool(bool v, bool now) override { told.push_back({"SetBool", v, now}); }
  void SetShort(short v, bool now) override { told.push_back({"SetShort", v, now}); }
  void SetFixed(long v, bool now) override { told.push_back({"SetFixed", v, now}); }
  void SetPixel(unsigned long v, bool now) override { told.push_back({"SetPixel", long(v), now}); }
  void SetString(const unsigned char* text, bool now) override {
    // The text is length-prefixed and must not be null; only its length is recorded, so "Red"
    // gives 3.
    told.push_back({"SetString", text[0], now});
  }
  // There is no redraw flag here, so false is recorded.
  void ShowHide(bool show) override { told.push_back({"ShowHide", show, false}); }
  bool hit(const platform::Event&) override {
    told.push_back({"hit", 0, false});
    // A test can refuse clicks by clearing takes_clicks; the hit is still recorded.
    return takes_clicks;
  }

  bool takes_clicks = true;
  std::vector<Told> told;
};
