/*
 * Switches the brush's three clone flags, moves a control point already placed, and gives both,
 * with the clone type, their script commands. A flag's bit, parameter number, palette category and
 * script label sit in one row, which the toggles, the palette refresh and the script handlers all
 * draw on. Toggles and moves change the shared brush or point state first, then record and refresh
 * the palette. Playback calls these same functions, so a played change is recorded again.
 */
#include "strokes/CloneFlags.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "brushengine/clone/CloneMapping.h"
#include "brushengine/core/BrushEngineState.h"
#include "brushlibrary/BrushVariables.h"
#include "picture/hooks/PaletteHooks.h"
#include "scripting/Recorders.h"
#include "scripting/ScriptingHooks.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/SaneDouble.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/tokens/ShortParameter.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"
#include "strokes/CloneType.h"
#include "strokes/StrokeDriver.h"
#include "strokes/StrokeHooks.h"

namespace {

constexpr short kClonePointsCategory = 281;
constexpr short kTilingCategory = 0;
// Two 16-bit values take 4 bytes, followed by the two doubles. The editor offsets in
// proc_clone_move follow the same layout, so a change here must be made there too.
constexpr std::uint32_t kMoveLength = kTokenHeaderSize + 4 + 2 * kSaneDoubleSize;
// The script list's fields of a move, and of the type and the flags.
constexpr short kIsSourceLabel = 421, kIndexLabel = 422, kDxLabel = 423, kDyLabel = 424;
constexpr short kCloneTypePopup = 526;
constexpr short kObeyLabel = 411, kCopyLabel = 412, kTilingLabel = 413;

// One row per flag: its bit, parameter, check box's update category and script label.
struct CloneFlagRow {
  std::uint8_t bit;
  std::uint16_t parameter;
  short category;
  short label;
};
constexpr CloneFlagRow kObey{kCloneObeySourceSelection, 79, 253, kObeyLabel};
constexpr CloneFlagRow kCopy{kCloneCopySourceSelection, 80, 114, kCopyLabel};
constexpr CloneFlagRow kTiling{kClone4PtTiling, 81, kTilingCategory, kTilingLabel};
// show_clone_flags walks this table. A new flag also needs its own toggle and script handler, as
// those name their row directly.
constexpr std::array<CloneFlagRow, 3> kFlags = {kObey, kCopy, kTiling};

// The bit operations work in int, where ~row.bit also sets the high bits, so the result is
// narrowed back to the byte. The other flags keep their values: 0x05 with bit 0x04 turned off
// leaves 0x01.
void SetFlag(CloneFlagRow const& row, bool on) {
  if (on) bdef.clone_flags = std::uint8_t(bdef.clone_flags | row.bit);
  else bdef.clone_flags = std::uint8_t(bdef.clone_flags & ~row.bit);
}

// The change is recorded even when the flag already had this value.
void ToggleFlag(CloneFlagRow const& row, bool on) {
  SetFlag(row, on);
  rec_short_parameter_change(row.parameter, on ? 1 : 0);
  palette_update_bool(row.category, on, false);
}

// Guards the array indexes as well as the distance: index must be 0 to 3, and is_source exactly 0
// or 1. NaN and infinity are refused, and a move of exactly kCloneMoveReach is still allowed.
bool MoveInRange(int is_source, int index, double dx, double dy) {
  return (is_source == 0 || is_source == 1) && index >= 0 && index < 4 && std::isfinite(dx) &&
         std::isfinite(dy) && std::fabs(dx) <= kCloneMoveReach && std::fabs(dy) <= kCloneMoveReach;
}

void WriteMove(session_channel* channel, int is_source, int index, double dx, double dy) {
  const token_header header{kTokenCloneMove, 0, kMoveLength};
  // The order is_source, index, dx, dy is the one the reader and the script editor expect.
  const std::int16_t shorts[2] = {std::int16_t(is_source), std::int16_t(index)};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  token_put_to(channel, shorts, sizeof shorts, kValueShorts);
  token_put_to(channel, &dx, sizeof dx, kValueExtended);
  token_put_to(channel, &dy, sizeof dy, kValueExtended);
}

}  // namespace

void toggle_obey_source_selection(bool on) { ToggleFlag(kObey, on); }
void toggle_copy_source_selection(bool on) { ToggleFlag(kCopy, on); }
void toggle_4_pt_tiling(bool on) { ToggleFlag(kTiling, on); }

// Brings the check boxes in line with the brush without recording anything. Tiling can be chosen
// only for a cloning brush whose set holds four points.
void show_clone_flags() {
  for (CloneFlagRow const& row : kFlags)
    palette_update_bool(row.category, (bdef.clone_flags & row.bit) != 0, false);
  palette_enable_category(is_cloning_brush(bdef) && clone_max == 4, kTilingCategory, true);
}

bool move_clone_point(int is_source, int index, double dx, double dy) {
  // The check comes before any change, so a refused move leaves the points alone and records
  // nothing.
  if (!MoveInRange(is_source, index, dx, dy)) return false;
  ClonePoint* reals = is_source ? clone_src : clone_dest;
  short* hs = is_source ? clone_org_h : clone_dest_h;
  short* vs = is_source ? clone_org_v : clone_dest_v;
  // The whole-pixel copy moves by the distance cut toward zero, while the real copy takes all of
  // it. From 10, a dx of 2.7 gives 12 and 12.7; a dx of -2.7 gives 8 and 7.3.
  hs[index] = short(hs[index] + int(std::trunc(dx)));
  vs[index] = short(vs[index] + int(std::trunc(dy)));
  reals[index].x += dx;
  reals[index].y += dy;
  refigure_clone_mapping();
  palette_update_void(kClonePointsCategory, false);
  // What is recorded is the distance, not the resulting position, so playback moves the point from
  // wherever it then stands.
  rec_clone_move(is_source, index, dx, dy);
  return true;
}

void rec_clone_move(int is_source, int index, double dx, double dy) {
  WriteMove(nullptr, is_source, index, dx, dy);
}

bool proc_clone_move(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenCloneMove, proc_clone_move);
      return true;
    case kHandlerParseText: {
      short is_source = 0, index = 0;
      double dx = 0, dy = 0;
      // The keywords are read in this fixed order, and their limits match those of MoveInRange.
      // The token is written only after the end of the line is confirmed, so a bad line leaves no
      // partial move.
      if (!kw_short(text, "is_source", &is_source, 0, 1) || !kw_short(text, "index", &index, 0, 3) ||
          !kw_double(text, "dx", &dx, -kCloneMoveReach, kCloneMoveReach) ||
          !kw_double(text, "dy", &dy, -kCloneMoveReach, kCloneMoveReach) || !assure_eol(text))
        return false;
      WriteMove(channel, is_source, index, dx, dy);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      // The length is compared before anything is read, and a token of the wrong size is skipped
      // so that the stream moves past it. A null header is reported as an error as well, but there
      // is nothing to skip.
      if (!header || header->length != kMoveLength) {
        if (header) skip_token(channel, header);
        scripting_error(
            "A clone point move in this script is damaged: its length is not that of its values.");
        return false;
      }
      if (mode == kHandlerEditorElement) {
        // The session stands at the start of the payload here, so the offset must be taken before
        // the reads below. The fields lie at +0, +2, +4 and, after the first double, +4 +
        // kSaneDoubleSize.
        const long at = get_session_offset(channel);
        add_sl_short(kIsSourceLabel, at, 0, 1);
        add_sl_short(kIndexLabel, at + 2, 0, 3);
        add_sl_double(kDxLabel, at + 4, -kCloneMoveReach, kCloneMoveReach);
        add_sl_double(kDyLabel, at + 4 + kSaneDoubleSize, -kCloneMoveReach, kCloneMoveReach);
      }
      std::int16_t shorts[2] = {};
      double dx = 0, dy = 0;
      if (session_get_bytes(channel, shorts, sizeof shorts, kValueShorts) != kReadOk ||
          session_get_bytes(channel, &dx, sizeof dx, kValueExtended) != kReadOk ||
          session_get_bytes(channel, &dy, sizeof dy, kValueExtended) != kReadOk)
        return false;
      if (mode == kHandlerPrintText) {
        char line[128];
        // %f writes six decimals, so a dx of 0.1234567 appears in the text as 0.123457 and is
        // parsed back as that.
        std::snprintf(line, sizeof line, "clone_move is_source %d index %d dx %f dy %f\n", shorts[0],
                      shorts[1], dx, dy);
        script_output(line);
      } else if (mode == kHandlerPlayBack) {
        // A damaged or hand-made stream is checked here: the parser's limits do not guard it.
        if (!move_clone_point(shorts[0], shorts[1], dx, dy)) {
          scripting_error("A clone point move in this script names no control point or moves it too far.");
          return false;
        }
        // move_clone_point refreshes only the point display in the palette; on playback the
        // documents are invalidated here as well.
        if (auto inval = stroke_hooks().invalidate_all_documents) inval();
      }
      return true;
    }
    default:
      return skip_token(channel, header) == kReadOk;
  }
}

// The type runs from 0 to 8, so it fits the byte it is cast to. Playback goes through
// set_clone_type, not a direct write to the brush.
bool proc_clone_type(short mode, session_channel* channel, token_header*, char** text, bool) {
  static constexpr ShortParameter kCloneType{
      "clone_type", 78, false, 0, 8, [](short value) { set_clone_type(std::uint8_t(value), false, true); }};
  return handle_short_parameter(kCloneType, proc_clone_type, mode, channel, text,
                                [](long offset) { return add_sl_popup(kCloneTypePopup, offset, 1); });
}

bool proc_obey_source_selection(short mode, session_channel* channel, token_header*, char** text, bool) {
  // The parameter number comes from the flag's row, the same one ToggleFlag records with, so a
  // recorded toggle is played back by this handler. The two handlers below work alike.
  static constexpr ShortParameter kRow{"obey_source_selection", kObey.parameter, true, 0, 1, [](short value) {
                                         toggle_obey_source_selection(value != 0);
                                       }};
  return handle_short_parameter(kRow, proc_obey_source_selection, mode, channel, text,
                                [](long offset) { return add_sl_check_box(kObeyLabel, offset); });
}

bool proc_copy_source_selection(short mode, session_channel* channel, token_header*, char** text, bool) {
  static constexpr ShortParameter kRow{"copy_source_selection", kCopy.parameter, true, 0, 1, [](short value) {
                                         toggle_copy_source_selection(value != 0);
                                       }};
  return handle_short_parameter(kRow, proc_copy_source_selection, mode, channel, text,
                                [](long offset) { return add_sl_check_box(kCopyLabel, offset); });
}

bool proc_4_pt_tiling(short mode, session_channel* channel, token_header*, char** text, bool) {
  static constexpr ShortParameter kRow{
      "4_pt_tiling", kTiling.parameter, true, 0, 1, [](short value) { toggle_4_pt_tiling(value != 0); }};
  return handle_short_parameter(kRow, proc_4_pt_tiling, mode, channel, text,
                                [](long offset) { return add_sl_check_box(kTilingLabel, offset); });
}

std::span<const script_handler> clone_flag_script_handlers() {
  // A handler has to be in this list to be handed out with the others, and the array size must
  // follow. Being static, the array outlives the returned span.
  static constexpr std::array<script_handler, 5> handlers = {proc_clone_move, proc_clone_type,
                                                             proc_obey_source_selection,
                                                             proc_copy_source_selection, proc_4_pt_tiling};
  return handlers;
}
