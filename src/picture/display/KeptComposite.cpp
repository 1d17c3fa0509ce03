/*
 * Caches composited tiles under a key of position and level, and tracks for each tile which
 * rectangle is out of date. A redraw calls Update and Showing, then asks Find for a current tile;
 * failing that, PartlyStale or Room gives pixels to fill, and Made must follow before Find will
 * return the tile. Use stamps tiles with a rising clock, which MakeRoomFor and TrimSources read to
 * pick what to drop. words_ counts private buffers plus each shared one-value buffer once, so
 * whatever allocates or frees pixels has to adjust it.
 */
#include "picture/display/KeptComposite.h"

#include <algorithm>
#include <new>
#include <vector>

#include "picture/hooks/DisplayChanges.h"
#include "raster/RasterTypes.h"

namespace {

// Whether rows first..last (of `side` pixels each, from column left to right) all hold `value`.
bool rows_hold(uint32_t const* p, int side, int first, int last, int left, int right, uint32_t value) {
  for (int y = first; y < last; ++y) {
    // Differences are gathered over a whole row and tested once, so the inner loop has no branch.
    uint32_t differ = 0;
    uint32_t const* row = p + std::size_t(y) * std::size_t(side);
    for (int x = left; x < right; ++x) differ |= row[x] ^ value;
    if (differ) return false;
  }
  return true;
}

}  // namespace

void KeptComposite::Showing(int level) {
  // Use stamps this count on tiles, which lets TrimSources tell how many redraws ago one was used.
  ++passes_;
  showing_ = level;
  if (level != kWhole) TrimSources();
}

uint32_t const* KeptComposite::Find(int tx, int ty, int level) {
  auto it = tiles_.find(Key(tx, ty, level));
  if (it == tiles_.end() || !Current(it->second)) return nullptr;
  Use(it->second);
  return it->second.pixels;
}

uint32_t* KeptComposite::PartlyStale(int tx, int ty, int level, Rect* stale) {
  auto it = tiles_.find(Key(tx, ty, level));
  if (it == tiles_.end() || Current(it->second)) return nullptr;
  Rect const& s = it->second.stale;
  // A wholly stale tile has nothing worth keeping, so the caller goes through Room instead.
  if (s.top == 0 && s.left == 0 && s.bottom == kTileSide && s.right == kTileSide) return nullptr;
  Use(it->second);
  *stale = s;
  return Own(it->second);
}

uint32_t* KeptComposite::Own(Tile& t) {
  if (t.own) return t.own.get();
  // This may erase other tiles. Callers run Use on t first, since the tile with the newest stamp
  // is spared and the reference stays valid.
  MakeRoomFor(t.words);
  t.own.reset(new (std::nothrow) uint32_t[std::size_t(t.words)]);
  if (!t.own) return nullptr;
  std::fill_n(t.own.get(), t.words, t.value);
  // Has to come before pixels is redirected: LetGo recognises a shared reader by its pixels
  // pointer, and would otherwise return early and leave the reader count too high.
  LetGo(t);
  words_ += t.words;
  t.pixels = t.own.get();
  return t.own.get();
}

void KeptComposite::LetGo(Tile& t) {
  if (t.own && t.pixels == t.own.get()) return;
  auto u = uniforms_.find(t.value);
  if (u == uniforms_.end() || t.pixels != u->second.pixels.get()) return;
  // The last reader frees the shared buffer, which counts as kTileWords even if its readers were
  // smaller reduced tiles.
  if (--u->second.readers == 0) {
    words_ -= kTileWords;
    uniforms_.erase(u);
  }
  t.pixels = nullptr;
}

void KeptComposite::ShareWhenUniform(Tile& t, int level, Rect const& part) {
  if (!t.own) return;
  // Tiles are square: a reduced one `s` pixels a side.
  int s = level == kWhole ? kTileSide : 1;
  while (long(s + 1) * (s + 1) <= t.words) ++s;
  if (long(s) * s != t.words) return;
  uint32_t const* p = t.own.get();
  // The changed part first: a stroke's dabs are there, and the check stops at once.
  const int first = part.top * s / kTileSide, left = part.left * s / kTileSide;
  // The start is rounded down and the end up, so no touched pixel is missed: at half size, rows 3
  // to 6 become 1 to 3.
  const int last = std::min((part.bottom * s + kTileSide - 1) / kTileSide, s),
            right = std::min((part.right * s + kTileSide - 1) / kTileSide, s);
  const bool some = first < last && left < right;
  const uint32_t value = some ? p[std::size_t(first) * std::size_t(s) + std::size_t(left)] : p[0];
  if (some && !rows_hold(p, s, first, last, left, right, value)) return;
  const bool all = some && first == 0 && left == 0 && last == s && right == s;
  if (!all && !rows_hold(p, s, 0, s, 0, s, value)) return;
  Uniform& u = uniforms_[value];
  if (!u.pixels) {
    u.pixels.reset(new (std::nothrow) uint32_t[kTileWords]);
    if (!u.pixels) {
      // Removes the entry the lookup just created; the tile simply keeps its own pixels.
      uniforms_.erase(value);
      return;
    }
    std::fill_n(u.pixels.get(), kTileWords, value);
    words_ += kTileWords;
  }
  ++u.readers;
  t.own.reset();
  words_ -= t.words;
  t.value = value;
  t.pixels = u.pixels.get();
}

KeptComposite::Tiles::iterator KeptComposite::Erase(Tiles::iterator it) {
  Tile& t = it->second;
  LetGo(t);
  if (t.own) words_ -= t.words;
  if (LevelOf(it->first) == kWhole) --wholes_;
  return tiles_.erase(it);
}

void KeptComposite::MakeRoomFor(long words) {
  while (!tiles_.empty() && words_ + words > kMostWords) {
    auto oldest = tiles_.end();
    for (auto t = tiles_.begin(); t != tiles_.end(); ++t)
      if (t->second.used != clock_ && (oldest == tiles_.end() || t->second.used < oldest->second.used))
        oldest = t;
    // Only the tile used last is left, so the limit is exceeded rather than that tile dropped.
    if (oldest == tiles_.end()) return;
    Erase(oldest);
  }
}

void KeptComposite::TrimSources() {
  if (showing_ == kWhole || wholes_ <= kMostSources) return;
  std::vector<std::pair<uint64_t, uint64_t>> idle;  // last use, key
  for (auto const& [key, t] : tiles_) {
    // A source tile stays while its last use is in this redraw or the one before: at passes_ 10,
    // pass 9 stays and pass 8 may go.
    if (LevelOf(key) != kWhole || t.used == clock_ || (t.source && t.pass + 1 >= passes_)) continue;
    // Whole tiles have level 0 in the upper half of the key, so setting those bits yields the key
    // of the reduced copy.
    auto reduced = tiles_.find(key | uint64_t(uint32_t(showing_)) << 32);
    if (reduced != tiles_.end() && Current(reduced->second)) idle.emplace_back(t.used, key);
  }
  std::sort(idle.begin(), idle.end());
  for (auto const& [used, key] : idle) {
    if (wholes_ <= kMostSources) break;
    // Erasing waits until the scan is over because it would invalidate the scan's iterator; keys
    // stay usable.
    Erase(tiles_.find(key));
  }
}

uint32_t* KeptComposite::Room(int tx, int ty, int level, long words) {
  if (level < 0 || level > 31 || words <= 0 || words > kTileWords) return nullptr;
  auto it = tiles_.find(Key(tx, ty, level));
  // A buffer of the same size is reused with its old contents, marked wholly stale until Made is
  // called.
  if (it != tiles_.end() && it->second.words == words) {
    it->second.stale = Rect{0, 0, kTileSide, kTileSide};
    Use(it->second);
    return Own(it->second);
  }
  if (it != tiles_.end()) Erase(it);
  MakeRoomFor(words);
  Tile t;
  t.own.reset(new (std::nothrow) uint32_t[size_t(words)]);
  if (!t.own) return nullptr;
  t.pixels = t.own.get();
  t.words = words;
  Use(t);
  words_ += words;
  // Bits are never cleared, even by Clear; a set bit only makes MarkStale look for tiles that may
  // be gone.
  levels_ |= 1u << level;
  if (level == kWhole) ++wholes_;
  return tiles_.emplace(Key(tx, ty, level), std::move(t)).first->second.own.get();
}

uint32_t const* KeptComposite::Made(int tx, int ty, int level) {
  auto it = tiles_.find(Key(tx, ty, level));
  if (it == tiles_.end()) return nullptr;
  Tile& t = it->second;
  // Copied before the reset, as both the pixel count and the uniformity check need the old
  // rectangle.
  Rect const s = t.stale;
  if (level == kWhole && !Current(t)) pixels_made_ += uint64_t(s.bottom - s.top) * uint64_t(s.right - s.left);
  t.stale = Rect{0, 0, 0, 0};
  ++made_;
  // This can free the buffer that Room or PartlyStale returned, so callers must go on with the
  // pointer returned here.
  ShareWhenUniform(t, level, s);
  return t.pixels;
}

void KeptComposite::Reduced(int tx, int ty, bool part) {
  auto it = tiles_.find(Key(tx, ty, kWhole));
  if (it != tiles_.end() && part) it->second.source = true;
  TrimSources();
}

int KeptComposite::UniformTilesKept() const {
  return int(std::count_if(tiles_.begin(), tiles_.end(), [](auto const& t) { return !t.second.own; }));
}

void KeptComposite::Update(canvas const* doc, uint64_t signature) {
  DisplayChanges const changes = take_display_changes(doc);
  if (signature != signature_ || changes.everything) {
    signature_ = signature;
    // The noted areas no longer matter once every tile is dropped.
    Clear();
    return;
  }
  for (Rect const& r : changes.areas) MarkStale(r);
}

void KeptComposite::MarkStale(Rect const& area) {
  // A pixel further on every side: antialiased edges reach past the area noted.
  const int top = std::max(area.top - 1, 0), left = std::max(area.left - 1, 0);
  const int bottom = area.bottom + 1, right = area.right + 1;
  if (top >= bottom || left >= right) return;
  for (int level = 0; level < 32; ++level) {
    if (!(levels_ >> level & 1)) continue;
    for (int ty = top / kTileSide; ty <= (bottom - 1) / kTileSide; ++ty)
      for (int tx = left / kTileSide; tx <= (right - 1) / kTileSide; ++tx)
        if (auto it = tiles_.find(Key(tx, ty, level)); it != tiles_.end()) {
          // The part is in whole-tile pixels at every level; ShareWhenUniform scales it for
          // reduced tiles.
          Rect const part{short(std::max(top - ty * kTileSide, 0)), short(std::max(left - tx * kTileSide, 0)),
                          short(std::min(bottom - ty * kTileSide, kTileSide)),
                          short(std::min(right - tx * kTileSide, kTileSide))};
          Rect& s = it->second.stale;
          // A current tile takes the part alone, because a union with its empty rectangle at 0, 0
          // would stretch to the corner. Otherwise the bounding box grows: rows 0 to 10 and 50 to
          // 60 become 0 to 60.
          s = Current(it->second) ? part
                                  : Rect{std::min(s.top, part.top), std::min(s.left, part.left),
                                         std::max(s.bottom, part.bottom), std::max(s.right, part.right)};
        }
  }
}

KeptComposite* kept_composite_of(canvas const* doc, bool make) {
  if (!doc) return nullptr;
  std::shared_ptr<void>& state = kept_display_state(doc);
  if (!state && make) {
    auto* kept = new (std::nothrow) KeptComposite;
    if (!kept) return nullptr;
    // Built as a typed shared_ptr first, so the untyped one still destroys a KeptComposite
    // properly.
    state = std::shared_ptr<KeptComposite>(kept);
  }
  return static_cast<KeptComposite*>(state.get());
}
