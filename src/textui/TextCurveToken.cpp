/*
 * Turns a text layer's curve into a script token and back, in three forms that meet in
 * CurveValues: the text object's packed big-endian block, the token in a session channel and the
 * lines of script text. Recording goes from FromPacked to Write, playing from ReadValues to
 * ToPacked, printing from ReadValues to Printed, and parsing from Parse to Write. The order and
 * kinds of the values in Write and ReadValues must match exactly. proc_text_curve_change picks the
 * path by its mode.
 */
#include "textui/TextCurveToken.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "base/BigEndian.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoFrame.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenStream.h"
#include "text/TextObject.h"
#include "textui/TextSettings.h"

namespace {

constexpr const char* kKeyword = "text_curve_change";
constexpr const char* kSegmentWord = "control_point_1";
constexpr int32_t kHeaderBytes = 8;
constexpr int32_t kPackedHead = 12;
constexpr int32_t kPackedSegment = 28;

// One segment packs into 28 bytes: six 4-byte floats and the 4-byte kind.
struct Segment {
  float v[6] = {};  // wing1 x, y, wing2 x, y, anchor x, y
  int32_t kind = 0;
};

// The token's values as numbers.
struct CurveValues {
  float origin[2] = {};
  int32_t size = 0;  // 12 + 28 n
  float angle = 0, centering = 0;
  std::vector<Segment> segments;
};

// Copies the bits as they are; a cast would convert the number instead.
float FloatOf(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}
uint32_t BitsOf(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  return bits;
}

// The values of a packed path as the text object writes it (big-endian).
bool FromPacked(text_curve_parameters const& p, CurveValues& v) {
  if (!p.packed || p.size < kPackedHead) return false;
  auto const* at = reinterpret_cast<uint8_t const*>(p.packed);
  const uint32_t n = platform::loadBE32(at);
  // The count must agree with the block's size: 2 segments need 12 + 56 = 68 bytes. The division
  // is tried first, so the product is worked out for a count already bounded by the size.
  if (long(n) != (p.size - kPackedHead) / kPackedSegment || p.size != kPackedHead + kPackedSegment * long(n))
    return false;
  v.origin[0] = p.centre_x;
  v.origin[1] = p.centre_y;
  v.size = int32_t(p.size);
  v.angle = FloatOf(platform::loadBE32(at + 4));
  v.centering = FloatOf(platform::loadBE32(at + 8));
  v.segments.resize(n);
  at += kPackedHead;
  for (Segment& s : v.segments) {
    for (float& f : s.v) {
      f = FloatOf(platform::loadBE32(at));
      at += 4;
    }
    s.kind = int32_t(platform::loadBE32(at));
    at += 4;
  }
  return true;
}

// The packed path of the values, for the text object to read.
bool ToPacked(CurveValues const& v, text_curve_parameters& p) {
  // Without memory it returns false and leaves p's size and centre untouched.
  p.packed = new (std::nothrow) char[size_t(v.size)];
  if (!p.packed) return false;
  p.size = v.size;
  p.centre_x = v.origin[0];
  p.centre_y = v.origin[1];
  auto* at = reinterpret_cast<uint8_t*>(p.packed);
  platform::storeBE32(at, uint32_t(v.segments.size()));
  platform::storeBE32(at + 4, BitsOf(v.angle));
  platform::storeBE32(at + 8, BitsOf(v.centering));
  at += kPackedHead;
  for (Segment const& s : v.segments) {
    for (float f : s.v) {
      platform::storeBE32(at, BitsOf(f));
      at += 4;
    }
    platform::storeBE32(at, uint32_t(s.kind));
    at += 4;
  }
  return true;
}

void Write(session_channel* channel, CurveValues& v) {
  auto put = [channel](const void* data, int32_t size, short kind) {
    if (channel) token_put_inner(channel, data, size, kind);
    else token_put(data, size, kind);
  };
  // The length covers the header, the origin and size field (12 bytes) and the packed part: 2
  // segments give 8 + 12 + 68 = 88.
  const token_header header{kTextCurveToken, 0, uint32_t(kHeaderBytes + 12 + v.size)};
  put(&header, sizeof header, kValueHeader);
  put(v.origin, 8, kValueLongs4);
  put(&v.size, 4, kValueLongs);
  const int32_t n = int32_t(v.segments.size());
  put(&n, 4, kValueLongs);
  put(&v.angle, 4, kValueLongs4);
  put(&v.centering, 4, kValueLongs4);
  for (Segment& s : v.segments) {
    put(s.v, 24, kValueLongs4);
    put(&s.kind, 4, kValueLongs);
  }
}

void Record(session_channel* channel, text_cruiser* text) {
  if (!text || !text->text) return;
  text_curve_parameters p;
  save_text_curve_parameters(text, p);
  CurveValues v;
  // A path whose packed form does not check out writes no token at all.
  if (FromPacked(p, v)) Write(channel, v);
}

bool AllFinite(float const* f, int n) {
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(f[i])) return false;
  return true;
}

// Reads a token whose header was read, each value read into `list` first when it is given (the
// script list's elements). False when a read fails, the size is not 12 + 28 n, the token's length
// is not 20 + size, or a number is not finite -- none of which the writer or the text form makes.
template <typename List>
bool ReadValues(session_channel* channel, token_header const* header, CurveValues& v, List const& list) {
  auto get = [&](void* at, int32_t size, short kind, short label, bool isFloat) {
    // The element is listed before the read, because List takes the session offset as the place
    // where the value starts.
    list(label, isFloat);
    return session_get_bytes(channel, at, size, kind) == kReadOk;
  };
  int32_t n = 0;
  if (!get(&v.origin[0], 4, kValueLongs4, 322, true) || !get(&v.origin[1], 4, kValueLongs4, 323, true) ||
      !get(&v.size, 4, kValueLongs, 51, false) || !get(&n, 4, kValueLongs, 289, false))
    return false;
  // Checked before the resize, so a damaged count cannot ask for a huge vector. With n = 2 the
  // size must be 68 and the header's length 88.
  if (n < 0 || n > kTextCurveMaxSegments || v.size != kPackedHead + kPackedSegment * n || !header ||
      header->length != uint32_t(kHeaderBytes + 12 + v.size))
    return false;
  if (!get(&v.angle, 4, kValueLongs4, 251, true) || !get(&v.centering, 4, kValueLongs4, 380, true))
    return false;
  v.segments.resize(size_t(n));
  // In the order of Segment::v; the labels name the elements in the script list.
  static constexpr short kLabels[6] = {345, 346, 347, 348, 331, 332};
  for (Segment& s : v.segments) {
    for (int i = 0; i < 6; ++i)
      if (!get(&s.v[i], 4, kValueLongs4, kLabels[i], true)) return false;
    if (!get(&s.kind, 4, kValueLongs, 299, false)) return false;
    if (!AllFinite(s.v, 6)) return false;
  }
  // A NaN or infinity refuses the whole token before anything of it reaches the text.
  return AllFinite(v.origin, 2) && std::isfinite(v.angle) && std::isfinite(v.centering);
}

bool ReadValues(session_channel* channel, token_header const* header, CurveValues& v) {
  const bool ok = ReadValues(channel, header, v, [](short, bool) {});
  // A length under 8 cannot cover even the header, so such a token is not skipped.
  if (!ok && header && header->length >= kHeaderBytes) skip_token(channel, header);
  return ok;
}

std::string Printed(CurveValues const& v) {
  // Two decimals are printed, so 1.236 becomes 1.24 and text read back gives rounded values. Six
  // floats of the largest size take about 43 characters each and still fit in 512.
  char line[512];
  std::snprintf(line, sizeof line, "%s origin x %5.2f y %5.2f n_beziers %ld angle %5.2f centering %5.2f\n",
                kKeyword, double(v.origin[0]), double(v.origin[1]), long(v.segments.size()), double(v.angle),
                double(v.centering));
  std::string out = line;
  for (Segment const& s : v.segments) {
    std::snprintf(
        line, sizeof line,
        " control_point_1 x %5.2f y %5.2f control_point_2 x %5.2f y %5.2f end_point x %5.2f y %5.2f "
        "bezier_type %ld\n",
        double(s.v[0]), double(s.v[1]), double(s.v[2]), double(s.v[3]), double(s.v[4]), double(s.v[5]),
        long(s.kind));
    out += line;
  }
  return out;
}

bool ParsePair(char** cursor, const char* group, float* xy) {
  // A null group means the caller has already taken the group's word; continuation_line does so
  // for control_point_1.
  if (group && !kw_next(cursor, group)) return false;
  return kw_float(cursor, "x", &xy[0], 1, 0) && kw_float(cursor, "y", &xy[1], 1, 0);
}

bool Parse(session_channel* channel, char** cursor) {
  CurveValues v;
  int32_t n = 0;
  if (!ParsePair(cursor, "origin", v.origin) ||
      !kw_long_within(cursor, "n_beziers", &n, 0, kTextCurveMaxSegments) ||
      !kw_float(cursor, "angle", &v.angle, 1, 0) || !kw_float(cursor, "centering", &v.centering, 1, 0) ||
      !assure_eol(cursor))
    return false;
  v.segments.resize(size_t(n));
  char line[kScriptLineBuffer];
  for (Segment& s : v.segments) {
    if (!continuation_line(cursor, line, kSegmentWord)) return false;
    if (!ParsePair(cursor, nullptr, &s.v[0]) || !ParsePair(cursor, "control_point_2", &s.v[2]) ||
        !ParsePair(cursor, "end_point", &s.v[4]) || !kw_long(cursor, "bezier_type", &s.kind, 1, 0) ||
        !assure_eol(cursor))
      return false;
  }
  // Nothing is written until every line has parsed, so bad text leaves no partial token.
  v.size = kPackedHead + kPackedSegment * n;
  Write(channel, v);
  return true;
}

bool Play(session_channel* channel, token_header* header) {
  CurveValues v;
  if (!ReadValues(channel, header, v)) return false;
  text_curve_parameters p;
  if (!ToPacked(v, p)) return false;
  canvas* doc;
  text_cruiser* t;
  // The token has been read by now, so having no current text layer is no failure and the script
  // goes on.
  if (!text_layer_active(doc, t)) return true;
  swap_text_curve_parameters(t, p);
  text_object(t)->TotalUpdate();
  text_object(t)->RedrawFloater();
  // Recorded after the swap, because the token is made from the layer's present path.
  rec_text_curve_change(t);
  if (doc) doc->changed = true;
  host_mask_list_reset();
  host_flo_reset(false);
  host_menu_update();
  return true;
}

bool List(session_channel* channel, token_header* header) {
  CurveValues v;
  return ReadValues(channel, header, v, [channel](short label, bool isFloat) {
    const long offset = get_session_offset(channel);
    if (isFloat) add_sl_float(label, offset, 0, 0);
    else add_sl_long(label, offset, 0, 0);
  });
}

}  // namespace

void rec_text_curve_change(text_cruiser* text) { Record(nullptr, text); }

void rec_text_curve_change_direct(session_channel* channel, text_cruiser* text) {
  // Write takes a null channel as the call for token_put, which is how rec_text_curve_change
  // records, so a null one must stop here.
  if (channel) Record(channel, text);
}

// text is used when parsing and the header when reading; an unknown mode returns true.
bool proc_text_curve_change(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(short(kTextCurveToken), proc_text_curve_change);
      return true;
    case kHandlerParseText:
      return Parse(channel, text);
    case kHandlerPrintText: {
      CurveValues v;
      if (!ReadValues(channel, header, v)) return false;
      script_output(Printed(v).c_str());
      return true;
    }
    case kHandlerPlayBack:
      return Play(channel, header);
    case kHandlerEditorElement:
      return List(channel, header);
    default:
      return true;
  }
}
