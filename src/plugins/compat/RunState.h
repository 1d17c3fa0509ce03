// The state of the one module run in progress: the three parameter blocks (one per kind of run),
// the image each run works on, the filter's pending output and the suites handed out. Runs never
// nest, so one instance serves them all.
#pragma once

#include <cstdint>

#include "plugins/compat/ImageInfo.h"
#include "plugins/compat/sdk/PIAcquire.h"
#include "plugins/compat/sdk/PIExport.h"
#include "plugins/compat/sdk/PIFilter.h"

struct sPluginInfo;

struct PSRunState {
  psapi::FilterRecord filter;
  psapi::AcquireRecord acquire;
  psapi::ExportRecord exportRecord;
  sImageInfo* filterImage = nullptr;  // gaImageInfo of each kind of run
  sImageInfo* acquireImage = nullptr;
  sImageInfo* exportImage = nullptr;
  sPluginInfo* gaPluginInfo = nullptr;  // the filter being run
  // The filter's output strip waiting to be written back by the next advance.
  bool PendingData = false;
  sImageInfo Pending_ImageInfo;
  bool FirstTime_Into_PendingData = false;
  bool Request_RepaintBackground = false;
  int16_t progress_kind = 61;
  psapi::BufferProcs bufferProcs;
  psapi::HandleProcs handleProcs;
  uintptr_t minBufferID = UINTPTR_MAX, maxBufferID = 0;
  psapi::PlatformData platformData;
  bool floating_hidden = false;  // the palettes are hidden for the filter
  // A test's stand-in for a failing write-back of the filter's output.
  int32_t (*write_back_fault)() = nullptr;
};
PSRunState& ps_run_state();
