// The frame stack window: a floating window of the current frame stack with the current frame
// number and the frame count, buttons for the first, previous, stop, play, next and last frame, a
// frames-per-second slider, and one thumbnail with its frame number per slot, the current slot
// marked. Clicks on a thumbnail go to its frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/Event.h"
#include "base/Geometry.h"

namespace platform {
class Dialog;
}
struct frame_stack_object;
struct window_obj;

// Dialogs by slot count: 5 → 164, 4 → 165, 3 → 166, 2 → 167.
inline constexpr short kFrameStackDialogFive = 164;
inline constexpr short kAlertFrameStackWindowMissing = 11;
// Texts of string list 400: the slider's title and its value (a printf format).
inline constexpr short kFrameStackTexts = 400, kFpsTitleText = 230, kFpsValueText = 231;

enum FrameStackItem : short {
  kCurrentFrameItem = 1,
  kFrameCountItem = 2,
  kFirstFrameItem = 3,
  kPreviousFrameItem = 4,
  kStopItem = 5,
  kPlayItem = 6,
  kNextFrameItem = 7,
  kLastFrameItem = 8,
  kFpsSliderItem = 9,
  kFirstThumbnailItem = 10,  // then per slot k: 10 + 3k thumbnail, 11 + 3k number, 12 + 3k marker
};

struct FrameStackWindowState {
  std::unique_ptr<platform::Dialog> fs_window;
  std::unique_ptr<frame_stack_object> fs_object;
  std::uint16_t fs_window_sheets = 0xFFFF;  // the slot count the window was built for
  platform::Point fs_loc{100, 40};          // the window content's top-left on the screen
  std::int32_t FPS_value = 25 << 16;        // 16.16 frames per second
  bool page_down_down = false;
  bool page_up_down = false;
  short pressed_item = 0;    // a button shown pressed while it is tracked
  bool place_taken = false;  // fs_loc was read from the palette layout
};
FrameStackWindowState& frame_stack_window();

// The dialog of a slot count (2 to 5); 0 for another count.
short frame_stack_dialog_id(short slot_count);
// The slider's range, 1 to 40 frames per second in 16.16.
inline constexpr std::int32_t kLeastFps = 1 << 16, kMostFps = 40 << 16;
// The slider's value text: string 231 of list 400 with the value rounded to frames per second.
std::string fps_report_proc(std::int32_t value);

// Takes fs_loc from the palette layout's frame stack rectangle (40 down and 100 across when
// that is empty).
void init_frame_stack_window_place();
void make_frame_stack_window();
void dispose_frame_stack_window();
void inval_thumbnails();
void inval_index_only();
// Redraws every item of the window.
void draw_frame_stack_window();
// `event.where` is local to the window's content.
void FRA__process_item(window_obj* object, short item, const platform::Event& event);
void FRA__go_away(window_obj* object);
// The item under a point of the content; 0 for none.
short frame_stack_item_at(platform::Point where);

// Fills the documents' hooks of the window.
void install_frame_stack_window_hooks();
