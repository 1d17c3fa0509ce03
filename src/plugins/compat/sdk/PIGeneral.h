// The parts of the filter-module interface shared by every kind of module: result codes,
// selectors, rectangles and colours, the buffer and handle suites, pixel maps for display and the
// colour services. Our own 64-bit layout: natural alignment, pointers of the machine.
#pragma once

#include <cstddef>
#include <cstdint>

namespace psapi {

using OSErr = int16_t;
using Fixed = int32_t;    // 16.16
using Handle = char**;    // a relocatable block (raster/MemoryHelpers.h)
using BufferID = char**;  // a host buffer is a handle with a lock count in front
using Boolean = uint8_t;

// A module's own results.
constexpr OSErr kNoErr = 0;
constexpr OSErr kUserCanceled = -128;
constexpr OSErr kMemFullErr = -108;
constexpr OSErr kBadHostErr = -30900;  // the host is not sufficient for the module
constexpr OSErr kBadModeErr = -4;      // display pixels: not an RGB pixel map

// The kinds of module, as four-character codes.
constexpr uint32_t FourCC(const char (&c)[5]) {
  return uint32_t(uint8_t(c[0])) << 24 | uint32_t(uint8_t(c[1])) << 16 | uint32_t(uint8_t(c[2])) << 8 |
         uint32_t(uint8_t(c[3]));
}
constexpr uint32_t kFilterKind = FourCC("8BFM");
constexpr uint32_t kAcquireKind = FourCC("8BAM");
constexpr uint32_t kExportKind = FourCC("8BEM");
constexpr uint32_t kFormatKind = FourCC("8BIF");
constexpr uint32_t kHostSignature = FourCC("8BIM");

// Image modes.
constexpr int16_t kModeBitmap = 0, kModeGray = 1, kModeIndexed = 2, kModeRGB = 3, kModeCMYK = 4;

// Filter cases.
constexpr int16_t kFilterCaseFlatImageNoSelection = 1;
constexpr int16_t kFilterCaseFlatImageWithSelection = 2;
constexpr int16_t kFilterCaseEditableTransparencyNoSelection = 4;
constexpr int16_t kFilterCaseEditableTransparencyWithSelection = 5;
constexpr int16_t kFilterCaseProtectedTransparencyNoSelection = 6;
constexpr int16_t kFilterCaseProtectedTransparencyWithSelection = 7;

// Selectors by kind of module.
constexpr int16_t kFilterSelectorAbout = 0, kFilterSelectorParameters = 1, kFilterSelectorPrepare = 2,
                  kFilterSelectorStart = 3, kFilterSelectorContinue = 4, kFilterSelectorFinish = 5;
constexpr int16_t kAcquireSelectorAbout = 0, kAcquireSelectorStart = 1, kAcquireSelectorContinue = 2,
                  kAcquireSelectorFinish = 3, kAcquireSelectorPrepare = 4, kAcquireSelectorFinalize = 5;
constexpr int16_t kExportSelectorAbout = 0, kExportSelectorStart = 1, kExportSelectorContinue = 2,
                  kExportSelectorFinish = 3, kExportSelectorPrepare = 4;

struct Rect {
  int16_t top = 0, left = 0, bottom = 0, right = 0;
};
struct VRect {
  int32_t top = 0, left = 0, bottom = 0, right = 0;
};
struct Point {
  int16_t v = 0, h = 0;
};
struct RGBColor {
  uint16_t red = 0, green = 0, blue = 0;
};

struct PlugInMonitor {
  Fixed gamma = 0;
  Fixed redX = 0, redY = 0, greenX = 0, greenY = 0, blueX = 0, blueY = 0, whiteX = 0, whiteY = 0;
  Fixed ambient = 0;
};

// What a module can poll during a run.
struct EventRecord {
  uint16_t what = 0;
  void* message = nullptr;  // the window of an update or activate event
  uint32_t when = 0;
  Point where;
  uint16_t modifiers = 0;
};

using TestAbortProc = Boolean (*)();
using ProgressProc = void (*)(int32_t done, int32_t total);
using HostProc = void (*)(int16_t selector, intptr_t* data);
using ProcessEventProc = void (*)(EventRecord* event);
using SpaceProc = int32_t (*)();
using AdvanceStateProc = OSErr (*)();

struct BufferProcs {
  int16_t bufferProcsVersion = 0;
  int16_t numBufferProcs = 0;
  OSErr (*allocateProc)(int32_t size, BufferID* buffer) = nullptr;
  char* (*lockProc)(BufferID buffer, Boolean moveHigh) = nullptr;
  void (*unlockProc)(BufferID buffer) = nullptr;
  void (*freeProc)(BufferID buffer) = nullptr;
  int32_t (*spaceProc)() = nullptr;
};
constexpr int16_t kCurrentBufferProcsVersion = 2;
constexpr int16_t kCurrentBufferProcsCount = 5;

struct HandleProcs {
  int16_t handleProcsVersion = 0;
  int16_t numHandleProcs = 0;
  Handle (*newProc)(int32_t size) = nullptr;
  void (*disposeProc)(Handle h) = nullptr;
  int32_t (*getSizeProc)(Handle h) = nullptr;
  OSErr (*setSizeProc)(Handle h, int32_t size) = nullptr;
  char* (*lockProc)(Handle h, Boolean moveHigh) = nullptr;
  void (*unlockProc)(Handle h) = nullptr;
  void (*recoverSpaceProc)(int32_t size) = nullptr;
};
constexpr int16_t kCurrentHandleProcsVersion = 1;
constexpr int16_t kCurrentHandleProcsCount = 7;

// Pixels a module asks the host to draw.
struct PSPixelMap {
  int32_t version = 0;
  VRect bounds;
  int32_t imageMode = 0;
  int32_t rowBytes = 0;
  int32_t colBytes = 0;
  int32_t planeBytes = 0;
  void* baseAddr = nullptr;
};
using DisplayPixelsProc = OSErr (*)(const PSPixelMap* source, const VRect* srcRect, int32_t dstRow,
                                    int32_t dstCol, void* platformContext);

// Colour spaces and selectors of the colour services.
constexpr int16_t kSpaceRGB = 0, kSpaceHSB = 1, kSpaceCMYK = 2, kSpaceLab = 3, kSpaceGray = 4, kSpaceHSL = 5,
                  kSpaceXYZ = 6;
constexpr int16_t kChooseColor = 0, kConvertColor = 1, kSamplePoint = 2, kGetSpecialColor = 3;

struct ColorServicesInfo {
  int32_t infoSize = 0;
  int16_t selector = 0;
  int16_t sourceSpace = 0;
  int16_t resultSpace = 0;
  Boolean resultGamutInfoValid = 0;
  Boolean resultInGamut = 0;
  void* reservedSourceSpaceInfo = nullptr;
  void* reservedResultSpaceInfo = nullptr;
  int16_t colorComponents[4] = {};
  void* reserved = nullptr;
  union {
    const unsigned char* pickerPrompt;  // length-prefixed
    Point* globalSamplePoint;
    int32_t specialColorID;
  } selectorParameter{};
};
using ColorServicesProc = OSErr (*)(ColorServicesInfo* info);

static_assert(sizeof(Rect) == 8 && sizeof(VRect) == 16 && sizeof(Point) == 4 && sizeof(RGBColor) == 6);
static_assert(sizeof(PlugInMonitor) == 40);
static_assert(sizeof(BufferProcs) == 48 && sizeof(HandleProcs) == 64);
static_assert(sizeof(PSPixelMap) == 48 && offsetof(PSPixelMap, baseAddr) == 40);
static_assert(sizeof(ColorServicesInfo) == 56 && offsetof(ColorServicesInfo, colorComponents) == 32);

}  // namespace psapi
