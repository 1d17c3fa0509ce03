/*
 * Turns layer transform commands into script tokens and back: free, commit and set transform,
 * place, and duplicate transform. Each proc_ handler serves one token and switches on a mode: it
 * registers itself, parses a text line into a stored token, or reads a stored token to print or
 * replay it. The rec_ functions record a live action through the same writers the parser uses,
 * passing a null channel where the parser passes its own. Writers, readers and text forms must
 * therefore keep one field order. The twelve transform words get theirs from a shared table, while
 * the flags, path and duplicate values are ordered by hand in each function.
 */
#include "transform_layers/TransformTokens.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "picture/model/Canvas.h"
#include "picture/model/LayerKinds.h"
#include "scripting/tokens/BareToken.h"
#include "scripting/Recorders.h"
#include "scripting/ScriptErrors.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/TokenStream.h"
#include "transform/StandardXform.h"
#include "transform_layers/ReferenceLayers.h"

namespace {

// The lengths are stated by hand, not computed from what is written, so a change to a writer's
// fields has to be matched here.
constexpr uint32_t kSetTransformLength = 60;
// Also used in reverse: proc_place subtracts it from a token's length to learn how many path bytes
// follow.
constexpr uint32_t kPlaceFixedLength = 60;
constexpr uint32_t kDuplicateTransformLength = 64;

// The twelve words in their stored order, with their keywords; the text forms print them four or
// six to a line, each line after the first behind its continuation keyword.
struct TransformField {
  char const* keyword;
  // A pointer to member, so that one table can drive storing, loading, printing and parsing.
  int32_t ref_trans::*word;
};
// The position in this table is the position in the stored token and in the text. Reordering
// entries would make existing tokens load into the wrong words.
constexpr TransformField kTransformFields[12] = {{"source_x", &ref_trans::source_x},
                                                 {"source_y", &ref_trans::source_y},
                                                 {"forwards_xx", &ref_trans::forwards_xx},
                                                 {"forwards_xy", &ref_trans::forwards_xy},
                                                 {"forwards_yx", &ref_trans::forwards_yx},
                                                 {"forwards_yy", &ref_trans::forwards_yy},
                                                 {"backwards_xx", &ref_trans::backwards_xx},
                                                 {"backwards_xy", &ref_trans::backwards_xy},
                                                 {"backwards_yx", &ref_trans::backwards_yx},
                                                 {"backwards_yy", &ref_trans::backwards_yy},
                                                 {"dest_x", &ref_trans::dest_x},
                                                 {"dest_y", &ref_trans::dest_y}};
// Where each text line's fields begin: line 1 holds fields 0-3, line 2 fields 4-7, line 3 8-11.
constexpr int kLineStarts[4] = {0, 4, 8, 12};

// Gathers the words through the table, so the stored order does not depend on how ref_trans lays
// out its members.
void put_transform(session_channel* channel, ref_trans const& t) {
  int32_t words[12];
  for (int i = 0; i < 12; ++i) words[i] = t.*kTransformFields[i].word;
  token_put_to(channel, words, sizeof words, kValueLongs);
}

// The words pass through a local array, so a failed read leaves the caller's transform untouched.
bool get_transform(session_channel* channel, ref_trans* t) {
  int32_t words[12];
  if (session_get_bytes(channel, words, sizeof words, kValueLongs) != kReadOk) return false;
  for (int i = 0; i < 12; ++i) t->*kTransformFields[i].word = words[i];
  return true;
}

// The order is header, two flags, transform; proc_set_transform reads the flags and the transform
// back in that same order.
void write_set_transform(session_channel* channel, ref_trans const& t, int16_t retain,
                         int16_t interpolation) {
  token_header const header{uint16_t(kTokenSetTransform), 0, kSetTransformLength};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  int16_t const flags[2] = {retain, interpolation};
  token_put_to(channel, flags, sizeof flags, kValueShorts);
  put_transform(channel, t);
}

// The path as stored: its length byte and characters, padded with one zero to an even count.
std::vector<uint8_t> padded_path(unsigned char const* path) {
  // The length byte counts towards the even total: a path of 5 characters takes 6 bytes and no
  // padding, one of 4 takes 5 and gets a zero. An empty path still takes 2 bytes, and the longest,
  // 255 characters, takes 256.
  std::vector<uint8_t> bytes(path, path + path[0] + 1);
  if (bytes.size() & 1) bytes.push_back(0);
  return bytes;
}

bool write_place(session_channel* channel, unsigned char const* path, ref_trans const& t, int16_t retain,
                 int16_t pyramid) {
  std::vector<uint8_t> const bytes = padded_path(path);
  // The length varies with the padded path: 5 characters give 60 + 6 = 66. The padding has to be
  // counted, since proc_place checks it when reading.
  token_header const header{uint16_t(kTokenPlace), 0, uint32_t(kPlaceFixedLength + bytes.size())};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  int16_t const flags[2] = {retain, pyramid};
  token_put_to(channel, flags, sizeof flags, kValueShorts);
  put_transform(channel, t);
  token_put_to(channel, bytes.data(), int32_t(bytes.size()), kValueBytes);
  return true;
}

// Scales are 16.16 fixed point, so the default 65536 means 1.0, while the offsets and angles are
// doubles. The member order matters because rec_set_duplicate_transform fills the struct by
// position.
struct DuplicateTransform {
  double h_offset = 0, v_offset = 0;
  int32_t h_scale = 65536, v_scale = 65536;
  double slant = 0, angle = 0;
};

// The scales sit between the offsets and the angles and are stored as longs, so the doubles cannot
// be written as a single run.
void write_duplicate_transform(session_channel* channel, DuplicateTransform const& d) {
  token_header const header{uint16_t(kTokenSetDuplicateTransform), 0, kDuplicateTransformLength};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  token_put_to(channel, &d.h_offset, sizeof(double), kValueExtended);
  token_put_to(channel, &d.v_offset, sizeof(double), kValueExtended);
  int32_t const scales[2] = {d.h_scale, d.v_scale};
  token_put_to(channel, scales, sizeof scales, kValueLongs);
  token_put_to(channel, &d.slant, sizeof(double), kValueExtended);
  token_put_to(channel, &d.angle, sizeof(double), kValueExtended);
}

// Stops at the first failed read, when some members may already be overwritten. A caller must not
// use the struct after a false result.
bool read_duplicate_transform(session_channel* channel, DuplicateTransform* d) {
  int32_t scales[2];
  if (session_get_bytes(channel, &d->h_offset, sizeof(double), kValueExtended) != kReadOk ||
      session_get_bytes(channel, &d->v_offset, sizeof(double), kValueExtended) != kReadOk ||
      session_get_bytes(channel, scales, sizeof scales, kValueLongs) != kReadOk ||
      session_get_bytes(channel, &d->slant, sizeof(double), kValueExtended) != kReadOk ||
      session_get_bytes(channel, &d->angle, sizeof(double), kValueExtended) != kReadOk)
    return false;
  d->h_scale = scales[0];
  d->v_scale = scales[1];
  return true;
}

// Each field brings its own leading space, so it can follow a keyword directly, and the newline
// closes the line. A word of 98304 prints as 1.50000. One fixed-point step is about 0.000015, so
// five decimals keep neighbouring values distinct.
void print_fields(ref_trans const& t, int line) {
  for (int i = kLineStarts[line]; i < kLineStarts[line + 1]; ++i) {
    char field[64];
    std::snprintf(field, sizeof field, " %s %8.5f", kTransformFields[i].keyword,
                  (t.*kTransformFields[i].word) / 65536.0);
    script_output(field);
  }
  script_output("\n");
}

// The fields of `line` (0 to 2) read into `t`; lines 1 and 2 begin with their continuation keyword.
bool parse_fields(char** text, ref_trans* t, int line, char const* continuation) {
  // A continuation line is read into this buffer and the cursor walks through it, so neither may
  // be used after the function returns. The first line has no continuation keyword and advances
  // the caller's own text pointer instead.
  char buffer[kScriptLineBuffer];
  char* cursor = nullptr;
  char** at = text;
  if (continuation) {
    if (!continuation_line(&cursor, buffer, continuation)) return false;
    at = &cursor;
  }
  for (int i = kLineStarts[line]; i < kLineStarts[line + 1]; ++i)
    if (!kw_fixed(at, kTransformFields[i].keyword, &(t->*kTransformFields[i].word), 1, 0)) return false;
  // Checked on whichever line was parsed, so leftover words after the last field make that line
  // fail.
  return assure_eol(at);
}

// The calls must run in this order, since each continuation line is taken as the next one of the
// script. A failure part way leaves the transform partly filled, and the callers then discard it.
bool parse_transform_lines(char** text, ref_trans* t, char const* second, char const* third) {
  return parse_fields(text, t, 0, nullptr) && parse_fields(text, t, 1, second) &&
         parse_fields(text, t, 2, third);
}

void play_free_transform() { floater_to_reference(); }
// Does nothing when no document is open.
void play_commit_transform() {
  if (canvas* doc = canvas::main_buffer) reference_to_floater(doc->current_layer);
}

constexpr BareToken kFreeTransformToken{"free_transform", uint16_t(kTokenFreeTransform), kNeedsDocument,
                                        "free_transform\n", play_free_transform};
constexpr BareToken kCommitTransformToken{"commit_transform", uint16_t(kTokenCommitTransform), kNeedsDocument,
                                          "commit_transform\n", play_commit_transform};

// Takes the transform by value because the source origin is replaced before use. It reports
// success even when nothing could be transformed, so a replay is not stopped by it.
bool play_set_transform(ref_trans t, int16_t retain, int16_t interpolation) {
  canvas* doc = canvas::main_buffer;
  // The cast yields null when the current picture is not a layer, and there is then nothing to
  // transform.
  auto* l = doc ? dynamic_cast<layer*>(doc->current_layer) : nullptr;
  if (!l) return true;
  // The layer's own origin: the transform then comes out as it was recorded on the same layer.
  t.source_x = l->reference_transform.source_x;
  t.source_y = l->reference_transform.source_y;
  // A replayed transform is recorded again, but only if it was actually applied.
  if (do_set_transform(&t, retain != 0, interpolation)) rec_set_transform(&t, retain != 0, interpolation);
  return true;
}

}  // namespace

void rec_free_transform() { rec_token(uint16_t(kTokenFreeTransform)); }
void rec_commit_transform() { rec_token(uint16_t(kTokenCommitTransform)); }

// The source origin is stored as zero because playback takes it from the layer that is current
// then. The work is done on a copy, so the caller's transform keeps its own origin.
void rec_set_transform(ref_trans const* t, bool retain_mask, short interpolation) {
  ref_trans recorded = *t;
  recorded.source_x = recorded.source_y = 0;
  write_set_transform(nullptr, recorded, retain_mask ? 1 : 0, interpolation);
}

// The path carries its length in its first byte. False is returned only for a null path.
bool rec_place(unsigned char const* path, ref_trans const* t, bool retain_mask, bool pyramid) {
  if (!path) return false;
  return write_place(nullptr, path, *t, retain_mask ? 1 : 0, pyramid ? 1 : 0);
}

void rec_set_duplicate_transform(double h_offset, double v_offset, int32_t h_scale, int32_t v_scale,
                                 double slant, double angle) {
  // The values are matched to the struct's members by position, so this list must follow their
  // declared order.
  write_duplicate_transform(nullptr, {h_offset, v_offset, h_scale, v_scale, slant, angle});
}

bool proc_free_transform(short mode, session_channel* channel, token_header*, char** text, bool) {
  // The handler passes itself along, so that the shared routine has the function to work with for
  // this token.
  return handle_bare_token(kFreeTransformToken, proc_free_transform, mode, channel, text);
}

bool proc_commit_transform(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_bare_token(kCommitTransformToken, proc_commit_transform, mode, channel, text);
}

bool proc_set_transform(short mode, session_channel* channel, token_header*, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("set_transform", proc_set_transform);
      register_token(kTokenSetTransform, proc_set_transform, short(kNeedsDocument));
      return true;
    case kHandlerParseText: {
      short retain = 0, interpolation = 0;
      ref_trans t;
      // The fields are read in the order the print branch writes them, and the two continuation
      // keywords must match the ones printed there, or printed scripts would no longer parse.
      if (!kw_short(text, "retain_mask", &retain, 0, 1) ||
          !kw_short(text, "interpolation", &interpolation, 1, 0) ||
          !parse_transform_lines(text, &t, "settransform2", "settransform3"))
        return false;
      // Without a channel the text is only checked: a valid line still returns true but stores
      // nothing.
      if (channel) write_set_transform(channel, t, retain, interpolation);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      int16_t flags[2];
      ref_trans t;
      // Printing, playback and the editor share this read, so a short or damaged token fails in
      // the same way for all three. For the editor nothing more is done than the read.
      if (session_get_bytes(channel, flags, sizeof flags, kValueShorts) != kReadOk ||
          !get_transform(channel, &t))
        return false;
      if (mode == kHandlerPlayBack) return play_set_transform(t, flags[0], flags[1]);
      if (mode == kHandlerPrintText) {
        char line[96];
        // No newline here, because print_fields continues the same line with the first four fields
        // and then ends it.
        std::snprintf(line, sizeof line, "set_transform retain_mask %d interpolation %d", flags[0], flags[1]);
        script_output(line);
        print_fields(t, 0);
        script_output("settransform2");
        print_fields(t, 1);
        script_output("settransform3");
        print_fields(t, 2);
      }
      return true;
    }
    // Modes this token has no use for count as handled.
    default:
      return true;
  }
}

bool proc_place(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("place", proc_place);
      register_token(kTokenPlace, proc_place, short(kNeedsDocument));
      return true;
    case kHandlerParseText: {
      // Zeroed in advance, with room for the length byte and 255 characters.
      unsigned char path[256] = {};
      short retain = 0, pyramid = 0;
      ref_trans t;
      if (!input_qstring(text, path) || !kw_short(text, "retain_mask", &retain, 0, 1) ||
          !kw_short(text, "pyramid", &pyramid, 1, 0) || !parse_transform_lines(text, &t, "place2", "place3"))
        return false;
      if (channel) write_place(channel, path, t, retain, pyramid);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      // The path must fill what the token holds beyond its fixed part: its length byte, its
      // characters and at most one byte of padding to an even count.
      if (!header || header->length < kPlaceFixedLength + 2 || header->length > kPlaceFixedLength + 256)
        return false;
      int16_t flags[2];
      ref_trans t;
      if (session_get_bytes(channel, flags, sizeof flags, kValueShorts) != kReadOk ||
          !get_transform(channel, &t))
        return false;
      // The length test above keeps this between 2 and 256, so the subtraction cannot wrap and the
      // read cannot run past the path buffer.
      uint32_t const stored = header->length - kPlaceFixedLength;
      unsigned char path[256] = {};
      if (session_get_bytes(channel, path, int32_t(stored), kValueBytes) != kReadOk) return false;
      // Rebuilds the padded size from the path's own length byte and compares it with what the
      // token held. Six stored bytes fit a path of 4 or 5 characters; a length byte of 3 would
      // need 4 bytes and one of 6 would need 8, so both are refused.
      if (padded_path(path).size() != stored) return false;
      if (mode == kHandlerPrintText) {
        char line[400];
        // The precision comes from the length byte because the path need not end in a zero. Even
        // 255 characters plus the surrounding words and two flags fit within the 400 bytes.
        std::snprintf(line, sizeof line, "place \"%.*s\" retain_mask %d pyramid %d", int(path[0]), path + 1,
                      flags[0], flags[1]);
        script_output(line);
        print_fields(t, 0);
        script_output("place2");
        print_fields(t, 1);
        script_output("place3");
        print_fields(t, 2);
      } else if (mode == kHandlerPlayBack) {
        // A file that is gone or unreadable places nothing; the script goes on.
        playback_place(path, &t, flags[0] != 0, flags[1] != 0);
      }
      return true;
    }
    default:
      return true;
  }
}

bool proc_set_duplicate_transform(short mode, session_channel* channel, token_header*, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("set_duplicate_transform", proc_set_duplicate_transform);
      register_token(kTokenSetDuplicateTransform, proc_set_duplicate_transform, short(kNeedsDocument));
      return true;
    case kHandlerParseText: {
      DuplicateTransform d;
      // The whole token fits on one text line, so there are no continuation keywords, and the
      // order is that of the print format below.
      if (!kw_double(text, "h_offset", &d.h_offset, 1, 0) ||
          !kw_double(text, "v_offset", &d.v_offset, 1, 0) ||
          !kw_fixed(text, "h_scale", &d.h_scale, 0.01, 10.0) ||
          !kw_fixed(text, "v_scale", &d.v_scale, 0.01, 10.0) ||
          !kw_double(text, "slant", &d.slant, -90, 90) || !kw_double(text, "angle", &d.angle, -360, 360) ||
          !assure_eol(text))
        return false;
      if (channel) write_duplicate_transform(channel, d);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      DuplicateTransform d;
      // The token has to be read completely before it is printed or replayed, as a partly filled
      // struct would mix stored values with defaults.
      if (!read_duplicate_transform(channel, &d)) return false;
      if (mode == kHandlerPrintText) {
        char line[200];
        // The scales are divided back to plain numbers, so a stored 98304 prints as 1.500.
        std::snprintf(
            line, sizeof line,
            "set_duplicate_transform h_offset %4.2f v_offset %4.2f h_scale %8.3f v_scale %8.3f slant %4.2f "
            "angle %4.2f\n",
            d.h_offset, d.v_offset, d.h_scale / 65536.0, d.v_scale / 65536.0, d.slant, d.angle);
        script_output(line);
      } else if (mode == kHandlerPlayBack) {
        // A right-angle slant has no transform (its cosine is 0): refused whatever follows.
        if (!std::isfinite(d.slant) || std::fabs(d.slant) >= 90) {
          // The limits in the text parser do not cover values read from a stored token, so the
          // slant is tested again here. The separate finiteness test is needed because NaN
          // compares false with 90 and would otherwise get through.
          show_scripting_error(kScriptErrorRightAngleSlant);
          return false;
        }
        // The values are applied first and then recorded again with a null channel, as
        // rec_set_duplicate_transform does. A refused slant returns earlier, so it is neither
        // applied nor recorded.
        set_dup_transform(d.h_offset, d.v_offset, d.h_scale, d.v_scale, d.slant, d.angle);
        write_duplicate_transform(nullptr, d);
      }
      // The list editor (labels 172, 173, 372, 373, 371 and 264 of list 24) reads the values once
      // it exists.
      return true;
    }
    default:
      return true;
  }
}
