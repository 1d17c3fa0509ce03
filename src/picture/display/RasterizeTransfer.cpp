/*
 * Holds the one shared table record, built on first use with null tables.
 */
#include "picture/display/RasterizeTransfer.h"

TransferTableSet& transfer_tables() {
  static TransferTableSet tables;
  return tables;
}
