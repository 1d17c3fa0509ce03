/*
 * Adds clone source and destination points to the shared point arrays, from clicks or from
 * scripts. A click switches to the substitute brush, adds the point, flags the clone source as
 * changed and records a token; playback does the same without the switch. clone_cnt counts the
 * source points placed and clone_awaiting the destination points still due, and each starts over
 * when its set is complete. Recording and script parsing write through one function, so both give
 * the same token layout.
 */
#include "strokes/CloneControlPoints.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "brushengine/clone/CloneMapping.h"
#include "brushengine/core/BrushEngineState.h"
#include "brushlibrary/BrushVariables.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/PictureState.h"
#include "scripting/tokens/ChangedMask.h"
#include "scripting/Recorders.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"
#include "strokes/CloneType.h"
#include "strokes/StrokeHooks.h"

namespace {

constexpr short kClonePointsCategory = 281;  // the clone point display
constexpr std::uint32_t kCloneSourceChanged = 0x40;
constexpr std::uint16_t kSetCloneSourceToken = 76;
// The payload is two 16-bit values, 4 bytes in all. The handler refuses a token of another length.
constexpr std::uint32_t kLength = kTokenHeaderSize + 4;
// The script list's fields of a point.
constexpr short kXLabel = 152, kYLabel = 153;

// Every point is held twice, as real numbers and as whole pixels, and both copies must be written
// together. The index is not checked here, so callers keep it within the arrays.
void SetPoint(ClonePoint* reals, short* hs, short* vs, int index, Point p) {
  reals[index] = ClonePoint{double(p.h), double(p.v)};
  hs[index] = p.h;
  vs[index] = p.v;
}

void RecordCloneSourceName() {
  canvas* doc = dynamic_cast<canvas*>(clone_source);
  if (!doc) return;
  const std::string file = doc->getFileName().ToUTF8();
  unsigned char name[256];
  // A Pascal string has a single length byte, so at most 255 bytes of the name are recorded.
  const std::size_t n = std::min<std::size_t>(file.size(), 255);
  name[0] = static_cast<unsigned char>(n);
  std::memcpy(name + 1, file.data(), n);
  rec_pascal_string(kSetCloneSourceToken, name);
}

// The point is added while the brush that paints is current: a tool's own brush, when it has one.
class SubstituteInForce {
 public:
  SubstituteInForce() {
    if (auto f = stroke_hooks().switch_to_substitution) f();
  }
  // Switching back in the destructor covers the whole click, recording included. Copying is barred
  // because a second object would switch back twice.
  ~SubstituteInForce() {
    if (auto f = stroke_hooks().switch_to_main_brush) f();
  }
  SubstituteInForce(SubstituteInForce const&) = delete;
  SubstituteInForce& operator=(SubstituteInForce const&) = delete;
};

void ClonePlaced() {
  changed_mask() |= kCloneSourceChanged;
  if (auto f = stroke_hooks().clone_source_placed) f();
}

void WritePoint(session_channel* channel, short token, Point p) {
  const token_header header{std::uint16_t(token), 0, kLength};
  // The payload holds x before y, while Point is built with v first. "X 10 Y 20" is therefore
  // stored as 10, 20 and played as Point{20, 10}; the reader below swaps them back in the same
  // way.
  const std::int16_t xy[2] = {p.h, p.v};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  token_put_to(channel, xy, sizeof xy, kValueShorts);
}

// A recorded source point played back on the current document.
void PlaySourcePoint(Point p) {
  canvas* doc = canvas::main_buffer;
  add_clone_src_cp(p);
  // With no current document the earlier clone source stays.
  if (doc) clone_source = doc;
  ClonePlaced();
  rec_clone_src_add(p);
}

void PlayDestPoint(Point p) {
  add_clone_dest_cp(p);
  ClonePlaced();
  rec_clone_dest_add(p);
}

// Shared by the three point tokens, which differ in number, keyword and what playing does. Parsing
// writes nothing until the whole line is accepted.
bool PointHandler(short token, script_handler self, const char* keyword, void (*play)(Point), short mode,
                  session_channel* channel, token_header* header, char** text) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(token, self);
      return true;
    case kHandlerParseText: {
      short x = 0, y = 0;
      if (!kw_short(text, "X", &x, -32768, 32767) || !kw_short(text, "Y", &y, -32768, 32767) ||
          !assure_eol(text))
        return false;
      WritePoint(channel, token, Point{y, x});
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      if (!header || header->length != kLength) {
        // Skipping the odd-sized token moves the stream past it even though the handler reports
        // failure.
        if (header) skip_token(channel, header);
        return false;
      }
      // The field offsets are taken before the payload is read, while the session still stands at
      // x; y follows 2 bytes later. The editor then falls through to the read, which moves the
      // stream past the payload.
      if (mode == kHandlerEditorElement) {
        add_sl_short(kXLabel, get_session_offset(channel), -32768, 32767);
        add_sl_short(kYLabel, get_session_offset(channel) + 2, -32768, 32767);
      }
      std::int16_t xy[2] = {};
      if (session_get_bytes(channel, xy, sizeof xy, kValueShorts) != kReadOk) return false;
      if (mode == kHandlerPrintText) {
        char line[64];
        std::snprintf(line, sizeof line, "%s X %d Y %d\n", keyword, xy[0], xy[1]);
        script_output(line);
      } else if (mode == kHandlerPlayBack) {
        play(Point{xy[1], xy[0]});
      }
      return true;
    }
    default:
      return skip_token(channel, header) == kReadOk;
  }
}

}  // namespace

void add_clone_src_cp(Point p) {
  if (bdef.clone_type == 0) set_clone_type(1, false, true);
  // This has to come before the count is reset below, because it looks for a count of 1. Placing
  // the source again with type 1 makes one destination point due again.
  if (clone_cnt == 1 && bdef.clone_type == 1) clone_awaiting = 1;
  // With clone_max 4, four points fill slots 0 to 3 and leave the count at 4; the fifth resets it
  // to 0 and overwrites slot 0.
  if (clone_cnt >= clone_max) clone_cnt = 0;
  if (clone_cnt == 0) RecordCloneSourceName();
  SetPoint(clone_src, clone_org_h, clone_org_v, clone_cnt, p);
  ++clone_cnt;
  refigure_clone_mapping();
  palette_update_void(kClonePointsCategory, false);
}

void add_clone_dest_cp(Point p) {
  if (bdef.clone_type == 0) {
    // Without a clone type there are no pairs to complete, so the point itself is dropped and the
    // offsets and counts are cleared.
    clone_delta_h = clone_delta_v = 0;
    master_clone_delta_h = master_clone_delta_v = 0;
    clone_awaiting = clone_cnt = 0;
    return;
  }
  if (clone_awaiting == 0) clone_awaiting = clone_max;
  // The slot follows from how many points are still due. With clone_max 4, clone_awaiting runs 4,
  // 3, 2, 1 and fills slots 0, 1, 2, 3; at 0 the next point starts again at slot 0.
  const int index = clone_max - clone_awaiting;
  // The arrays have four slots. A point outside them is not stored, yet it still counts as one of
  // those due.
  if (index >= 0 && index < 4) SetPoint(clone_dest, clone_dest_h, clone_dest_v, index, p);
  --clone_awaiting;
  refigure_clone_mapping();
  palette_update_void(kClonePointsCategory, false);
}

void clone_src_down(canvas* doc, Point p) {
  SubstituteInForce substitute;
  add_clone_src_cp(p);
  // The tool is asked while the substitute brush is in force. The rubber stamp keeps the clone
  // source already chosen, so a click adds a point without changing the source document.
  const bool stamp = stroke_hooks().current_tool && stroke_hooks().current_tool() == kRubberStampTool;
  if (!stamp && doc) clone_source = doc;
  ClonePlaced();
  rec_clone_src_add(p);
}

void clone_dest_down(canvas*, Point p) {
  SubstituteInForce substitute;
  add_clone_dest_cp(p);
  ClonePlaced();
  rec_clone_dest_add(p);
}

void rec_clone_src_add(Point p) { WritePoint(nullptr, kTokenCloneSrcAdd, p); }
void rec_clone_dest_add(Point p) { WritePoint(nullptr, kTokenCloneDestAdd, p); }

bool proc_clone_click(short mode, session_channel* channel, token_header* header, char** text, bool) {
  return PointHandler(
      kTokenCloneClick, proc_clone_click, "clone_click",
      [](Point p) {
        // The older click: a type of several pairs falls back to none, so the point makes an offset.
        if (bdef.clone_type > 1) set_clone_type(0, false, true);
        // Playing the point raises type 0 to 1, so a type of 4 ends as 1. It is recorded as
        // clone_src_add, not as clone_click.
        PlaySourcePoint(p);
      },
      mode, channel, header, text);
}

bool proc_clone_src_add(short mode, session_channel* channel, token_header* header, char** text, bool) {
  return PointHandler(kTokenCloneSrcAdd, proc_clone_src_add, "clone_src_add", PlaySourcePoint, mode, channel,
                      header, text);
}

bool proc_clone_dest_add(short mode, session_channel* channel, token_header* header, char** text, bool) {
  return PointHandler(kTokenCloneDestAdd, proc_clone_dest_add, "clone_dest_add", PlayDestPoint, mode, channel,
                      header, text);
}

std::span<const script_handler> clone_point_script_handlers() {
  static constexpr std::array<script_handler, 3> handlers = {proc_clone_click, proc_clone_src_add,
                                                             proc_clone_dest_add};
  // The array is static, so the returned span stays valid after the call.
  return handlers;
}
