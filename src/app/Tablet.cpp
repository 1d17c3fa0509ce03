#include "app/Tablet.h"

TabletObject* tablet = nullptr;
bool wacom_available = false;

void test_wacom(TabletFactory create) {
  wacom_available = false;
  tablet = create ? create() : nullptr;
  // Without a tablet object the pen still works as a mouse; nothing to stop for.
  if (tablet) wacom_available = tablet->HasTablet();
}

void close_wacom() {
  delete tablet;
  tablet = nullptr;
  wacom_available = false;
}
