/*
 * Defines the control points, pair counts and offsets shared by the cloning code, plain globals
 * that set_clone_type refills when the type changes.
 */
#include "strokes/CloneState.h"

ClonePoint clone_src[4];
ClonePoint clone_dest[4];
short clone_org_h[4] = {0, 0, 0, 0};
short clone_org_v[4] = {0, 0, 0, 0};
short clone_dest_h[4] = {0, 0, 0, 0};
short clone_dest_v[4] = {0, 0, 0, 0};
short clone_awaiting = 0;
short clone_cnt = 0;
short clone_max = 0;
short clone_delta_h = 0;
short clone_delta_v = 0;
short master_clone_delta_h = 0;
short master_clone_delta_v = 0;
uint8_t clone_following = 0;
