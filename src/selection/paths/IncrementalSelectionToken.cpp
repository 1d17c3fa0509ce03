#include "selection/paths/IncrementalSelectionToken.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoSave.h"
#include "picture/records/Frisket.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"
#include "raster/Queue.h"
#include "raster/RIP.h"
#include "scripting/Playback.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/floaters/Drop.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/FrisketMapping.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/FrisketRendering.h"
#include "selection/paths/FrisketSelectionRecorder.h"
#include "selection/paths/FrisketSelectionToken.h"
#include "selection/paths/FrisketSet.h"
#include "selection/paths/PackedFriskets.h"
#include "selection/SelectionCommands.h"
#include "selection/SelectionMemory.h"

namespace {

constexpr long kWord = 4;
// The op stands between the header and the block.
constexpr std::uint32_t kOpBytes = 2;
constexpr long kPiece = 32000;
constexpr long kParseBuffer = 32000;
// The one path of the block starts behind the tag, the count and its offset.
constexpr long kFirstPath = 12;
constexpr unsigned long long kPlaybackHeadroom = 128000;
constexpr short kHighestOp = 7;
constexpr short kOpReplace = 0, kOpSubtract = 2;
constexpr short kErrorNoMemory = 21;
constexpr short kUndoText = 293;

void writeToken(session_channel* channel, std::uint8_t const* block, long size, short op, bool create_undo) {
  const token_header header{std::uint16_t(kTokenIncrementalFrisketSelection),
                            std::uint16_t(create_undo ? kFrisketSelectionCreateUndo : 0),
                            std::uint32_t(kTokenHeaderSize + kOpBytes + size)};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  const std::int16_t op16 = op;
  token_put_to(channel, &op16, sizeof op16, kValueShorts);
  for (long at = 0; at < size; at += kPiece)
    token_put_to(channel, block + at, std::int32_t(std::min(kPiece, size - at)), kValueLongs);
}

bool parseToken(session_channel* channel, char** cursor) {
  std::int16_t op = 0;
  if (!kw_short(cursor, "op", &op, 0, kHighestOp)) return false;
  const bool create_undo = kw_optional(cursor, "create_undo");
  if (!assure_eol(cursor)) return false;
  std::vector<std::uint8_t> buffer;
  try {
    buffer.assign(std::size_t(kParseBuffer), 0);
  } catch (...) {
    set_script_parse_error(kErrorNoMemory);
    return false;
  }
  const std::uint32_t head[3] = {kPackedFrisketTag, 1, std::uint32_t(kFirstPath)};
  std::memcpy(buffer.data(), head, sizeof head);
  char line[kScriptLineBuffer];
  if (!continuation_line(cursor, line, "frisket")) return false;
  const long written = parse_a_frisket(cursor, line, buffer, kFirstPath);
  if (written < 0) return false;
  if (!continuation_line(cursor, line, "frisket_selection_end") || !assure_eol(cursor)) return false;
  writeToken(channel, buffer.data(), long(buffer.size()), op, create_undo);
  return true;
}

struct TokenParts {
  std::int16_t op = 0;
  PlayedBlock block;
  long size = 0;
};
enum class PartsRead { kRead, kDamaged, kNoMemory };

PartsRead readParts(session_channel* channel, token_header const& header, TokenParts& parts) {
  if (header.length < kTokenHeaderSize + kOpBytes + kFirstPath ||
      (header.length - kTokenHeaderSize - kOpBytes) % kWord)
    return PartsRead::kDamaged;
  if (session_get_bytes(channel, &parts.op, sizeof parts.op, kValueShorts) != kReadOk)
    return PartsRead::kDamaged;
  parts.size = long(header.length - kTokenHeaderSize - kOpBytes);
  if (!RIP_memory_prep((unsigned long long)(parts.size) + kPlaybackHeadroom)) return PartsRead::kNoMemory;
  parts.block.reset(static_cast<std::uint8_t*>(take_selection_memory(std::size_t(parts.size))));
  if (!parts.block) return PartsRead::kNoMemory;
  for (long at = 0; at < parts.size; at += kPiece)
    if (session_get_bytes(channel, parts.block.get() + at, std::int32_t(std::min(kPiece, parts.size - at)),
                          kValueLongs) != kReadOk)
      return PartsRead::kDamaged;
  std::uint8_t const* b = parts.block.get();
  return packed_word_at(b, 0) == kPackedFrisketTag && packed_word_at(b, 4) == 1 ? PartsRead::kRead
                                                                                : PartsRead::kDamaged;
}

bool printToken(token_header const& header, TokenParts const& parts) {
  char line[96];
  std::snprintf(line, sizeof line, "incremental_frisket_selection op %d %s\n", int(parts.op),
                (header.second & kFrisketSelectionCreateUndo) ? "create_undo" : "");
  script_output(line);
  if (!unpack_frisket_to_text(parts.block.get(), parts.size, long(packed_word_at(parts.block.get(), 8))))
    return false;
  script_output("frisket_selection_end\n");
  return true;
}

// The played path, made a selection path and moved where the playback maps coordinates.
frisket* unpackPath(TokenParts const& parts, playback_state const* state) {
  char** handle = FullNewHandle(parts.size);
  if (!handle) return nullptr;
  std::memcpy(*handle, parts.block.get(), std::size_t(parts.size));
  frisket* f = unpack_a_frisket(handle);
  FullDisposeHandle(handle);
  if (!f) return nullptr;
  f->flags |= kFrisketSelected | kFrisketRendered;
  if (parts.op == kOpSubtract) f->flags |= kFrisketInverted;
  if (state && state->map_coordinates) xform_frisket(state, f);
  frisket_bounds(f);
  return f;
}

Rect pixelBounds(frisket const* f) {
  // Frisket bounds are left, top, right, bottom in 16.16; the rectangle takes every pixel touched.
  const Bounds& b = f->bounds;
  return Rect{short(b.min_b >> 16), short(b.min_a >> 16), short((b.max_b >> 16) + 1),
              short((b.max_a >> 16) + 1)};
}

bool playToken(session_channel* channel, token_header const& header, playback_state* state) {
  canvas* doc = canvas::main_buffer;
  if (!doc) {
    skip_token(channel, &header);
    return false;
  }
  TokenParts parts;
  if (const PartsRead read = readParts(channel, header, parts); read != PartsRead::kRead) {
    if (read == PartsRead::kDamaged) return false;
    host_stop_alert(kAlertOutOfMemory);
    playback_globals().aborted = true;
    return false;
  }
  // A selection kept as a mask alone changes pixels of the mask: those are saved too.
  const bool into_mask = parts.op != kOpReplace && doc->mask_selection;
  if (header.second & kFrisketSelectionCreateUndo) {
    if (into_mask) save_selection_undo(doc, nullptr, kUndoText);
    else save_frisket_only_undo(doc, kUndoText);
  }
  writeToken(nullptr, parts.block.get(), parts.size, parts.op, false);
  frisket* f = unpackPath(parts, state);
  if (!f) return false;
  if (parts.op == kOpReplace) {
    clear_selection(doc);
    insqueue(doc->friskets.prev, f);
    render_played_selection(doc, pixelBounds(f));
  } else if (into_mask) {
    Rect changed{0, 0, 0, 0};
    render_frisket_and_feather(doc, f, &changed);
    dirty_selection(&changed);
    doc->selection_rendered = 1;
    freefrisket(f);
    inval_picture_rect(doc, &changed);
  } else {
    doc->selection_rendered = 1;
    insqueue(doc->friskets.prev, f);
    change_friskets(doc);
  }
  doc->changed = true;
  host_menu_update();
  return true;
}

}  // namespace

void handle_rec_incremental_frisket_selection(char** block, session_channel* channel, short op,
                                              bool create_undo) {
  const long size = GetHandleSize(block);
  if (!block || size <= 0) return;
  writeToken(channel, reinterpret_cast<std::uint8_t const*>(*block), size, op, create_undo);
}

void rec_incremental_frisket_selection(frisket* f, short op, bool create_undo) {
  if (!f) return;
  char** block = pack_a_frisket(f, true);
  if (!block) return;
  handle_rec_incremental_frisket_selection(block, nullptr, op, create_undo);
  FullDisposeHandle(block);
}

bool proc_incremental_frisket_selection(short mode, session_channel* channel, token_header* header,
                                        char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenIncrementalFrisketSelection, proc_incremental_frisket_selection);
      return true;
    case kHandlerParseText:
      return parseToken(channel, text);
    case kHandlerPrintText: {
      TokenParts parts;
      return header && readParts(channel, *header, parts) == PartsRead::kRead && printToken(*header, parts);
    }
    case kHandlerPlayBack:
      return header && playToken(channel, *header, playback_of(text));
    case kHandlerEditorElement: {
      // No element of its own; the token is accepted when its block carries the tag.
      TokenParts parts;
      return header && readParts(channel, *header, parts) == PartsRead::kRead;
    }
    default:
      return true;
  }
}
