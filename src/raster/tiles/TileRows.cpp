#include "raster/tiles/TileRows.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "raster/tiles/PictureDatabase.h"
#include "raster/RasterTypes.h"
#include "raster/tiles/Tile.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Copies `n` values into a tile's row. The rows of a picture being read are written once and not
// read again for a while, and a whole picture is larger than the cache: whole 16-byte pieces are
// stored past the cache, so the tile's memory is neither read in first nor pushes the rows still
// being made out of the cache.
void CopyPast(std::uint32_t* to, std::uint32_t const* from, std::size_t n) {
#if defined(__SSE2__)
  while (n && (reinterpret_cast<std::uintptr_t>(to) & 15) != 0) {
    *to++ = *from++;
    --n;
  }
  for (; n >= 4; n -= 4, to += 4, from += 4)
    _mm_stream_si128(reinterpret_cast<__m128i*>(to), _mm_loadu_si128(reinterpret_cast<__m128i const*>(from)));
  while (n--) *to++ = *from++;
#else
  std::memcpy(to, from, n * 4);
#endif
}

// Stores made past the cache are in order with everything after.
void StoresDone() {
#if defined(__SSE2__)
  _mm_sfence();
#endif
}

}  // namespace

TileRows::TileRows(IPictureDatabase* db, int top, int left, int width)
    : db_(db), left_(left), width_(std::max(0, width)), next_(top) {
  try {
    row_.resize(std::size_t(width_));
    held_.reserve(std::size_t(width_ / kTileSide + 2));
  } catch (std::bad_alloc const&) {
    row_.clear();
  }
}

TileRows::~TileRows() { Flush(); }

std::uint32_t* TileRows::Buffer(int /*v*/) {
  return row_.size() == std::size_t(width_) ? row_.data() : nullptr;
}

bool TileRows::Take(int v) {
  if (!db_ || v < 0 || v >= db_->GetYTiles() * kTileSide) return false;
  int const ty = v / kTileSide;
  int const first = std::max(0, left_) / kTileSide;
  int const last = std::min(left_ + width_, int(db_->GetXTiles()) * kTileSide) - 1;
  if (last < 0 || left_ + width_ <= 0) return false;
  tileTop_ = ty * kTileSide;
  // Only a tile whose rows all arrive from here on, across its whole width, and that holds one
  // value and no pixels, may be taken unfilled: what is never put is the value it had.
  for (int tx = first; tx <= last / kTileSide; ++tx) {
    int const x0 = std::max(left_, tx * kTileSide), x1 = std::min(left_ + width_, tx * kTileSide + kTileSide);
    ITileControl* c = db_->ControlAt(tx, ty);
    bool const unfilled = v == tileTop_ && x1 - x0 == kTileSide && !c->tile && c->IsConstant();
    std::uint32_t const fill = c->GetConstValue();
    ITile* t = db_->load_tile(short(tx), short(ty), true, unfilled);
    if (!t) {
      Flush();
      return false;
    }
    held_.push_back({t, x0, x1, unfilled, fill, t->GetFlag(kTileLocked)});
    t->Lock();  // kept in memory while the rows go in
  }
  return true;
}

bool TileRows::Put(int v, std::uint32_t const* pixels) {
  if (!db_) return false;
  if (v != next_ || held_.empty()) {
    if (v != next_) Flush();
    next_ = v;
    if (held_.empty() && !Take(v)) {
      next_ = v + 1;
      return db_->pb_put(v, left_, width_, pixels);
    }
  }
  for (Held const& h : held_) {
    std::uint32_t* const to = h.tile->Row(v - tileTop_) + std::size_t(h.x0 % kTileSide);
    CopyPast(to, pixels + (h.x0 - left_), std::size_t(h.x1 - h.x0));
  }
  next_ = v + 1;
  if (next_ % kTileSide == 0) Flush();
  return true;
}

void TileRows::Flush() {
  StoresDone();
  // Rows of the tile row not put since it was taken: from next_ to its end.
  int const done = held_.empty() ? 0 : std::clamp(next_ - tileTop_, 0, kTileSide);
  for (Held const& h : held_) {
    if (h.unfilled && done < kTileSide)
      std::fill(h.tile->Storage() + std::size_t(done) * kTileSide, h.tile->Storage() + kTileWords, h.fill);
    if (!h.wasLocked) h.tile->Unlock();
  }
  held_.clear();
}
