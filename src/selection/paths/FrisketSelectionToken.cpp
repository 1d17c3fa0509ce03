/*
 * Converts a set of packed selection paths between three forms: the recorded token, script text
 * and the live paths of the current document. proc_frisket_selection picks the work by mode.
 * Parsing builds a block in a growing vector and writes it as a token; printing and playing both
 * start with readParts, which checks and loads the token's parts. A block holds a tag, a path
 * count and a table of offsets, and each path holds further offsets to its children, all counted
 * from the start of the block, so printFrisket and parseFrisket recurse along the same layout.
 */
#include "selection/paths/FrisketSelectionToken.h"

#include <algorithm>
#include <bit>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoSave.h"
#include "picture/records/Frisket.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"
#include "raster/RIP.h"
#include "scripting/Playback.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/floaters/Drop.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/FrisketRendering.h"
#include "selection/paths/FrisketSelectionRecorder.h"
#include "selection/paths/FrisketLists.h"
#include "selection/paths/FrisketMapping.h"
#include "selection/paths/FrisketSet.h"
#include "selection/paths/PackedFriskets.h"
#include "selection/SelectionMemory.h"

namespace {

constexpr long kWord = 4;
// Three words, then the table of child offsets, then four words more: the 28 bytes leave out the
// table, so fields behind it sit 4 bytes further on for each child.
constexpr long kFixedHeader = 28;
constexpr long kBez = long(kBezierRecordBytes);
// Bounds and the feather word stand between the header and the block.
constexpr std::uint32_t kPartsBeforeBlock = 8 + 4;
constexpr long kParseBuffer = 32000;
constexpr long kGrowthSlack = 8192;
// Fewer characters than any point line can take: its keyword, each value's name and one digit.
constexpr long long kLeastPointLine = 8;   // fpnt x y
constexpr long long kLeastCurveLine = 26;  // cpt fl x y c1x c1y c2x c2y
constexpr long kReadPiece = 32000;
// Room asked of the raster engine beyond a played block, for the paths it unpacks into.
constexpr unsigned long long kPlaybackHeadroom = 128000;
// Paths nest no deeper than this in text read from outside.
constexpr int kDeepestNesting = 256;
// The script list's label of the feather slider.
constexpr short kFeatherLabel = 120;
constexpr short kSelectionUndoText = 240;
constexpr short kErrorNoMemory = 21;

// The flag words of a path's header line, in the one order they are written and read.
struct FlagWord {
  const char* word;
  std::uint32_t packed;
};
constexpr FlagWord kFlagWords[] = {
    {"inverted", 0x80000000u},      {"open", kPackedOpen},           {"group", kPackedGroup},
    {"bezier_closed", 0x08000000u}, {"control_points", 0x04000000u}, {"winding", 0x00800000u},
};

void put_word(std::vector<std::uint8_t>& buffer, long at, std::uint32_t v) {
  std::memcpy(buffer.data() + at, &v, kWord);
}
// Turns a 16.16 value into a double. The cast to signed comes first, so 0xFFFF8000 gives -0.5 and
// not a large positive number.
double fixed(std::uint32_t v) { return double(std::int32_t(v)) / 65536.0; }
void out(std::string const& text) { script_output(text.c_str()); }
std::string format(const char* form, auto... values) {
  char line[160];
  std::snprintf(line, sizeof line, form, values...);
  return line;
}

// The name words keep their bytes so that they read in order once made big-endian.
void reverse_words_if_little(std::uint8_t* bytes, long n) {
  // On a little-endian host the bytes 4, P, a, t turn into t, a, P, 4. A second call restores
  // them, so printing and parsing share this function.
  if constexpr (std::endian::native == std::endian::little)
    for (long i = 0; i + kWord <= n; i += kWord) std::reverse(bytes + i, bytes + i + kWord);
}
// Room for the length byte and the characters, rounded up to whole words: 3 characters take 4
// bytes, 4 or 5 take 8. A path without a name takes none.
long name_bytes(int length) { return length > 0 ? (length + 4) & ~3L : 0; }

// Prints one path and recurses into its children. Offsets and counts come from the block and are
// compared with size before the words behind them are read. The depth limit ends a chain of child
// offsets that leads back to an earlier path. A false result can come after some lines are already
// out, because a path's own lines are written before its children are looked at.
bool printFrisket(std::uint8_t const* block, long size, long offset, int depth) {
  if (depth > kDeepestNesting || offset < 0 || offset + kFixedHeader > size) return false;
  const std::uint32_t stored = packed_word_at(block, offset), data = packed_word_at(block, offset + 4),
                      bits = packed_word_at(block, offset + 8);
  const long children = long(bits & kPackedChildCount);
  long at = offset + 12 + kWord * children;
  if (at + 16 > size) return false;
  const std::int32_t grouplevel = std::int32_t(packed_word_at(block, at)),
                     opacity = std::int32_t(packed_word_at(block, at + 4)),
                     feather = std::int32_t(packed_word_at(block, at + 8));
  const long controls = long(packed_word_at(block, at + 12));
  at += 16;
  std::string name;
  if (bits & kPackedNamed) {
    if (at + kWord > size) return false;
    std::uint8_t first[4];
    // The length byte is the first byte of the name only once the word is back in byte order, so
    // this one word is turned around to learn how many more belong to the name.
    std::memcpy(first, block + at, kWord);
    reverse_words_if_little(first, kWord);
    const int length = std::min<int>(first[0], kFrisketNameMax);
    const long n = name_bytes(length);
    if (at + n > size) return false;
    std::vector<std::uint8_t> bytes(block + at, block + at + n);
    reverse_words_if_little(bytes.data(), n);
    name.assign(reinterpret_cast<char const*>(bytes.data()) + 1, std::size_t(length));
    at += n;
  }
  const bool points = stored != 0;
  const long count = points ? long(stored) : controls;
  if (at + kBez * controls > size) return false;
  if (points && long(data) + 8 * count > size) return false;

  std::string head = format("frisket %s %ld holes %ld", points ? "points" : "cpoints", count, children);
  // Fields at their default are left out; parseFrisket starts from the same defaults (level 0,
  // opacity 65535, feather 0), so the text reads back to the same values.
  if (grouplevel != 0) head += format(" grouplevel %ld", long(grouplevel));
  if (opacity != 65535) head += format(" opacity %ld", long(opacity));
  if (feather != 0) head += format(" feather_radius %ld", long(feather));
  if (!name.empty()) head += " name \"" + name + "\"";
  for (FlagWord const& w : kFlagWords)
    if (bits & w.packed) head += std::string(" ") + w.word;
  out(head + "\n");
  out("frisket_start_points\n");
  if (points) {
    for (long i = 0; i < count; ++i)
      out(format("  fpnt x %7.2f y %7.2f\n", fixed(packed_word_at(block, long(data) + 8 * i)),
                 fixed(packed_word_at(block, long(data) + 8 * i + 4))));
  } else {
    for (long i = 0; i < count; ++i) {
      const long r = at + kBez * i;
      out(format("cpt fl %ld x %8.3f y %8.3f c1x %8.3f c1y %8.3f c2x %8.3f c2y %8.3f\n",
                 long(std::int32_t(packed_word_at(block, r))), fixed(packed_word_at(block, r + 4)),
                 fixed(packed_word_at(block, r + 8)), fixed(packed_word_at(block, r + 12)),
                 fixed(packed_word_at(block, r + 16)), fixed(packed_word_at(block, r + 20)),
                 fixed(packed_word_at(block, r + 24))));
    }
  }
  out("frisket_end_points\n");
  for (long i = 0; i < children; ++i) {
    out(format("frisket_hole %ld\n", i));
    if (!printFrisket(block, size, long(packed_word_at(block, offset + 12 + kWord * i)), depth + 1))
      return false;
    out(format("frisket_end_hole %ld\n", i));
  }
  out("end_frisket\n");
  return true;
}

// A line that holds nothing but `keyword`.
bool bare_line(char** cursor, char* line, const char* keyword) {
  return continuation_line(cursor, line, keyword) && assure_eol(cursor);
}

// "frisket_hole" or "frisket_end_hole" with its number, which is read but not checked.
long hole_line(char** cursor, char* line, const char* keyword) {
  if (!continuation_line(cursor, line, keyword)) return -1;
  std::int32_t number = 0;
  if (!kw_long(cursor, nullptr, &number, 1, 0)) return -12;
  return assure_eol(cursor) ? 0 : -1;
}

// Reads one path and its children from text and places them at offset, returning the bytes used by
// all of them. Positions are kept as offsets and not as pointers, because growing the vector, here
// or in a child, can move its storage. Bytes added by growth are zero.
long parseFrisket(char** cursor, char* line, std::vector<std::uint8_t>& buffer, long offset, int depth) {
  if (depth > kDeepestNesting) return -1;
  bool points = false;
  if (kw_optional(cursor, "points")) points = true;
  else if (!kw_next(cursor, "cpoints")) return -1;
  std::int32_t count = 0, children = 0, grouplevel = 0, opacity = 65535, feather = 0;
  if (!kw_long_within(cursor, nullptr, &count, 0, 10000000) ||
      !kw_long_within(cursor, "holes", &children, 0, 32767))
    return -1;
  if (kw_optional(cursor, "grouplevel") && !kw_long(cursor, nullptr, &grouplevel, 0, 100)) return -1;
  if (kw_optional(cursor, "opacity") && !kw_long(cursor, nullptr, &opacity, 0, 65535)) return -1;
  if (kw_optional(cursor, "feather_radius") && !kw_long(cursor, nullptr, &feather, 0, 2147483647)) return -1;
  char name[kFrisketNameMax + 1] = {};
  if (kw_optional(cursor, "name") && !getqstring(cursor, name, sizeof name)) return -1;
  std::uint32_t bits = std::uint32_t(children);
  // Each word is tried once in table order, so flags given in another order are left over and fail
  // at assure_eol.
  for (FlagWord const& w : kFlagWords)
    if (kw_optional(cursor, w.word)) bits |= w.packed;
  if (!assure_eol(cursor) || !bare_line(cursor, line, "frisket_start_points")) return -1;

  const int length = int(std::strlen(name));
  if (length > 0) bits |= kPackedNamed;
  const long n = name_bytes(length);
  // head leads to the plain points or, for a path of control records, to the place just behind
  // those records. A path at byte 12 with three points, no name and no children has head 28, so
  // its points start at 40 and need is 52.
  const long head = kFixedHeader + kWord * children + n + (points ? 0 : kBez * count);
  const long pointBytes = points ? 2 * kWord : kBez;
  const long need = kFixedHeader + kWord * children + n + pointBytes * long(count);
  // The count is only believed as far as the text can hold that many point lines; where the
  // stream cannot tell, room grows with the lines read.
  const long long left = scriptin_chars_left();
  // With 1000 characters left, 125 plain points pass and 126 are refused before any memory is
  // taken for them.
  if (left >= 0 && (long long)(count) * (points ? kLeastPointLine : kLeastCurveLine) > left) {
    set_script_parse_error(kParseErrorSizeOutOfRange);
    return -1;
  }
  // Short of room, the buffer grows to the whole path and some slack; where the count is not yet
  // proven, by steps as far as the lines read.
  const long full = offset + need + kGrowthSlack;
  bool grew = false;
  auto room = [&](long least, long to) {
    if (long(buffer.size()) >= least) return true;
    try {
      buffer.resize(std::size_t(to));
    } catch (...) {
      set_script_parse_error(kErrorNoMemory);
      return false;
    }
    grew = true;
    return true;
  };
  const long first = offset + kFixedHeader + kWord * children + n;
  // A known amount of text has already vouched for the count, so the whole path is reserved at
  // once; otherwise just the header, name and slack come first and the loop adds the rest.
  if (!(left >= 0 ? room(offset + need, full) : room(first, std::min(full, first + kGrowthSlack)))) return -1;
  // A zero in this word is what tells printFrisket that the path uses control records; their
  // number goes into the last header word instead.
  put_word(buffer, offset, points ? std::uint32_t(count) : 0);
  put_word(buffer, offset + 4, std::uint32_t(offset + head));
  put_word(buffer, offset + 8, bits);
  long at = offset + 12 + kWord * children;
  put_word(buffer, at, std::uint32_t(grouplevel));
  put_word(buffer, at + 4, std::uint32_t(opacity));
  put_word(buffer, at + 8, std::uint32_t(feather));
  put_word(buffer, at + 12, points ? 0 : std::uint32_t(count));
  at += 16;
  if (n) {
    std::uint8_t* dest = buffer.data() + at;
    std::memset(dest, 0, std::size_t(n));
    dest[0] = std::uint8_t(length);
    std::memcpy(dest + 1, name, std::size_t(length));
    reverse_words_if_little(dest, n);
    at += n;
  }
  for (std::int32_t i = 0; i < count; ++i) {
    // Where the count is unproven, the buffer doubles as lines arrive but stops at full, so a
    // large count with few lines behind it costs little memory.
    if (!room(at + pointBytes, std::min(full, std::max(at + pointBytes, 2 * long(buffer.size()))))) return -1;
    if (points) {
      std::int32_t x = 0, y = 0;
      if (!continuation_line(cursor, line, "fpnt") || !kw_fixed(cursor, "x", &x, 1, 0) ||
          !kw_fixed(cursor, "y", &y, 1, 0) || !assure_eol(cursor))
        return -1;
      put_word(buffer, at, std::uint32_t(x));
      put_word(buffer, at + 4, std::uint32_t(y));
      at += 8;
    } else {
      static const char* const kValues[] = {"x", "y", "c1x", "c1y", "c2x", "c2y"};
      std::int32_t record[7] = {};
      if (!continuation_line(cursor, line, "cpt") || !kw_long(cursor, "fl", &record[0], 1, 0)) return -1;
      for (int v = 0; v < 6; ++v)
        if (!kw_fixed(cursor, kValues[v], &record[v + 1], 1, 0)) return -1;
      if (!assure_eol(cursor)) return -1;
      std::memcpy(buffer.data() + at, record, sizeof record);
      at += kBez;
    }
  }
  // A buffer that grew is brought to full, which gives the same block size whether or not the
  // stream could tell how much text was left.
  if (!bare_line(cursor, line, "frisket_end_points") || (grew && !room(full, full))) return -1;
  for (std::int32_t i = 0; i < children; ++i) {
    if (long r = hole_line(cursor, line, "frisket_hole"); r < 0) return r;
    if (!continuation_line(cursor, line, "frisket")) return -1;
    put_word(buffer, offset + 12 + kWord * i, std::uint32_t(at));
    const long written = parseFrisket(cursor, line, buffer, at, depth + 1);
    if (written < 0) return written;
    at += written;
    if (long r = hole_line(cursor, line, "frisket_end_hole"); r < 0) return r;
  }
  if (!bare_line(cursor, line, "end_frisket")) return -1;
  return at - offset;
}

// Writes token 26 from a host-order block (as the parser or a reader holds it).
void writeToken(session_channel* channel, std::uint8_t const* block, long size, std::int16_t const bounds[4],
                std::int32_t feather, bool create_undo) {
  const token_header header{std::uint16_t(kTokenFrisketSelection),
                            std::uint16_t(create_undo ? kFrisketSelectionCreateUndo : 0),
                            std::uint32_t(kTokenHeaderSize + kPartsBeforeBlock + size)};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  token_put_to(channel, bounds, 8, kValueShorts);
  token_put_to(channel, &feather, 4, kValueLongs);
  for (long at = 0; at < size; at += kReadPiece)
    token_put_to(channel, block + at, std::int32_t(std::min(kReadPiece, size - at)), kValueLongs);
}

// Builds the whole block before the first byte of the token is written, so a syntax error leaves
// no partial token in the channel.
bool parseToken(session_channel* channel, char** cursor) {
  const bool create_undo = kw_optional(cursor, "create_undo");
  std::int16_t bounds[4] = {};
  static const char* const kSides[] = {"top", "left", "bottom", "right"};
  for (int i = 0; i < 4; ++i)
    if (!kw_short(cursor, kSides[i], &bounds[i], -32767, 32767)) return false;
  std::int32_t count = 0, feather = 0;
  if (!kw_long_within(cursor, "count", &count, 0, 32767) ||
      !kw_fixed(cursor, "feather", &feather, 0.0, 50.0) || !assure_eol(cursor))
    return false;
  std::vector<std::uint8_t> buffer;
  try {
    // Tag, count and offset table come first: with two paths the first one starts at byte 16. A
    // count of 32767 needs 131076 bytes for these alone, more than the usual starting size.
    buffer.assign(std::size_t(std::max<long>(kParseBuffer, 8 + kWord * count)), 0);
  } catch (...) {
    set_script_parse_error(kErrorNoMemory);
    return false;
  }
  put_word(buffer, 0, kPackedFrisketTag);
  put_word(buffer, 4, std::uint32_t(count));
  long at = 8 + kWord * count;
  char line[kScriptLineBuffer];
  for (std::int32_t i = 0; i < count; ++i) {
    if (!continuation_line(cursor, line, "frisket")) return false;
    put_word(buffer, 8 + kWord * i, std::uint32_t(at));
    const long written = parseFrisket(cursor, line, buffer, at, 0);
    if (written < 0) return false;
    at += written;
  }
  if (!bare_line(cursor, line, "frisket_selection_end")) return false;
  // The whole buffer goes out, including the zero bytes behind the last path. Its size stays a
  // multiple of four, which readParts demands.
  writeToken(channel, buffer.data(), long(buffer.size()), bounds, feather, create_undo);
  return true;
}

// The token's parts behind its header.
struct TokenParts {
  std::int16_t bounds[4] = {};
  std::int32_t feather = 0;
  PlayedBlock block;
  long size = 0;
  std::uint8_t const* data() const { return block.get(); }
};
enum class PartsRead { kRead, kDamaged, kNoMemory };
// Loads the parts that follow an already read header. The length must cover the fixed parts and at
// least the tag and count words, because later code reads those two without a further check, and
// it must come to whole words. Running out of memory is reported apart from damage so that
// playToken can stop the playback.
PartsRead readParts(session_channel* channel, token_header const& header, TokenParts& parts) {
  if (header.length < kTokenHeaderSize + kPartsBeforeBlock + 8 || header.length % kWord)
    return PartsRead::kDamaged;
  if (session_get_bytes(channel, parts.bounds, 8, kValueShorts) != kReadOk ||
      session_get_bytes(channel, &parts.feather, 4, kValueLongs) != kReadOk)
    return PartsRead::kDamaged;
  parts.size = long(header.length - kTokenHeaderSize - kPartsBeforeBlock);
  if (!RIP_memory_prep((unsigned long long)(parts.size) + kPlaybackHeadroom)) return PartsRead::kNoMemory;
  parts.block.reset(static_cast<std::uint8_t*>(take_selection_memory(std::size_t(parts.size))));
  if (!parts.block) return PartsRead::kNoMemory;
  for (long at = 0; at < parts.size; at += kReadPiece)
    if (session_get_bytes(channel, parts.block.get() + at,
                          std::int32_t(std::min(kReadPiece, parts.size - at)), kValueLongs) != kReadOk)
      return PartsRead::kDamaged;
  return packed_word_at(parts.data(), 0) == kPackedFrisketTag ? PartsRead::kRead : PartsRead::kDamaged;
}

// Out of memory while playing: the user is told and the playback stops.
bool stopForMemory() {
  host_stop_alert(kAlertOutOfMemory);
  playback_globals().aborted = true;
  return false;
}

bool printToken(token_header const& header, TokenParts const& parts) {
  std::uint8_t const* block = parts.data();
  const long size = parts.size;
  const long count = long(packed_word_at(block, 4));
  if (count < 0 || 8 + kWord * count > size) return false;
  out(format(
      "%s top %d left %d bottom %d right %d count %ld feather %7.2f\n",
      (header.second & kFrisketSelectionCreateUndo) ? "frisket_selection create_undo" : "frisket_selection",
      parts.bounds[0], parts.bounds[1], parts.bounds[2], parts.bounds[3], count,
      fixed(std::uint32_t(parts.feather))));
  for (long i = 0; i < count; ++i)
    if (!printFrisket(block, size, long(packed_word_at(block, 8 + kWord * i)), 0)) return false;
  out("frisket_selection_end\n");
  return true;
}

}  // namespace

void render_played_selection(canvas* doc, Rect bounds) {
  Rect changed = bounds;
  render_frisket_queue(doc, &doc->friskets, &changed);
  doc->selection_rendered = 1;
  doc->mask_selection = 0;
  doc->selection_active = 1;
  doc->selection_marquee_flag = 1;
  doc->changed = true;
  doc->Invalidate();
}

namespace {

// Subtracting paths go behind the others so that they are drawn last.
void moveInvertedBehind(queue* q) {
  // Collected first and moved afterwards, since moving an entry during the walk would change the
  // prev link the loop follows. With a minus marking inverted paths, the queue A, -B, C, -D
  // becomes A, C, -D, -B.
  std::vector<queue*> inverted;
  for (queue* e = q->prev; e != q; e = e->prev)
    if (static_cast<frisket*>(e)->flags & kFrisketInverted) inverted.push_back(e);
  for (queue* e : inverted) {
    remqueue(e);
    insqueue(q->prev, e);
  }
}

// Replaces the document's paths with those of the token. The order matters: the undo step is saved
// before clear_selection removes the old paths, and paths and bounds are mapped before rendering
// uses them.
bool playToken(session_channel* channel, token_header header, playback_state* state) {
  canvas* doc = canvas::main_buffer;
  if (!doc) {
    // Without a document the parts are passed over, so the channel stands at the next token.
    skip_token(channel, &header);
    return false;
  }
  TokenParts parts;
  for (;;) {
    if (const PartsRead read = readParts(channel, header, parts); read != PartsRead::kRead)
      return read == PartsRead::kNoMemory ? stopForMemory() : false;
    // Of a run of selection tokens only the last one counts.
    const std::int32_t before = get_session_offset(channel);
    token_header next;
    const int read = session_get_bytes(channel, &next, sizeof next, kValueHeader);
    if (read == kReadInvalid) return false;
    if (read == kReadOk && next.token == kTokenFrisketSelection) {
      if (playback_globals().aborted) return false;
      // The last header of the run also decides on the undo step; the block held so far is
      // released before the next one is loaded.
      header = next;
      parts = TokenParts{};
      continue;
    }
    session_address(channel, before);
    break;
  }
  doc->feathered = parts.feather > 0 ? 1 : 0;
  doc->feather = parts.feather;
  // Another feather than the one shown: the path state starts afresh for this document.
  if (parts.feather != feather_radius) frisket_new_file();
  if (header.second & kFrisketSelectionCreateUndo) save_frisket_only_undo(doc, kSelectionUndoText);
  const bool versioned = playback_script_version() != 0;
  // With a script version the block is recorded again just as it was read, before any mapping.
  // Without one, the recording at the end packs the document's paths as mapped and reordered. Both
  // go out without the undo flag.
  if (versioned) writeToken(nullptr, parts.data(), parts.size, parts.bounds, parts.feather, false);
  clear_selection(doc);
  char** handle = FullNewHandle(parts.size);
  if (!handle) return stopForMemory();
  std::memcpy(*handle, parts.data(), std::size_t(parts.size));
  const int unpacked = unpack_frisket_queue(&doc->friskets, handle, true, nullptr);
  FullDisposeHandle(handle);
  if (!unpacked) return false;
  Rect bounds{parts.bounds[0], parts.bounds[1], parts.bounds[2], parts.bounds[3]};
  // Paths, their bounds, the token's rectangle and the feather are all mapped together so that
  // they keep fitting each other. The feather is 16.16 and the product is formed in 64 bits: 2.0
  // (131072) at a scale of 1.5 (98304) gives 196608, which is 3.0.
  if (state && state->map_coordinates) {
    xform_frisket_queue(state, &doc->friskets);
    frisket_bounds_queue(&doc->friskets, false);
    xform_Rect(state, parts.bounds);
    bounds = Rect{parts.bounds[0], parts.bounds[1], parts.bounds[2], parts.bounds[3]};
    doc->feather = std::int32_t((std::int64_t(doc->feather) * state->scale_x) >> 16);
  }
  if (!versioned) moveInvertedBehind(&doc->friskets);
  render_played_selection(doc, bounds);
  if (!versioned) rec_frisket_selection(false);
  fri_reset(true);
  return true;
}

}  // namespace

void PlayedBlockFree::operator()(std::uint8_t* block) const { give_selection_memory(block); }

// Copying the bytes allows any position, aligned or not. There is no range check here, so the
// position has to be compared with the block size before the call.
std::uint32_t packed_word_at(std::uint8_t const* block, long at) {
  std::uint32_t v;
  std::memcpy(&v, block + at, sizeof v);
  return v;
}

bool unpack_frisket_to_text(std::uint8_t const* block, long size, long offset) {
  return printFrisket(block, size, offset, 0);
}

long parse_a_frisket(char** cursor, char* line, std::vector<std::uint8_t>& buffer, long offset) {
  return parseFrisket(cursor, line, buffer, offset, 0);
}

// Modes that work on an existing token fail without a header, while a mode not handled here counts
// as success. In play mode the text argument carries the playback state, which playback_of takes
// out of it.
bool proc_frisket_selection(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenFrisketSelection, proc_frisket_selection);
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
      if (!header) return false;
      // The position is taken before readParts moves the channel on: the feather word stands 8
      // bytes further, right behind the bounds.
      add_sl_slider_fixed(kFeatherLabel, get_session_offset(channel) + 8, 0, 1000L << 16, 1L << 16, 0);
      TokenParts parts;
      return readParts(channel, *header, parts) == PartsRead::kRead;
    }
    default:
      return true;
  }
}
