/*
 * Holds the last rectangle set, all zeros at first; setting refreshes nothing.
 */
#include "palettes/InfoReadouts.h"

namespace palettes {

namespace {
Rect g_rInfo{0, 0, 0, 0};
}  // namespace

void InfoPal_SetSelRect(Rect r) { g_rInfo = r; }
Rect InfoPal_GetSelRect() { return g_rInfo; }

}  // namespace palettes
