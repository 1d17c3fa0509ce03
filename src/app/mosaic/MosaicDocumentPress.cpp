/*
 * Turns a press in the document window into work on the mosaic's tiles, with the tool in
 * mosaic_dialog_state() deciding which. mosaic_document_press checks the event, offers it to the
 * space bar and then hands it to one tool, which keeps control until the button comes up. Lay and
 * erase strokes run through follow_stroke, which prefers the tablet's samples; the colour and
 * select tools follow the pointer alone. The lay tool's last modifier, the edited colour and the
 * current tile settings outlive a press, so one press can change what the next one does.
 */
#include "app/mosaic/MosaicDocumentPress.h"

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "base/Clock.h"
#include "colour/ColourPicker.h"
#include "colour/CurrentColors.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/input/EditPointer.h"
#include "docwindow/view/MosaicMarks.h"
#include "docwindow/view/TsryEditArea.h"
#include "mosaic/MosaicRecords.h"
#include "mosaic/TileGeometry.h"
#include "mosaic/tools/StrokeTiles.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "platform/backends/Backend.h"
#include "platform/surfaces/CurrentPort.h"
#include "platform/windows/Frame.h"
#include "strokes/Spooler.h"

namespace {

constexpr int32_t kMousePressure = 0x10000;
constexpr int kMostTrailingPackets = 100000;
constexpr short kLayCursor = 2, kSearchCursor = 139;

long now_ticks() { return long(platform::clock().ticks()); }

// A sample at a window point (16.16, the content's): its rounded window pixel and its picture
// position.
stroke_sample sample_at(TsryEditArea const& area, int32_t wx, int32_t wy, int32_t pressure, long ticks) {
  int32_t window[2] = {wx, wy}, at[2] = {0, 0};
  area.window_fixed_to_picture_fixed(window, at);
  // Adding half a unit before the shift rounds to the nearest pixel: 10.5 is 688128, plus 32768 is
  // 720896, which shifts down to 11. The sum is made in 64 bits so a coordinate near the 32-bit
  // limit cannot overflow. Point takes the vertical coordinate first.
  Point const pixel{short((int64_t(wy) + 0x8000) >> 16), short((int64_t(wx) + 0x8000) >> 16)};
  return stroke_sample{pixel, tile_point{at[0], at[1]}, pressure, ticks};
}

// The picture position under a screen point.
tile_point picture_point(DocEvent const& press, platform::Point screen) {
  // A temporary event converts the screen point to the window's own coordinates. The pressure and
  // ticks passed on are fillers, since the position alone is kept.
  DocEvent const at(press.window, WinPoint(screen.x, screen.y), false, press.modifiers);
  return sample_at(*press.area, at.localPoint.x * 65536, at.localPoint.y * 65536, kMousePressure, 0).at;
}

}  // namespace

void follow_stroke(platform::Backend& backend, DocEvent const& event, SampleTaker const& take) {
  TsryEditArea& area = *event.area;
  platform::setCurrentPort(event.window);  // the spooler's window point is in this port
  CSpooler* spooler = CSpooler::getInstance();
  spooler->mouseDown(Point(event.localPoint), long(event.ticks));
  // The spooler's samples are in 16.16 screen coordinates, and this offset brings them into the
  // window. With the press at 40 in the window and 140 on the screen, dx is -100 * 65536.
  int32_t const dx = (event.localPoint.x - event.globalPoint.x) * 65536;
  int32_t const dy = (event.localPoint.y - event.globalPoint.y) * 65536;
  std::array<long, 8> last{};
  bool delivered = false;
  // 0 nothing waiting, 1 the packet repeated, 2 a new one taken.
  auto spooled = [&]() -> int {
    std::array<long, 8> v{};
    if (!spooler->dragEvent(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7])) return 0;
    // A packet counts as a repeat when all eight values match the last one. Without this test the
    // drain loop below would take the same sample again and again.
    if (delivered && v == last) return 1;
    delivered = true;
    last = v;
    take(sample_at(area, int32_t(v[0]) + dx, int32_t(v[1]) + dy, int32_t(v[2]), v[3]));
    return 2;
  };
  // The stroke gets a first sample even with no tablet packet waiting, so a click without movement
  // still acts where it was pressed. The first packet can't count as a repeat, because delivered
  // is still false.
  if (spooled() == 0)
    take(
        sample_at(area, event.localPoint.x * 65536, event.localPoint.y * 65536, kMousePressure, now_ticks()));
  platform::trackMouse(
      backend, platform::Point{event.globalPoint.x, event.globalPoint.y}, [&](platform::Point screen) {
        while (spooled() == 2) {
        }
        // Once the tablet has delivered a packet, pointer positions are ignored for the rest of
        // the stroke, so the two sources don't mix.
        if (delivered) return;
        DocEvent const at(event.window, WinPoint(screen.x, screen.y), false, event.modifiers);
        take(sample_at(area, at.localPoint.x * 65536, at.localPoint.y * 65536, kMousePressure, now_ticks()));
      });
  // Takes what is still queued after the release. A repeated packet does not end the loop, an
  // empty queue does, and the count bounds it should the spooler go on repeating.
  for (int i = 0; i < kMostTrailingPackets && spooler->notDoneStroke(); ++i)
    if (spooled() == 0) break;
  spooler->mouseUp();
}

namespace {

// The edited colour takes the tile's.
void pick_colour(mosaic_tile const* t) {
  if (!t) return;
  uint32_t& edited = colour_state.cur_rgb_color ? *colour_state.cur_rgb_color : colour_state.fore_rgb_color;
  // The top byte is dropped, so a tile colour of 0xFF102030 becomes 0x102030.
  edited = t->color & 0x00FFFFFFu;
  total_rgb_change(kEditedColour);
}

// The tile's parameter set becomes the current settings; false when it has none.
bool pick_parameters(canvas* doc, mosaic_tile const* t) {
  if (!t) return false;
  mosaic_attributes const* a = find_mosaic_attributes(doc, t->attributes_index);
  if (!a) return false;
  mosaic_parameters() = a->values;
  return true;
}

uint32_t current_colour() {
  return colour_state.cur_rgb_color ? *colour_state.cur_rgb_color : colour_state.fore_rgb_color;
}

void erase_stroke(platform::Backend& backend, DocEvent const& event, MosaicPressResult& result) {
  MosaicEraseStroke stroke(event.doc);
  follow_stroke(backend, event, [&](stroke_sample const& s) { stroke.sample(s); });
  stroke.finish();
  // A stroke that met no tile reports no change.
  result.tiles_changed = stroke.erased() > 0;
}

void lay_stroke(platform::Backend& backend, DocEvent const& event, MosaicPressResult& result) {
  tile_parameters const& s = mosaic_parameters();
  // A tile with no width or no length can't be laid, so the press ends before a stroke is begun.
  if (s.width == 0 || s.length == 0) return;
  host_set_cursor(kLayCursor);
  MosaicStroke stroke(event.doc);
  follow_stroke(backend, event, [&](stroke_sample const& sample) { stroke.sample(sample); });
  stroke.finish();
  result.tiles_changed = true;
}

void lay_tool(platform::Backend& backend, DocEvent const& event, MosaicPressResult& result) {
  MosaicDialogState& state = mosaic_dialog_state();
  bool const shift = event.modifiers & kDocShiftKey, option = event.modifiers & kDocOptionKey;
  bool const command = event.modifiers & kDocCommandKey;
  // The tile is looked up before any stroke starts, so a pick sees what lay there before this
  // press. Shift wins over Option, and Option over Command.
  mosaic_tile* under = pick_tile(event.doc, picture_point(event, {event.globalPoint.x, event.globalPoint.y}));
  if (shift) {
    state.lay_modifiers = 1;
    return erase_stroke(backend, event, result);
  }
  if (option) {
    state.lay_modifiers = 2;
    return pick_colour(under);
  }
  if (command) {
    state.lay_modifiers = 3;
    result.parameters_changed = pick_parameters(event.doc, under);
    return;
  }
  // With no modifier held, the last one still counts. After Shift the press erases; after Option
  // or Command it first picks from the tile under it and then lays with what it picked, or with
  // the present settings if there is no tile.
  if (state.lay_modifiers == 1) return erase_stroke(backend, event, result);
  if (state.lay_modifiers == 2) pick_colour(under);
  if (state.lay_modifiers == 3) result.parameters_changed = pick_parameters(event.doc, under);
  lay_stroke(backend, event, result);
}

void colour_tool(platform::Backend& backend, DocEvent const& event) {
  tile_point const at = picture_point(event, {event.globalPoint.x, event.globalPoint.y});
  if (event.modifiers & kDocCommandKey) return pick_colour(pick_tile(event.doc, at));
  bool const shift = event.modifiers & kDocShiftKey;
  bool const option_or_control = event.modifiers & (kDocOptionKey | kDocControlKey);
  // Mode and colour are settled at the press, so keys changed during the drag have no effect.
  TileColourMode const mode = click_colour_mode(mosaic_dialog_state().colour_mode, shift, option_or_control);
  MosaicColourStroke stroke(event.doc, mode, current_colour());
  stroke.track(at);
  platform::trackMouse(backend, platform::Point{event.globalPoint.x, event.globalPoint.y},
                       [&](platform::Point screen) { stroke.track(picture_point(event, screen)); });
  stroke.finish();
}

// Command: the colour search from the tile pressed, over the colours of the tiles dragged across.
void colour_search(platform::Backend& backend, DocEvent const& event, tile_point at) {
  mosaic_tile const* first = pick_tile(event.doc, at);
  if (!first) return;
  host_set_cursor(kSearchCursor);
  TileColourSet& set = tile_colour_set();
  set.start(first->color);
  platform::trackMouse(backend, platform::Point{event.globalPoint.x, event.globalPoint.y},
                       [&](platform::Point screen) {
                         if (mosaic_tile const* t = pick_tile(event.doc, picture_point(event, screen)))
                           set.add(t->color);
                       });
  // The set must be computed from the gathered colours before the search that starts at the
  // pressed tile.
  set.compute();
  tile_seed_search(event.doc, at);
}

// A press on a selected tile deselects the tiles dragged over, on another tile selects them.
void select_tool(platform::Backend& backend, DocEvent const& event) {
  tile_point const at = picture_point(event, {event.globalPoint.x, event.globalPoint.y});
  if (event.modifiers & kDocCommandKey) return colour_search(backend, event, at);
  mosaic_tile* first = pick_tile(event.doc, at);
  if (!first) return;
  // The first tile decides for the whole drag. Tiles already in the wanted state are skipped, so
  // crossing one twice does not toggle it back.
  bool const selecting = !(first->flags & kTileSelected);
  fixed_bounds changed = kEmptyFixedBounds;
  auto change = [&](mosaic_tile* t) {
    if (!t || bool(t->flags & kTileSelected) == selecting) return;
    t->flags = uint16_t(selecting ? t->flags | kTileSelected : t->flags & ~kTileSelected);
    if (selecting) show_single_tile(*event.area, t);
    else erase_single_tile(*event.area, t);
    if (!t->outline) return;
    fixed_bounds const& b = t->outline->bounds;
    changed = {std::min(changed.left, b.left), std::min(changed.top, b.top), std::max(changed.right, b.right),
               std::max(changed.bottom, b.bottom)};
  };
  change(first);
  platform::trackMouse(
      backend, platform::Point{event.globalPoint.x, event.globalPoint.y},
      [&](platform::Point screen) { change(pick_tile(event.doc, picture_point(event, screen))); });
  // The bounds are still empty, with left beyond right, when no changed tile had an outline.
  if (changed.left > changed.right) return;
  // Widens the bounds by a pixel around the pixels touched, then clips to the picture. A span from
  // 10.5 to 20.25 gives left 9 and right 22, the right edge being exclusive.
  Rect r{short(std::max(0, (changed.top >> 16) - 1)), short(std::max(0, (changed.left >> 16) - 1)),
         short(std::min<int>(event.doc->height, (changed.bottom >> 16) + 2)),
         short(std::min<int>(event.doc->width, (changed.right >> 16) + 2))};
  inval_picture_rect(event.doc, &r);
}

}  // namespace

MosaicDialogState& mosaic_dialog_state() {
  static MosaicDialogState s;
  return s;
}

MosaicPressResult mosaic_document_press(platform::Backend& backend, DocEvent const& event) {
  MosaicPressResult result;
  // The tools use the document and area without testing them again, so this check must come first.
  if (!event.doc || !event.area) return result;
  if (HandleSpaceKey(event)) return result;
  switch (mosaic_dialog_state().tool) {
    case 1:
      lay_tool(backend, event, result);
      break;
    case 2:
      erase_stroke(backend, event, result);
      break;
    case 3:
      colour_tool(backend, event);
      break;
    case 4:
      select_tool(backend, event);
      break;
    default:
      break;
  }
  return result;
}
