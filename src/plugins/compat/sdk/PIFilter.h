// The parameter block of a filter module: what the host tells it about the image and the colours,
// the rectangles and planes the module asks for, and the buffers the host answers with.
#pragma once

#include "plugins/compat/sdk/PIGeneral.h"

namespace psapi {

// Host and module both address this block by field offset, so the order and width of the fields
// are a binary contract between them. Inserting, widening or reordering a field can move the ones
// behind it, and a module built against the old layout would then read the wrong bytes.
struct FilterRecord {
  int32_t serialNumber = 0;
  TestAbortProc abortProc = nullptr;
  ProgressProc progressProc = nullptr;
  Handle parameters = nullptr;
  Point imageSize;
  int16_t planes = 0;
  Rect filterRect;
  RGBColor background;
  RGBColor foreground;
  int32_t maxSpace = 0;
  int32_t bufferSpace = 0;
  Rect inRect;
  int16_t inLoPlane = 0, inHiPlane = 0;
  Rect outRect;
  int16_t outLoPlane = 0, outHiPlane = 0;
  void* inData = nullptr;
  int32_t inRowBytes = 0;
  void* outData = nullptr;
  int32_t outRowBytes = 0;
  // These three flags fill bytes 124 to 126; maskRect needs 2-byte alignment, so one padding byte
  // puts it at 128.
  Boolean isFloating = 0;
  Boolean haveMask = 0;
  Boolean autoMask = 0;
  Rect maskRect;
  void* maskData = nullptr;
  int32_t maskRowBytes = 0;
  uint8_t backColor[4] = {};
  uint8_t foreColor[4] = {};
  uint32_t hostSig = 0;
  HostProc hostProc = nullptr;
  int16_t imageMode = 0;
  Fixed imageHRes = 0, imageVRes = 0;
  Point floatCoord;
  Point wholeSize;
  PlugInMonitor monitor;
  void* platformData = nullptr;
  BufferProcs* bufferProcs = nullptr;
  ProcessEventProc processEvent = nullptr;
  DisplayPixelsProc displayPixels = nullptr;
  HandleProcs* handleProcs = nullptr;
  Boolean supportsDummyChannels = 0;
  Boolean supportsAlternateLayouts = 0;
  int16_t wantLayout = 0;
  int16_t filterCase = 0;
  int16_t dummyPlaneValue = 0;
  ColorServicesProc colorServices = nullptr;
  int16_t inLayerPlanes = 0, inTransparencyMask = 0, inLayerMasks = 0, inInvertedLayerMasks = 0,
          inNonLayerPlanes = 0;
  int16_t outLayerPlanes = 0, outTransparencyMask = 0, outLayerMasks = 0, outInvertedLayerMasks = 0,
          outNonLayerPlanes = 0;
  int16_t absLayerPlanes = 0, absTransparencyMask = 0, absLayerMasks = 0, absInvertedLayerMasks = 0,
          absNonLayerPlanes = 0;
  int16_t inPreDummyPlanes = 0, inPostDummyPlanes = 0;
  int16_t outPreDummyPlanes = 0, outPostDummyPlanes = 0;
  int32_t inColumnBytes = 0, inPlaneBytes = 0;
  int32_t outColumnBytes = 0, outPlaneBytes = 0;
  int16_t samplingSupport = 0;
  Fixed inputRate = 0;
  Fixed maskRate = 0;
  AdvanceStateProc advanceState = nullptr;
  Boolean supportsAbsolute = 0;
  Boolean wantsAbsolute = 0;
  Boolean cannotUndo = 0;
};

// serialNumber takes 4 bytes and 4 more of padding follow, because an 8-byte pointer must start on
// a multiple of 8.
static_assert(offsetof(FilterRecord, abortProc) == 8 && offsetof(FilterRecord, parameters) == 24);
// outHiPlane ends at 92, so inData is padded to 96; inRowBytes ends at 108, so outData is padded
// to 112.
static_assert(offsetof(FilterRecord, inData) == 96 && offsetof(FilterRecord, outData) == 112);

static_assert(offsetof(FilterRecord, monitor) % 4 == 0 && offsetof(FilterRecord, advanceState) % 8 == 0);
// The last flag ends at byte 371 and the size is rounded up to 376. A few bytes added at the end
// would fit in that padding and not trip this check.
static_assert(sizeof(FilterRecord) == 376);

// The platform data the host hands over: one 16-bit field, 0.
struct PlatformData {
  int16_t hwnd = 0;
};

}  // namespace psapi
