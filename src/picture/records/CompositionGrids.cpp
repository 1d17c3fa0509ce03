/*
 * Converts grid settings between their in-memory records and fixed byte layouts, and holds the
 * angle, flip and rotation arithmetic for the grids. Each layout is one list of fields and
 * offsets, run with kPut to pack or kGet to unpack, so the two directions cannot drift apart.
 * Packing and unpacking copy values as they are, with no range checks or byte swapping.
 */
#include "picture/records/CompositionGrids.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

constexpr double kTurn = 2 * std::numbers::pi;

// Each row: after a horizontal flip, after a vertical flip.
constexpr int8_t kFlips[8][2] = {{4, 6}, {5, 7}, {6, 4}, {7, 5}, {0, 2}, {1, 3}, {2, 0}, {3, 1}};

// A field of a packed record: its offset and the member it holds.
template <typename T>
void Put(std::uint8_t* out, std::size_t at, T value) {
  // memcpy is needed because a field may sit at an offset its type is not aligned for, such as the
  // double at byte 2. The member's type decides how many bytes are copied, so changing that type
  // changes the format.
  std::memcpy(out + at, &value, sizeof value);
}
template <typename T>
void Get(std::uint8_t const* in, std::size_t at, T& value) {
  std::memcpy(&value, in + at, sizeof value);
}

// Each record's fields with their offsets, once for both directions.
template <typename Record, typename Bytes, typename Field>
void GoldenData(Record& g, Bytes bytes, Field field) {
  // A one-byte field is followed by an unused byte wherever the next field needs an even offset,
  // so bytes 1, 19, 25 and 31 belong to no field.
  field(bytes, 0, g.orientation);
  field(bytes, 2, g.size);
  field(bytes, 10, g.angle);
  field(bytes, 18, g.gridShown);
  field(bytes, 20, g.gridColor);
  field(bytes, 24, g.spiralShown);
  field(bytes, 26, g.spiralColor);
  field(bytes, 30, g.axisShown);
  field(bytes, 32, g.axisColor);
  field(bytes, 36, g.offsetX);
  field(bytes, 44, g.offsetY);
  field(bytes, 52, g.opacity);
  // The last field ends at 54 + 2 = 56, which must stay equal to kGoldenGridBodySize.
  field(bytes, 54, g.levels);
}

template <typename Record, typename Bytes, typename Field>
void LayoutData(Record& l, Bytes bytes, Field field) {
  field(bytes, 0, l.divisionsSynced);
  field(bytes, 2, l.verticalDivisions);
  field(bytes, 4, l.horizontalDivisions);
  field(bytes, 6, l.sizesSynced);
  // The vertical size comes before the horizontal one, as with the divisions. Both are doubles, so
  // swapping them would go unnoticed by the compiler.
  field(bytes, 8, l.verticalSize);
  field(bytes, 16, l.horizontalSize);
  field(bytes, 24, l.offsetX);
  field(bytes, 32, l.offsetY);
  field(bytes, 40, l.angle);
  field(bytes, 48, l.verticalColorShown);
  field(bytes, 50, l.verticalColor);
  field(bytes, 54, l.horizontalColorShown);
  field(bytes, 56, l.horizontalColor);
  field(bytes, 60, l.opacity);
}

template <typename Record, typename Bytes, typename Field>
void GoldenPayload(Record& p, Bytes bytes, Field field) {
  // Switches and the orientation take four bytes here, against one in the preset body, so the two
  // layouts are not interchangeable.
  field(bytes, 0, p.enabled);
  field(bytes, 4, p.orientation);
  field(bytes, 8, p.size);
  field(bytes, 16, p.angle);
  field(bytes, 24, p.show_grid);
  field(bytes, 28, p.grid_color);
  field(bytes, 32, p.show_spiral);
  field(bytes, 36, p.spiral_color);
  field(bytes, 40, p.show_axis);
  field(bytes, 44, p.axis_color);
  field(bytes, 48, p.center_x);
  field(bytes, 56, p.center_y);
  field(bytes, 64, p.opacity);
  field(bytes, 66, p.levels);
}

template <typename Record, typename Bytes, typename Field>
void LayoutPayload(Record& p, Bytes bytes, Field field) {
  field(bytes, 0, p.enabled);
  field(bytes, 4, p.vertical_divisions);
  field(bytes, 6, p.horizontal_divisions);
  field(bytes, 8, p.divisions_sync);
  field(bytes, 12, p.size_sync);
  field(bytes, 16, p.vertical_size);
  field(bytes, 24, p.horizontal_size);
  field(bytes, 32, p.center_x);
  field(bytes, 40, p.center_y);
  field(bytes, 48, p.angle);
  field(bytes, 56, p.show_vertical_color);
  field(bytes, 60, p.vertical_color);
  field(bytes, 64, p.show_horizontal_color);
  field(bytes, 68, p.horizontal_color);
  // Ends at 74 bytes. Where doubles align to 8, the struct itself is padded to 80, so it cannot be
  // copied whole in place of this list.
  field(bytes, 72, p.opacity);
}

// Record is deduced as const when packing, so the same field list hands kPut read-only members and
// kGet writable ones.
auto const kPut = [](std::uint8_t* out, std::size_t at, auto const& value) { Put(out, at, value); };
auto const kGet = [](std::uint8_t const* in, std::size_t at, auto& value) { Get(in, at, value); };

}  // namespace

void pack_golden_grid_data(GoldenGridData const& g, std::uint8_t out[kGoldenGridBodySize]) {
  // Clears the bytes between fields, so equal settings give equal bytes.
  std::memset(out, 0, kGoldenGridBodySize);
  GoldenData(g, out, kPut);
}
void unpack_golden_grid_data(std::uint8_t const in[kGoldenGridBodySize], GoldenGridData& g) {
  // When `g` is the base of a GoldenGridParam, its `enabled` keeps its value.
  GoldenData(g, in, kGet);
}
void pack_layout_grid_data(LayoutGridData const& l, std::uint8_t out[kLayoutGridBodySize]) {
  std::memset(out, 0, kLayoutGridBodySize);
  LayoutData(l, out, kPut);
}
void unpack_layout_grid_data(std::uint8_t const in[kLayoutGridBodySize], LayoutGridData& l) {
  LayoutData(l, in, kGet);
}
void pack_golden_grid_payload(RIFF_Golden_Grid const& p, std::uint8_t out[kGoldenGridPayloadSize]) {
  std::memset(out, 0, kGoldenGridPayloadSize);
  GoldenPayload(p, out, kPut);
}
void unpack_golden_grid_payload(std::uint8_t const in[kGoldenGridPayloadSize], RIFF_Golden_Grid& p) {
  GoldenPayload(p, in, kGet);
}
void pack_layout_grid_payload(RIFF_Layout_Grid const& p, std::uint8_t out[kLayoutGridPayloadSize]) {
  std::memset(out, 0, kLayoutGridPayloadSize);
  LayoutPayload(p, out, kPut);
}
void unpack_layout_grid_payload(std::uint8_t const in[kLayoutGridPayloadSize], RIFF_Layout_Grid& p) {
  LayoutPayload(p, in, kGet);
}

double wrap_grid_angle(double a) {
  // fmod of an infinity is NaN, which would then spread into every rotated point.
  if (!std::isfinite(a)) return 0.0;
  // fmod instead of stepping by whole turns: a huge angle from a damaged chunk or preset would
  // never come into range by steps.
  if (a > kTurn) return std::fmod(a, kTurn);
  // fmod keeps the sign of its argument, so a negative remainder is raised by one turn: -7.0 gives
  // about -0.717, then 5.566. Exactly one turn is not reduced by the test above and stays as it
  // is.
  if (a < 0) {
    a = std::fmod(a, kTurn);
    if (a < 0) a += kTurn;
    // Adding 0.0 turns the -0.0 left by a whole number of negative turns into plain 0.0.
    return a + 0.0;
  }
  return a;
}

void GoldenGridParam::set_grid_angle(double a) { angle = wrap_grid_angle(a); }
void LayoutGridParam::set_grid_angle(double a) { angle = wrap_grid_angle(a); }

int8_t flipped_golden_orientation(int8_t orientation, bool horizontal) {
  if (orientation < 0 || orientation > 7) return orientation;
  // A flip moves between 0..3 and 4..7 and keeps bit 0, so the long side stays the same.
  // Orientation 2 becomes 6 when flipped horizontally, and a second horizontal flip brings back 2.
  return kFlips[orientation][horizontal ? 0 : 1];
}

// The sine and cosine are kept, so rotating many points costs no further trigonometry.
void CRotateHelper::SetRotateAngle(double a) {
  cos_ = std::cos(a);
  sin_ = std::sin(a);
}

void CRotateHelper::Rotate(double& x, double& y) const {
  // Both offsets are taken before x is overwritten, as y needs the old dx. With y downward a
  // positive angle turns counter-clockwise on screen: at a quarter turn, a point 1 to the right of
  // the centre ends up 1 above it.
  double const dx = x - cx_, dy = y - cy_;
  x = cx_ + dx * cos_ + dy * sin_;
  y = cy_ + dy * cos_ - dx * sin_;
}

DPoint CRotateHelper::Rotate(DPoint const& p) const {
  DPoint out = p;
  Rotate(out.x, out.y);
  return out;
}
