// The parameter block of an acquire module: the image it delivers, strip by strip.
#pragma once

#include "plugins/compat/sdk/PIGeneral.h"

namespace psapi {

// Forms the block through which host and acquire module exchange the image's description, the
// current strip, callbacks and suite pointers. Both sides address it by offset, so the order and
// width of the fields are part of the contract. Numbers, tables and pointers start at zero or
// null.
struct AcquireRecord {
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
  void* data = nullptr;
  Rect theRect;
  int16_t loPlane = 0, hiPlane = 0;
  int16_t colBytes = 0;
  int32_t rowBytes = 0;
  int32_t planeBytes = 0;
  unsigned char filename[256] = {};  // length-prefixed
  int16_t vRefNum = 0;
  Boolean dirty = 0;
  uint32_t hostSig = 0;
  HostProc hostProc = nullptr;
  int32_t hostModes = 0;
  int16_t planeMap[16] = {};
  Boolean canTranspose = 0, needTranspose = 0;
  int32_t diskSpace = 0;
  SpaceProc spaceProc = nullptr;
  BufferProcs* bufferProcs = nullptr;
  HandleProcs* handleProcs = nullptr;
  ProcessEventProc processEvent = nullptr;
  DisplayPixelsProc displayPixels = nullptr;
  Boolean canReadBack = 0, wantReadBack = 0, acquireAgain = 0, canFinalize = 0, wantFinalize = 0;
  AdvanceStateProc advanceState = nullptr;
};

// Three 256-byte tables start at 48, so data falls at 48 + 768 = 816; a shift of either field
// stops the build.
static_assert(offsetof(AcquireRecord, redLUT) == 48 && offsetof(AcquireRecord, data) == 816);
static_assert(offsetof(AcquireRecord, advanceState) % 8 == 0);

}  // namespace psapi
