// "AI Path Suite" and "AI Path Style Suite": a path art's segments, closed state, fill and stroke,
// translated between the interface's records (16.16, y upward from a 792-point page) and the
// shape's point records and packed pixel colours.
#pragma once

#include <cstddef>
#include <cstdint>

#include "plugins/ArtSuites.h"

constexpr int16_t kMaxSegmentCount = 8190;     // through kdwSetPathSegmentCount
constexpr int32_t kMaxSegmentsWritten = 8191;  // first + count through kdwSetPathSegments

#pragma pack(push, 2)
struct AIPathSegment {
  int32_t p[2];    // anchor h, v
  int32_t in[2];   // the control point before the anchor
  int32_t out[2];  // the control point after it
  uint8_t corner;
  uint8_t pad;
};
static_assert(sizeof(AIPathSegment) == 26);

enum AIColorKind : uint8_t { kGrayColor = 0, kFourColor = 1 };
struct AIColor {
  uint8_t kind;
  uint8_t pad;
  union {
    int32_t gray;  // 0 white, 1.0 black
    struct {
      int32_t cyan, magenta, yellow, black;
    } f;
    uint8_t bytes[62];
  } c;
};
static_assert(sizeof(AIColor) == 64);

struct AIPathStyle {
  uint8_t fill_paint;
  uint8_t stroke_paint;
  AIColor fill_color;
  uint8_t fill_overprint;
  uint8_t pad1;
  AIColor stroke_color;
  uint8_t stroke_overprint;
  uint8_t pad2;
  int32_t stroke_width;
  int16_t dash_count;
  int32_t dash_offset;
  int32_t dash_array[6];
  uint8_t line_cap;
  uint8_t line_join;
  int32_t miter_limit;
  uint8_t clipping;
  uint8_t further;
  int32_t resolution;
  unsigned char name[256];  // length-prefixed
};
#pragma pack(pop)
static_assert(sizeof(AIPathStyle) == 436);
static_assert(offsetof(AIPathStyle, stroke_color) == 68 && offsetof(AIPathStyle, stroke_width) == 134);
static_assert(offsetof(AIPathStyle, line_cap) == 168 && offsetof(AIPathStyle, resolution) == 176);
static_assert(offsetof(AIPathStyle, name) == 180);

struct AIPathSuite {
  int32_t (*kdwGetPathSegmentCount)(AIArtHandle art, int16_t* count);
  int32_t (*kdwSetPathSegmentCount)(AIArtHandle art, int16_t count);
  int32_t (*kdwGetPathSegments)(AIArtHandle art, int16_t first, int16_t count, AIPathSegment* out);
  int32_t (*kdwSetPathSegments)(AIArtHandle art, int16_t first, int16_t count, AIPathSegment const* in);
  int32_t (*kdwGetPathClosed)(AIArtHandle art, bool* closed);
  int32_t (*kdwSetPathClosed)(AIArtHandle art, bool closed);
  int32_t (*kdwGetPathGuide)(AIArtHandle art, bool* guide);
  int32_t (*kdwSetPathGuide)(AIArtHandle art, bool guide);
  int32_t (*kdwGetPathSegmentSelected)(AIArtHandle art, int16_t index, int16_t* selected);
  int32_t (*kdwReversePathSegments)(AIArtHandle art);
};

struct AIPathStyleSuite {
  int32_t (*kdwGetPathStyle)(AIArtHandle art, AIPathStyle* out);
  int32_t (*kdwSetPathStyle)(AIArtHandle art, AIPathStyle const* in);
  int32_t (*kdwGetCurrentPathStyle)(AIPathStyle* out);
};

int32_t kdwSetPathSegmentCount(AIArtHandle art, int16_t count);
int32_t kdwSetPathClosed(AIArtHandle art, bool closed);
int32_t kdwGetDefaultPathStyle(AIPathStyle* out);
void Pixel_to_AIColor(uint32_t pixel, AIColor* color);
uint32_t AIColor_to_Pixel(AIColor const& color);
uint32_t make_RGB_pixel_from_CMYK(int16_t c, int16_t m, int16_t y, int16_t k);

void* kdwPathInit();
void* kdwPathStyleInit();
