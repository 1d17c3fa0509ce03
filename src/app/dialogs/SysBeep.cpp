/*
 * Forwards the beep to the current dialog host, if any.
 */
#include "app/dialogs/SysBeep.h"

#include "platform/dialogs/DialogHost.h"

void SysBeep(short) {
  if (platform::DialogHost* host = platform::DialogHost::current()) host->beep();
}
