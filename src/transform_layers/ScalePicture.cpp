// Scaling a layer: every plane resampled bicubically under one progress run.
#include <cmath>
#include <string>
#include <vector>

#include "framework/IndexString.h"
#include "picture/hooks/LayerCopyHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/LayerMask.h"
#include "picture/records/DigitalWet.h"
#include "transform/CubicTables.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/FrisketTransform.h"
#include "transform/ReferenceMapping.h"
#include "transform/ResizePic.h"
#include "transform/ResizeScans.h"
#include "transform_layers/LayerTransforms.h"

namespace {

// A job whose kind equals this value goes through the mask scan functions in resample; other kinds
// take the plain pair.
constexpr tile_data_type kMaskKind = tile_data_type(4);

// One entry in scale_picture's work list. The source handle is held by value because the wet job
// reads from a temporary picture, while the target is a pointer to the handle inside the new
// picture.
struct PlaneJob {
  picture_database from;  // the plane read (the wet paint's prepared copy)
  picture_database* to;   // the new picture's plane
  tile_data_type kind;
  double minimum, maximum;
};

// One plane through resizepic; its result.
short resample(PlaneJob const& job, layer const* source, layer const* made, int W, int H, int W2, int H2,
               int done, int count, int from_left, int from_top) {
  // The scan state extends a picture_database, so assigning through the base reference fills in
  // just the handle part. The position, size and progress fields must then be set one by one.
  resize_vars in, out;
  static_cast<picture_database&>(in) = job.from;
  static_cast<picture_database&>(out) = *job.to;
  in.row = out.row = 0;
  in.height = short(H);
  in.width = short(W);
  in.left = short(from_left);
  in.top = short(from_top);
  out.height = short(H2);
  out.width = short(W2);
  out.left = made->content_left;
  out.top = made->content_top;
  // Each job owns an equal share of one progress run. With count 3 and H2 200, job 1 starts at 1/3
  // and steps by 1/600, so 200 steps bring it to 2/3, where job 2 starts.
  out.progressBase = float(done) / float(count);
  out.progressStep = 1.0f / float(H2 * count);
  bool const mask = job.kind == kMaskKind;
  (void)source;
  // Heights come before widths here, the reverse of this function's own parameters, so the two
  // orders must not be mixed up.
  return resizepic(true, H, W, H2, W2, mask ? getmaskscan : getscan, &in, mask ? putmaskscan : putscan, &out,
                   false, job.kind, job.minimum, job.maximum);
}

}  // namespace

// Builds the new picture and its planes first, then resamples the planes one after another, and
// copies friskets, feathering and layer mask only once all of them succeeded. The caller receives
// the new picture, or null with no partial result left behind.
layer* scale_picture(layer* source, double sx, double sy) {
  if (!source) return nullptr;
  canvas* doc = canvas::main_buffer;
  // The source's content position is refreshed before any check, so it changes even when the
  // scaling is refused. The resampling and the old centre below both read it.
  source->content_left = short(source->bounds.left - source->origin_h);
  source->content_top = short(source->bounds.top - source->origin_v);
  int const W = source->bounds.right - source->bounds.left, H = source->bounds.bottom - source->bounds.top;
  // Rounds halves up for positive sizes: 101 pixels at 0.5 give 50.5 + 0.5, truncated to 51. The
  // results stay doubles until the range test, which is written as a negated condition so that NaN
  // is refused too.
  double const w2 = std::trunc(W * sx + 0.5), h2 = std::trunc(H * sy + 0.5);
  // Sizes that round to nothing or beyond a picture's largest side are refused before anything is made.
  if (!(w2 >= 1 && w2 <= kLargestSide && h2 >= 1 && h2 <= kLargestSide)) {
    host_stop_alert(kAlertTransformNoMemory);
    return nullptr;
  }
  // The bicubic tables are made at start-up; a caller that came first gets them here.
  if (!init_cubic_tables()) {
    host_stop_alert(kAlertTransformNoMemory);
    return nullptr;
  }
  // Converted only now, when both values are known to fit an int.
  int const W2 = int(w2), H2 = int(h2);
  bool const depth = source->plane_valid(kDepthPlane), mask = source->plane_valid(kMaskPlane);
  bool const wet = source->digital_wet && source->plane_valid(kWetPlane);
  // The colour plane counts as one and each flag adds 0 or 1, so a picture with depth and wet
  // paint gives 3 shares of the progress run.
  int const count = 1 + depth + mask + wet;
  int const dH = (H2 - H) / 2, dW = (W2 - W) / 2;
  Rect area{short(source->bounds.top - dH), short(source->bounds.left - dW),
            short(source->bounds.bottom + dH), short(source->bounds.right + dW)};
  // A watercolour layer stays one: its media make the new picture.
  auto const make_media = layer_copy_hooks().make_media_layer;
  // Without a registered media hook, a watercolour source becomes an ordinary floating picture.
  bool const watercolour = kind_of(source).medium == LayerMedium::kWatercolour && make_media;
  layer* made = nullptr;
  if (transform_faults().Allow())
    made = watercolour ? make_media(source->kind, doc, area) : make_floating_picture(doc, &area, 0xFF000000);
  if (made && watercolour && layer_copy_hooks().copy_media_settings)
    layer_copy_hooks().copy_media_settings(made, source);
  // The first failure clears this flag and the later steps skip themselves, which leaves a single
  // place for disposal and the alert.
  bool complete = made != nullptr;
  for (PictureLayerType t : {kDepthPlane, kMaskPlane}) {
    if (!complete || !source->plane_valid(t)) continue;
    // The new plane takes its constant value and type from the source plane, so both ends of the
    // later job hold the same kind of data.
    IPictureDatabase* model = source->plane(t);
    complete =
        transform_faults().Allow() && make_picture_plane(made, t, model->GetConstValue(), model->GetType());
  }
  if (complete && wet) {
    made->digital_wet = transform_faults().Allow() ? source->digital_wet->MakeFor(made, true) : nullptr;
    complete = made->digital_wet != nullptr;
  }
  if (!complete) {
    if (made) dispose_picture(made);
    host_stop_alert(kAlertTransformNoMemory);
    return nullptr;
  }
  // Centres are 16.16 fixed point, x first and then y. Multiplying the size by 32768 adds half of
  // it without losing the half pixel: left 10 and width 101 give 3964928, which is 60.5.
  int32_t const old_center[2] = {source->content_left * 65536 + W * 32768,
                                 source->content_top * 65536 + H * 32768};
  int32_t const new_center[2] = {made->content_left * 65536 + W2 * 32768,
                                 made->content_top * 65536 + H2 * 32768};
  unsigned char title[256] = {};
  // The title arrives with its length in the first byte and its characters after it, hence the
  // explicit length when the string is built.
  GetIndexString(title, kScaleProgressList, 1);
  host_progress_start(std::string(reinterpret_cast<char const*>(title + 1), title[0]).c_str());

  std::vector<PlaneJob> jobs{{source->color_db, &made->color_db, kTileDataColour, 0, 0}};
  for (PictureLayerType t : {kDepthPlane, kMaskPlane}) {
    if (!source->plane_valid(t)) continue;
    IPictureDatabase* p = source->plane(t);
    jobs.push_back(
        {*source->plane_handle(t), made->plane_handle(t), p->GetType(), p->GetMinVal(), p->GetMaxVal()});
  }
  // Wet paint is resampled from a prepared copy of the whole store; without room for the copy the
  // new picture's wet plane stays empty.
  layer* wet_copy = nullptr;
  if (wet) {
    IPictureDatabase* w = source->wet_db;
    // The copy has the size of the source's whole store rather than of its bounds, so the same
    // content offsets address the same pixels in it as in the other planes.
    wet_copy =
        transform_faults().Allow() ? make_picture_scrap(source->height, source->width, 0xFF000000) : nullptr;
    if (wet_copy) {
      for (int y = 0; y < source->height; ++y) {
        std::vector<uint32_t> row(size_t(source->width));
        w->pb_get(y, 0, source->width, row.data());
        wet_copy->color_db->pb_put(y, 0, source->width, row.data());
      }
      source->digital_wet->PrepareForResampling(source, wet_copy->color_db);
      // The type comes from the copy, which is what gets read, but the value limits come from the
      // real wet plane.
      jobs.push_back(
          {wet_copy->color_db, &made->wet_db, wet_copy->color_db->GetType(), w->GetMinVal(), w->GetMaxVal()});
    }
  }
  short result = kResizeDone;
  // Any result other than kResizeDone ends the loop, so later planes are not started after a
  // failure.
  for (size_t i = 0; i < jobs.size() && result == kResizeDone; ++i) {
    if (!transform_faults().Allow()) result = kResizeFailed;
    else
      result = resample(jobs[i], source, made, W, H, W2, H2, int(i), count, source->content_left,
                        source->content_top);
  }
  // Disposed only after the loop, because the wet job reads from it. This comes before the result
  // is tested, so both outcomes release it.
  if (wet_copy) dispose_picture(wet_copy);
  host_progress_done();
  if (result != kResizeDone) {
    dispose_picture(made);
    host_stop_alert(kAlertOutOfMemory);
    return nullptr;
  }
  // Needs the finished wet plane, so it cannot move ahead of the resampling.
  if (wet) made->digital_wet->FindWetRect(made);
  Rect const bounds{made->content_top, made->content_left, short(made->content_top + H2),
                    short(made->content_left + W2)};
  if (!emptyqueue(&source->friskets) && copy_frisket_queue(&made->friskets, &source->friskets)) {
    // The scales go over as 16.16 values, 1.5 becoming 98304. The outlines need both centres
    // because the new picture may sit elsewhere, and their bounds are recomputed afterwards from
    // the scaled shapes.
    scale_frisket_queue(&made->friskets, old_center, int32_t(std::trunc(sx * 65536 + 0.5)),
                        int32_t(std::trunc(sy * 65536 + 0.5)), new_center);
    frisket_bounds_queue(&made->friskets, false);
  }
  made->feathered = source->feathered;
  made->feather = source->feather;
  made->selection_rendered = 1;
  made->mask_selection = 0;
  made->selection_bounds = bounds;
  if (source->layer_mask && doc) {
    copy_layer_mask(source, made, Rect{0, 0, doc->height, doc->width});
    // The pointer is tested rather than the copy's result, so a mask that could not be copied is
    // simply left out and the scaling still succeeds.
    if (made->layer_mask) made->layer_mask->Resample(float(sx), float(sy));
  }
  // With a zero origin, bounds and content position coincide, matching the subtraction made for
  // the source at the start.
  made->origin_h = made->origin_v = 0;
  made->bounds = bounds;
  return made;
}
