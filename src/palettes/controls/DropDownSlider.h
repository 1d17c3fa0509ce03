// The drop-down slider of a numeric edit field: a small horizontal slider shown in the shared
// selector window under the field. Dragging it sets the field's value as it goes, the arrow keys
// step it, and each finished change runs the field's named procedure once.
#pragma once

#include "base/Geometry.h"
#include "palettes/sliders/LegacySlider.h"
#include "palettes/WindowObjects.h"

namespace palettes {

class edit_text_object;

class CDropDownSliderControl : public CSelectorWindow {
 public:
  // The slider's size in the selector window.
  static constexpr short kWidth = 100;
  static constexpr short kHeight = 12;

  // Neither is owned; the field deletes this control before its slider.
  CDropDownSliderControl(slider* s, edit_text_object* field);
  ~CDropDownSliderControl() override;
  CDropDownSliderControl(const CDropDownSliderControl&) = delete;
  CDropDownSliderControl& operator=(const CDropDownSliderControl&) = delete;

  // Shows the slider with its top left at `where` (screen), fitted to the screen. With the button
  // still held (`held`), it follows the pointer from `pointer` (screen), the change is reported and
  // the window hidden again; otherwise it stays shown until the selector window is hidden.
  void ShowSlider(platform::Point where, bool held, platform::Point pointer);
  // Whether the selector window shows this control.
  bool Shown() const;
  void Hide();

  void update_event(const platform::Event* event) override;
  // A press on the shown slider follows the pointer, then reports the change.
  void mouse_down_event(const platform::Event& event) override;
  // The four arrows step the value (held to the range), each step reported; other keys: false.
  bool key_down_event(const platform::Event& event) override;
  void update_tooltip(const platform::Event&) override {}
  void activate_event(const platform::Event&) override {}

 private:
  // Follows the pointer from `local` (the selector window's content) until release.
  void Track(Point local);
  // Runs the field's procedure with the modifiers it last recorded.
  void ReportChange();

  slider* slider_;
  edit_text_object* field_;
};

}  // namespace palettes
