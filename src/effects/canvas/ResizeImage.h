// Canvas ▸ Resize: the document's pixel size changes by one factor in both directions (every
// plane of the base picture and of each image layer resampled, mask channels with them, layers
// moved to their scaled places, selection paths scaled), its resolution changes, or both. One undo
// step restores all of it; a resize is recorded as "resize_image scale <factor>".
#pragma once

#include <cstdint>

#include "scripting/tokens/ScriptHandler.h"

class canvas;

constexpr std::uint16_t kTokenResizeImage = 79;
constexpr short kMenuTextResizeImage = 79;
constexpr short kResizeDialog = 62;
constexpr short kAlertResizeTooLarge = 20;   // a new side beyond 32767 pixels
constexpr short kAlertResizeTooSmall = 349;  // a factor within 0.1 per cent of 1 but not 1
constexpr double kLeastResizeScale = 0.01, kMostResizeScale = 100.0;

// What the dialog asks for: the new pixel size and resolution (pixels per inch), or with
// `keepPixels` the resolution alone.
struct ResizeRequest {
  double width = 0, height = 0, resolution = 0;
  bool keepPixels = true;
};

// The factor a request gives for a document of W0 x H0 pixels: 1 when the pixels are kept, else
// the square root of the ratio of the pixel counts (the resize keeps the proportions).
double resize_scale_for(ResizeRequest const& r, int W0, int H0);

// Resizes the current document by `scale` in one undo step; false (the document as it was) without
// a document, when the user keeps a layer that must be committed first, or when a part cannot be
// made (alert 11 or 249). Records nothing.
bool resize_the_image(double scale);
// Applies a request to the current document: the resolution, then the resize. A resolution-only
// change is its own undo step. Records the token for a resize that was made.
void apply_resize_request(ResizeRequest const& r);
// Whether a resize by `scale` keeps both sides of a W0 x H0 document within 32767 pixels.
bool resize_fits(double scale, int W0, int H0);
// What the dialog answers for the current document: true on OK with the request it holds.
using ResizeDialog = bool (*)(ResizeRequest& request);
// The command: `dialog` asks (none: nothing happens); OK applies the request.
void do_resize(ResizeDialog dialog);
// Whether the dialog opens with "Keep pixel size" on: the last choice made there, for the run.
bool& resize_keeps_pixels();

void rec_resize_image(double scale);
bool proc_resize_image(short op, session_channel* channel, token_header* header, char** text, bool alternate);
