// Whether the mosaic dialog is running: the quit check refuses to quit meanwhile, and the
// document window draws the selected tiles over the picture after each redraw and scroll.
#pragma once

struct MosaicSession {
  bool doing_mosaic = false;
};
MosaicSession& mosaic_session();
