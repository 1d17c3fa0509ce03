/*
 * Owns the four transfer tables and maps rows of pixels through them. All four lie in one block,
 * and the global names are references to fields of the shared table record, so they follow each
 * change to it. setup_transfer_tables must have succeeded before transfer_pixels or transfer_mask
 * runs, as neither checks for null tables.
 */
#include "effects/core/TransferTables.h"
#include "effects/core/EffectsState.h"

#include <memory>
#include <new>
#include <numeric>

#include "picture/display/RasterizeTransfer.h"

uint8_t*& transfer_table_red = transfer_tables().red;
uint8_t*& transfer_table_green = transfer_tables().green;
uint8_t*& transfer_table_blue = transfer_tables().blue;
uint8_t*& transfer_table_alpha = transfer_tables().alpha;
bool& unity_transfer = transfer_tables().unity;

namespace {
constexpr int kEntries = 256;
// The four tables one after the other.
std::unique_ptr<uint8_t[]>& storage = effects::effects_state().transfer_storage;
}  // namespace

// A repeated call keeps the block but still sets the tables back to the identity, losing what a
// dialog had put there.
bool setup_transfer_tables() {
  if (!storage) {
    storage.reset(new (std::nothrow) uint8_t[4 * kEntries]);
    if (!storage) return false;
    TransferTableSet& t = transfer_tables();
    t.red = storage.get();
    t.green = t.red + kEntries;
    t.blue = t.green + kEntries;
    t.alpha = t.blue + kEntries;
  }
  set_unity_transfer();
  return true;
}

void set_unity_transfer() {
  TransferTableSet& t = transfer_tables();
  // Null tables are skipped, so this may also run before the tables are made.
  for (uint8_t* table : {t.red, t.green, t.blue, t.alpha})
    if (table) std::iota(table, table + kEntries, uint8_t(0));
  t.unity = true;
}

void dispose_transfer_tables() {
  TransferTableSet& t = transfer_tables();
  // The record is reset before the block is freed, so its pointers do not outlive the memory.
  t = TransferTableSet{};
  storage.reset();
}

void transfer_pixels(const uint32_t* src, uint32_t* dst, short count) {
  const TransferTableSet& t = transfer_tables();
  for (short i = 0; i < count; ++i) {
    const uint32_t v = src[i];
    // The top byte comes from dst, not src, so a caller with separate rows must have filled dst's
    // top bytes already.
    dst[i] = (dst[i] & 0xFF000000u) | uint32_t(t.red[(v >> 16) & 0xFF]) << 16 |
             uint32_t(t.green[(v >> 8) & 0xFF]) << 8 | t.blue[v & 0xFF];
  }
}

void transfer_mask(const uint32_t* src, uint32_t* dst, short count) {
  const uint8_t* alpha = transfer_tables().alpha;
  // The top byte of src picks the entry, and dst keeps its own colour.
  for (short i = 0; i < count; ++i) dst[i] = (dst[i] & 0x00FFFFFFu) | uint32_t(alpha[src[i] >> 24]) << 24;
}

void transfer_top_byte(uint32_t* row, short count, const uint8_t* table) {
  for (short i = 0; i < count; ++i) row[i] = (row[i] & 0x00FFFFFFu) | uint32_t(table[row[i] >> 24]) << 24;
}
