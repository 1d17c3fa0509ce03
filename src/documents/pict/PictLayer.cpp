/*
 * Decodes a QuickDraw picture and copies it, strip by strip, into a new floating layer that the
 * caller receives and has to insert or dispose of.
 */
#include "documents/pict/PictLayer.h"

#include <algorithm>
#include <memory>
#include <new>

#include "documents/pict/PictDecoder.h"
#include "framework/IndexString.h"
#include "picture/model/Picture.h"
#include "picture/hooks/PictureHooks.h"

namespace {

constexpr uint32_t kOpaqueBlack = 0xFF000000;

}  // namespace

layer* convert_PICT_to_floater(std::span<const uint8_t> pict) {
  auto const decoded = pict::Picture::parse(pict);
  if (!decoded) return nullptr;
  int const height = decoded->height(), width = decoded->width();

  // The casts hold because parse refuses sides above 16382.
  Rect const frame{0, 0, short(height), short(width)};
  layer* l = make_floating_picture(canvas::main_buffer, &frame, kOpaqueBlack);
  if (!l) return nullptr;
  l->use_mask = 0;
  l->mask_inverted = 0;

  // One pixel more per row than the picture is wide, as the strip's rows carry a pad word.
  long const strip_rows = std::min<long>(height, kPictStripBytes / (long(width) * 4 + 4));
  // The strip has at least one row: the widest picture takes 16382 * 4 + 4 = 65532 bytes a row, so
  // 7 rows fit. A width of 1000 gives 512000 / 4004 = 127.
  std::unique_ptr<uint32_t[]> strip(new (std::nothrow) uint32_t[size_t(strip_rows) * size_t(width)]);
  if (!strip) {
    // The layer exists by now and nobody else holds it, so it must be released here.
    dispose_picture(l);
    return nullptr;
  }

  TKVStringUTF8 title;
  GetIndexString(title, kPictStringList, kPictProgressTitleEntry);
  host_progress_start(title.ToUTF8().c_str());
  IPictureDatabase* colour = l->color_db;
  for (int top = 0; top < height; top += int(strip_rows)) {
    int const rows = std::min(int(strip_rows), height - top);
    decoded->draw_rows(top, rows, strip.get());
    for (int y = 0; y < rows; ++y) {
      colour->pb_put(l->content_top + top + y, l->content_left, width,
                     strip.get() + size_t(y) * size_t(width));
      // The picture is drawn whole: a request to stop is not taken while rows are stored.
      (void)host_progress_fraction(float(top + y + 1) / float(height));
    }
  }
  host_progress_done();

  l->bounds = frame;
  // The pixels were stored from content_left and content_top on; the negative origin cancels that
  // offset and puts the picture's corner at the document's origin.
  l->origin_h = short(-l->content_left);
  l->origin_v = short(-l->content_top);
  l->opacity = 65535;
  l->feathered = 0;
  l->feather = 0;
  l->layer_composite_method = 0;
  GetIndexString(l->name, kPictStringList, kPictLayerNameEntry);
  return l;
}
