#include "brushengine/clone/CloneReads.h"

#include <algorithm>

#include "brushengine/clone/CloneMapping.h"
#include "brushengine/clone/CloneSpans.h"
#include "brushengine/core/HostRecords.h"
#include "brushlibrary/BrushDefinition.h"
#include "picture/model/PictureWrap.h"
#include "picture/model/Sampling.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

enum class Read { Colour, Composited, Luminance };

// count pixels of one source row from column h, all inside the source.
void ReadRun(Read kind, picture* source, int v, int h, int count, uint32_t* out) {
  if (kind == Read::Composited && clone_source_composited(source) && glbFunc.pb_get_composited) {
    // The host's third argument is the run's length, as the compositor takes it.
    glbFunc.pb_get_composited(static_cast<canvas*>(source), short(v), short(h), short(count), out, false);
    return;
  }
  if (IPictureDatabase* colour = source->plane(kColourPlane)) RIP_pb_get(colour, v, h, count, out);
}

// What lies beside a source that does not wrap.
uint32_t OutsideValue(Read kind, picture* source) {
  if (kind == Read::Luminance) return 0;
  return clone_source_composited(source) ? static_cast<canvas*>(source)->paper_color : kWhite;
}

void ReadPlainRow(Read kind, picture* source, int v, int h, int count, uint32_t* out) {
  const uint32_t outside = OutsideValue(kind, source);
  if (v < 0 || v >= source->height) {
    std::fill(out, out + count, outside);
    return;
  }
  const int first = std::clamp(-h, 0, count);                    // pixels left of the source
  const int last = std::clamp(source->width - h, first, count);  // end of the pixels inside it
  std::fill(out, out + first, outside);
  if (last > first) ReadRun(kind, source, v, h + first, last - first, out + first);
  std::fill(out + last, out + count, outside);
}

// Runs up to the pattern's right edge, each starting where the pattern folds the run's first pixel.
void ReadPatternRow(Read kind, picture* source, int v, int h, int count, uint32_t* out) {
  const int width = source->width;
  if (width < 1 || source->height < 1) return;
  // Along one row a rectangular pattern, or one with shifted rows, repeats every width pixels, so
  // once a full width is read the rest is copied. Shifted columns move each repeat to another row.
  const bool repeats = wrap_of(source).mode != 3;
  int done = 0;
  while (done < count) {
    if (repeats && done >= width) {
      for (int i = done; i < count; ++i) out[i] = out[i - width];
      return;
    }
    long x = long(h + done) << 16, y = long(v) << 16;
    wrap_coord_fixed(source, x, y);
    const int column = int(x >> 16), row = int(y >> 16);
    const int run = std::min(count - done, width - column);
    ReadRun(kind, source, row, column, run, out + done);
    done += run;
  }
}

bool IsPattern(const picture* source) {
  const picture_wrap w = wrap_of(source);
  return w.enabled && w.mode >= 1 && w.mode <= 3;
}

uint32_t DocumentPaper() {
  canvas* document = glbTessary.main_buffer ? *glbTessary.main_buffer : nullptr;
  return document ? document->paper_color : kWhite;
}

void CloneRead(Read kind, short row, short column, short count, uint32_t* out) {
  picture* source = glbTessary.clone_source ? *glbTessary.clone_source : nullptr;
  if (!source || count <= 0) return;
  const short pairs = glbTessary.clone_max ? *glbTessary.clone_max : 0;
  if (pairs < 2) {
    short h, v;
    map_clone_short_short(column, row, &h, &v);
    (IsPattern(source) ? ReadPatternRow : ReadPlainRow)(kind, source, v, h, count, out);
    return;
  }
  std::fill(out, out + count, DocumentPaper());
  if (pairs < 4) get_affine_clone_span(column, row, count, out);
  else if (glbTessary.bdef && glbTessary.bdef->clone_type == kPerspectiveClone)
    get_perspective_clone_span(column, row, count, out);
  else get_bilinear_clone_span(column, row, count, out);
}

}  // namespace

void clone_get(short row, short column, short count, uint32_t* out) {
  CloneRead(Read::Colour, row, column, count, out);
}
void clone_get_composited(short row, short column, short count, uint32_t* out) {
  CloneRead(Read::Composited, row, column, count, out);
}
void clone_get_lum(short row, short column, short count, uint32_t* out) {
  CloneRead(Read::Luminance, row, column, count, out);
}
