/*
 * Converts between friskets and the knot records of saved paths. For writing, path_resources_of
 * walks a queue and create_path_rsrc turns each frisket, or each member of a group, into one
 * resource, with create_PSPaths adding the records of the outline and of its holes. For reading,
 * read_path_resource rebuilds one frisket per subpath and finish_outline marks which of them are
 * holes. Coordinates are rescaled on the way, since friskets hold 16.16 pixels and records hold
 * fractions of the image size. PathWriteState carries the next id, the count and the alert flag
 * from call to call.
 */
#include "documents/psd/PsdPaths.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "picture/hooks/PictureHooks.h"
#include "picture/records/Frisket.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/FrisketQueues.h"
#include "shapes/FrisketBezier.h"

namespace psd {
namespace {

constexpr double kFraction = 16777216.0;  // 2^24: a record's unit
constexpr double kFixed = 65536.0;
// Points of paths are held this far from the image (16.16 has room for ±32767 pixels).
constexpr double kFarthestPixel = 32767.0;
constexpr std::uint16_t kClosedLength = 0, kOpenLength = 3;
constexpr std::uint16_t kClosedLinked = 1, kClosedCorner = 2, kOpenLinked = 4, kOpenCorner = 5;
constexpr std::uint32_t kOpenEndKeeps = 0x00F0;

bool has_bezier(frisket const* f) { return f->nbez > 0 && f->bez; }
// npoints is one less than the number of points stored, hence the + 1; nbez is the knot count
// itself.
int knots_of(frisket const* f) { return has_bezier(f) ? f->nbez : f->npoints + 1; }

// For 100 pixels in a width of 400, 6553600 becomes 100.0, then 0.25, then 4194304. The clamp must
// come before the cast, because converting a double outside the int32 range is undefined.
std::int32_t to_fraction(std::int32_t fixed, long extent) {
  double v = fixed / kFixed;
  if (extent != 0) v /= double(extent);
  v = std::trunc(v * kFraction);
  return std::int32_t(std::clamp(v, double(INT32_MIN), double(INT32_MAX)));
}

std::int32_t to_fixed(std::int32_t fraction, long extent) {
  // The example above comes back as 0.25 × 400 = 100 pixels, or 6553600. Limiting the pixels first
  // keeps the 16.16 product within 32 bits.
  double const pixels = std::clamp(fraction / kFraction * double(extent), -kFarthestPixel, kFarthestPixel);
  return std::int32_t(std::trunc(pixels * kFixed + 0.5));
}

void store_control_point(frisket* f, int k, frisket_control_point const& cp) {
  std::uint8_t* record = f->bez + std::size_t(k) * kBezierRecordBytes;
  std::memcpy(record, &cp.flags, 4);
  std::memcpy(record + kBezierAnchorAt, cp.points[0], 8);
  std::memcpy(record + kBezierFirstControlAt, cp.points[1], 8);
  std::memcpy(record + kBezierSecondControlAt, cp.points[2], 8);
}

PathRecord knot(std::uint16_t selector, PSPPoint const (&p)[3]) {
  PathRecord r;
  r.selector = selector;
  for (int k = 0; k < 3; ++k) {
    r.points[k][0] = p[k].v;
    r.points[k][1] = p[k].h;
  }
  return r;
}

std::string name_of(frisket const* f) {
  std::size_t const n = std::min<std::size_t>(f->name[0], kFrisketNameMax);
  return std::string(reinterpret_cast<char const*>(f->name + 1), n);
}

// Ends an outline once its last knot is read: flattened, bounded, normalised, and its holes
// marked against the outlines read before it from the same resource.
bool finish_outline(frisket* f, std::uint16_t last_selector, queue* made) {
  if (last_selector > kClosedCorner) {
    frisket_control_point cp = control_point_at(f, f->nbez - 1);
    cp.flags = (cp.flags & kOpenEndKeeps) | kControlSegment;
    store_control_point(f, f->nbez - 1, cp);
  }
  f->flags = std::uint16_t((f->flags & ~kFrisketControlPoints) | kFrisketSelected);
  // A failure returns before f joins made, so the caller still owns f and has to free it.
  if (!bezier_to_frisket(f)) return false;
  frisket_bounds(f);
  insqueue(made->prev, f);
  orient_frisket(f, false);
  if (!(f->flags & kFrisketBezierClosed) || !f->points) return true;
  // Containment is judged by one point, the outline's first. If an earlier outline holds it, f is
  // the hole and the search ends. Otherwise the loop below asks whether f itself surrounds earlier
  // outlines, so a hole is found whether it comes before or after its outer outline.
  for (queue* q = f->prev; q != made; q = q->prev) {
    auto* earlier = static_cast<frisket*>(q);
    if (pt_in_frisket(f->points, earlier)) {
      f->flags |= kFrisketInverted;
      orient_frisket(earlier, false);
      return true;
    }
  }
  for (queue* q = made->next; q != f; q = q->next) {
    auto* earlier = static_cast<frisket*>(q);
    if (earlier->points && pt_in_frisket(earlier->points, f)) {
      earlier->flags |= kFrisketInverted;
      orient_frisket(f, false);
    }
  }
  return true;
}

}  // namespace

frisket_control_point control_point_at(frisket const* f, int k) {
  frisket_control_point cp;
  std::uint8_t const* record = f->bez + std::size_t(k) * kBezierRecordBytes;
  std::memcpy(&cp.flags, record, 4);
  std::memcpy(cp.points[0], record + kBezierAnchorAt, 8);
  std::memcpy(cp.points[1], record + kBezierFirstControlAt, 8);
  std::memcpy(cp.points[2], record + kBezierSecondControlAt, 8);
  return cp;
}

void tessary_to_ps(frisket_control_point const* cp, PSPPoint* out, short which, long height, long width) {
  if (which < 0 || which > 2) {
    *out = PSPPoint{};
    return;
  }
  tessary_to_ps2(cp->points[which], out, height, width);
}

void tessary_to_ps2(std::int32_t const* point, PSPPoint* out, long height, long width) {
  out->h = to_fraction(point[0], width);
  out->v = to_fraction(point[1], height);
}

void ps_to_tessary(PSPPoint const* in, frisket_control_point* cp, short which, long height, long width) {
  if (which < 0 || which > 2) {
    cp->points[2][0] = cp->points[2][1] = 0;
    return;
  }
  cp->points[which][0] = to_fixed(in->h, width);
  cp->points[which][1] = to_fixed(in->v, height);
}

void create_PSPaths(std::vector<PathRecord>& out, frisket const* f, long height, long width) {
  // An outline of points always closes on its first point; a control-point path says so itself.
  bool const closed = !has_bezier(f) || (f->flags & kFrisketBezierClosed) != 0;
  int const knots = knots_of(f);
  PathRecord length;
  length.selector = closed ? kClosedLength : kOpenLength;
  length.points[0][0] = std::int32_t(std::uint32_t(std::uint16_t(knots)) << 16);
  out.push_back(length);
  if (has_bezier(f)) {
    for (int k = 0; k < f->nbez; ++k) {
      frisket_control_point const cp = control_point_at(f, k);
      // A frisket knot holds its anchor, the control after it, and the second control of the
      // segment that follows, which belongs to the next anchor. A path record holds the control
      // before its anchor, the anchor, and the control after it. So the first point comes from the
      // previous knot's points[2], and knot 0 takes it from the last knot.
      frisket_control_point const before = control_point_at(f, k == 0 ? f->nbez - 1 : k - 1);
      bool const corner = (cp.flags & kControlCorner) != 0;
      std::uint16_t const selector =
          closed ? (corner ? kClosedCorner : kClosedLinked) : (corner ? kOpenCorner : kOpenLinked);
      PSPPoint p[3];
      tessary_to_ps(&before, &p[0], 2, height, width);
      tessary_to_ps(&cp, &p[1], 0, height, width);
      tessary_to_ps(&cp, &p[2], 1, height, width);
      out.push_back(knot(selector, p));
    }
    return;
  }
  for (int k = 0; k < knots && f->points; ++k) {
    PSPPoint p;
    tessary_to_ps2(f->points + 2 * k, &p, height, width);
    // With both controls on the anchor, the sides that meet at the knot are straight, as an
    // outline of points needs.
    PSPPoint const same[3] = {p, p, p};
    out.push_back(knot(kClosedCorner, same));
  }
}

long calc_path_leng(frisket const* f) {
  // Each outline costs one length record plus one record per knot: 4 knots with a hole of 3 take
  // 26 × 5 + 26 × 4 = 234 bytes.
  long n = 26L * (knots_of(f) + 1);
  for (queue const* q = f->holes.next; q != &f->holes; q = q->next)
    n += 26L * (knots_of(static_cast<frisket const*>(q)) + 1);
  return n;
}

long calc_path_size(frisket const* f, PathWriteState& state) {
  if (f->group) {
    long n = 0;
    // In a group the holes queue links member friskets, each a path of its own.
    for (queue const* q = f->holes.next; q != &f->holes; q = q->next)
      n += calc_path_size(static_cast<frisket const*>(q), state);
    return n;
  }
  if (state.counted >= kMostPaths) return 0;
  ++state.counted;
  long const name = std::min<long>(f->name[0], kFrisketNameMax) + 1;
  // name counts the length byte and is padded to an even size: 5 characters take 6 bytes, 6 take
  // 8. With the 234 bytes above, a 5-character name gives 10 + 6 + 234 = 250.
  long const size = 10 + (name + 1) / 2 * 2 + calc_path_leng(f);
  return (size + 1) / 2 * 2;
}

bool create_path_rsrc(std::vector<PathResource>& out, frisket* f, long height, long width,
                      PathWriteState& state) {
  if (f->group) {
    for (queue* q = f->holes.next; q != &f->holes; q = q->next)
      if (!create_path_rsrc(out, static_cast<frisket*>(q), height, width, state)) return false;
    return true;
  }
  if (state.next_id >= kLastPathResource) {
    // path_resources_of ignores the false result and goes on to the next frisket, so the flag
    // keeps the alert from appearing again for each one left. Paths already made are kept.
    if (!state.alert_shown) host_stop_alert(kAlertTooManyPaths);
    state.alert_shown = true;
    return false;
  }
  PathResource path;
  path.id = state.next_id++;
  path.name = name_of(f);
  create_PSPaths(path.records, f, height, width);
  for (queue* q = f->holes.next; q != &f->holes; q = q->next)
    create_PSPaths(path.records, static_cast<frisket*>(q), height, width);
  out.push_back(std::move(path));
  return true;
}

std::vector<PathResource> path_resources_of(queue* friskets, long height, long width) {
  std::vector<PathResource> out;
  if (!friskets || !friskets->next) return out;
  PathWriteState state;
  for (queue* q = friskets->next; q != friskets; q = q->next)
    create_path_rsrc(out, static_cast<frisket*>(q), height, width, state);
  return out;
}

PathReadResult read_path_resource(PathResource const& path, long height, long width, queue* imported) {
  // Outlines collect in this local queue and reach imported only once the whole resource has been
  // read, so a failure leaves imported as it was.
  queue made;
  initqueue(&made);
  frisket* open = nullptr;
  int read = 0;
  auto fail = [&](PathReadResult why) {
    if (open) freefrisket(open);
    free_frisket_queue(&made);
    return why;
  };
  std::size_t const name = std::min<std::size_t>(path.name.size(), kFrisketNameMax);
  for (PathRecord const& r : path.records) {
    if (!open) {
      if (r.selector > kOpenCorner) continue;
      // A knot with no subpath open, or a subpath of no knots (the knots after it would have no
      // room), is a damaged file.
      if (r.selector != kClosedLength && r.selector != kOpenLength) return fail(PathReadResult::kDamaged);
      int const knots = r.knots();
      if (knots == 0) return fail(PathReadResult::kDamaged);
      open = new (std::nothrow) frisket;
      if (!open) return fail(PathReadResult::kNoMemory);
      open->bez = static_cast<std::uint8_t*>(std::calloc(std::size_t(knots), kBezierRecordBytes));
      if (!open->bez) return fail(PathReadResult::kNoMemory);
      open->nbez = std::int16_t(knots);
      open->flags = r.selector == kClosedLength ? (kFrisketBezierClosed | kFrisketControlPoints)
                                                : kFrisketControlPoints;
      open->name[0] = std::uint8_t(name);
      std::memcpy(open->name + 1, path.name.data(), name);
      read = 0;
      continue;
    }
    if (r.selector == kClosedLength || r.selector == kOpenLength) return fail(PathReadResult::kDamaged);
    PSPPoint p[3];
    for (int k = 0; k < 3; ++k) p[k] = {r.points[k][0], r.points[k][1]};
    // The stored record is loaded, rather than a blank one used, because its points[2] may already
    // be set: knot 0 fills in that of the last knot.
    frisket_control_point cp = control_point_at(open, read);
    cp.flags = r.selector == kClosedCorner || r.selector == kOpenCorner ? kControlSegment | kControlCorner
                                                                        : kControlSegment;
    ps_to_tessary(&p[1], &cp, 0, height, width);
    ps_to_tessary(&p[2], &cp, 1, height, width);
    // This store must precede the load of the previous knot: in a subpath of one knot both are the
    // same record, and a stale copy would overwrite the new anchor.
    store_control_point(open, read, cp);
    int const before = read == 0 ? open->nbez - 1 : read - 1;
    frisket_control_point previous = control_point_at(open, before);
    ps_to_tessary(&p[0], &previous, 2, height, width);
    store_control_point(open, before, previous);
    if (++read < open->nbez) continue;
    frisket* done = open;
    // From here done is held by neither open nor made until finish_outline links it, so a failure
    // frees it once, by hand, and fail frees the rest.
    open = nullptr;
    if (!finish_outline(done, r.selector, &made)) {
      freefrisket(done);
      return fail(PathReadResult::kNoMemory);
    }
  }
  // A subpath announcing more knots than the resource holds.
  if (open) return fail(PathReadResult::kDamaged);
  while (!emptyqueue(&made)) {
    queue* e = made.next;
    remqueue(e);
    insqueue(imported->prev, e);
  }
  return PathReadResult::kOk;
}

}  // namespace psd
