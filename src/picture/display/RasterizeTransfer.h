// The transfer tables that a tonal-adjustment preview shows the document through. The record lives
// here so that the display can read it; the colour effects make the tables and fill them.
#pragma once

#include <cstdint>

struct TransferTableSet {
  uint8_t* red = nullptr;  // 256 entries each; null until the effects have made them
  uint8_t* green = nullptr;
  uint8_t* blue = nullptr;
  uint8_t* alpha = nullptr;
  bool unity = true;  // the tables are the identity
};

TransferTableSet& transfer_tables();
