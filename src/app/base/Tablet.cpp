#include "app/base/Tablet.h"

#include "kvcore/KVTablet.h"

void test_wacom() {
  close_wacom();
  tablet = TKVTablet::Create(0, 0);
  // Without a tablet object the pen still works as a mouse; nothing to stop for.
  if (tablet) wacom_available = tablet->HasTablet();
}

void close_wacom() {
  delete tablet;
  tablet = nullptr;
  wacom_available = false;
}
