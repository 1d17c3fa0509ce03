/*
 * Keeps one session state for the whole program, made on first use.
 */
#include "mosaic/MosaicSession.h"

MosaicSession& mosaic_session() {
  static MosaicSession s;
  return s;
}
