// Interpolation, bilinear or bicubic, with the corners of source and destination aligned: output
// column i samples x = i * (srcWidth - 1) / (dstWidth - 1), output row r likewise, positions beyond
// the source taking its nearest edge pixel.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "transform/CubicPixelRows.h"
#include "transform/CubicTables.h"
#include "transform/ResizePic.h"
#include "transform/ResizeRows.h"

namespace {

// Positions build up by repeated addition, so rounding can leave the last one slightly off src -
// 1; callers cap for that. For src 3 and dst 5 the step is 2 / 4 = 0.5, giving 0, 0.5, 1, 1.5, 2.
// A single output has no step and samples position 0.
std::vector<float> FloatPositions(int src, int dst) {
  std::vector<float> at(static_cast<size_t>(dst));
  const float step = dst > 1 ? float(src - 1) / float(dst - 1) : 0;
  float x = 0;
  for (auto& p : at) {
    p = x;
    x += step;
  }
  return at;
}

// Reads source rows strictly in order; the last two read stay, in slots by row parity.
struct TwoRows {
  resize_get get;
  void* context;
  int srcHeight;
  // Row n lives in slot n & 1. Two neighbouring rows differ in parity, so reading row n + 1
  // overwrites row n - 1 and leaves row n intact.
  std::vector<uint32_t> rows[2];
  // Number of source rows fetched so far, which is also the index of the next row get will
  // deliver.
  int read = 0;
  TwoRows(resize_get g, void* c, int height, int width) : get(g), context(c), srcHeight(height) {
    rows[0].resize(size_t(width));
    rows[1].resize(size_t(width));
  }
  // Makes rows top and top + 1 (both capped at the last) available.
  void Reach(int top, uint32_t const*& a, uint32_t const*& b) {
    // Calls must come with a top that never decreases, because older rows are overwritten. At the
    // last row top and bottom are equal, so both pointers name the same slot and the vertical
    // blend mixes a row with itself.
    top = std::min(top, srcHeight - 1);
    const int bottom = std::min(top + 1, srcHeight - 1);
    // Rows that are jumped over must still be fetched, since get only moves forward. With 5 rows
    // and read at 2, a call for top 3 fetches rows 2, 3 and 4; row 4 then replaces row 2 in slot
    // 0, beside row 3 in slot 1.
    while (read <= bottom) {
      get(context, rows[read & 1].data());
      ++read;
    }
    a = rows[top & 1].data();
    b = rows[bottom & 1].data();
  }
};

template <typename Blend>
short Bilinear(int srcHeight, int srcWidth, int dstHeight, int dstWidth, resize_get get, void* getContext,
               resize_put put, void* putContext, bool abortable, Blend blend) {
  try {
    // Positions are 16.16: the high part picks the pixel, the low 16 bits are the blend fraction.
    // These buffers are all allocated ahead of the loop, so lack of memory for them is reported
    // before a row is read.
    const std::vector<int64_t> xs = fixed_positions(srcWidth, dstWidth),
                               ys = fixed_positions(srcHeight, dstHeight);
    TwoRows rows(get, getContext, srcHeight, srcWidth);
    std::vector<uint32_t> dst(static_cast<size_t>(dstWidth));
    for (int r = 0; r < dstHeight; ++r) {
      uint32_t const *top, *bottom;
      rows.Reach(int(ys[size_t(r)] >> 16), top, bottom);
      const auto fy = int32_t(ys[size_t(r)] & 0xFFFF);
      for (int i = 0; i < dstWidth; ++i) {
        // A position can reach or pass the last column. Both indices then become srcWidth - 1, and
        // the same pixel stands on both sides of the blend.
        const int a = std::min(int(xs[size_t(i)] >> 16), srcWidth - 1), b = std::min(a + 1, srcWidth - 1);
        dst[size_t(i)] = blend(top[a], top[b], bottom[a], bottom[b], int32_t(xs[size_t(i)] & 0xFFFF), fy);
      }
      // deliver_row gives 0 to go on; a nonzero value is the final result and is passed up
      // unchanged.
      if (short stop = deliver_row(put, putContext, dst.data(), abortable)) return stop;
    }
    return kResizeDone;
  } catch (std::bad_alloc const&) {
    return kResizeFailed;
  }
}

// The fixed-point kinds' cubic: per field a ring of four horizontally interpolated rows, slot
// (i + 1) & 3 holding source row i, so that row -1 (a copy of row 0) is slot 0.
struct CubicFields {
  int fields;
  // Upper limit of a field's value, applied in the vertical pass, where cubic weights can
  // overshoot the range.
  int32_t top;  // 255 or 1023
  // unpack spreads one field of every word into plain integers and pack puts results back. pack is
  // called once per field on the same row, so it must leave the bits of the other fields alone.
  void (*unpack)(uint32_t const* words, int count, int field, int32_t* values);
  void (*pack)(int32_t const* values, int count, int field, uint32_t* words);
};

short BicubicFixed(CubicFields const& kind, int srcHeight, int srcWidth, int dstHeight, int dstWidth,
                   resize_get get, void* getContext, resize_put put, void* putContext, bool abortable) {
  try {
    const std::vector<int64_t> xs = fixed_positions(srcWidth, dstWidth),
                               ys = fixed_positions(srcHeight, dstHeight);
    std::vector<int> taps(static_cast<size_t>(dstWidth));
    std::vector<uint8_t> phases(static_cast<size_t>(dstWidth));
    for (size_t i = 0; i < taps.size(); ++i) {
      // First of the four taps, one pixel left of the sample. It is -1 in column 0; the horizontal
      // pass clamps each tap to the row, so no edge case is needed here.
      taps[i] = int(xs[i] >> 16) - 1;
      // The top 8 bits of the fraction choose one of 256 weight sets: a fraction of 0x8000 gives
      // phase 128.
      phases[i] = uint8_t((xs[i] >> 8) & 255);
    }
    std::vector<uint32_t> src(static_cast<size_t>(srcWidth)), dst(static_cast<size_t>(dstWidth));
    std::vector<int32_t> values(static_cast<size_t>(srcWidth)), result(static_cast<size_t>(dstWidth));
    // Four slots per field, stored one field after another: slot s of field f is at f * 4 + s.
    std::vector<std::vector<int32_t>> ring(size_t(kind.fields) * 4,
                                           std::vector<int32_t>(static_cast<size_t>(dstWidth)));
    int taken = 0;
    for (int r = 0; r < dstHeight; ++r) {
      const int k = int(ys[size_t(r)] >> 16);
      // Output at source row k blends rows k - 1 to k + 2, so everything up to k + 2 has to be in
      // the ring. Rows skipped by a large step are filtered as well, then overwritten, which keeps
      // taken in step with get.
      while (taken <= k + 2) {
        if (taken < srcHeight) get(getContext, src.data());  // past the end, the last row again
        for (int f = 0; f < kind.fields; ++f) {
          kind.unpack(src.data(), srcWidth, f, values.data());
          auto& slot = ring[size_t(f * 4 + ((taken + 1) & 3))];
          cubic_inter_horizontal(values.data(), srcWidth, taps.data(), phases.data(), dstWidth, slot.data());
          // The first output needs a row above row 0. The copy stays valid until row 3 is stored
          // in slot 0, and by then k is at least 1 and row -1 is no longer used.
          if (taken == 0) ring[size_t(f * 4)] = slot;
        }
        ++taken;
      }
      // pack fills in only its own field, so the row starts from zero to keep bits left by the
      // previous output, or changed by put, out of this one.
      std::fill(dst.begin(), dst.end(), 0u);
      const auto phase = uint8_t((ys[size_t(r)] >> 8) & 255);
      for (int f = 0; f < kind.fields; ++f) {
        int32_t const* rows[4];
        // Row k - 1 + t is in slot (k + t) & 3. For k = 4 the rows 3, 4, 5, 6 come from slots 0,
        // 1, 2, 3.
        for (int t = 0; t < 4; ++t) rows[t] = ring[size_t(f * 4 + ((k + t) & 3))].data();
        cubic_inter_vertical(rows, phase, dstWidth, kind.top, result.data());
        kind.pack(result.data(), dstWidth, f, dst.data());
      }
      if (short stop = deliver_row(put, putContext, dst.data(), abortable)) return stop;
    }
    return kResizeDone;
  } catch (std::bad_alloc const&) {
    return kResizeFailed;
  }
}

// Three 10-bit fields per word, hence the limit of 1023.
constexpr CubicFields kDyeFields{3, 1023, load_dye_component, store_dye_component};

// The 8-bit kinds' cubic on whole words: the same ring of four rows across, each holding all four
// bytes of every column. A mask keeps only its bits 24-31.
short BicubicBytes(uint32_t keep, int srcHeight, int srcWidth, int dstHeight, int dstWidth, resize_get get,
                   void* getContext, resize_put put, void* putContext, bool abortable) {
  try {
    // Column taps and weights depend only on the two widths, so they are prepared once and used
    // for every row.
    const CubicColumns columns(srcWidth, dstWidth);
    const std::vector<int64_t> ys = fixed_positions(srcHeight, dstHeight);
    std::vector<uint32_t> src(static_cast<size_t>(srcWidth)), dst(static_cast<size_t>(dstWidth));
    std::vector<int16_t> ring[4];
    for (auto& slot : ring) slot.resize(size_t(dstWidth) * 4);
    int taken = 0;
    for (int r = 0; r < dstHeight; ++r) {
      const int k = int(ys[size_t(r)] >> 16);
      for (; taken <= k + 2; ++taken) {
        if (taken < srcHeight) get(getContext, src.data());  // past the end, the last row again
        auto& slot = ring[(taken + 1) & 3];
        cubic_bytes_horizontal(src.data(), columns, slot.data());
        // Stands in for row -1 at the top edge, until row 3 takes the slot.
        if (taken == 0) ring[0] = slot;
      }
      int16_t const* rows[4];
      for (int t = 0; t < 4; ++t) rows[t] = ring[(k + t) & 3].data();
      cubic_bytes_vertical(rows, uint8_t((ys[size_t(r)] >> 8) & 255), dstWidth, dst.data());
      // The mask kind clears its low 24 bits here, after filtering all four bytes; for full words
      // the pass is skipped.
      if (keep != 0xFFFFFFFFu)
        for (auto& word : dst) word &= keep;
      if (short stop = deliver_row(put, putContext, dst.data(), abortable)) return stop;
    }
    return kResizeDone;
  } catch (std::bad_alloc const&) {
    return kResizeFailed;
  }
}

}  // namespace

// These two lists must keep the same order as each other and as the parameters of Bilinear,
// BicubicFixed and BicubicBytes. Several neighbours share the type int, so a swapped pair would
// still compile.
#define RESIZE_PARAMS                                                                         \
  int srcHeight, int srcWidth, int dstHeight, int dstWidth, resize_get get, void *getContext, \
      resize_put put, void *putContext, bool abortable
#define RESIZE_PASS srcHeight, srcWidth, dstHeight, dstWidth, get, getContext, put, putContext, abortable

// The blend is done on signed values and the clamp is signed too; only the result goes back to a
// raw word. std::clamp requires min <= max.
short uppic_bilinear32(RESIZE_PARAMS, int32_t min, int32_t max) {
  return Bilinear(RESIZE_PASS,
                  [min, max](uint32_t a, uint32_t b, uint32_t c, uint32_t d, int32_t fx, int32_t fy) {
                    return uint32_t(std::clamp(longintp(a, b, c, d, fx, fy), min, max));
                  });
}

short uppic_bicubicpixel(RESIZE_PARAMS) { return BicubicBytes(0xFFFFFFFFu, RESIZE_PASS); }
short uppic_bicubicmask(RESIZE_PARAMS) { return BicubicBytes(0xFF000000u, RESIZE_PASS); }
short uppic_bicubicdyes(RESIZE_PARAMS) { return BicubicFixed(kDyeFields, RESIZE_PASS); }

short uppic_bicubic32(RESIZE_PARAMS, int32_t min, int32_t max) {
  try {
    const std::vector<int64_t> xs = fixed_positions(srcWidth, dstWidth),
                               ys = fixed_positions(srcHeight, dstHeight);
    std::vector<int> taps(static_cast<size_t>(dstWidth));
    std::vector<uint8_t> phases(static_cast<size_t>(dstWidth));
    for (size_t i = 0; i < taps.size(); ++i) {
      taps[i] = int(xs[i] >> 16) - 1;
      phases[i] = uint8_t((xs[i] >> 8) & 255);
    }
    std::vector<uint32_t> src(static_cast<size_t>(srcWidth)), dst(static_cast<size_t>(dstWidth));
    // One ring of four rows is enough, as the whole word is a single value. The horizontal pass
    // divides its weight scale out, so the slots hold whole numbers rather than scaled ones.
    std::vector<std::vector<int32_t>> ring(4, std::vector<int32_t>(static_cast<size_t>(dstWidth)));
    int taken = 0;
    for (int r = 0; r < dstHeight; ++r) {
      const int k = int(ys[size_t(r)] >> 16);
      // Same ring rules as in BicubicFixed: rows up to k + 2 are loaded, and past the end src
      // still holds the last row, which is filtered again.
      for (; taken <= k + 2; ++taken) {
        if (taken < srcHeight) get(getContext, src.data());
        auto& slot = ring[size_t((taken + 1) & 3)];
        cubic_inter_horizontal32(src.data(), srcWidth, taps.data(), phases.data(), dstWidth, slot.data());
        if (taken == 0) ring[0] = slot;
      }
      int32_t const* rows[4];
      for (int t = 0; t < 4; ++t) rows[t] = ring[size_t((k + t) & 3)].data();
      cubic_inter_vertical32(rows, uint8_t((ys[size_t(r)] >> 8) & 255), dstWidth, min, max, dst.data());
      if (short stop = deliver_row(put, putContext, dst.data(), abortable)) return stop;
    }
    return kResizeDone;
  } catch (std::bad_alloc const&) {
    return kResizeFailed;
  }
}

short uppic_bilinearfloat(RESIZE_PARAMS, float min, float max) {
  try {
    const std::vector<float> xs = FloatPositions(srcWidth, dstWidth),
                             ys = FloatPositions(srcHeight, dstHeight);
    TwoRows rows(get, getContext, srcHeight, srcWidth);
    std::vector<uint32_t> dst(static_cast<size_t>(dstWidth));
    // Rows travel as 32-bit words whose bits are the floats, so they are viewed as float without
    // numeric conversion.
    auto* out = reinterpret_cast<float*>(dst.data());
    for (int r = 0; r < dstHeight; ++r) {
      // Capping y before it is split makes the fraction 0 at the last row, even if the added steps
      // ran slightly past it.
      const float y = std::min(ys[size_t(r)], float(srcHeight - 1));
      uint32_t const *top, *bottom;
      rows.Reach(int(std::floor(y)), top, bottom);
      auto const* t = reinterpret_cast<float const*>(top);
      auto const* b = reinterpret_cast<float const*>(bottom);
      const float fy = y - std::floor(y);
      for (int i = 0; i < dstWidth; ++i) {
        const float x = xs[size_t(i)];
        // x is not capped as y is: beyond the last column both indices meet at srcWidth - 1, so
        // the fraction blends equal values.
        const int a = std::min(int(std::floor(x)), srcWidth - 1), c = std::min(a + 1, srcWidth - 1);
        // With this argument order a NaN result comes out as min, because each comparison with NaN
        // is false.
        out[i] = std::min(max, std::max(min, floatintp(t[a], t[c], b[a], b[c], x - std::floor(x), fy)));
      }
      if (short stop = deliver_row(put, putContext, dst.data(), abortable)) return stop;
    }
    return kResizeDone;
  } catch (std::bad_alloc const&) {
    return kResizeFailed;
  }
}

short uppic_bicubicfloat(RESIZE_PARAMS, float min, float max) {
  try {
    const std::vector<float> xs = FloatPositions(srcWidth, dstWidth),
                             ys = FloatPositions(srcHeight, dstHeight);
    // Picks one of 4096 weight sets from the fraction, against 256 in the integer kinds: 2.25
    // gives 0.25 * 4096 = 1024. The cap holds the index within the table.
    const auto phaseOf = [](float x) { return std::min(int((x - std::floor(x)) * 4096), 4095); };
    std::vector<int> taps(static_cast<size_t>(dstWidth)), phases(static_cast<size_t>(dstWidth));
    for (size_t i = 0; i < taps.size(); ++i) {
      taps[i] = int(std::floor(xs[i])) - 1;
      phases[i] = phaseOf(xs[i]);
    }
    std::vector<uint32_t> src(static_cast<size_t>(srcWidth)), dst(static_cast<size_t>(dstWidth));
    std::vector<std::vector<float>> ring(4, std::vector<float>(static_cast<size_t>(dstWidth)));
    int taken = 0;
    for (int r = 0; r < dstHeight; ++r) {
      // y needs no cap here: the loop below fills the ring for whatever k results, repeating the
      // last source row as often as required.
      const float y = ys[size_t(r)];
      const int k = int(std::floor(y));
      for (; taken <= k + 2; ++taken) {
        if (taken < srcHeight) get(getContext, src.data());
        auto& slot = ring[size_t((taken + 1) & 3)];
        cubic_inter_horizontalfloat(reinterpret_cast<float const*>(src.data()), srcWidth, taps.data(),
                                    phases.data(), dstWidth, slot.data());
        if (taken == 0) ring[0] = slot;
      }
      float const* rows[4];
      for (int t = 0; t < 4; ++t) rows[t] = ring[size_t((k + t) & 3)].data();
      cubic_inter_verticalfloat(rows, phaseOf(y), dstWidth, min, max, reinterpret_cast<float*>(dst.data()));
      if (short stop = deliver_row(put, putContext, dst.data(), abortable)) return stop;
    }
    return kResizeDone;
  } catch (std::bad_alloc const&) {
    return kResizeFailed;
  }
}
