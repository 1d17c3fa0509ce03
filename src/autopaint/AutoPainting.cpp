#include "autopaint/AutoPainting.h"

AutoPainting& AutoPainting::instance() {
  static AutoPainting one;
  return one;
}
