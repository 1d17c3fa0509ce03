/*
 * Paints a dab with pixels taken from a clone source, in colour or in depth. Both stores first run
 * a shared preparation, which places the dab and its source rectangle and turns away a dab that
 * has nothing to paint. They then pass the buffer and the dab's rectangle to the tile procedures
 * through globals, so these have to be set before the tile walk starts. While a warp procedure is
 * installed, the stores leave the buffer's contents alone.
 */
#include "brushengine/stores/CloneStores.h"

#include <algorithm>

#include "brushengine/core/BrushBuffers.h"
#include "brushengine/clone/CloneMapping.h"
#include "brushengine/clone/CloneOffsets.h"
#include "brushengine/clone/CloneReads.h"
#include "brushengine/stores/CloneStoresSource.h"
#include "brushengine/vectors/DepthVectorMethods.h"
#include "brushengine/vectors/DepthWell.h"
#include "brushengine/core/EngineQueries.h"
#include "brushengine/core/HostRecords.h"
#include "brushengine/core/PenProcedures.h"
#include "brushengine/core/PenSpans.h"
#include "brushengine/stores/Stores.h"
#include "brushengine/core/TileWalk.h"
#include "brushlibrary/BrushDefinition.h"
#include "picture/model/Picture.h"
#include "raster/BrushState.h"
#include "raster/tiles/PictureDatabase.h"
#include "raster/RandomStreams.h"

Rect clone_rect{0, 0, 0, 0};
uint32_t* clone_buf_org = nullptr;
int16_t clone_buf_org_width = 0;
uint32_t* clone_buf_depth_org = nullptr;

namespace {

// The buffer checks know the stores that read the clone buffer.
const bool registered = [] {
  CloneBufferStores& stores = clone_buffer_stores();
  stores.clone = reinterpret_cast<BrushProc>(clone_store);
  stores.clone_depth = reinterpret_cast<BrushProc>(clone_depth_store);
  return true;
}();

// What a clone store found before it fills its buffer.
struct CloneJob {
  picture* dest = nullptr;
  pen_header* pen = nullptr;
  Rect r{};  // the dab in the destination
  Rect s{};  // the source pixels it takes
  CloneSource source;
  // Borrowed from the engine's brush buffers; its rows lie buffer_width pixels apart, whatever the
  // width of the dab.
  uint32_t* buffer = nullptr;
  short buffer_width = 0;
};

bool PictureSize(picture* p, short* rows, short* columns) {
  *rows = *columns = 0;
  // The host call gives 0 on success; a missing call counts as a failure and leaves both sizes 0.
  return glbFunc.kdwGetPictureSize && glbFunc.kdwGetPictureSize(p, rows, columns) == 0;
}

// Steps shared by both clone stores, up to the source rectangle's final place: false when there
// is nothing to paint.
bool PrepareClone(void* pen, Point where, void* pict, BrushStateRec* state, CloneJob* job) {
  job->dest = static_cast<picture*>(pict);
  job->pen = static_cast<pen_header*>(pen);
  if (!job->pen || !job->dest || !state || !glbTessary.bdef) return false;
  // find_clone_source copies the clone offset into the job, so this update has to come before it.
  update_clone_offsets(where, true);
  update_grain_offsets();
  get_pen_rect(job->pen, where, &job->r);
  short rows, columns;
  if (!PictureSize(job->dest, &rows, &columns)) return false;
  if (!find_clone_source(&job->source)) return false;
  short buffer_rows = 0;
  uint32_t* composite = nullptr;
  short composite_width = 0;
  get_brush_buffers(&job->buffer, &buffer_rows, &job->buffer_width, &composite, &composite_width);
  const Rect& r = job->r;
  // A dab partly outside the picture goes on with its full rectangle, because buffer pixel (0, 0)
  // must stay at the dab's top-left corner.
  if (!job->buffer || r.top >= rows || r.bottom < 0 || r.left >= columns || r.right < 0) return false;

  if (!state->random_clone_lookup && !warpproc && glbFunc.clone_screen_update)
    glbFunc.clone_screen_update(where);
  if (glbFunc.kdwTouchCanvas) glbFunc.kdwTouchCanvas();

  // With a warp procedure the clone offset is left out, and only the drawing layer's origin moves
  // the rectangle.
  job->s = source_rect_of(r, job->source, warpproc == nullptr);
  Rect& s = job->s;
  const int height = s.bottom - s.top, width = s.right - s.left;
  if (height > buffer_rows || width > job->buffer_width) {
    if (glbFunc.stop_alert) glbFunc.stop_alert(kAlertDabTooLargeForClone);
    return false;
  }
  const CloneSource& src = job->source;
  // A random lookup keeps the rectangle's size and changes its place: for a source 500 wide and a
  // dab 100 wide, a draw of 0x8000 gives (32768 * 400) >> 16 = 200 as the left column. If the
  // source is not larger in both directions, the place found above stands.
  if (state->random_clone_lookup && height < src.rows && width < src.columns) {
    const short left = short((int64_t(FixRand()) * (src.columns - width)) >> 16);
    const short top = short((int64_t(FixRand()) * (src.rows - height)) >> 16);
    s = Rect{top, left, short(top + height), short(left + width)};
  }
  // Comes last, so that none of the refusals above leaves a composite started.
  if (glbFunc.composite_start) glbFunc.composite_start();
  return true;
}

}  // namespace

void clipped_pic_get(picture* pict, short row, short first, short count, uint32_t* buffer) {
  if (!pict || !buffer || row < 0 || row >= pict->height) return;
  int from = first, end = first + count;
  if (from < 0) {
    // Moves the pointer forward, as from is negative: first -3 and count 10 put column 0 at
    // buffer[3] and leave seven pixels to read.
    buffer -= from;
    from = 0;
  }
  end = std::min<int>(end, pict->width);
  IPictureDatabase* colour = pict->plane(kColourPlane);
  if (end > from && colour) RIP_pb_get(colour, row, from, end - from, buffer);
}

void clone_store(void* pen, Point where, void*, void* pict, BrushStateRec* state) {
  CloneJob job;
  if (!PrepareClone(pen, where, pict, state, &job)) return;
  // With any other resat the buffer is neither filled nor published here, yet the tile walk below
  // still runs.
  if (glbTessary.bdef->resat == 1.0f) {
    clone_buf_org = job.buffer;
    clone_buf_org_width = job.buffer_width;
    if (!warpproc) fill_clone_buffer(job.dest, job.r, job.s, job.source, job.buffer, job.buffer_width);
  }
  clone_rect = job.r;
  contextinfo c;
  c.picture = job.dest;
  c.plane_set = kPlaneSetColour;
  c.rect = &job.r;
  c.brush_state = state;
  c.pen = pen;
  for_all_tiles_touching_rect(&c, pen_store_tile_proc);
}

void clone_depth_store(void* pen, Point where, void*, void* pict, BrushStateRec* state) {
  CloneJob job;
  if (!PrepareClone(pen, where, pict, state, &job)) return;
  clone_buf_depth_org = job.buffer;
  clone_buf_depth_org_width = job.buffer_width;
  if (!warpproc) fill_clone_buffer(job.dest, job.r, job.s, job.source, job.buffer, job.buffer_width);
  clone_rect = job.r;
  if (glbFunc.load_averaged_pixel_depth) {
    // A radius of 10 pixels is 655360 and gives 432538, about 6.6 pixels.
    const long radius = long(0.66 * get_brush_radius() + 0.5);  // 0.66 x radius, 16.16
    z_average = int32_t(glbFunc.load_averaged_pixel_depth(job.dest, where.h, where.v, radius));
  }
  // The buffer, its rectangle and any new average are already published here; without a depth
  // procedure or a depth plane only the walk is dropped.
  if (!impastovectorproc || !job.dest->depth_db.valid()) return;
  contextinfo c;
  c.picture = job.dest;
  c.plane_set = kPlaneSetDepth;
  c.rect = &job.r;
  c.brush_state = state;
  c.pen = pen;
  for_all_tiles_touching_rect(&c, pen_depth_store_tile_proc);
}
