#pragma once
// Grab Video: a live preview of the video input in a small window; a click takes the frame, which
// becomes the clipboard's scrap and, through Paste into New Image, a new document. Without a
// capture device the command ends silently; without a live display (headless) the input is a test
// pattern and the frame is taken at once.

#include <memory>

#include "app/commands/CommandsTypes.h"
#include "base/Geometry.h"
#include "platform/backends/VideoCapture.h"

struct VideoGrabState {
  std::unique_ptr<platform::VideoSource> source;  // the grabber; none when closed
  int monitor = 0;                                // the preview window's id; 0 when none
  platform::VideoFrame frame;                     // the frame grabbed last
  bool aborted = false;                           // the preview could not start
  // Where frames come from; tests put their own. Null: the capture device, or the test pattern
  // when there is no live display.
  std::unique_ptr<platform::VideoSource> (*open_source)() = nullptr;
};
VideoGrabState& video_grab_state();

// The preview window's content: the source's size divided by the scale, centred on the screen.
platform::Rect video_preview_bounds(int sourceWidth, int sourceHeight, int scale, int screenWidth,
                                    int screenHeight);

// Opens the source and shows the preview; sets `aborted` on any failure.
void start_qtvideo(int scale);
// Takes the current frame into the scrap and a new document; false when nothing was made.
bool grab_qtvideo();
// Closes the source and the preview window.
void close_qtvideo();

// The whole command, the preview at full size or half size.
void grab_video(int scale);
void CMDGrabVideo1(const CMDParams& params);
void CMDGrabVideo2(const CMDParams& params);
