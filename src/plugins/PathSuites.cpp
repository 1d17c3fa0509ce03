/*
 * Answers a plug-in's calls on a path by converting between its segment and style records and the
 * shape's point records, flags and packed pixels. Each table of function pointers is made by its
 * init function on first call and then kept. A path of n segments uses n + 1 point records: record
 * k holds an anchor and, in wing1, the control point after it; its wing2 is the control point
 * before segment k + 1; record n repeats record 0. So a path that grows needs room for one record
 * more than its count.
 */
#include "plugins/PathSuites.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "base/BigEndian.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/model/Cruiser.h"
#include "picture/model/Shape.h"
#include "plugins/PluginResults.h"
#include "plugins/PluginShellHooks.h"
#include "shapes/ShapePluginTouch.h"

namespace {

// The page height in 16.16. Both directions compute kPage - v, so they undo each other: 100.0 from
// the plug-in is stored as 692.0 and comes back as 100.0.
constexpr int32_t kPage = 792 << 16;
constexpr int32_t kOneFixed = 0x10000;
constexpr short kNoteKind = 8;

AIPathSuite*& gPathSuite() {
  static AIPathSuite* value = nullptr;
  return value;
}
AIPathStyleSuite*& gPathStyleSuite() {
  static AIPathStyleSuite* value = nullptr;
  return value;
}
AIPathStyle*& gDefaultPathStylePtr() {
  static AIPathStyle* value = nullptr;
  return value;
}

shape* PathOf(AIArtHandle art) { return static_cast<shape*>(art); }
bool IsGroupItem(AIArtHandle art) { return kind_of(art).group; }
bool IsShapeItem(AIArtHandle art) { return kind_of(art).shape_item; }

void Unimplemented(const char* name) {
  if (auto note = plugin_shell_hooks().unimplemented_note) note(name, kPluginNotImplemented);
}

// Room for `segments` + 1 records; false when memory ran out (the records are as they were).
bool MakeRoom(shape* s, size_t segments) {
  if (s->points.size() >= segments + 1) return true;
  try {
    s->points.resize(segments + 1);
  } catch (std::bad_alloc const&) {
    return false;
  }
  return true;
}

// Writes a length byte, then at most 255 bytes of text without a terminator: a name of 300 bytes
// gets length 255 and loses its last 45. out needs 256 bytes.
void SetName(unsigned char* out, TKVStringUTF8 const& name) {
  std::string const text = name.ToUTF8();
  size_t const length = std::min<size_t>(text.size(), 255);
  out[0] = uint8_t(length);
  std::memcpy(out + 1, text.data(), length);
}

// The record has no terminator, so the text is first copied by its length byte. Only a char
// pointer goes on, so a zero byte inside the name ends it.
TKVStringUTF8 NameFrom(unsigned char const* in) {
  return TKVStringUTF8(std::string(reinterpret_cast<char const*>(in + 1), in[0]).c_str());
}

int32_t GetSegmentCount(AIArtHandle art, int16_t* count) {
  if (!art || !count) return kPluginBadParameter;
  *count = PathOf(art)->point_count;
  return kPluginOK;
}

int32_t GetSegments(AIArtHandle art, int16_t first, int16_t count, AIPathSegment* out) {
  if (!art) return kPluginBadParameter;
  shape* s = PathOf(art);
  if (first < 0 || count < 0 || first + count > s->point_count) return kPluginBadSegment;
  if (count == 0) return kPluginOK;
  if (!out || s->points.size() < size_t(s->point_count)) return kPluginBadParameter;
  bool const took = lock_shape(s);
  // The control point before an anchor sits in wing2 of the preceding record, so a read that
  // starts at segment 3 first looks at record 2.
  control_point const* previous = first > 0 ? &s->points[size_t(first - 1)] : nullptr;
  for (int i = first; i < first + count; ++i, ++out) {
    control_point const& r = s->points[size_t(i)];
    out->corner = (r.flags & kCornerPoint) ? 1 : 0;
    out->p[0] = r.anchor[0];
    out->p[1] = kPage - r.anchor[1];
    out->out[0] = r.wing1[0];
    out->out[1] = kPage - r.wing1[1];
    // Segment 0 has no record before it. A closed path takes wing2 of the last segment, the far
    // end of the closing curve; an open path has no such curve, so the anchor itself is given.
    int32_t const* in = previous            ? previous->wing2
                        : s->is_open_path() ? r.anchor
                                            : s->points[size_t(s->point_count - 1)].wing2;
    out->in[0] = in[0];
    out->in[1] = kPage - in[1];
    previous = &r;
  }
  unlock_shape(s, took);
  return kPluginOK;
}

int32_t SetSegments(AIArtHandle art, int16_t first, int16_t count, AIPathSegment const* in) {
  if (!art) return kPluginBadParameter;
  // Summed in 32 bits and tested before the signs: first 8000 passes with count 191 and gives
  // kPluginBadSegment with 192. The limit also keeps end within int16_t.
  if (int32_t(first) + count > kMaxSegmentsWritten) return kPluginBadSegment;
  if (first < 0 || count < 0) return kPluginBadParameter;
  if (count == 0) return kPluginOK;
  if (!in) return kPluginBadParameter;
  shape* s = PathOf(art);
  int const end = first + count;
  if (!MakeRoom(s, size_t(end))) return kPluginNoMemory;
  bool const grew = end > s->point_count;
  if (grew) s->point_count = int16_t(end);
  int const n = s->point_count;
  bool const took = lock_shape(s);
  // A grown path's new records start with their last control point on their first; the
  // in-controls written below then win, so a closed path keeps segment 0's in the last record
  // even when the last record is written in the same call.
  if (grew)
    for (int k = first; k < end; ++k) {
      s->points[size_t(k)].wing2[0] = in[k - first].out[0];
      s->points[size_t(k)].wing2[1] = kPage - in[k - first].out[1];
    }
  for (int k = first; k < end; ++k, ++in) {
    control_point& r = s->points[size_t(k)];
    if (in->corner) r.flags |= kCornerPoint;
    else r.flags &= ~kCornerPoint;
    r.anchor[0] = in->p[0];
    r.anchor[1] = kPage - in->p[1];
    r.wing1[0] = in->out[0];
    r.wing1[1] = kPage - in->out[1];
    int32_t* before = nullptr;
    // The in-control goes into the preceding record. For segment 0 that is record n - 1, even on
    // an open path, where GetSegments answers with the anchor instead.
    if (k > 0) before = s->points[size_t(k - 1)].wing2;
    else if (n > 1 && k != n - 1) before = s->points[size_t(n - 1)].wing2;
    if (before) {
      before[0] = in->in[0];
      before[1] = kPage - in->in[1];
    }
    r.flags = (r.flags & ~kSegmentKindMask) | kSegmentBezier;
  }
  // Copied after the loop because record 0 may have just changed and a grown path has its closing
  // record in a new place. With 4 segments, record 4 gets the copy.
  s->points[size_t(n)] = s->points[0];
  unlock_shape(s, took);
  plugin_touched_art(s, true, true, false, false);
  return kPluginOK;
}

int32_t GetClosed(AIArtHandle art, bool* closed) {
  if (!art || !closed) return kPluginBadParameter;
  *closed = !PathOf(art)->is_open_path();
  return kPluginOK;
}

int32_t GetGuide(AIArtHandle, bool*) {
  Unimplemented("kdwGetPathGuide");
  return kPluginOK;
}
int32_t SetGuide(AIArtHandle, bool) {
  Unimplemented("kdwSetPathGuide");
  return kPluginOK;
}
int32_t GetSegmentSelected(AIArtHandle, int16_t, int16_t*) {
  Unimplemented("kdwGetPathSegmentSelected");
  return kPluginOK;
}
int32_t ReverseSegments(AIArtHandle) {
  Unimplemented("kdwReversePathSegments");
  return kPluginOK;
}

int32_t GetStyle(AIArtHandle art, AIPathStyle* out) {
  if (!art || !out) return kPluginBadParameter;
  // The default style goes in first, so fields the shape does not supply, such as dashes, line cap
  // and the colour of an absent fill, still hold defined values.
  kdwGetDefaultPathStyle(out);
  SetName(out->name, art->name);
  // Groups and art that is not a shape have a name and nothing more.
  if (IsGroupItem(art) || !IsShapeItem(art)) return kPluginOK;
  shape* s = PathOf(art);
  out->fill_paint = s->filled() ? 1 : 0;
  if (s->filled()) {
    out->fill_overprint = 0;
    Pixel_to_AIColor(s->fill_color, &out->fill_color);
  }
  out->stroke_paint = s->stroked() ? 1 : 0;
  if (s->stroked()) {
    out->stroke_overprint = 0;
    Pixel_to_AIColor(s->stroke_color, &out->stroke_color);
    out->stroke_width = s->stroke_width;
    out->miter_limit = s->miter_limit;
  }
  out->clipping = 0;
  out->resolution = 300 << 16;
  return kPluginOK;
}

int32_t SetStyle(AIArtHandle art, AIPathStyle const* in) {
  if (!art || !in) return kPluginBadParameter;
  if (IsGroupItem(art) || !IsShapeItem(art)) {
    art->name = NameFrom(in->name);
    return kPluginOK;
  }
  shape* s = PathOf(art);
  if (in->fill_paint) {
    s->flags |= kCruiserFilled;
    s->fill_color = AIColor_to_Pixel(in->fill_color);
  } else {
    s->flags &= ~kCruiserFilled;
  }
  if (in->stroke_paint) {
    s->flags |= kCruiserStroked;
    s->stroke_width = in->stroke_width;
    s->miter_limit = in->miter_limit;
    s->stroke_color = AIColor_to_Pixel(in->stroke_color);
  } else {
    s->flags &= ~kCruiserStroked;
  }
  plugin_touched_art(s, false, true, false, false);
  return kPluginOK;
}

int32_t GetCurrentStyle(AIPathStyle* out) {
  kdwGetDefaultPathStyle(out);
  return kPluginOK;
}

// Turns 16.16 into 0 to 255, rounded to nearest: 1.0 gives 255, and 0.5 gives (32768 * 255 +
// 32768) >> 16 = 128.
int16_t Byte(int32_t v) { return int16_t((int32_t(int64_t(v) * 255) + 0x8000) >> 16); }

}  // namespace

int32_t kdwSetPathSegmentCount(AIArtHandle art, int16_t count) {
  if (!art) return kPluginBadParameter;
  if (count < 0 || count > kMaxSegmentCount) return kPluginBadSegment;
  shape* s = PathOf(art);
  if (count > s->point_count) {
    // Without the records the count would send every reader past them.
    if (!MakeRoom(s, size_t(count))) return kPluginNoMemory;
  } else if (count < s->point_count) {
    plugin_touched_art(s, true, true, false, false);
  }
  // Shortening lowers the count and does not cut the vector here, so MakeRoom may find old records
  // still in place when the path grows again.
  s->point_count = count;
  return kPluginOK;
}

int32_t kdwSetPathClosed(AIArtHandle art, bool closed) {
  if (!art) return kPluginBadParameter;
  shape* s = PathOf(art);
  bool const took = lock_shape(s);
  size_t const n = size_t(std::max<int16_t>(s->point_count, 0));
  if (closed) {
    s->flags &= ~kShapeOpen;
    // The kind bits are cleared in the record where the outline ends. With 4 segments that is
    // record 4, the closing copy, on a closed path and record 3 on an open one. The size tests
    // skip a record that does not exist.
    if (s->points.size() > n) s->points[n].flags &= ~kSegmentKindMask;
  } else {
    s->flags |= kShapeOpen;
    if (n >= 2 && s->points.size() >= n) s->points[n - 1].flags &= ~kSegmentKindMask;
  }
  unlock_shape(s, took);
  return kPluginOK;
}

int32_t kdwGetDefaultPathStyle(AIPathStyle* out) {
  if (!out) return kPluginBadParameter;
  if (!gDefaultPathStylePtr()) {
    auto* d = new (std::nothrow) AIPathStyle{};
    if (!d) return kPluginNoMemory;
    d->fill_paint = 1;
    d->stroke_paint = 0;
    d->fill_color.kind = kFourColor;
    d->fill_color.c.f = {kOneFixed, kOneFixed, kOneFixed, kOneFixed};
    d->stroke_color.kind = kFourColor;
    d->stroke_color.c.f = {kOneFixed, kOneFixed, kOneFixed, kOneFixed};
    d->stroke_width = kOneFixed;
    d->dash_count = 0;
    d->line_cap = 0;
    d->line_join = 0;
    d->miter_limit = 4 * kOneFixed;
    d->clipping = 0;
    d->resolution = 300 << 16;
    d->name[0] = 0;
    gDefaultPathStylePtr() = d;
  }
  std::memcpy(out, gDefaultPathStylePtr(), sizeof *out);
  return kPluginOK;
}

// Each colour byte becomes its complement as 16.16 ink: 0 gives 1.0, 255 gives 0, and 127 gives
// 128 * 65536 / 255 = 32896. Byte's rounding absorbs the fraction lost in the division, so
// AIColor_to_Pixel returns the same three bytes; the pixel's top byte is dropped.
void Pixel_to_AIColor(uint32_t pixel, AIColor* color) {
  if (!color) return;
  auto part = [](uint32_t byte) { return int32_t((255 - int32_t(byte)) * 65536 / 255); };
  color->kind = kFourColor;
  color->c.f.cyan = part((pixel >> 16) & 0xFF);
  color->c.f.magenta = part((pixel >> 8) & 0xFF);
  color->c.f.yellow = part(pixel & 0xFF);
  color->c.f.black = 0;
}

// Black is added to each ink and the sum taken from 255. Cyan 100 with black 50 gives 105; with
// black 200 the sum passes 255 and gives 0.
uint32_t make_RGB_pixel_from_CMYK(int16_t c, int16_t m, int16_t y, int16_t k) {
  k = std::clamp<int16_t>(k, 0, 255);
  auto channel = [k](int16_t v) -> uint32_t {
    int16_t const s = int16_t(k + v);
    return s < 0 ? 255u : s > 255 ? 0u : uint32_t(255 - s);
  };
  return channel(c) << 16 | channel(m) << 8 | channel(y);
}

uint32_t AIColor_to_Pixel(AIColor const& color) {
  if (color.kind == kFourColor)
    return make_RGB_pixel_from_CMYK(Byte(color.c.f.cyan), Byte(color.c.f.magenta), Byte(color.c.f.yellow),
                                    Byte(color.c.f.black));
  if (color.kind == kGrayColor) {
    int16_t const g = Byte(color.c.gray);
    return make_RGB_pixel_from_CMYK(g, g, g, 0);
  }
  if (auto alert = plugin_shell_hooks().plugin_alert)
    alert(kNoteKind, kPluginNotImplemented, " AIColor_to_Pixel() unimplemented case");
  return 0;
}

void* kdwPathInit() {
  if (gPathSuite()) return gPathSuite();
  // Filled by position, so the entries must stay in the order of AIPathSuite's members. When
  // memory runs out the slot stays null and the next call tries again.
  return gPathSuite() = new (std::nothrow) AIPathSuite{
             GetSegmentCount,    kdwSetPathSegmentCount, GetSegments, SetSegments,
             GetClosed,          kdwSetPathClosed,       GetGuide,    SetGuide,
             GetSegmentSelected, ReverseSegments,
         };
}

void* kdwPathStyleInit() {
  if (gPathStyleSuite()) return gPathStyleSuite();
  return gPathStyleSuite() = new (std::nothrow) AIPathStyleSuite{GetStyle, SetStyle, GetCurrentStyle};
}
