// Capturing a pattern: the choices the capture dialog keeps from one capture to the next, and
// the capture itself up to the stored item: a free-standing picture of the source rectangle,
// named and marked a pattern of the chosen type and offset, saved into a pattern library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "materials/portfolios/PortfolioRecords.h"
#include "raster/RasterTypes.h"

class canvas;
class picture;
struct portfolio_port;

constexpr short kAlertPatternLibraryLocked = 563;
constexpr short kAlertPatternNoMemory = 11;
constexpr short kAlertPatternNoPicture = 249;
constexpr short kAlertPatternNameTooLong = 335;
constexpr short kAlertPatternReplace = 131;
// Capture names are shorter than this.
constexpr std::size_t kPatternNameLimit = 32;

// The capture dialog's preview: a copy of the source 48 pixels on its longer side
// (PatternCapturePreview.h).
struct PatternPreviewState {
  std::vector<std::uint32_t> smallpat;  // smallheight rows of smallwidth pixels
  short smallwidth = 0;
  short smallheight = 0;
  short preview_half_drop_offset = 0;  // in preview pixels
  // The dialog's working values: the offset (16.16) and the type (1 to 3).
  std::int32_t local_offset = 0;
  short local_wrap_around_type = 1;
};

struct PatternCaptureState {
  short cp_wrap_around_type = 1;     // 1 to 3
  double cp_half_drop_offset = 0.0;  // 0.0 to 1.0 of the tile's width or height
  std::string cp_name_string;        // at most 31 characters
  PatternPreviewState preview;
};

extern PatternCaptureState pattern_capture_state;

// The name a capture starts with.
std::string default_pattern_name();

// The pixel offset of a pattern `width` wide and `height` high of type `type` at `fraction` of
// its side: rounded half up for types 2 and 3, 0 for type 1.
short pattern_pixel_offset(short type, double fraction, short width, short height);

// What a capture reads: the document (composited) or one of its image layers, over `rect`.
struct PatternCaptureSource {
  canvas* document = nullptr;
  picture* layer = nullptr;  // null: the document itself
  Rect rect{};
};

// Rows of the source rectangle: start before the first (the document's layers are composited),
// then row `y` (0 the rectangle's top) of its width into `row`.
bool pattern_source_rows_start(const PatternCaptureSource& source);
void read_pattern_source_row(const PatternCaptureSource& source, short y, std::uint32_t* row);

// A free-standing picture of the source rectangle named `cp_name_string` and marked a pattern of
// `cp_wrap_around_type` and its offset; null after stop alert 11 or 249.
picture* make_captured_pattern(const PatternCaptureSource& source);
// Makes the picture and stores it as a top-level item of `port`; false (nothing stored) when it
// could not be made or stored.
bool store_captured_pattern(portfolio_port* port, const PatternCaptureSource& source);
