/*
 * Keeps the pictures around the current frame in step with the file. alloc_sheets makes the
 * sheets, init_sheets then hands them to the slots beside the canvas, and establish_frame fills
 * whatever picture each slot points to. Thumbnails are sampled from those same pictures. Edits
 * reach the file through save_current_frame, which has to run before establish_frame loads another
 * frame over the canvas. free_sheets disposes the sheets and clears the slots' pointers to them.
 */
#include "documents/FrameSheets.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/tree/LayerQueries.h"
#include "raster/RIP.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFF;

// Indexed by slot count; counts outside 2–5 take the nearest row.
constexpr TracingWeight kTracingWeights[] = {
    {1, 0xFFFFFFFF},  // 2
    {4, 0x3F3F3F3F},  // 3
    {6, 0x2A2A2A2A},  // 4
    {8, 0x1F1F1F1F},  // 5
};

picture* slot_picture(multiframe_file* mf, short k) { return mf->slots[k].shown; }

bool tracing_paper_on() {
  // The hook may be unset, which counts as tracing paper off.
  auto on = picture_hooks().clone_tracing;
  return on && on();
}

}  // namespace

TracingWeight tracing_weight(short slot_count) {
  // A count of 1 takes the row for 2 and a count of 9 the row for 5. In each row the empty fill is
  // white cut by the divisor, such as 255 / 6 = 42 = 0x2A, so an empty sheet matches a dimmed
  // white one.
  const int row = std::clamp<int>(slot_count - 2, 0, int(std::size(kTracingWeights)) - 1);
  return kTracingWeights[row];
}

void fill_picture(picture* p, std::uint32_t value) {
  if (!p || !p->plane_valid(kColourPlane)) return;
  std::vector<std::uint32_t> row(std::size_t(std::max<short>(p->width, 0)), value);
  IPictureDatabase* plane = p->plane(kColourPlane);
  for (int v = 0; v < p->height; ++v) RIP_pb_put(plane, v, 0, p->width, row.data());
}

void pro_rate_picture(picture* p, short divisor) {
  if (!p || divisor == 1 || !p->plane_valid(kColourPlane)) return;
  std::vector<std::uint32_t> row(std::size_t(std::max<short>(p->width, 0)));
  IPictureDatabase* plane = p->plane(kColourPlane);
  for (int v = 0; v < p->height; ++v) {
    RIP_pb_get(plane, v, 0, p->width, row.data());
    for (std::uint32_t& pixel : row) {
      switch (divisor) {
        case 4:
          // The mask drops the bits that the shift would push into the byte below: 0xFF becomes
          // 0xFC, then 0x3F.
          pixel = (pixel & 0xFCFCFCFC) >> 2;
          break;
        case 8:
          pixel = (pixel & 0xF8F8F8F8) >> 3;
          break;
        case 6:
          // Six is no power of two, so a masked shift of the whole word cannot do it; each channel
          // is divided alone, 255 becoming 42.
          pixel = ((pixel >> 16 & 0xFF) / 6) << 16 | ((pixel >> 8 & 0xFF) / 6) << 8 | (pixel & 0xFF) / 6;
          break;
        default:
          break;
      }
    }
    RIP_pb_put(plane, v, 0, p->width, row.data());
  }
}

void fill_thumbnail(multiframe_file* mf, short slot, std::uint32_t value) {
  if (!mf || slot < 0 || slot >= kFrameStackSlots) return;
  std::fill(mf->slots[slot].thumbnail.begin(), mf->slots[slot].thumbnail.end(), value);
}

void compute_frame_stack_thumbnail(multiframe_file* mf, short slot) {
  if (!mf || slot < 0 || slot >= kFrameStackSlots) return;
  picture* p = slot_picture(mf, slot);
  auto& thumb = mf->slots[slot].thumbnail;
  const int th = mf->thumb_height, tw = mf->thumb_width;
  // The size test also turns away a slot whose thumbnail was never allocated, as when the stack
  // was opened without thumbnails.
  if (!p || !p->plane_valid(kColourPlane) || th < 1 || tw < 1 || thumb.size() < std::size_t(th) * tw) return;
  // 16.16 steps, both starting half a step in.
  const std::int64_t down = (std::int64_t{p->height} << 16) / th,
                     across = (std::int64_t{p->width} << 16) / tw;
  std::vector<std::uint32_t> row(std::size_t(std::max<short>(p->width, 0)));
  IPictureDatabase* plane = p->plane(kColourPlane);
  // Positions start at half a source pixel. With 480 rows sampled into 67 the step is about 7.16,
  // so the thumbnail takes rows 0, 7, 14 and so on up to 473.
  std::int64_t v = 0x8000;
  for (int i = 0; i < th; ++i, v += down) {
    // The clamp matters when the picture is much smaller than the thumbnail: with 1 source row and
    // 67 thumbnail rows the last position is about 1.48, which must fall back to row 0.
    const int source_row = std::min<int>(int(v >> 16), p->height - 1);
    RIP_pb_get(plane, source_row, 0, p->width, row.data());
    std::int64_t h = 0x8000;
    for (int j = 0; j < tw; ++j, h += across)
      thumb[std::size_t(i) * tw + j] = row[std::size_t(std::min<int>(int(h >> 16), p->width - 1))];
  }
}

bool alloc_sheets(multiframe_file* mf) {
  if (!mf) return false;
  // Pointers are overwritten without disposing what they held, so a stack that still has sheets
  // needs free_sheets first.
  std::fill(std::begin(mf->sheets), std::end(mf->sheets), nullptr);
  const short sheets = short(std::clamp<int>(mf->slot_count - 1, 0, kMaxTracedFrames));
  for (short k = 0; k < sheets; ++k) {
    mf->sheets[k] = make_picture_scrap(mf->header.height, mf->header.width, kWhite);
    if (!mf->sheets[k]) {
      // Disposes the sheets made before the failure; the entries after them are still null from
      // the fill above.
      free_sheets(mf);
      return false;
    }
  }
  return true;
}

void free_sheets(multiframe_file* mf) {
  if (!mf) return;
  for (picture*& sheet : mf->sheets) {
    if (sheet) dispose_picture_scrap(sheet);
    sheet = nullptr;
  }
  // Slots borrow their pictures, so they must not keep pointing at disposed sheets. The canvas's
  // slot is cleared too, but the canvas itself is left alone.
  for (auto& slot : mf->slots) slot.shown = nullptr;
}

void init_sheets(multiframe_file* mf, canvas* doc) {
  if (!mf) return;
  mf->owner_canvas = doc;
  const TracingWeight weight = tracing_weight(mf->slot_count);
  short next = 0;
  for (short k = 0; k < mf->slot_count && k < kFrameStackSlots; ++k) {
    if (k == mf->current_slot) {
      mf->slots[k].shown = doc;
      compute_frame_stack_thumbnail(mf, k);
      continue;
    }
    // Sheets go out in slot order, passing over the current slot: with 4 slots and current slot 2,
    // slots 0, 1 and 3 get sheets 0, 1 and 2.
    picture* sheet = next < kMaxTracedFrames ? mf->sheets[next++] : nullptr;
    mf->slots[k].shown = sheet;
    fill_picture(sheet, weight.empty_fill);
    fill_thumbnail(mf, k, kWhite);
  }
}

void establish_frame(multiframe_file* mf, short index, bool fill) {
  if (!mf) return;
  // Set before the loop because frame_of_slot counts from it: at frame 10 with current slot 2,
  // slot 0 shows frame 8.
  mf->current_frame = index;
  const TracingWeight weight = tracing_weight(mf->slot_count);
  const long count = long{mf->header.frame_count};
  for (short k = 0; k < mf->slot_count && k < kFrameStackSlots; ++k) {
    const long f = frame_of_slot(mf, k);
    picture* shown = slot_picture(mf, k);
    if (f != mf->current_frame) {
      if (f >= 0 && f < count && load_frame_from_file(mf, f, shown)) {
        // Sampled before the dimming below, so the thumbnail keeps the frame's full colours.
        compute_frame_stack_thumbnail(mf, k);
        if (tracing_paper_on()) pro_rate_picture(shown, weight.divisor);
      } else {
        fill_picture(shown, weight.empty_fill);
        fill_thumbnail(mf, k, kWhite);
      }
      continue;
    }
    canvas* doc = mf->owner_canvas;
    // An index equal to the count is a new frame with nothing in the file to load.
    if (mf->current_frame != count) load_frame_from_file(mf, f, doc);
    else if (fill && mf->clear_new_frames && doc) fill_picture(doc, doc->paper_color | 0xFF000000);
    compute_frame_stack_thumbnail(mf, k);
  }
}

bool save_current_frame(multiframe_file* mf) {
  if (!mf || mf->current_frame < 0 || long{mf->current_frame} > long{mf->header.frame_count}) return false;
  canvas* doc = mf->owner_canvas;
  if (!doc) return false;
  // A new frame is stored even when the canvas is unchanged, since its pixels must be in the file
  // before it is counted.
  const bool fresh = long{mf->current_frame} == long{mf->header.frame_count};
  if (doc->changed || fresh || number_of_floating_pictures(doc) > 0) {
    if (!store_frame_to_file(mf, mf->current_frame, doc)) return false;
    doc->changed = false;
  }
  // Counting comes after the store. If it fails, the index still equals the count, so a later call
  // stores the frame again.
  if (fresh && !increment_number_of_frames(mf)) return false;
  // Frames keep colour only.
  if (doc->plane_valid(kDepthPlane)) doc->depth_db.dispose();
  return true;
}
