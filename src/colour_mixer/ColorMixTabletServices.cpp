/*
 * Turns queued pen packets into mixer samples and falls back to the mouse position when the
 * spooler has none. Both entry points set the port through a hook before they read, and their
 * result tells the caller which source answered. With no hook installed, the mouse reads as (0, 0)
 * and the clock as 0.
 */
#include "colour_mixer/ColorMixTabletServices.h"

#include "colour_mixer/ColorMixHooks.h"
#include "strokes/Spooler.h"

namespace {

struct Packet {
  long x, y, pressure, time, tilt, bearing, wheel, rotation;
};

bool next_packet(Packet& p) {
  return CSpooler::getInstance()->dragEvent(&p.x, &p.y, &p.pressure, &p.time, &p.tilt, &p.bearing, &p.wheel,
                                            &p.rotation);
}

// A packet's 16.16 screen position made local to the view's window.
void take_position(const ColorMixView& view, const Packet& p, CColorMixTabletPoint& s) {
  // The origin is shifted to 16.16 before the subtraction so that the pen's fraction survives:
  // 6586368 (100.5) with origin 40 gives 60.5.
  s.x = float(p.x - (long(view.global_origin.h) << 16)) / 65536.0f;
  s.y = float(p.y - (long(view.global_origin.v) << 16)) / 65536.0f;
}

Point mouse(const ColorMixView& view) {
  auto f = color_mix_hooks().mouse_location;
  return f ? f(view) : Point{0, 0};
}

long ticks() {
  auto f = color_mix_hooks().ticks;
  return f ? f() : 0;
}

void set_port(const ColorMixView& view) {
  if (auto f = color_mix_hooks().set_port) f(view);
}

}  // namespace

bool CColorMixTabletServices::GetPoint(const ColorMixView& view, CColorMixTabletPoint& s) const {
  set_port(view);
  if (Packet p{}; next_packet(p)) {
    take_position(view, p, s);
    s.pressure = float(p.pressure) / 65536.0f;
    return false;
  }
  const Point m = mouse(view);
  s = CColorMixTabletPoint(m.h, m.v, 0, 0, 0);
  return true;
}

bool CColorMixTabletServices::GetLatestPoint(const ColorMixView& view, CColorMixTabletPoint& s) const {
  set_port(view);
  const long start = ticks();
  Packet p{}, latest{};
  bool any = false;
  while (next_packet(p)) {
    latest = p, any = true;
    // Tested after the read, so a waiting packet is taken however late it is. Without a ticks hook
    // the difference stays 0 and only an empty queue ends the loop.
    if (ticks() - start > 2) break;
  }
  if (any) {
    take_position(view, latest, s);
    s.pressure = float(latest.pressure) / 65536.0f;
    s.tilt = float(latest.tilt) / 65536.0f;
    s.bearing = float(latest.bearing) / 65536.0f;
    return false;
  }
  const Point first = mouse(view);
  Point m = first;
  while (color_mix_hooks().ticks && ticks() - start < 2) {
    m = mouse(view);
    if (m.h == first.h || m.v == first.v) break;
  }
  s = CColorMixTabletPoint(m.h, m.v, 0, 0, 0);
  return true;
}
