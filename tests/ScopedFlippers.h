// Installs the byte-order flippers of the program's own resource types into the
// shared resource store, as start-up does, so that a case reading such
// resources from a file gets host order; the outermost scope takes them out
// again when it ends.
#pragma once

#include "base/ResourceStore.h"
#include "documents/byteorder/ResourceByteOrder.h"

class ScopedFlippers {
 public:
  ScopedFlippers() {
    if (Depth()++ == 0) InstallFlippers();
  }
  ~ScopedFlippers() {
    if (--Depth() == 0)
      for (std::size_t i = 0; i < kAppResTypeCount; ++i)
        platform::ResourceStore::Instance().SetFlipper(gl_AppResType[i], {});
  }
  ScopedFlippers(const ScopedFlippers&) = delete;
  ScopedFlippers& operator=(const ScopedFlippers&) = delete;

 private:
  static int& Depth() {
    static int depth = 0;
    return depth;
  }
};
