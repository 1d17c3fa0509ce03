/*
 * Shows a numeric field's slider in the shared selector window and turns drags and arrow keys into
 * changes of the field's value. ShowSlider claims the window by setting its control pointer, and
 * that pointer is how the other methods tell whether the window is still theirs. Track swaps the
 * slider's change procedure for one that also refreshes the field, using two file-level pointers
 * that hold only while it runs. After a drag or a key step, ReportChange runs the field's
 * procedure and then shows the resulting value.
 */
#include "palettes/controls/DropDownSlider.h"

#include <algorithm>

#include "palettes/controls/Fields.h"
#include "palettes/windows/PaletteTheme.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

namespace palettes {

namespace {

constexpr std::uint32_t kUpArrowMessage = 0x7E1E;
constexpr std::uint32_t kDownArrowMessage = 0x7D1F;
constexpr std::uint32_t kRightArrowMessage = 0x7C1D;
constexpr std::uint32_t kLeftArrowMessage = 0x7B1C;

selector_window_obj* selector_object() {
  return glSelectorWindow ? static_cast<selector_window_obj*>(find_object(glSelectorWindow)) : nullptr;
}

// While a drag runs, each move of the slider also shows the value in the field: the slider's
// change procedure is the program's and knows nothing of the field.
edit_text_object* gFollowing = nullptr;
slider_change_proc gProgramChange = nullptr;

// The program's procedure goes first, so that the field then shows the value as the program left
// it.
void change_while_dragging() {
  if (gProgramChange) gProgramChange();
  if (gFollowing) gFollowing->ShowValue(false);
}

}  // namespace

CDropDownSliderControl::CDropDownSliderControl(slider* s, edit_text_object* field)
    : slider_(s), field_(field) {}

CDropDownSliderControl::~CDropDownSliderControl() {
  // The selector window outlives this control, so its pointer is cleared here or it would dangle.
  // When another control has taken the window, it is left alone.
  if (selector_window_obj* s = selector_object(); s && s->control == this) {
    s->control = nullptr;
    if (glSelectorWindow) glSelectorWindow->setVisible(false);
  }
}

bool CDropDownSliderControl::Shown() const {
  const selector_window_obj* s = selector_object();
  return s && s->control == this && glSelectorWindow && glSelectorWindow->visible();
}

void CDropDownSliderControl::Hide() {
  if (Shown()) glSelectorWindow->setVisible(false);
}

void CDropDownSliderControl::ShowSlider(platform::Point where, bool held, platform::Point pointer) {
  selector_window_obj* s = selector_object();
  if (!s || !glSelectorWindow || !slider_) return;
  s->list = 0;  // a list shown there before lets go of the window
  s->control = this;
  platform::Window& window = *glSelectorWindow;
  // The slider has to belong to the selector window before update_event runs, which draws nothing
  // for a slider of another window.
  set_slider_window(slider_, &window);
  window.setTitleBar(false);
  const platform::FrameStyle style = platform::frameStyle(window);
  const platform::Rect structure = platform::structureForContent(style, {0, 0, kWidth, kHeight});
  window.resize(short(structure.width), short(structure.height));
  // Fitted onto the screen: moved in, never shrunk.
  int x = where.x, y = where.y;
  if (platform::Backend* b = window_object_hooks().backend) {
    // The inner max keeps the upper limit from falling below 0, which std::clamp does not allow; a
    // window wider than the screen then sits at 0. On a screen 1000 wide, a window 102 wide asked
    // for at 950 moves to 898.
    x = std::clamp(x, 0, std::max(0, b->screen().width() - structure.width));
    y = std::clamp(y, 0, std::max(0, b->screen().height() - structure.height));
  }
  window.moveTo({x, y});
  window.setVisible(true);
  if (platform::Backend* b = window_object_hooks().backend) b->screen().bringToFront(window.id());
  update_event(nullptr);
  if (!held) return;
  const platform::Rect content = platform::contentRect(window);
  Track(Point{short(pointer.y - content.y), short(pointer.x - content.x)});
  ReportChange();
  Hide();
}

void CDropDownSliderControl::update_event(const platform::Event*) {
  if (!slider_ || !glSelectorWindow || slider_->window != glSelectorWindow) return;
  {
    PalettePort cr(*glSelectorWindow);
    fill_rect(cr, Rect{0, 0, kHeight, kWidth}, theme_brush_colour(kBrushDialogBackground));
  }
  draw_slider(slider_);
}

void CDropDownSliderControl::Track(Point local) {
  // The press starts one pixel inside the slider's track, whichever way the pointer lies.
  const Rect& track = slider_->track_rect;
  // The outer max keeps the limits in order for a very narrow track. With a track from 10 to 90, a
  // pointer at 200 starts at 88 and one at 0 starts at 11.
  local.h =
      std::clamp<short>(local.h, short(track.left + 1), short(std::max(track.left + 1, track.right - 2)));
  local.v =
      std::clamp<short>(local.v, short(track.top + 1), short(std::max(track.top + 1, track.bottom - 2)));
  edit_text_object* const following = gFollowing;
  const slider_change_proc programChange = gProgramChange;
  gFollowing = field_;
  gProgramChange = slider_->change;
  slider_->change = change_while_dragging;
  track_slider(slider_, &local);
  // The slider gets its procedure back from gProgramChange, so this must come before that pointer
  // is itself restored.
  slider_->change = gProgramChange;
  gFollowing = following;
  gProgramChange = programChange;
}

void CDropDownSliderControl::ReportChange() {
  if (!field_) return;
  if (auto run = window_object_hooks().run_procedure)
    run(field_->procedure, field_, 0, field_->commit_modifiers);
  field_->ShowValue(false);
}

void CDropDownSliderControl::mouse_down_event(const platform::Event& event) {
  if (!slider_ || !glSelectorWindow) return;
  const platform::Rect content = platform::contentRect(*glSelectorWindow);
  Track(Point{short(event.where.y - content.y), short(event.where.x - content.x)});
  ReportChange();
}

bool CDropDownSliderControl::key_down_event(const platform::Event& event) {
  const std::uint32_t k = event.keyCode;
  const bool up = k == platform::kKeyArrowUp || k == platform::kKeyArrowRight || k == kUpArrowMessage ||
                  k == kRightArrowMessage;
  const bool down = k == platform::kKeyArrowDown || k == platform::kKeyArrowLeft || k == kDownArrowMessage ||
                    k == kLeftArrowMessage;
  if (!slider_ || (!up && !down)) return false;
  const long value = slider_->value ? *slider_->value : slider_->min;
  // A step that would pass the end stops on it: from 95 with an increment of 10 and a maximum of
  // 100, the value becomes 100.
  set_slider(slider_, up ? std::min(value + slider_->increment, slider_->max)
                         : std::max(value - slider_->increment, slider_->min));
  if (slider_->change) slider_->change();
  // Each step is a finished change: the procedure applies it, so that no setting is left half
  // open for a later drag to fold into.
  ReportChange();
  return true;
}

}  // namespace palettes
