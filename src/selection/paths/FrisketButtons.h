// The path commands of Select ▸ Modify on the current document's selected paths: Widen,
// Contract and Border (asking the amount) and Smooth, each one undo step that draws the selection
// again and records it.
#pragma once

// kind 0 widens, 1 contracts, 2 borders (WidenKind).
void frisket_widen_btn_proc(short kind);
void frisket_smoothen_btn_proc();
