// The indexes behind get_free_tile's choice: which unpinned tile has the smallest use stamp
// (nearest the front of the list among equals), found without walking every tile.
//
// Stamps come from one counter that only grows, so tiles appended to by_stamp_ as they are
// stamped stay in stamp order. An entry is only a hint: it counts while its tile still carries
// the entry's stamp (or, for an unstamped tile, the entry's list key). Records of freed tiles are
// kept, so a stale entry never points to freed memory.
#include <algorithm>

#include "raster/tiles/TileManager.h"

namespace {

bool Pinned(ITile const* t) { return t->GetFlag(kTileLocked | kTileExcluded); }

// Heap orders: the smallest key, or the smallest stamp, on top.
template <class Entry>
bool KeyAbove(Entry const& a, Entry const& b) {
  return a.key > b.key;
}
template <class Entry>
bool StampAbove(Entry const& a, Entry const& b) {
  return a.stamp > b.stamp;
}

// The top-most entry of a heap that valid() accepts and whose tile is not pinned. Stale entries
// on top are dropped; pinned ones are set aside and put back.
template <class Entry, class Valid, class Above>
ITile* TopOfHeap(std::vector<Entry>& heap, Valid valid, Above above, size_t* dropped = nullptr) {
  std::vector<Entry> pinned;
  ITile* found = nullptr;
  while (!heap.empty()) {
    Entry const& top = heap.front();
    if (!valid(top)) {
      std::pop_heap(heap.begin(), heap.end(), above);
      heap.pop_back();
      if (dropped) ++*dropped;
      continue;
    }
    if (!Pinned(top.tile)) {
      found = top.tile;
      break;
    }
    std::pop_heap(heap.begin(), heap.end(), above);
    pinned.push_back(heap.back());
    heap.pop_back();
  }
  for (Entry const& e : pinned) {
    heap.push_back(e);
    std::push_heap(heap.begin(), heap.end(), above);
  }
  return found;
}

}  // namespace

void ITileManager::NoteStamped(ITile* t) {
  if (t->lru <= last_stamp_) index_exact_ = false;  // the counter was set back
  last_stamp_ = t->lru;
  // The same tile stamped again in a row: its newer stamp takes the place of the older one.
  if (by_stamp_.size() > by_stamp_head_ && by_stamp_.back().tile == t) by_stamp_.back().stamp = t->lru;
  else by_stamp_.push_back({t->lru, t});
  if (t->GetFlag(kTileConstant)) NoteConstant(t);
  if (by_stamp_.size() - by_stamp_head_ > IndexLimit()) {
    // Mostly stale entries: keep the live ones, in their order.
    auto live = std::remove_if(by_stamp_.begin() + std::ptrdiff_t(by_stamp_head_), by_stamp_.end(),
                               [](StampEntry const& e) { return e.tile->lru != e.stamp; });
    by_stamp_.erase(live, by_stamp_.end());
    by_stamp_.erase(by_stamp_.begin(), by_stamp_.begin() + std::ptrdiff_t(by_stamp_head_));
    by_stamp_head_ = 0;
  }
}

void ITileManager::NoteUnstamped(ITile* t) {
  if (t->list_key == 0) return;  // not in the list (yet): ListAppend notes it
  unstamped_.push_back({t->list_key, t});
  std::push_heap(unstamped_.begin(), unstamped_.end(), KeyAbove<KeyEntry>);
  if (unstamped_.size() > IndexLimit()) RebuildIndex();
}

void ITileManager::NoteConstant(ITile* t) {
  if (t->lru == 0) {
    index_exact_ = false;  // the indexes keep no unstamped constant tiles
    return;
  }
  std::vector<StampEntry>& heap = constant_[t->constant];
  heap.push_back({t->lru, t});
  std::push_heap(heap.begin(), heap.end(), StampAbove<StampEntry>);
  if (++constant_entries_ > IndexLimit()) RebuildIndex();
}

void ITileManager::RebuildIndex() {
  by_stamp_.clear();
  by_stamp_head_ = 0;
  unstamped_.clear();
  constant_.clear();
  constant_entries_ = 0;
  index_exact_ = true;
  for (ITile* t = head_; t; t = t->list_next) {
    if (t->lru == 0) {
      unstamped_.push_back({t->list_key, t});
      if (t->GetFlag(kTileConstant)) index_exact_ = false;
      continue;
    }
    by_stamp_.push_back({t->lru, t});
    if (t->GetFlag(kTileConstant)) {
      constant_[t->constant].push_back({t->lru, t});
      ++constant_entries_;
    }
  }
  std::sort(by_stamp_.begin(), by_stamp_.end(),
            [](StampEntry const& a, StampEntry const& b) { return a.stamp < b.stamp; });
  for (size_t i = 1; i < by_stamp_.size(); ++i)
    if (by_stamp_[i].stamp == by_stamp_[i - 1].stamp) index_exact_ = false;
  last_stamp_ = by_stamp_.empty() ? 0 : by_stamp_.back().stamp;
  std::make_heap(unstamped_.begin(), unstamped_.end(), KeyAbove<KeyEntry>);
  for (auto& [value, heap] : constant_) std::make_heap(heap.begin(), heap.end(), StampAbove<StampEntry>);
}

ITile* ITileManager::FirstUnstamped() {
  return TopOfHeap(
      unstamped_, [](KeyEntry const& e) { return e.tile->lru == 0 && e.tile->list_key == e.key; },
      KeyAbove<KeyEntry>);
}

ITile* ITileManager::OldestStamped() {
  // Stale entries at the head go for good; pinned ones stay where they are.
  while (by_stamp_head_ < by_stamp_.size() &&
         by_stamp_[by_stamp_head_].tile->lru != by_stamp_[by_stamp_head_].stamp)
    ++by_stamp_head_;
  if (by_stamp_head_ > 4096 && by_stamp_head_ * 2 > by_stamp_.size()) {
    by_stamp_.erase(by_stamp_.begin(), by_stamp_.begin() + std::ptrdiff_t(by_stamp_head_));
    by_stamp_head_ = 0;
  }
  for (size_t i = by_stamp_head_; i < by_stamp_.size(); ++i) {
    StampEntry const& e = by_stamp_[i];
    if (e.tile->lru == e.stamp && !Pinned(e.tile)) return e.tile;
  }
  return nullptr;
}

ITile* ITileManager::OldestConstant(uint32_t value) {
  auto it = constant_.find(value);
  if (it == constant_.end()) return nullptr;
  size_t dropped = 0;
  ITile* t = TopOfHeap(
      it->second,
      [value](StampEntry const& e) {
        return e.tile->lru == e.stamp && e.tile->GetFlag(kTileConstant) && e.tile->constant == value;
      },
      StampAbove<StampEntry>, &dropped);
  constant_entries_ -= dropped;
  if (it->second.empty()) constant_.erase(it);
  return t;
}

ITile* ITileManager::ChooseTile(gft_types mode, uint32_t value) {
  if (!index_exact_) RebuildIndex();
  if (!index_exact_) return WalkForTile(mode, value);
  // An unstamped tile (stamp 0) comes before every stamped one; no unstamped tile is constant.
  if (mode == kGetTileConstantReuse) return OldestConstant(value);
  if (ITile* t = FirstUnstamped()) return t;
  return OldestStamped();
}

ITile* ITileManager::WalkForTile(gft_types mode, uint32_t value) const {
  ITile* best = nullptr;
  uint64_t best_lru = UINT64_MAX;
  for (ITile* t = head_; t; t = t->list_next) {
    if (t->lru >= best_lru || Pinned(t)) continue;
    if (mode == kGetTileConstantReuse && (!t->GetFlag(kTileConstant) || t->constant != value)) continue;
    best = t;
    best_lru = t->lru;
    if (best_lru == 0) break;
  }
  return best;
}
