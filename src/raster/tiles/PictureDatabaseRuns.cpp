// Runs of rows and columns, of mask bytes, rectangles and single values.
#include <algorithm>
#include <cstring>
#include <vector>

#include "raster/tiles/PictureDatabase.h"
#include "raster/tiles/TileManager.h"

namespace {

inline uint8_t ConstByte(uint32_t word, int x) { return uint8_t(word >> (8 * (x & 3))); }

// Brings n words from p into cache ahead of use, one request a cache line.
inline void PrefetchRun(uint32_t const* p, int n) {
  for (int k = 0; k < n; k += 16) __builtin_prefetch(p + k);
}

inline void PrefetchBytes(uint8_t const* p, int n) {
  for (int k = 0; k < n; k += 64) __builtin_prefetch(p + k);
}

// Clamps the run [h, h + n) to [0, limit); false when part of it had to be dropped.
bool ClampRun(int& h, int& n, int& skip, int limit) {
  skip = 0;
  bool whole = true;
  if (h < 0) {
    skip = -h;
    n += h;
    h = 0;
    whole = false;
  }
  if (h + n > limit) {
    n = limit - h;
    whole = false;
  }
  return whole;
}

}  // namespace

bool IPictureDatabase::row_run(RowOp op, int v, int h, int n, uint32_t* buf, bool reserve) {
  if (n <= 0) return true;
  if (!valid || v < 0 || v >= ytiles * kTileSide) return false;
  int skip;
  bool ok = ClampRun(h, n, skip, xtiles * kTileSide);
  if (n <= 0) return false;
  buf += skip;
  bool const write = op != RowOp::Get;
  int const ty = v / kTileSide, r = v - ty * kTileSide;
  int const tx0 = h / kTileSide, tx1 = (h + n - 1) / kTileSide;
  if (!write && reserve && tx1 > tx0) reserve_for_run(ty, tx0, tx1, false);
  for_each_run_tile(h, n, kTileSide, [&](int tx, int start, int len, int done) {
    uint32_t* b = buf + done;
    ITileControl* c = ControlAt(tx, ty);
    if (!write && c->IsConstant()) {
      std::fill_n(b, len, c->constant);
    } else if (ITile* t = run_tile(tx, ty, write)) {
      // A row not written since the tile was given its value is read as that value.
      if (!write && t->RowPending(r)) {
        std::fill_n(b, len, t->PendingValue());
        return;
      }
      // A run over the tile's whole row replaces it: a pending row is not filled first.
      uint32_t* p = (op == RowOp::Put && len == kTileSide ? t->RowOverwritten(r) : t->Row(r)) + start;
      // Rows are mostly read and written one after the other, and a row run crosses a tile per
      // 240 pixels: too many streams at once for the processor to see each coming. Asking for
      // this tile's part of the next row now has it in cache by then, which brings reading and
      // writing a picture by rows close to copying its bytes.
      if (r + 1 < kTileSide) PrefetchRun(p + kTileSide, len);
      switch (op) {
        case RowOp::Get:
          std::memcpy(b, p, size_t(len) * 4);
          break;
        case RowOp::Put:
          std::memcpy(p, b, size_t(len) * 4);
          break;
        case RowOp::PutNoMask:
          for (int i = 0; i < len; ++i) p[i] = (p[i] & 0xFF000000u) | (b[i] & 0x00FFFFFFu);
          break;
        case RowOp::PutAlpha:
          for (int i = 0; i < len; ++i) p[i] = (p[i] & 0x00FFFFFFu) | (b[i] & 0xFF000000u);
          break;
      }
    } else {
      ok = false;
    }
  });
  return ok;
}

bool IPictureDatabase::column_run(bool write, int v, int h, int n, uint32_t* buf, bool reserve) {
  if (n <= 0) return true;
  if (!valid || h < 0 || h >= xtiles * kTileSide) return false;
  int skip;
  bool ok = ClampRun(v, n, skip, ytiles * kTileSide);
  if (n <= 0) return false;
  buf += skip;
  int const tx = h / kTileSide, col = h - tx * kTileSide;
  int const ty0 = v / kTileSide, ty1 = (v + n - 1) / kTileSide;
  if (!write && reserve && ty1 > ty0) reserve_for_run(tx, ty0, ty1, true);
  for_each_run_tile(v, n, kTileSide, [&](int ty, int start, int len, int done) {
    uint32_t* b = buf + done;
    ITileControl* c = ControlAt(tx, ty);
    if (!write && c->IsConstant()) {
      std::fill_n(b, len, c->constant);
    } else if (ITile* t = run_tile(tx, ty, write)) {
      if (write) {
        uint32_t* p = t->Rows(start, start + len - 1) + start * kTileSide + col;
        for (int i = 0; i < len; ++i) p[i * kTileSide] = b[i];
      } else {
        uint32_t const* p = t->Storage() + start * kTileSide + col;
        for (int i = 0; i < len; ++i) b[i] = t->RowPending(start + i) ? t->PendingValue() : p[i * kTileSide];
      }
    } else {
      ok = false;
    }
  });
  return ok;
}

bool IPictureDatabase::pb_get(int v, int h, int n, uint32_t* buf) {
  return row_run(RowOp::Get, v, h, n, buf, true);
}
bool IPictureDatabase::pb_put(int v, int h, int n, uint32_t const* buf) {
  return row_run(RowOp::Put, v, h, n, const_cast<uint32_t*>(buf), false);
}
bool IPictureDatabase::pb_put_nomask(int v, int h, int n, uint32_t const* buf) {
  return row_run(RowOp::PutNoMask, v, h, n, const_cast<uint32_t*>(buf), false);
}
bool IPictureDatabase::pb_put_alpha(int v, int h, int n, uint32_t const* buf) {
  return row_run(RowOp::PutAlpha, v, h, n, const_cast<uint32_t*>(buf), false);
}
bool IPictureDatabase::pb_get_column(int v, int h, int n, uint32_t* buf) {
  return column_run(false, v, h, n, buf, true);
}
bool IPictureDatabase::pb_put_column(int v, int h, int n, uint32_t const* buf) {
  return column_run(true, v, h, n, const_cast<uint32_t*>(buf), false);
}

bool IPictureDatabase::extended_run(bool column, int v, int h, int n, uint32_t* buf) {
  if (n <= 0) return true;
  int& along = column ? v : h;  // the coordinate the run advances in
  int const across = column ? h : v;
  if (along < 0) {
    int k = std::min(-along, n);
    std::fill_n(buf, k, fill);
    buf += k;
    n -= k;
    along = 0;
    if (n <= 0) return true;
  }
  int const along_tiles = column ? ytiles : xtiles, across_tiles = column ? xtiles : ytiles;
  if (!valid || across < 0 || across / kTileSide >= across_tiles || along / kTileSide >= along_tiles) {
    std::fill_n(buf, n, fill);
    return true;
  }
  int inside = std::min(n, along_tiles * kTileSide - along);
  bool ok =
      column ? column_run(false, v, h, inside, buf, false) : row_run(RowOp::Get, v, h, inside, buf, false);
  if (inside < n) std::fill_n(buf + inside, n - inside, fill);
  return ok;
}

bool IPictureDatabase::pb_get_extended(int v, int h, int n, uint32_t* buf) {
  return extended_run(false, v, h, n, buf);
}

bool IPictureDatabase::pb_get_column_extended(int v, int h, int n, uint32_t* buf) {
  return extended_run(true, v, h, n, buf);
}

// ---- mask values: four to a word, 960 to a tile row ----------------------------------------

bool IPictureDatabase::mask_row_run(MaskOp op, int v, int h, int n, void* vbuf, short b, bool inv) {
  if (n <= 0) return true;
  if (!valid || v < 0 || v >= ytiles * kTileSide || b < 0 || b > 3) return false;
  int skip;
  bool ok = ClampRun(h, n, skip, xtiles * kTileRowBytes);
  if (n <= 0) return false;
  bool const packed = op == MaskOp::GetByte || op == MaskOp::PutByte;
  bool const write = op == MaskOp::PutWord || op == MaskOp::PutByte;
  uint32_t* words = packed ? nullptr : static_cast<uint32_t*>(vbuf) + skip;
  uint8_t* bytes = packed ? static_cast<uint8_t*>(vbuf) + skip : nullptr;
  int const shift = 8 * b;
  uint32_t const keep = ~(0xFFu << shift);
  uint8_t const flip = inv ? 0xFF : 0x00;
  int const ty = v / kTileSide, r = v - ty * kTileSide;
  int const tx0 = h / kTileRowBytes, tx1 = (h + n - 1) / kTileRowBytes;
  if (!write && tx1 > tx0) reserve_for_run(ty, tx0, tx1, false);
  for_each_run_tile(h, n, kTileRowBytes, [&](int tx, int start, int len, int done) {
    ITileControl* c = ControlAt(tx, ty);
    bool constant = !write && c->IsConstant();
    uint32_t value = c->constant;
    uint8_t* p = nullptr;
    if (!constant) {
      ITile* t = run_tile(tx, ty, write);
      if (!t) {
        ok = false;
        return;
      }
      if (!write && t->RowPending(r)) {
        constant = true;  // read as the value the row is still to be written with
        value = t->PendingValue();
      } else {
        // A run over the tile's whole row replaces it: a pending row is not filled first.
        bool const whole = op == MaskOp::PutByte && len == kTileRowBytes;
        p = reinterpret_cast<uint8_t*>(whole ? t->RowOverwritten(r) : t->Row(r)) + start;
        // As row_run does: this tile's part of the next row into cache ahead of its turn.
        if (r + 1 < kTileSide) PrefetchBytes(p + kTileRowBytes, len);
      }
    }
    // One loop per kind of run, so that each is a plain copy the compiler can widen.
    if (constant) {
      for (int k = 0, i = done; k < len; ++k, ++i) {
        uint8_t m = uint8_t(ConstByte(value, start + k) ^ flip);
        if (packed) bytes[i] = m;
        else words[i] = (words[i] & keep) | (uint32_t(m) << shift);
      }
      return;
    }
    switch (op) {
      case MaskOp::GetWord:
        for (int k = 0; k < len; ++k)
          words[done + k] = (words[done + k] & keep) | (uint32_t(uint8_t(p[k] ^ flip)) << shift);
        break;
      case MaskOp::GetByte:
        for (int k = 0; k < len; ++k) bytes[done + k] = uint8_t(p[k] ^ flip);
        break;
      case MaskOp::PutWord:
        for (int k = 0; k < len; ++k) p[k] = uint8_t(uint8_t(words[done + k] >> shift) ^ flip);
        break;
      case MaskOp::PutByte:
        std::copy_n(bytes + done, len, p);
        break;
    }
  });
  return ok;
}

bool IPictureDatabase::mask_rows_run(bool write, int v, int h, int n, int rows, uint8_t* bytes,
                                     std::ptrdiff_t stride, bool inv) {
  if (n <= 0 || rows <= 0) return true;
  if (!valid) return false;
  // Rows outside the store are left alone, as a run on one of them alone would be.
  bool ok = true;
  if (v < 0) {
    ok = false;
    bytes += std::ptrdiff_t(-v) * stride;
    rows += v;
    v = 0;
  }
  if (v + rows > ytiles * kTileSide) {
    ok = false;
    rows = ytiles * kTileSide - v;
  }
  if (rows <= 0) return false;
  int skip;
  ok &= ClampRun(h, n, skip, xtiles * kTileRowBytes);
  if (n <= 0) return false;
  bytes += skip;
  uint8_t const flip = inv ? 0xFF : 0x00;
  int const tx0 = h / kTileRowBytes, tx1 = (h + n - 1) / kTileRowBytes;
  // Each tile of a band of rows is had once; the rows then go through in order, as the caller's
  // bytes lie.
  struct Part {
    ITile* tile;  // none: the tile reads as `value`, or could not be had
    uint32_t value;
    bool constant;
    int start, len, done;
  };
  std::vector<Part> parts(size_t(tx1 - tx0 + 1));
  for (int ty = v / kTileSide; ty <= (v + rows - 1) / kTileSide; ++ty) {
    int const top = ty * kTileSide;
    int const r0 = std::max(v, top) - top, r1 = std::min(v + rows, top + kTileSide) - top;
    if (!write && tx1 > tx0) reserve_for_run(ty, tx0, tx1, false);
    for_each_run_tile(h, n, kTileRowBytes, [&](int tx, int start, int len, int done) {
      Part& part = parts[size_t(tx - tx0)];
      part = Part{nullptr, 0, false, start, len, done};
      ITileControl* c = ControlAt(tx, ty);
      if (!write && c->IsConstant()) {
        part.constant = true;
        part.value = c->constant;
      } else if (!(part.tile = run_tile(tx, ty, write))) {
        ok = false;
      }
    });
    for (int r = r0; r < r1; ++r) {
      uint8_t* const row = bytes + std::ptrdiff_t(top + r - v) * stride;
      for (Part const& part : parts) {
        uint8_t* b = row + part.done;
        int const len = part.len;
        ITile* t = part.tile;
        bool const constant = part.constant || (!write && t && t->RowPending(r));
        if (constant) {
          uint32_t const value = part.constant ? part.value : t->PendingValue();
          for (int k = 0; k < len; ++k) b[k] = uint8_t(ConstByte(value, part.start + k) ^ flip);
        } else if (!t) {
          continue;
        } else if (write) {
          // A run over the tile's whole row replaces it: a pending row is not filled first.
          uint8_t* p = reinterpret_cast<uint8_t*>(len == kTileRowBytes ? t->RowOverwritten(r) : t->Row(r));
          std::copy_n(b, len, p + part.start);
        } else {
          uint8_t const* p = reinterpret_cast<uint8_t const*>(t->Row(r)) + part.start;
          if (inv)
            for (int k = 0; k < len; ++k) b[k] = uint8_t(p[k] ^ flip);
          else std::copy_n(p, len, b);
        }
      }
    }
  }
  return ok;
}

bool IPictureDatabase::mask_column_run(bool write, int v, int h, int n, uint32_t* buf, short b) {
  if (n <= 0) return true;
  if (!valid || h < 0 || h >= xtiles * kTileRowBytes || b < 0 || b > 3) return false;
  int skip;
  bool ok = ClampRun(v, n, skip, ytiles * kTileSide);
  if (n <= 0) return false;
  buf += skip;
  int const shift = 8 * b;
  uint32_t const keep = ~(0xFFu << shift);
  int const tx = h / kTileRowBytes, col = h - tx * kTileRowBytes;
  int const ty0 = v / kTileSide, ty1 = (v + n - 1) / kTileSide;
  if (!write && ty1 > ty0) reserve_for_run(tx, ty0, ty1, true);
  for_each_run_tile(v, n, kTileSide, [&](int ty, int start, int len, int done) {
    uint32_t* b = buf + done;
    ITileControl* c = ControlAt(tx, ty);
    if (!write && c->IsConstant()) {
      uint32_t m = ConstByte(c->constant, col);
      for (int i = 0; i < len; ++i) b[i] = (b[i] & keep) | (m << shift);
    } else if (ITile* t = run_tile(tx, ty, write)) {
      if (write) {
        uint8_t* p =
            reinterpret_cast<uint8_t*>(t->Rows(start, start + len - 1)) + start * kTileRowBytes + col;
        for (int i = 0; i < len; ++i) p[i * kTileRowBytes] = uint8_t(b[i] >> shift);
      } else {
        uint8_t const* p = reinterpret_cast<uint8_t const*>(t->Storage()) + start * kTileRowBytes + col;
        uint32_t const pending = ConstByte(t->PendingValue(), col);
        for (int i = 0; i < len; ++i)
          b[i] = (b[i] & keep) |
                 ((t->RowPending(start + i) ? pending : uint32_t(p[i * kTileRowBytes])) << shift);
      }
    } else {
      ok = false;
    }
  });
  return ok;
}

bool IPictureDatabase::pb_get_mask(int v, int h, int n, uint32_t* buf, short b, bool inv) {
  return mask_row_run(MaskOp::GetWord, v, h, n, buf, b, inv);
}
bool IPictureDatabase::pb_put_mask(int v, int h, int n, uint32_t const* buf, short b, bool inv) {
  return mask_row_run(MaskOp::PutWord, v, h, n, const_cast<uint32_t*>(buf), b, inv);
}
bool IPictureDatabase::pb_get_mask_column(int v, int h, int n, uint32_t* buf, short b) {
  return mask_column_run(false, v, h, n, buf, b);
}
bool IPictureDatabase::pb_put_mask_column(int v, int h, int n, uint32_t const* buf, short b) {
  return mask_column_run(true, v, h, n, const_cast<uint32_t*>(buf), b);
}
bool IPictureDatabase::pb_get_mask_packed(int v, int h, int n, uint8_t* bytes, bool inv) {
  return mask_row_run(MaskOp::GetByte, v, h, n, bytes, 0, inv);
}
bool IPictureDatabase::pb_put_mask_packed(int v, int h, int n, uint8_t const* bytes) {
  return mask_row_run(MaskOp::PutByte, v, h, n, const_cast<uint8_t*>(bytes), 0, false);
}
bool IPictureDatabase::pb_get_mask_packed_rows(int v, int h, int n, int rows, uint8_t* bytes,
                                               std::ptrdiff_t stride, bool inv) {
  return mask_rows_run(false, v, h, n, rows, bytes, stride, inv);
}
bool IPictureDatabase::pb_put_mask_packed_rows(int v, int h, int n, int rows, uint8_t const* bytes,
                                               std::ptrdiff_t stride) {
  return mask_rows_run(true, v, h, n, rows, const_cast<uint8_t*>(bytes), stride, false);
}

// ---- rectangles and single values ----------------------------------------------------------

namespace {

struct TileSpan {
  int tx0, tx1, ty0, ty1;
};

// The tiles a rectangle touches, clamped to the database; false when it lies wholly outside.
bool SpanOf(Rect const* r, int xtiles, int ytiles, TileSpan& s) {
  if (r->bottom <= r->top || r->right <= r->left) return false;
  if (r->right <= 0 || r->bottom <= 0) return false;
  if (r->left >= xtiles * kTileSide || r->top >= ytiles * kTileSide) return false;
  s.tx0 = std::max(0, int(r->left) / kTileSide);
  s.ty0 = std::max(0, int(r->top) / kTileSide);
  s.tx1 = std::min(xtiles - 1, (int(r->right) - 1) / kTileSide);
  s.ty1 = std::min(ytiles - 1, (int(r->bottom) - 1) / kTileSide);
  return true;
}

}  // namespace

bool IPictureDatabase::pb_get_rect(Rect const* r, uint32_t* buf) {
  TileSpan s;
  if (!valid || !SpanOf(r, xtiles, ytiles, s)) return true;
  int const stride = r->right - r->left;
  for (int ty = s.ty0; ty <= s.ty1; ++ty) {
    int y0 = std::max<int>(r->top, ty * kTileSide), y1 = std::min<int>(r->bottom, ty * kTileSide + kTileSide);
    for (int tx = s.tx0; tx <= s.tx1; ++tx) {
      int x0 = std::max<int>(r->left, tx * kTileSide),
          x1 = std::min<int>(r->right, tx * kTileSide + kTileSide);
      ITileControl* c = ControlAt(tx, ty);
      ITile* t = c->IsConstant() ? nullptr : run_tile(tx, ty, false);
      if (!c->IsConstant() && !t) return false;
      for (int y = y0; y < y1; ++y) {
        uint32_t* out = buf + size_t(y - r->top) * stride + (x0 - r->left);
        int const row = y - ty * kTileSide;
        if (!t) std::fill_n(out, x1 - x0, c->constant);
        else if (t->RowPending(row)) std::fill_n(out, x1 - x0, t->PendingValue());
        else std::memcpy(out, t->Storage() + row * kTileSide + (x0 - tx * kTileSide), size_t(x1 - x0) * 4);
      }
    }
  }
  return true;
}

bool IPictureDatabase::pb_put_rect(Rect const* r, uint32_t const* buf) { return put_rect(r, buf, false); }

bool IPictureDatabase::pb_put_rect_of_row(Rect const* r, uint32_t const* row) {
  return put_rect(r, row, true);
}

bool IPictureDatabase::put_rect(Rect const* r, uint32_t const* buf, bool oneRow) {
  TileSpan s;
  if (!valid || !SpanOf(r, xtiles, ytiles, s)) return true;
  // One row stands for them all: its stride is nought.
  size_t const stride = oneRow ? 0 : size_t(r->right - r->left);
  for (int ty = s.ty0; ty <= s.ty1; ++ty) {
    int y0 = std::max<int>(r->top, ty * kTileSide), y1 = std::min<int>(r->bottom, ty * kTileSide + kTileSide);
    for (int tx = s.tx0; tx <= s.tx1; ++tx) {
      int x0 = std::max<int>(r->left, tx * kTileSide),
          x1 = std::min<int>(r->right, tx * kTileSide + kTileSide);
      // The value a constant position already holds throughout changes nothing: no tile is made
      // for it (a blank page read from a file stays as light as a new one).
      if (ITileControl const* c = ControlAt(tx, ty); c->IsConstant() && !c->tile) {
        bool same = true;
        uint32_t const value = c->constant;
        for (int y = y0; y < (oneRow ? y0 + 1 : y1) && same; ++y) {
          uint32_t const* from = buf + size_t(y - r->top) * stride + (x0 - r->left);
          // Without a way out inside the row, so that the compare vectorises.
          uint32_t differ = 0;
          for (int x = 0; x < x1 - x0; ++x) differ |= from[x] ^ value;
          same = differ == 0;
        }
        if (same) continue;
      }
      // A tile the rectangle covers whole is neither filled nor read first: every value is replaced.
      bool const whole = x1 - x0 == kTileSide && y1 - y0 == kTileSide;
      ITile* t = whole && !ControlAt(tx, ty)->tile ? load_tile(short(tx), short(ty), true, true)
                                                   : run_tile(tx, ty, true);
      if (!t) return false;
      uint32_t* const words = whole ? t->Overwrite() : t->Rows(y0 - ty * kTileSide, y1 - 1 - ty * kTileSide);
      for (int y = y0; y < y1; ++y)
        std::memcpy(words + (y - ty * kTileSide) * kTileSide + (x0 - tx * kTileSide),
                    buf + size_t(y - r->top) * stride + (x0 - r->left), size_t(x1 - x0) * 4);
    }
  }
  return true;
}

uint32_t IPictureDatabase::GetPixel(int v, int h) {
  if (!valid || v < 0 || h < 0 || v >= ytiles * kTileSide || h >= xtiles * kTileSide) return 0;
  int tx = h / kTileSide, ty = v / kTileSide;
  ITileControl* c = ControlAt(tx, ty);
  if (c->IsConstant()) return c->constant;
  ITile* t = run_tile(tx, ty, false);
  if (!t) return 0;
  int const row = v - ty * kTileSide;
  return t->RowPending(row) ? t->PendingValue() : t->Storage()[row * kTileSide + (h - tx * kTileSide)];
}

uint32_t IPictureDatabase::GetMaskPixel(int v, int h) {
  if (!valid || v < 0 || h < 0 || v >= ytiles * kTileSide || h >= xtiles * kTileRowBytes) return 0;
  int tx = h / kTileRowBytes, ty = v / kTileSide;
  ITileControl* c = ControlAt(tx, ty);
  if (c->IsConstant()) return uint32_t(ConstByte(c->constant, h)) << 24;
  ITile* t = run_tile(tx, ty, false);
  if (!t) return 0;
  int const row = v - ty * kTileSide;
  if (t->RowPending(row)) return uint32_t(ConstByte(t->PendingValue(), h)) << 24;
  auto const* p = reinterpret_cast<uint8_t const*>(t->Storage());
  return uint32_t(p[row * kTileRowBytes + (h - tx * kTileRowBytes)]) << 24;
}
