#include "app/TonalCommands.h"

#include "effects/Negative.h"

void CMDNegative(const CMDParams&) { do_negative(false); }
