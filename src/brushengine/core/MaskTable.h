// The colour ramp of the colourising methods: 256 colours from the background colour (entry 0) to
// the current colour (entry 255), kept in the brush state's mask_table.
#pragma once

// Rebuilds the table, allocating it (1024 bytes, kept for later rebuilds) on first use; without
// memory the brush state stays without a table, which the colourising methods take as "do nothing".
void build_mask_table();
