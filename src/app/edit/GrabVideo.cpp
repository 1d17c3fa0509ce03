/*
 * Polls a video source to drive a modal preview, then turns one more grabbed frame into the scrap
 * and a new document. grab_video runs the phases in order: start_qtvideo, the preview loop,
 * grab_qtvideo and close_qtvideo. They share one static VideoGrabState, which holds the source,
 * the window's id and the last frame. Without a backend there is no window, and without live input
 * the loop and the click handling are skipped.
 */
#include "app/edit/GrabVideo.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/edit/ClipboardTokens.h"
#include "app/commands/CommandsMenuState.h"
#include "documents/Clipboard.h"
#include "framework/FrameworkHost.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

namespace {

// The test pattern's size: a common camera's.
constexpr int kPatternWidth = 640;
constexpr int kPatternHeight = 480;

platform::Backend* Backend() {
  auto const backend = Vonti::Tessary::Framework::framework_host_hooks().backend;
  return backend ? backend() : nullptr;
}

std::unique_ptr<platform::VideoSource> OpenSource() {
  // An installed open_source wins over both the test pattern and the device, even when it returns
  // null.
  if (auto const open = video_grab_state().open_source) return open();
  platform::Backend* backend = Backend();
  if (!backend || !backend->deliversLiveInput())
    return platform::OpenTestPattern(kPatternWidth, kPatternHeight);
  return platform::OpenVideoDevice();
}

platform::Window* Monitor() {
  platform::Backend* backend = Backend();
  VideoGrabState& state = video_grab_state();
  // The window is looked up by id for each frame drawn, so no pointer to it is kept between
  // frames; id 0 means there is none.
  return backend && state.monitor ? backend->screen().find(platform::WindowId(state.monitor)) : nullptr;
}

// Draws the frame into the preview, every scale-th pixel, and shows it.
void ShowFrame(platform::VideoFrame const& frame, int scale) {
  platform::Window* window = Monitor();
  if (!window || frame.width < 1) return;
  platform::Surface& surface = window->surface();
  platform::Point const origin = platform::contentOrigin(*window);
  platform::Rect const content = platform::contentRect(*window);
  // Bounded by the smaller of window and scaled frame: 640 by 480 at scale 2 draws 320 columns and
  // 240 rows. The loops also stop at the right and bottom edges of the surface.
  int const rows = std::min(content.height, frame.height / scale);
  int const columns = std::min(content.width, frame.width / scale);
  for (int v = 0; v < rows && origin.y + v < surface.height(); ++v) {
    std::uint32_t* out = surface.row(origin.y + v) + origin.x;
    // Source rows are frame.width pixels apart: at scale 2 and width 640, preview row 3 reads from
    // pixel 6 * 640 = 3840.
    std::uint32_t const* in = frame.pixels.data() + std::size_t(v * scale) * std::size_t(frame.width);
    for (int h = 0; h < columns && origin.x + h < surface.width(); ++h)
      out[h] = 0xFF000000u | in[std::size_t(h * scale)];
  }
  surface.markDirty();
  Backend()->present();
}

bool ButtonDown(platform::Backend& backend) {
  // Input is pumped first because the loops that poll this handle no events themselves, and the
  // button state could otherwise stay as it was.
  backend.pumpInput();
  return (backend.buttonState() &
          (platform::kLeftButton | platform::kMiddleButton | platform::kRightButton)) != 0;
}

}  // namespace

VideoGrabState& video_grab_state() {
  static VideoGrabState state;
  return state;
}

platform::Rect video_preview_bounds(int sourceWidth, int sourceHeight, int scale, int screenWidth,
                                    int screenHeight) {
  // A scale of 0 would divide by zero, so anything below 1 counts as 1. Example: 640 by 480 at
  // scale 2 on a 1920 by 1080 screen gives 320 by 240 at (800, 420).
  scale = std::max(scale, 1);
  int const width = sourceWidth / scale, height = sourceHeight / scale;
  return platform::Rect{(screenWidth - width) / 2, (screenHeight - height) / 2, width, height};
}

void start_qtvideo(int scale) {
  VideoGrabState& state = video_grab_state();
  state.source = OpenSource();
  if (!state.source || scale < 1) {
    state.aborted = true;
    return;
  }
  platform::Backend* backend = Backend();
  if (!backend) return;  // no screen: the frame is taken without a preview
  platform::Rect const content = video_preview_bounds(state.source->width(), state.source->height(), scale,
                                                      backend->screen().width(), backend->screen().height());
  platform::Window& window = backend->screen().createWindow(
      platform::WindowLayer::Modal, "",
      platform::structureForContent(platform::frameStyle(platform::WindowLayer::Modal, false, false, false),
                                    content));
  // Stored before the first grab, so that close_qtvideo can still find and close the window when
  // that grab fails.
  state.monitor = int(window.id());
  if (!state.source->grab(state.frame)) {
    state.aborted = true;
    return;
  }
  ShowFrame(state.frame, scale);
}

bool grab_qtvideo() {
  VideoGrabState& state = video_grab_state();
  // Grabs afresh instead of using the preview's last frame. The scrap must be filled before the
  // paste, which builds the document from it.
  if (!state.source || !state.source->grab(state.frame)) return false;
  if (!scrap_from_frame(state.frame.width, state.frame.height, state.frame.pixels.data())) return false;
  return paste_into_new_picture_and_record();
}

void close_qtvideo() {
  VideoGrabState& state = video_grab_state();
  // Also runs after a start that stopped halfway: a null source and a monitor id of 0 are both
  // accepted, and a second call finds nothing left to close.
  state.source.reset();
  if (platform::Backend* backend = Backend(); backend && state.monitor)
    backend->screen().closeWindow(platform::WindowId(state.monitor));
  state.monitor = 0;
}

void grab_video(int scale) {
  VideoGrabState& state = video_grab_state();
  // The state outlives the command, so a failure of the previous run has to be cleared first.
  state.aborted = false;
  start_qtvideo(scale);
  if (state.aborted) {
    close_qtvideo();
    return;
  }
  platform::Backend* backend = Backend();
  bool const live = backend && backend->deliversLiveInput();
  // The preview runs until a click; the frame under the click is the one taken.
  if (live)
    while (!ButtonDown(*backend))
      if (state.source->grab(state.frame)) ShowFrame(state.frame, scale);
  bool const made = grab_qtvideo();
  if (live) {
    while (ButtonDown(*backend)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Once the button is up again, the queued press and release are dropped, so the click that
    // took the frame is not handled a second time as ordinary input.
    backend->events().flush(platform::maskOf(platform::EventType::MouseDown) |
                            platform::maskOf(platform::EventType::MouseUp));
  }
  close_qtvideo();
  if (made) menu_update();
}

void CMDGrabVideo1(const CMDParams&) { grab_video(1); }
void CMDGrabVideo2(const CMDParams&) { grab_video(2); }
