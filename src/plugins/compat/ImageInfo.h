// How the filter-module host describes an image or a buffer: its layout (mode, sizes, byte
// distances, which plane sits at each position of a pixel), the run's pair of descriptors (the
// document image and the module's current strip) with the strategy that moves strips, and the
// document side of a run.
#pragma once

#include <cstdint>
#include <string>

#include "plugins/compat/HostResults.h"

class canvas;
class IPictureDatabase;

// A rectangle; the constructor sets all to 0.
struct sSectionInfo {
  int32_t top = 0, left = 0, bottom = 0, right = 0;
};

// Plane codes: 0 red, 1 green, 2 blue, 3 transparency, 255 a dummy plane.
constexpr int16_t kPlaneRed = 0, kPlaneGreen = 1, kPlaneBlue = 2, kPlaneAlpha = 3, kPlaneDummy = 255;
constexpr int kMaxPlanes = 16;

struct sPlanesList {
  int16_t count = 0;
  int16_t planes[kMaxPlanes] = {};
};

// Channels of a transfer.
constexpr int32_t kChannelInput = 0, kChannelOutput = 1, kChannelMask = 2;

struct sEntireImageInfo {
  int32_t channel = 0;
  uint8_t* data = nullptr;
  int32_t mode = -1;
  int32_t width = 0, height = 0;
  int32_t hRes = 0, vRes = 0;  // 16.16
  const uint8_t* redLUT = nullptr;
  const uint8_t* greenLUT = nullptr;
  const uint8_t* blueLUT = nullptr;
  int32_t bitsPerPixel = 0, samplesPerPixel = 0, bitsPerSample = 0;
  int32_t colBytes = 0, rowBytes = 0, planeBytes = 0;
  int16_t planeMap[kMaxPlanes] = {};
  sSectionInfo bounds;
  uint16_t dummyValue = 0;  // 0xFFFF: none
};

struct sImageInfo;
struct sAppStruct;

using StrategyProc = int32_t (*)(sImageInfo*);
using StrategyErrorProc = int32_t (*)(sImageInfo*, int32_t error);
using HandOverProc = int32_t (*)(sImageInfo*, canvas*& result);

struct sImageInfo {
  sEntireImageInfo appImage;
  sEntireImageInfo strip;
  sSectionInfo section;
  bool hasSelectionMask = false, limitedToSection = false, isLayer = false, preserveTransparency = false;
  uint32_t foreColor = 0;
  uint32_t backColor = 0x00FFFFFF;
  sPlanesList planes;
  bool readFromImage = false;
  bool isFilter = false;
  bool buildsNewImage = false;
  sAppStruct* app = nullptr;
  int32_t lastImage = 0;
  int32_t imageCount = 0;
  std::string sourceName;  // at most 1023 bytes
  StrategyProc lastCallBeforePlugin = nullptr;
  StrategyProc lastCallBeforeStripLoop = nullptr;
  StrategyProc readOrWriteStrip = nullptr;
  StrategyErrorProc firstCallAfterStripLoop = nullptr;
  StrategyProc saveCurrentImageAndStartNewImage = nullptr;
  HandOverProc handOverImage = nullptr;
  StrategyProc destructor = nullptr;
};

// A pixel store that a channel reads or writes: a picture's colour store, or the pixels an undo
// frame saved (read through to the live store where the frame saved nothing). A layer's store
// covers only the layer; a document's is read with its edges extended.
struct PixelStore {
  IPictureDatabase* db = nullptr;
  IPictureDatabase* live = nullptr;  // the live partner of saved pixels; none for a live store
  int32_t height = 0, width = 0;
  bool layer = false;
};

struct sAppStruct {
  int16_t savedResFile = 0;
  canvas* picture = nullptr;  // the document, or the one an acquire builds
  sEntireImageInfo strips[3];
  uint8_t* stripHandles[3] = {};   // the document-side buffers
  uint8_t* bufferHandles[3] = {};  // the module-side buffers the host allocates
  int32_t bufferRowBytes[3] = {}, bufferRows[3] = {};
  PixelStore sourcePicture;
  PixelStore targetPicture;
  PixelStore* channelPicture[3] = {};
  int32_t channelOffsetX[3] = {}, channelOffsetY[3] = {};
  bool hostAllocatesBuffers = false;
  bool hostMadePicture = false;
  bool readComposited = false;
  int32_t appMode = 3;
};

// Strategy slots that do nothing, and the document image as 32-bit RGB with transparency.
void clear_ImageInfo(sImageInfo* image);
void Initialize_ImageInfo_For_AppImage(sImageInfo* image);
// A document-side strip: mode 3, four 8-bit samples, plane map 3, 0, 1, 2; no data.
void InitializeForAxiomImageStrip(sEntireImageInfo* strip);

void Set_colorCodes_To_ARGB(int16_t* map);
void Set_colorCodes_To_Unity(int16_t* map);
void Set_colorCodes_To_piPBvalues(int16_t* map, const int16_t* values);
