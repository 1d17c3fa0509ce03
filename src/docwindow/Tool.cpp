/*
 * The base tool draws no outline, so there is nothing to erase.
 */
#include "docwindow/Tool.h"

void CTool::EraseGhost(TsryEditArea*, bool) {}
