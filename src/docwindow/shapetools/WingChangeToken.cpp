/*
 * Records, reads, prints and plays the script step that moves one wing of a shape's point. The
 * step names the wing by a path and carries the move as a 16.16 difference with two flags. The
 * writer and the reader must keep the same field order: delta x, delta y, the flag bytes, the
 * path's size, then the path. Playback records the step again and then applies it with its own
 * undo step.
 */
#include "docwindow/shapetools/WingChangeToken.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "docwindow/view/TsryEditArea.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Shape.h"
#include "picture/model/UndoSave.h"
#include "raster/math/FixedMath.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"
#include "shapes/ShapeMemory.h"
#include "shapes/selection/ControlPointSelection.h"
#include "shapes/selection/SelectionPath.h"
#include "shapes/selection/ShapeWalks.h"

namespace {

// The longest path a step carries: what its text form allows, within a token's length.
constexpr uint32_t kMostPath = std::min<uint32_t>(100000000u, kTokenLengthLimit - kWingChangeFixedBytes - 2);

// The top-level shape whose outline (itself or a member) `s` is; none when it is not in the list.
shape* top_level_of(canvas* doc, shape* s) {
  // Outlines are matched by address, so a member of a group leads to the group that holds it.
  shape* found = nullptr;
  each_shape_in_list(doc, [&](shape* top) {
    if (found) return;
    each_outline(top, [&](shape& outline) {
      if (&outline == s) found = top;
    });
  });
  return found;
}

// Puts the point as far beyond `about` as `from` is on this side: about 10 and from 13 give 7.
// Doubling in 64 bits avoids overflow.
void mirror(int32_t* point, int32_t const* about, int32_t const* from) {
  point[0] = int32_t(2 * int64_t(about[0]) - from[0]);
  point[1] = int32_t(2 * int64_t(about[1]) - from[1]);
}

// The edit itself, as the drag left it.
bool play(canvas* doc, std::string_view path, bool corner, bool preserve, int32_t const* delta) {
  shape* s = nullptr;
  int index = 0, wing = 0;
  if (!interpret_control_point_path(doc, path, s, index, wing)) return false;
  // A path that is read but leads to no shape is not an error: nothing changes and the step counts
  // as played.
  if (!s) return true;
  // A record or a wing the path cannot name on this shape is refused before anything changes.
  if (index < 0 || index >= s->point_count || (wing != 2 && wing != 3) || !s->has_points()) return false;
  shape* top = top_level_of(doc, s);
  if (!top) return false;
  short const i = short(index);
  short const next = next_anchor(*s, i), prev = previous_anchor(*s, i);

  bool const took = lock_shape(top);
  init_operations_undo(kTokenWingChange);
  // The undo data is taken before any flag or wing changes.
  add_shape_data_swap(top);
  clear_all_selected_bits(doc);
  control_point* cp = s->points.data();
  // A wing2 stored in record i belongs to the anchor at the segment's far end. With index 4 and
  // the next record 5, wing 2 has owner 4 and partner 3, while wing 3 has owner 5 and partner 4.
  short const owner = wing == 2 ? i : next;
  short const partner = wing == 2 ? prev : i;
  if (owner >= 0) {
    cp[owner].flags |= kAnchorSelected | kWingsShown;
    // The flag flips the point between corner and smooth; it doesn't set a kind. The smoothness
    // test below reads the result of the flip.
    if (corner) cp[owner].flags ^= kCornerPoint;
  }
  if (partner >= 0) cp[partner].flags |= kWingsShown;
  shape_inval_with_wings(top);

  int32_t* moved = wing == 2 ? cp[i].wing1 : cp[i].wing2;
  int32_t const target[2] = {int32_t(int64_t(moved[0]) + delta[0]), int32_t(int64_t(moved[1]) + delta[1])};
  int32_t* opposite = nullptr;
  int32_t const* anchor = nullptr;
  // Only a smooth point carries its other wing along. That wing is stored in the neighbouring
  // record: the previous one's wing2 for wing 2, the next one's wing1 for wing 3.
  if (owner >= 0 && !(cp[owner].flags & kCornerPoint)) {
    if (wing == 2 && prev >= 0) {
      opposite = cp[prev].wing2;
      anchor = cp[i].anchor;
    } else if (wing == 3 && next >= 0 && (cp[next].flags & kSegmentKindMask) != 0) {
      opposite = cp[next].wing1;
      anchor = cp[next].anchor;
    }
  }
  if (opposite) {
    // With preserve the opposite wing keeps its length and only turns; otherwise it becomes the
    // exact mirror of the moved one.
    if (preserve) {
      turn_opposite_wing(opposite, anchor, target,
                         FixedVectorLength(opposite[0] - anchor[0], opposite[1] - anchor[1]));
    } else {
      mirror(opposite, anchor, target);
    }
  }
  moved[0] = target[0];
  moved[1] = target[1];
  // The last anchor of an open path has no segment out: its outgoing wing mirrors the moved one.
  if (wing == 3 && s->is_open_path() && owner >= 0 && (cp[owner].flags & kSegmentKindMask) == 0)
    mirror(cp[owner].wing1, cp[owner].anchor, cp[i].wing2);
  rewrite_closing_copy(s);
  unlock_shape(top, took);
  // The bounds are renewed before the second redraw request, which must cover the new extent; the
  // first one covered the old.
  shape_bounds(top);
  shape_inval_with_wings(top);
  doc->changed = true;
  host_menu_update();
  return true;
}

}  // namespace

// Points the opposite wing away from the target at the given length. With the anchor at 0,0, the
// target at 3,4 and length 10, the reach is 5, the ratio 2, and the wing ends at -6,-8.
void turn_opposite_wing(int32_t* opposite, int32_t const* anchor, int32_t const* target, int32_t length) {
  double const vx = double(anchor[0]) - target[0], vy = double(anchor[1]) - target[1];
  // A target on the anchor gives no direction, so the wing stays as it is.
  if (vx == 0 && vy == 0) return;
  int32_t const reach = FixedVectorLength(int32_t(vx), int32_t(vy));
  if (reach == 0) return;
  double const r = std::trunc(double(length) / reach * 65536.0);
  opposite[0] = int32_t(anchor[0] + std::trunc(vx * r / 65536.0));
  opposite[1] = int32_t(anchor[1] + std::trunc(vy * r / 65536.0));
}

void handle_rec_wing_change(session_channel* channel, std::string_view path, bool corner, bool preserve,
                            int32_t const* delta) {
  // A path over the limit writes nothing, since the reader refuses such a size.
  if (path.size() > kMostPath) return;
  auto const size = uint32_t(path.size());
  // The length counts the fixed fields plus the path, and the reader checks the path's size
  // against exactly this sum.
  token_header const header{uint16_t(kTokenWingChange), 0, kWingChangeFixedBytes + size};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  token_put_to(channel, &delta[0], 4, kValueLongs);
  token_put_to(channel, &delta[1], 4, kValueLongs);
  uint8_t const bytes[2] = {uint8_t(corner ? 1 : 0), uint8_t(preserve ? 1 : 0)};
  token_put_to(channel, bytes, 2, kValueBytes);
  token_put_to(channel, &size, 4, kValueLongs);
  put_body_bytes(channel, std::vector<uint8_t>(path.begin(), path.end()));
}

void rec_wing_change(shape const* s, short index, short wing, bool corner, bool preserve,
                     int32_t const* delta) {
  std::string const path = control_point_path(canvas::main_buffer, s, index, wing);
  // An empty path names no wing, so no step is written.
  if (!path.empty()) handle_rec_wing_change(nullptr, path, corner, preserve, delta);
}

bool proc_wing_change(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenWingChange, proc_wing_change);
      return true;
    case kHandlerParseText: {
      int32_t delta[2] = {0, 0};
      short corner = 0, preserve = 0;
      int32_t size = 0;
      if (!kw_fixed(text, "delta_x", &delta[0], 1, 0) || !kw_fixed(text, "delta_y", &delta[1], 1, 0) ||
          !kw_short(text, "corner", &corner, 0, 1) || !kw_short(text, "preserve", &preserve, 0, 1) ||
          !kw_long(text, "size", &size, 0, 100000000) || !assure_eol(text))
        return false;
      std::vector<uint8_t> bytes;
      if (!input_string_data(uint32_t(size), bytes, kMostPath)) return false;
      // Without a channel the text is still read and checked to its end.
      if (channel)
        handle_rec_wing_change(channel,
                               std::string_view(reinterpret_cast<char const*>(bytes.data()), bytes.size()),
                               corner != 0, preserve != 0, delta);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      // This test also keeps the unsigned subtraction below from wrapping around.
      if (!header || header->length < kWingChangeFixedBytes) return false;
      int32_t delta[2] = {0, 0};
      uint8_t bytes[2] = {0, 0};
      uint32_t size = 0;
      if (session_get_bytes(channel, &delta[0], 4, kValueLongs) != kReadOk ||
          session_get_bytes(channel, &delta[1], 4, kValueLongs) != kReadOk ||
          session_get_bytes(channel, bytes, 2, kValueBytes) != kReadOk ||
          session_get_long(channel, &size) != kReadOk)
        return false;
      // A size that reaches past the token is damage: nothing is read for it.
      if (size > kMostPath || size != header->length - kWingChangeFixedBytes) return false;
      std::vector<uint8_t> data;
      int const got = session_get_body(channel, size, data);
      if (got == kBodyNoMemory) host_stop_alert(11);
      if (got != kReadOk) return false;
      std::string_view const path(reinterpret_cast<char const*>(data.data()), data.size());
      bool const corner = bytes[0] != 0, preserve = bytes[1] != 0;
      if (mode == kHandlerPrintText) {
        char line[160];
        std::snprintf(
            line, sizeof line,
            "control_point_wing_change delta_x %8.5f delta_y %8.5f corner %d preserve %d size %ld\n",
            delta[0] / 65536.0, delta[1] / 65536.0, int(corner), int(preserve), long(size));
        script_output(line);
        output_string_data(data.data(), size);
      } else if (mode == kHandlerPlayBack) {
        TsryEditArea* area = TsryEditArea::GetCurrent();
        canvas* doc = area ? area->GetCanvas() : nullptr;
        if (!doc) return false;
        handle_rec_wing_change(nullptr, path, corner, preserve, delta);
        return play(doc, path, corner, preserve, delta);
      }
      // The editor mode arrives here having only read and checked the token.
      return true;
    }
    default:
      return true;
  }
}
