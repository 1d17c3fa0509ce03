#include "effects/core/FloodFill.h"

#include <cstdlib>
#include <new>

#include "effects/core/EffectsState.h"

struct FloodShadow {
  FloodShadow* next;
  int left, right;  // inclusive
  int row;          // the row to scan
  int parent;       // the row the shadow was cast from
  bool ok;          // false once consumed or clipped away
};

// Records come in blocks, chained through their first record, and are recycled through the free
// list; every block is given back when the fill ends, however it ends.
constexpr int kBlockRecords = 256;
struct FloodBlock {
  FloodBlock* next;
  FloodShadow records[kBlockRecords];
};

namespace {

using Shadow = FloodShadow;
using Block = FloodBlock;

struct OutOfMemory {};

// One fill at a time; everything is empty between fills.
effects::EffectsState::Flood& work = effects::effects_state().flood;
Shadow*& pendHead = work.pend_head;
Shadow*& rowHead = work.row_head;
Shadow*& freeHead = work.free_head;
Block*& blocks = work.blocks;
int& blockUsed = work.block_used;
int& currRow = work.curr_row;
Shadow*& seedShadow = work.seed_shadow;
int (*&isInterior)(int, int) = work.is_interior;
void (*&spanRoutine)(int, int, int) = work.span_routine;
bool& flood_aborted = work.aborted;

void ReleaseBlocks() {
  while (blocks) {
    Block* next = blocks->next;
    std::free(blocks);
    blocks = next;
  }
  blockUsed = kBlockRecords;
  pendHead = rowHead = freeHead = seedShadow = nullptr;
}

Shadow* TakeRecord() {
  if (freeHead) {
    Shadow* s = freeHead;
    freeHead = s->next;
    return s;
  }
  if (blockUsed == kBlockRecords) {
    auto* block = static_cast<Block*>(flood_block_allocator ? flood_block_allocator(sizeof(Block)) : nullptr);
    if (!block) {
      flood_aborted = true;
      throw OutOfMemory{};
    }
    block->next = blocks;
    blocks = block;
    blockUsed = 0;
  }
  return &blocks->records[blockUsed++];
}

void Recycle(Shadow* s) {
  s->next = freeHead;
  freeHead = s;
}

void newshadow(int left, int right, int row, int parent) {
  Shadow* s = TakeRecord();
  *s = Shadow{pendHead, left, right, row, parent, true};
  pendHead = s;
}

// Sorts the pending shadows of the next row to scan into the row list; the others stay pending.
void makerow() {
  Shadow* pending = pendHead;
  pendHead = nullptr;
  while (pending) {
    Shadow* s = pending;
    pending = s->next;
    if (!s->ok) {
      Recycle(s);
    } else if (!rowHead) {
      currRow = s->row;
      s->next = nullptr;
      rowHead = s;
    } else if (s->row == currRow) {
      if (s->left <= rowHead->left) {
        s->next = rowHead;
        rowHead = s;
      } else {
        Shadow* at = rowHead;
        while (at->next && at->next->left < s->left) at = at->next;
        s->next = at->next;
        at->next = s;
      }
    } else {
      s->next = pendHead;
      pendHead = s;
    }
  }
}

// Casts again the parts of [left, right] more than one column outside `s`.
void clipshadow(int left, int right, int row, const Shadow* s) {
  if (left < s->left - 1) newshadow(left, s->left - 2, row, s->row);
  if (right > s->right + 1) newshadow(s->right + 2, right, row, s->row);
}

void removeoverlap(Shadow* r) {
  Shadow* p = pendHead;
  while (p && p->row != r->parent) p = p->next;
  if (!p) return;
  clipshadow(p->left, p->right, p->row, r);
  if (r->right > p->right + 1) r->left = p->right + 2;
  else r->ok = false;
  p->ok = false;
}

void makeshadows(int left, int right) {
  const Shadow* s = seedShadow;
  if (s->parent == currRow) {
    newshadow(left, right, currRow + 1, currRow);
    newshadow(left, right, currRow - 1, currRow);
  } else {
    const bool down = s->parent < currRow;
    newshadow(left, right, down ? currRow + 1 : currRow - 1, currRow);
    clipshadow(left, right, down ? currRow - 1 : currRow + 1, s);
  }
  for (Shadow* r = rowHead; r && r->left <= right; r = r->next)
    if (r->ok) removeoverlap(r);
}

void visitshadow() {
  const Shadow* s = seedShadow;
  const int y = currRow;
  for (int x = s->left; x <= s->right; ++x) {
    if (!isInterior(x, y)) continue;
    int start = x;
    if (x == s->left)
      while (isInterior(start - 1, y)) --start;
    ++x;
    while (isInterior(x, y)) ++x;
    if (spanRoutine) spanRoutine(start, x - 1, y);
    makeshadows(start, x - 1);
  }
}

void doflood(int x, int y) {
  newshadow(x, x, y, y);
  while (pendHead) {
    makerow();
    while (rowHead) {
      if (flood_aborted) return;
      seedShadow = rowHead;
      rowHead = rowHead->next;
      if (seedShadow->ok) visitshadow();
      Recycle(seedShadow);
      seedShadow = nullptr;
    }
  }
}

}  // namespace

FloodBlockAllocator& flood_block_allocator = effects::effects_state().flood_block_allocator;

int flood_fill(int x, int y, int (*is_interior)(int, int), void (*span_routine)(int, int, int)) {
  isInterior = is_interior;
  spanRoutine = span_routine;
  flood_aborted = false;
  pendHead = rowHead = freeHead = seedShadow = nullptr;
  blockUsed = kBlockRecords;  // no block yet: the first record takes one
  if (is_interior) {
    try {
      doflood(x, y);
    } catch (const OutOfMemory&) {
      flood_aborted = true;
    }
  }
  ReleaseBlocks();
  isInterior = nullptr;
  spanRoutine = nullptr;
  return flood_aborted ? -1 : 0;
}

void abort_flood() { flood_aborted = true; }
