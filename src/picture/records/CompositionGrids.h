// The two composition guides every document carries: the golden-ratio grid (a golden rectangle
// subdivided square by square, with its spiral and axis) and the layout grid (a rectangle divided
// into equal columns and rows). The records are plain in memory; their preset bodies (56 and 62
// bytes, 2-byte alignment) and the document's chunk payloads (68 and 74 bytes) are laid out byte by
// byte by the functions below, in host order: the byte-order flippers convert them.
#pragma once

#include <cstddef>
#include <cstdint>

struct GoldenGridData {
  int8_t orientation = 2;  // 0..7; bit 0 set: the rectangle's long side is vertical
  double size = 100.0;     // percent of the width (even orientation) or height (odd)
  double angle = 0.0;      // radians, 0..2π
  uint8_t gridShown = 1;
  uint32_t gridColor = 0x000176BC;  // 0x00RRGGBB
  uint8_t spiralShown = 1;
  uint32_t spiralColor = 0x0002993C;
  uint8_t axisShown = 1;
  uint32_t axisColor = 0x00E11E2E;
  double offsetX = 0.0;   // centre's displacement from the picture's, fraction of the width
  double offsetY = 0.0;   // fraction of the height
  uint16_t opacity = 75;  // percent
  uint16_t levels = 15;   // subdivision steps

  bool operator==(GoldenGridData const&) const = default;
};

struct GoldenGridParam : GoldenGridData {
  uint8_t enabled = 0;

  // Stores `a` brought into 0..2π; an angle that is not finite becomes 0.
  void set_grid_angle(double a);
  bool operator==(GoldenGridParam const&) const = default;
};

struct LayoutGridData {
  uint8_t divisionsSynced = 0;
  uint16_t verticalDivisions = 3;
  uint16_t horizontalDivisions = 3;
  uint8_t sizesSynced = 0;
  double verticalSize = 100.0;    // percent of the picture's height
  double horizontalSize = 100.0;  // percent of the width
  double offsetX = 0.0;
  double offsetY = 0.0;
  double angle = 0.0;  // radians, 0..2π
  uint8_t verticalColorShown = 1;
  uint32_t verticalColor = 0x0045398C;
  uint8_t horizontalColorShown = 1;
  uint32_t horizontalColor = 0x00016F3E;
  uint16_t opacity = 100;

  bool operator==(LayoutGridData const&) const = default;
};

struct LayoutGridParam : LayoutGridData {
  uint8_t enabled = 0;

  void set_grid_angle(double a);
  bool operator==(LayoutGridParam const&) const = default;
};

// What the document chunks hold ('GGIO' all big-endian in the file; 'LGIO' big-endian but for the
// size-sync word and the five doubles, which stay little-endian).
struct RIFF_Golden_Grid {
  uint32_t enabled;
  int32_t orientation;
  double size;
  double angle;
  uint32_t show_grid;
  uint32_t grid_color;
  uint32_t show_spiral;
  uint32_t spiral_color;
  uint32_t show_axis;
  uint32_t axis_color;
  double center_x;
  double center_y;
  uint16_t opacity;
  uint16_t levels;
};

struct RIFF_Layout_Grid {
  uint32_t enabled;
  uint16_t vertical_divisions;
  uint16_t horizontal_divisions;
  uint32_t divisions_sync;
  uint32_t size_sync;
  double vertical_size;
  double horizontal_size;
  double center_x;
  double center_y;
  double angle;
  uint32_t show_vertical_color;
  uint32_t vertical_color;
  uint32_t show_horizontal_color;
  uint32_t horizontal_color;
  uint16_t opacity;
};

constexpr std::size_t kGoldenGridBodySize = 56, kLayoutGridBodySize = 62;
constexpr std::size_t kGoldenGridPayloadSize = 68, kLayoutGridPayloadSize = 74;

// The preset bodies: every setting, not `enabled`.
void pack_golden_grid_data(GoldenGridData const& g, std::uint8_t out[kGoldenGridBodySize]);
void unpack_golden_grid_data(std::uint8_t const in[kGoldenGridBodySize], GoldenGridData& g);
void pack_layout_grid_data(LayoutGridData const& l, std::uint8_t out[kLayoutGridBodySize]);
void unpack_layout_grid_data(std::uint8_t const in[kLayoutGridBodySize], LayoutGridData& l);

// The chunk payloads.
void pack_golden_grid_payload(RIFF_Golden_Grid const& p, std::uint8_t out[kGoldenGridPayloadSize]);
void unpack_golden_grid_payload(std::uint8_t const in[kGoldenGridPayloadSize], RIFF_Golden_Grid& p);
void pack_layout_grid_payload(RIFF_Layout_Grid const& p, std::uint8_t out[kLayoutGridPayloadSize]);
void unpack_layout_grid_payload(std::uint8_t const in[kLayoutGridPayloadSize], RIFF_Layout_Grid& p);

// An angle brought into 0..2π: above 2π reduced, below 0 raised by whole turns; not finite gives 0.
double wrap_grid_angle(double a);

// The golden-grid orientation after a horizontal or vertical flip; one outside 0..7 is kept.
int8_t flipped_golden_orientation(int8_t orientation, bool horizontal);

struct DPoint {
  double x = 0, y = 0;
};

// Turns points about a centre: (cx + dx cos + dy sin, cy + dy cos - dx sin). Set the angle and the
// centre before each use.
class CRotateHelper {
 public:
  void SetRotateAngle(double a);
  void SetRotateCenter(double cx, double cy) {
    cx_ = cx;
    cy_ = cy;
  }
  void Rotate(double& x, double& y) const;
  DPoint Rotate(DPoint const& p) const;

 private:
  double cos_ = 1, sin_ = 0, cx_ = 0, cy_ = 0;
};
