// The parameter block of an export module: the image it receives, strip by strip.
#pragma once

#include "plugins/compat/sdk/PIGeneral.h"

namespace psapi {

// Forms the block through which host and export module exchange the image's description, the
// current strip, callbacks and suite pointers. Field order and width are part of the binary
// contract and differ from the acquire block's.
struct ExportRecord {
  int32_t serialNumber = 0;
  TestAbortProc abortProc = nullptr;
  ProgressProc progressProc = nullptr;
  int32_t maxData = 0;
  int16_t imageMode = 0;
  Point imageSize;
  int16_t depth = 0;
  int16_t planes = 0;
  Fixed imageHRes = 0, imageVRes = 0;
  uint8_t redLUT[256] = {}, greenLUT[256] = {}, blueLUT[256] = {};
  Rect theRect;
  int16_t loPlane = 0, hiPlane = 0;
  void* data = nullptr;
  int32_t rowBytes = 0;
  unsigned char filename[256] = {};  // length-prefixed
  int16_t vRefNum = 0;
  Boolean dirty = 0;
  Rect selectBBox;
  uint32_t hostSig = 0;
  HostProc hostProc = nullptr;
  int16_t thePlane = 0;  // -2: all planes
  BufferProcs* bufferProcs = nullptr;
  HandleProcs* handleProcs = nullptr;
  ProcessEventProc processEvent = nullptr;
  DisplayPixelsProc displayPixels = nullptr;
  AdvanceStateProc advanceState = nullptr;
};

// The tables end at 48 + 768 = 816; theRect and the plane range come next, which puts data at 832.
static_assert(offsetof(ExportRecord, redLUT) == 48 && offsetof(ExportRecord, data) == 832);
static_assert(offsetof(ExportRecord, advanceState) % 8 == 0);

}  // namespace psapi
