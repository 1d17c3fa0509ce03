// Box filtering: area averages with exact fractional coverage at the edges of every output pixel,
// horizontally per row, vertically by running sums carried from one output row to the next.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "transform/ResizePic.h"
#include "transform/ResizeRows.h"

namespace {

struct BoxGeometry {
  // Source pixels per output and the reciprocals, all 16.16. The reciprocals keep only 16 bits:
  // 300 columns to 100 give sx = 196608 and kx = 21845, while an unchanged side gives 65536, which
  // masks to 0.
  int32_t sx, kx, sy, ky;
  BoxGeometry(int srcHeight, int srcWidth, int dstHeight, int dstWidth)
      : sx(FixRatio(srcWidth, dstWidth)),
        kx(FixRatio(dstWidth, srcWidth) & 0xFFFF),
        sy(FixRatio(srcHeight, dstHeight)),
        ky(FixRatio(dstHeight, srcHeight) & 0xFFFF) {}
};

// The fixed-point kinds: `fields` values per word, each with its own carry and work rows.
// Unpack fills the values of one field from the source words; Horizontal and the three vertical
// steps are the kind's row routines; Pack writes the results of one field into the words.
struct FixedKind {
  int fields;
  void (*unpack)(uint32_t const* words, int count, int field, int32_t* values);
  void (*horizontal)(int32_t const* p, int srcWidth, int dstWidth, int32_t sx, int32_t kx, int32_t* out);
  void (*split)(int32_t* sums, int32_t* work, int count, int32_t fb);
  void (*scale)(int32_t const* sums, int count, int32_t ky, int32_t* out);
  void (*pack)(int32_t const* values, int count, int field, uint32_t* words);
  // For four 8-bit fields: the horizontal pass of all of them in one walk over the words.
  void (*horizontalWords)(uint32_t const* words, BoxSpan const* spans, int dstWidth, int32_t kx,
                          int32_t* const out[4]) = nullptr;
};

// carry holds the sum of the output row being built, work the latest source row after its
// horizontal pass. Going from 5 rows to 2, sy is 163840 (2.5): the first output takes rows 0 and 1
// whole and half of row 2, and the other half, left in work, becomes the carry of the second.
// dstHeight must not exceed srcHeight: each output has to advance at least one source row so that
// work is freshly filled before the split.
short BoxFixed(FixedKind const& kind, int srcHeight, int srcWidth, int dstHeight, int dstWidth,
               resize_get get, void* getContext, resize_put put, void* putContext, bool abortable) {
  try {
    const BoxGeometry g(srcHeight, srcWidth, dstHeight, dstWidth);
    std::vector<uint32_t> src(size_t(srcWidth) + 1), dst(static_cast<size_t>(dstWidth));
    std::vector<int32_t> values(size_t(srcWidth) + 1), result(static_cast<size_t>(dstWidth));
    std::vector<std::vector<int32_t>> carry(size_t(kind.fields),
                                            std::vector<int32_t>(static_cast<size_t>(dstWidth)));
    std::vector<std::vector<int32_t>> work = carry;
    const std::vector<BoxSpan> spans =
        kind.horizontalWords ? box_spans(srcWidth, dstWidth, g.sx) : std::vector<BoxSpan>();
    const auto read = [&] {
      get(getContext, src.data());
      // Index srcWidth repeats the last pixel, so a horizontal pass that touches the position just
      // past the right edge finds a defined value. This needs srcWidth to be at least 1.
      src[size_t(srcWidth)] = src[size_t(srcWidth) - 1];
    };
    const auto horizontal = [&](std::vector<std::vector<int32_t>>& into) {
      // Equal widths take the field-by-field route even when a whole-word routine exists; kx is 0
      // there. The whole-word route needs four fields, since it hands over into[3].
      if (kind.horizontalWords && srcWidth != dstWidth) {
        int32_t* const out[4] = {into[0].data(), into[1].data(), into[2].data(), into[3].data()};
        kind.horizontalWords(src.data(), spans.data(), dstWidth, g.kx, out);
        return;
      }
      for (int f = 0; f < kind.fields; ++f) {
        kind.unpack(src.data(), srcWidth + 1, f, values.data());
        kind.horizontal(values.data(), srcWidth, dstWidth, g.sx, g.kx, into[size_t(f)].data());
      }
    };
    read();
    horizontal(carry);
    int j = 0;
    // Positions are 64-bit because a signed 16.16 value in 32 bits overflows from row 32768 on.
    int64_t y = 0;
    for (int r = 0; r < dstHeight; ++r) {
      const int64_t e = y + g.sy;
      const int64_t b = e >> 16;
      while (j < b) {
        ++j;
        if (j < srcHeight) read();  // past the last row, the last one counts again
        horizontal(work);
        // Row b stays out of the sum: it remains in work for the split to divide by fb.
        if (j == b) break;
        for (int f = 0; f < kind.fields; ++f)
          addsums(carry[size_t(f)].data(), work[size_t(f)].data(), dstWidth);
      }
      const auto fb = int32_t(e & 0xFFFF);
      // pack ORs each field in, so the words have to start from zero.
      std::fill(dst.begin(), dst.end(), 0u);
      for (int f = 0; f < kind.fields; ++f) {
        // The carry is the sum; the work row keeps the share of row b that belongs to the next.
        kind.split(carry[size_t(f)].data(), work[size_t(f)].data(), dstWidth, fb);
        kind.scale(carry[size_t(f)].data(), dstWidth, g.ky, result.data());
        kind.pack(result.data(), dstWidth, f, dst.data());
      }
      // Exchanges the buffers without copying: the remainder of row b becomes the next carry, and
      // the old sums are overwritten by the next horizontal pass.
      std::swap(carry, work);
      y = e;
      if (short stop = deliver_row(put, putContext, dst.data(), abortable)) return stop;
    }
    return kResizeDone;
  } catch (std::bad_alloc const&) {
    return kResizeFailed;
  }
}

// Field 0 is the highest byte: with firstShift 24, field 2 is read from bits 8 to 15.
void UnpackByte(uint32_t const* words, int count, int field, int32_t* values, int firstShift) {
  const int shift = firstShift - 8 * field;
  for (int i = 0; i < count; ++i) values[i] = int32_t((words[i] >> shift) & 255);
}

// Keeps only the low 8 bits of each value, so 256 would be stored as 0; values must already be
// limited to 255.
void PackByte(int32_t const* values, int count, int field, uint32_t* words, int firstShift) {
  const int shift = firstShift - 8 * field;
  for (int i = 0; i < count; ++i) words[i] |= uint32_t(values[i] & 255) << shift;
}

// Fields run from the top byte down, so the whole-word routine must fill out[0] to out[3] in that
// order for pack to put each result back in its own byte.
constexpr FixedKind kPixelKind{
    4,
    [](uint32_t const* w, int n, int f, int32_t* v) { UnpackByte(w, n, f, v, 24); },
    downsample,
    subtosums,
    scalesums,
    [](int32_t const* v, int n, int f, uint32_t* w) { PackByte(v, n, f, w, 24); },
    [](uint32_t const* w, BoxSpan const* spans, int n, int32_t kx, int32_t* const out[4]) {
      downsample_bytes(w, spans, n, kx, out);
    }};
constexpr FixedKind kMaskKind{
    1,          [](uint32_t const* w, int n, int f, int32_t* v) { UnpackByte(w, n, f, v, 24); },
    downsample, subtosums,
    scalesums,  [](int32_t const* v, int n, int f, uint32_t* w) { PackByte(v, n, f, w, 24); }};
constexpr FixedKind kDyeKind{3,           load_dye_component, downsample16,
                             subtosums32, scalesums16,        store_dye_component};

}  // namespace

short downpicpixel(int srcHeight, int srcWidth, int dstHeight, int dstWidth, resize_get get, void* getContext,
                   resize_put put, void* putContext, bool abortable) {
  // Whole-number reductions take the block route: 600 x 400 to 200 x 100 averages blocks of 3 x 4,
  // whereas 601 rows to 200 fall through to BoxFixed. The destination sizes must be nonzero,
  // because the test takes remainders by them.
  if (whole_block_reduction(srcHeight, srcWidth, dstHeight, dstWidth))
    return downpic_blocks(srcHeight, srcWidth, dstHeight, dstWidth, get, getContext, put, putContext,
                          abortable, 0xFFFFFFFFu);
  return BoxFixed(kPixelKind, srcHeight, srcWidth, dstHeight, dstWidth, get, getContext, put, putContext,
                  abortable);
}

short downpicmask(int srcHeight, int srcWidth, int dstHeight, int dstWidth, resize_get get, void* getContext,
                  resize_put put, void* putContext, bool abortable) {
  if (whole_block_reduction(srcHeight, srcWidth, dstHeight, dstWidth))
    return downpic_blocks(srcHeight, srcWidth, dstHeight, dstWidth, get, getContext, put, putContext,
                          abortable, 0xFF000000u);
  return BoxFixed(kMaskKind, srcHeight, srcWidth, dstHeight, dstWidth, get, getContext, put, putContext,
                  abortable);
}

short downpicdyes(int srcHeight, int srcWidth, int dstHeight, int dstWidth, resize_get get, void* getContext,
                  resize_put put, void* putContext, bool abortable) {
  // Dyes have no block shortcut, because downpic_blocks sums 8-bit fields and a dye field is 10
  // bits wide.
  return BoxFixed(kDyeKind, srcHeight, srcWidth, dstHeight, dstWidth, get, getContext, put, putContext,
                  abortable);
}

// Same row walk as BoxFixed for one integer per word, summed in 64 bits because a few full-range
// 32-bit values would overflow 32.
short downpic32(int srcHeight, int srcWidth, int dstHeight, int dstWidth, resize_get get, void* getContext,
                resize_put put, void* putContext, bool abortable, int32_t min, int32_t max) {
  try {
    const BoxGeometry g(srcHeight, srcWidth, dstHeight, dstWidth);
    std::vector<uint32_t> src(size_t(srcWidth) + 1), dst(static_cast<size_t>(dstWidth));
    std::vector<int64_t> carry(static_cast<size_t>(dstWidth)), work(static_cast<size_t>(dstWidth));
    const auto read = [&] {
      get(getContext, src.data());
      src[size_t(srcWidth)] = src[size_t(srcWidth) - 1];
    };
    read();
    downsample32(src.data(), srcWidth, dstWidth, carry.data());
    int j = 0;
    int64_t y = 0;
    for (int r = 0; r < dstHeight; ++r) {
      const int64_t e = y + g.sy, b = e >> 16;
      while (j < b) {
        ++j;
        if (j < srcHeight) read();
        downsample32(src.data(), srcWidth, dstWidth, work.data());
        if (j == b) break;
        for (int i = 0; i < dstWidth; ++i) carry[size_t(i)] += work[size_t(i)];
      }
      subtosums32(carry.data(), work.data(), dstWidth, int32_t(e & 0xFFFF));
      scalesums32(carry.data(), dstWidth, g.ky, min, max, dst.data());
      std::swap(carry, work);
      y = e;
      if (short stop = deliver_row(put, putContext, dst.data(), abortable)) return stop;
    }
    return kResizeDone;
  } catch (std::bad_alloc const&) {
    return kResizeFailed;
  }
}

// Same row walk as BoxFixed, with the source words holding float bit patterns and the row position
// kept in float.
short downpicfloat(int srcHeight, int srcWidth, int dstHeight, int dstWidth, resize_get get, void* getContext,
                   resize_put put, void* putContext, bool abortable, float min, float max) {
  try {
    std::vector<uint32_t> src(size_t(srcWidth) + 1), dst(static_cast<size_t>(dstWidth));
    std::vector<float> carry(static_cast<size_t>(dstWidth)), work(static_cast<size_t>(dstWidth)),
        out(static_cast<size_t>(dstWidth));
    const auto read = [&] {
      get(getContext, src.data());
      src[size_t(srcWidth)] = src[size_t(srcWidth) - 1];
    };
    const auto horizontal = [&](std::vector<float>& into) {
      downsamplefloat(reinterpret_cast<float const*>(src.data()), srcWidth, dstWidth, into.data());
    };
    read();
    horizontal(carry);
    // No 16-bit reciprocal here: 300 rows to 100 give step 3 and scale about 0.3333, and an
    // unchanged height gives a true 1.
    const float step = float(srcHeight) / float(dstHeight), scale = float(dstHeight) / float(srcHeight);
    int j = 0;
    float y = 0;
    for (int r = 0; r < dstHeight; ++r) {
      const float e = y + step;
      const int b = int(std::floor(e));
      while (j < b) {
        ++j;
        // y gathers rounding from repeated addition, so the last edge may land at or past the end;
        // the test keeps get from being called more than srcHeight times.
        if (j < srcHeight) read();
        horizontal(work);
        if (j == b) break;
        addsumsfloat(carry.data(), work.data(), dstWidth);
      }
      subtosumsfloat(carry.data(), work.data(), dstWidth, e - std::floor(e));
      scalesumsfloat(carry.data(), dstWidth, scale, min, max, out.data());
      // Rows are delivered as words, so the float results are copied into the storage of dst.
      std::copy(out.begin(), out.end(), reinterpret_cast<float*>(dst.data()));
      std::swap(carry, work);
      y = e;
      if (short stop = deliver_row(put, putContext, dst.data(), abortable)) return stop;
    }
    return kResizeDone;
  } catch (std::bad_alloc const&) {
    return kResizeFailed;
  }
}
