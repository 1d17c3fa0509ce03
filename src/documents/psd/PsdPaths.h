// Selection paths as the saved paths of a Photoshop document: every path becomes one resource of
// path records from id 2000 (a group's members one each, holes as further subpaths), and the path
// resources of a file become outlines with their holes and names again. Points of paths are 16.16
// pixels; those of records 8.24 fractions of the document's height and width.
#pragma once

#include <cstdint>
#include <vector>

#include "documents/psd/PsdModel.h"
#include "raster/Queue.h"

struct frisket;

namespace psd {

// Stop alert: a document holds more paths than the file can take.
constexpr short kAlertTooManyPaths = 597;
// The most path resources a file gets (ids 2000 to 2997).
constexpr int kMostPaths = 998;

// A bezier control record of a path as the records convert it: the segment kind, then the anchor,
// the control point leaving it and the one entering the next anchor (x, y each).
struct frisket_control_point {
  std::uint32_t flags = 0;
  std::int32_t points[3][2] = {};
};
// A record's point: vertical, then horizontal.
struct PSPPoint {
  std::int32_t v = 0;
  std::int32_t h = 0;
};

// The bits of a control record the records carry: always set by the reader, and a corner.
constexpr std::uint32_t kControlSegment = 0x10000;
constexpr std::uint32_t kControlCorner = 0x100000;

// The count and id of one save's paths, reset before its first path.
struct PathWriteState {
  std::uint16_t next_id = kFirstPathResource;
  bool alert_shown = false;
  int counted = 0;
};

frisket_control_point control_point_at(frisket const* f, int k);

void tessary_to_ps(frisket_control_point const* cp, PSPPoint* out, short which, long height, long width);
void tessary_to_ps2(std::int32_t const* point, PSPPoint* out, long height, long width);
// The reverse; a point far outside the image is held at 32767 pixels from its edge.
void ps_to_tessary(PSPPoint const* in, frisket_control_point* cp, short which, long height, long width);

// The length record and knots of one outline.
void create_PSPaths(std::vector<PathRecord>& out, frisket const* f, long height, long width);
// The data size of the path's resource: 26 × (knots + 1) for it and for each child.
long calc_path_leng(frisket const* f);
// The whole resource size of the path (a group: of its members) for the image-resource length,
// counting the paths of this save; 0 once 998 are counted.
long calc_path_size(frisket const* f, PathWriteState& state);
// Appends the path's resource (a group: one per member); false once the ids run out, after stop
// alert 597 the first time in the save.
bool create_path_rsrc(std::vector<PathResource>& out, frisket* f, long height, long width,
                      PathWriteState& state);
// Every path of the queue, in order, as resources; the rest left out once the ids run out.
std::vector<PathResource> path_resources_of(queue* friskets, long height, long width);

enum class PathReadResult { kOk, kDamaged, kNoMemory };
// The outlines of one path resource, appended to `imported` with their holes marked and the
// resource's name (63 characters); a damaged resource adds nothing.
PathReadResult read_path_resource(PathResource const& path, long height, long width, queue* imported);

}  // namespace psd
