/*
 * Keeps four 256-entry tables in one allocation and publishes them through the set that
 * transfer_tables() returns; a repeated setup reuses the memory and makes every table an identity
 * again.
 */
#include "effects/TransferTables.h"

#include <memory>
#include <new>
#include <numeric>

#include "picture/display/RasterizeTransfer.h"

// These names are references into the shared set, so a change there shows here at once.
uint8_t*& transfer_table_red = transfer_tables().red;
uint8_t*& transfer_table_green = transfer_tables().green;
uint8_t*& transfer_table_blue = transfer_tables().blue;
uint8_t*& transfer_table_alpha = transfer_tables().alpha;
bool& unity_transfer = transfer_tables().unity;

namespace {
constexpr int kEntries = 256;
std::unique_ptr<uint8_t[]> storage;  // the four tables one after the other
}  // namespace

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
  // Entry i gets the value i, from 0 to 255; tables not set up are null and skipped.
  for (uint8_t* table : {t.red, t.green, t.blue, t.alpha})
    if (table) std::iota(table, table + kEntries, uint8_t(0));
  t.unity = true;
}

void dispose_transfer_tables() {
  TransferTableSet& t = transfer_tables();
  t = TransferTableSet{};
  storage.reset();
}
