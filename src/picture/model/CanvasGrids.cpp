// The document's composition guides: their chunk payloads and how they follow the picture when it
// is resized, padded, rotated or flipped, so that a guide keeps its place and size in pixels.
#include <cmath>

#include "picture/hooks/CanvasHooks.h"
#include "picture/model/Canvas.h"

namespace {

void RefreshGolden() {
  // The hook is optional; without one the guide still changes and no controls are told.
  if (auto update = canvas_hooks().update_golden_grid_controls) update(true);
}
void RefreshLayout() {
  if (auto update = canvas_hooks().update_layout_grid_controls) update(true);
}

// A size in percent of `side` after `side` grew by `a` + `b` pixels, keeping its pixel length.
double Rescaled(double percent, double side, double a, double b) {
  // `side` is the new length, so the old one is side - a - b. A guide of 50 percent on 100 pixels
  // is 50 pixels long; after 50 more on each end it is 25 percent of 200.
  return ((side - a - b) * percent / 100.0) * 100.0 / side;
}

// A centre fraction after the side grew by `before` + `after` pixels, `before` of them first.
double Recentred(double centre, double side, double before, double after) {
  // Centres count from the middle of the picture, from -0.5 at one edge to 0.5 at the other, hence
  // the 0.5 added and taken off. A centre of 0 on 100 pixels, with 100 added in front, lies at
  // pixel 150 of 200 and becomes 0.25.
  return (((side - before - after) * (centre + 0.5)) + before) / side - 0.5;
}

// The new centre fractions of a guide centred at (cx, cy) on a w x h picture turned by `angle`
// into a W x H one.
void RotatedCentre(double& cx, double& cy, double angle, short w, short h, short W, short H) {
  // The old picture sits in the middle of the new one, so half the growth is its offset. This is
  // negative along a side that got shorter.
  int const dx = (W - w) / 2, dy = (H - h) / 2;
  double x = (cx + 0.5) * w, y = (cy + 0.5) * h;
  CRotateHelper turn;
  turn.SetRotateAngle(angle);
  turn.SetRotateCenter(0.5 * w, 0.5 * h);
  // The turn is made in pixels about the old picture's middle, not in fractions, which would
  // distort the angle when width and height differ. Rotate changes x and y in place.
  turn.Rotate(x, y);
  cx = (x + dx) / W - 0.5;
  cy = (y + dy) / H - 0.5;
}

}  // namespace

// The record is filled whether or not the guide is on; the result only tells the caller if it is
// enabled.
bool canvas::SaveGoldenGridSettings(RIFF_Golden_Grid* out) const {
  GoldenGridParam const& g = golden_grid;
  out->enabled = g.enabled ? 1 : 0;
  out->orientation = g.orientation;
  out->size = g.size;
  out->angle = g.angle;
  out->show_grid = g.gridShown ? 1 : 0;
  out->grid_color = g.gridColor;
  out->show_spiral = g.spiralShown ? 1 : 0;
  out->spiral_color = g.spiralColor;
  out->show_axis = g.axisShown ? 1 : 0;
  out->axis_color = g.axisColor;
  out->center_x = g.offsetX;
  out->center_y = g.offsetY;
  out->opacity = g.opacity;
  out->levels = g.levels;
  return g.enabled != 0;
}

void canvas::RestoreGoldenGridSettings(RIFF_Golden_Grid const* in) {
  GoldenGridParam& g = golden_grid;
  g.enabled = in->enabled ? 1 : 0;
  // The record's field is wider than the guide's, so only its low byte is kept.
  g.orientation = int8_t(in->orientation & 0xFF);
  g.size = in->size;
  // Kept as stored, but an angle that is no number cannot turn anything.
  g.angle = std::isfinite(in->angle) ? in->angle : 0.0;
  g.gridShown = uint8_t(in->show_grid);
  g.gridColor = in->grid_color;
  g.spiralShown = uint8_t(in->show_spiral);
  g.spiralColor = in->spiral_color;
  g.axisShown = uint8_t(in->show_axis);
  g.axisColor = in->axis_color;
  g.offsetX = in->center_x;
  g.offsetY = in->center_y;
  g.opacity = in->opacity;
  g.levels = in->levels;
}

bool canvas::SaveLayoutGridSettings(RIFF_Layout_Grid* out) const {
  LayoutGridParam const& l = layout_grid;
  out->enabled = l.enabled ? 1 : 0;
  out->vertical_divisions = l.verticalDivisions;
  out->horizontal_divisions = l.horizontalDivisions;
  out->divisions_sync = l.divisionsSynced ? 1 : 0;
  out->size_sync = l.sizesSynced ? 1 : 0;
  out->vertical_size = l.verticalSize;
  out->horizontal_size = l.horizontalSize;
  out->center_x = l.offsetX;
  out->center_y = l.offsetY;
  out->angle = l.angle;
  out->show_vertical_color = l.verticalColorShown ? 1 : 0;
  out->vertical_color = l.verticalColor;
  out->show_horizontal_color = l.horizontalColorShown ? 1 : 0;
  out->horizontal_color = l.horizontalColor;
  out->opacity = l.opacity;
  return l.enabled != 0;
}

void canvas::RestoreLayoutGridSettings(RIFF_Layout_Grid const* in) {
  LayoutGridParam& l = layout_grid;
  l.enabled = in->enabled ? 1 : 0;
  l.verticalDivisions = in->vertical_divisions;
  l.horizontalDivisions = in->horizontal_divisions;
  l.divisionsSynced = uint8_t(in->divisions_sync);
  l.sizesSynced = uint8_t(in->size_sync);
  l.verticalSize = in->vertical_size;
  l.horizontalSize = in->horizontal_size;
  l.offsetX = in->center_x;
  l.offsetY = in->center_y;
  // The angle goes through the guide's setter, while the other fields are assigned directly.
  l.set_grid_angle(in->angle);
  l.verticalColorShown = uint8_t(in->show_vertical_color);
  l.verticalColor = in->vertical_color;
  l.horizontalColorShown = uint8_t(in->show_horizontal_color);
  l.horizontalColor = in->horizontal_color;
  l.opacity = in->opacity;
}

// The document must already have its new size, because width and height are read as the sides
// after the change. A disabled guide is left as it was. No controls are refreshed here; the pad
// and rotate methods do that once they have finished.
void canvas::ResizeGoldenGrid(short top, short left, short bottom, short right) {
  GoldenGridParam& g = golden_grid;
  if (!g.enabled) return;
  // The low bit of the orientation decides which side the size is a percentage of: height when it
  // is set, width when it is clear.
  if (g.orientation & 1) g.size = Rescaled(g.size, height, top, bottom);
  else g.size = Rescaled(g.size, width, left, right);
}

void canvas::ResizeLayoutGrid(short top, short left, short bottom, short right) {
  LayoutGridParam& l = layout_grid;
  if (!l.enabled) return;
  l.horizontalSize = Rescaled(l.horizontalSize, width, left, right);
  l.verticalSize = Rescaled(l.verticalSize, height, top, bottom);
  // Uneven growth breaks equal sizes. With both at 50 percent and only the width going from 100 to
  // 200, the horizontal size becomes 25 while the vertical stays 50, so the sync flag has to go.
  if (l.sizesSynced && l.horizontalSize != l.verticalSize) l.sizesSynced = 0;
}

// Like ResizeGoldenGrid, this expects width and height to be the padded size. The centre moves as
// well, since padding on one side shifts the picture's middle.
void canvas::PadGoldenGrid(short top, short left, short bottom, short right) {
  GoldenGridParam& g = golden_grid;
  if (!g.enabled) return;
  ResizeGoldenGrid(top, left, bottom, right);
  g.offsetX = Recentred(g.offsetX, width, left, right);
  g.offsetY = Recentred(g.offsetY, height, top, bottom);
  RefreshGolden();
}

void canvas::PadLayoutGrid(short top, short left, short bottom, short right) {
  LayoutGridParam& l = layout_grid;
  if (!l.enabled) return;
  ResizeLayoutGrid(top, left, bottom, right);
  l.offsetX = Recentred(l.offsetX, width, left, right);
  l.offsetY = Recentred(l.offsetY, height, top, bottom);
  RefreshLayout();
}

// w and h are the size before the turn; the document must already have the size after it.
void canvas::RotateGoldenGrid(double angle, short w, short h) {
  GoldenGridParam& g = golden_grid;
  if (!g.enabled) return;
  RotatedCentre(g.offsetX, g.offsetY, angle, w, h, width, height);
  // The growth is split evenly over opposite sides, to match the offsets RotatedCentre uses. From
  // width 100 to 140, dx is 20.
  short const dx = short((width - w) / 2), dy = short((height - h) / 2);
  ResizeGoldenGrid(dy, dx, dy, dx);
  g.set_grid_angle(g.angle + angle);
  RefreshGolden();
}

void canvas::RotateLayoutGrid(double angle, short w, short h) {
  LayoutGridParam& l = layout_grid;
  if (!l.enabled) return;
  RotatedCentre(l.offsetX, l.offsetY, angle, w, h, width, height);
  short const dx = short((width - w) / 2), dy = short((height - h) / 2);
  ResizeLayoutGrid(dy, dx, dy, dx);
  // The turn is added to the guide's own angle, so that it stays aligned with the picture's
  // content.
  l.set_grid_angle(l.angle + angle);
  RefreshLayout();
}

void canvas::FlipGoldenGrid(bool horizontal) {
  GoldenGridParam& g = golden_grid;
  if (!g.enabled) return;
  // Centres count from the middle, so mirroring is a change of sign: 0.25 becomes -0.25.
  if (horizontal) g.offsetX = -g.offsetX;
  else g.offsetY = -g.offsetY;
  // Moving the centre does not mirror the guide's shape, so its orientation code has to change
  // too.
  g.orientation = flipped_golden_orientation(g.orientation, horizontal);
  RefreshGolden();
}

void canvas::FlipLayoutGrid(bool horizontal) {
  LayoutGridParam& l = layout_grid;
  if (!l.enabled) return;
  if (horizontal) l.offsetX = -l.offsetX;
  else l.offsetY = -l.offsetY;
  RefreshLayout();
}
