#include "picture/display/KeptComposite.h"

#include <algorithm>
#include <new>

#include "picture/hooks/DisplayChanges.h"
#include "raster/RasterTypes.h"

uint32_t const* KeptComposite::Find(int tx, int ty, int level) {
  auto it = tiles_.find(Key(tx, ty, level));
  if (it == tiles_.end() || !Current(it->second)) return nullptr;
  it->second.used = ++clock_;
  return it->second.pixels.get();
}

uint32_t* KeptComposite::PartlyStale(int tx, int ty, int level, Rect* stale) {
  auto it = tiles_.find(Key(tx, ty, level));
  if (it == tiles_.end() || Current(it->second)) return nullptr;
  Rect const& s = it->second.stale;
  if (s.top == 0 && s.left == 0 && s.bottom == kTileSide && s.right == kTileSide) return nullptr;
  it->second.used = ++clock_;
  *stale = s;
  return it->second.pixels.get();
}

void KeptComposite::MakeRoomFor(long words) {
  while (!tiles_.empty() && words_ + words > kMostWords) {
    auto oldest = tiles_.end();
    for (auto t = tiles_.begin(); t != tiles_.end(); ++t)
      if (t->second.used != clock_ && (oldest == tiles_.end() || t->second.used < oldest->second.used))
        oldest = t;
    if (oldest == tiles_.end()) return;
    words_ -= oldest->second.words;
    tiles_.erase(oldest);
  }
}

uint32_t* KeptComposite::Room(int tx, int ty, int level, long words) {
  if (level < 0 || level > 31 || words <= 0 || words > kTileWords) return nullptr;
  auto it = tiles_.find(Key(tx, ty, level));
  if (it != tiles_.end() && it->second.words == words) {
    it->second.stale = Rect{0, 0, kTileSide, kTileSide};
    it->second.used = ++clock_;
    return it->second.pixels.get();
  }
  if (it != tiles_.end()) {
    words_ -= it->second.words;
    tiles_.erase(it);
  }
  MakeRoomFor(words);
  Tile t;
  t.pixels.reset(new (std::nothrow) uint32_t[size_t(words)]);
  if (!t.pixels) return nullptr;
  t.words = words;
  t.used = ++clock_;
  words_ += words;
  levels_ |= 1u << level;
  return tiles_.emplace(Key(tx, ty, level), std::move(t)).first->second.pixels.get();
}

void KeptComposite::Made(int tx, int ty, int level) {
  auto it = tiles_.find(Key(tx, ty, level));
  if (it == tiles_.end()) return;
  Rect& s = it->second.stale;
  if (level == kWhole && !Current(it->second))
    pixels_made_ += uint64_t(s.bottom - s.top) * uint64_t(s.right - s.left);
  s = Rect{0, 0, 0, 0};
  ++made_;
}

void KeptComposite::Update(canvas const* doc, uint64_t signature) {
  DisplayChanges const changes = take_display_changes(doc);
  if (signature != signature_ || changes.everything) {
    signature_ = signature;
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
          Rect const part{short(std::max(top - ty * kTileSide, 0)), short(std::max(left - tx * kTileSide, 0)),
                          short(std::min(bottom - ty * kTileSide, kTileSide)),
                          short(std::min(right - tx * kTileSide, kTileSide))};
          Rect& s = it->second.stale;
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
    state = std::shared_ptr<KeptComposite>(kept);
  }
  return static_cast<KeptComposite*>(state.get());
}
