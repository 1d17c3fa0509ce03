/*
 * Starts the brush system through the library's host hooks and derives simple facts from the
 * current variant in bdef. The slider report is a standalone formatter that touches no brush
 * state.
 */
#include "brushlibrary/BrushState.h"

#include <cstdint>
#include <cstdio>

#include "brushlibrary/BrushLibraryHooks.h"
#include "brushlibrary/BrushVariables.h"

bool brush_init() {
  const BrushLibraryHooks& host = brush_library_hooks();
  // The strokes start only after the engine has; a missing hook counts as a failure.
  if (!host.start_engine || !host.start_engine()) return false;
  return host.start_strokes && host.start_strokes();
}

float get_brush_area() {
  constexpr double kPi = 3.141592653589793;
  double r = bdef.radius;
  switch (bdef.profile) {
    case 1:
      r *= 0.25;
      break;
    case 2:
    case 3:
      r *= 0.5;
      break;
    case 4:
      r *= 0.75;
      break;
    default:
      break;
  }
  // Radius 10 with profile 2 and thinness 1 gives 5 * 5 * pi, about 78.5.
  return static_cast<float>(r * (r * kPi) * bdef.thinness);
}

short get_brush_profile() { return static_cast<short>(bdef.profile); }

void int_report_proc(long value, unsigned char* out, bool) {
  // Rounded half up; in 64 bits so the largest 16.16 value cannot overflow.
  const int64_t whole = (int64_t{static_cast<int32_t>(value)} + 32768) >> 16;
  char text[16];
  const int n = std::snprintf(text, sizeof text, "%d", static_cast<int>(whole));
  // The length byte goes first and no terminating zero is written. The longest text is "-32768",
  // so 16 characters suffice.
  out[0] = static_cast<unsigned char>(n);
  for (int i = 0; i < n; ++i) out[i + 1] = static_cast<unsigned char>(text[i]);
}
