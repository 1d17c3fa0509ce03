// The documents subsystem's process-wide state (main thread only).
#pragma once

#include <string>

struct JpegExportSettings {
  float quality = 0.65f;
  float smoothing = 0.0f;
  bool progressive = false;
  bool clientSideMap = false;
  bool cernMap = false;
  bool ncsaMap = false;
  bool zeroFrisket = false;
};

struct DocumentsState {
  // The program's folders, found once per run.
  bool installFoldersFound = false;
  std::string executableFolder;
  std::string installFolder;
  JpegExportSettings jpeg;
  // Whether a TIFF save carries the mask as the image's alpha; Save As records it with the save.
  bool saveAlpha = true;
  // The most pixels one opened picture may have: the user's preference, set at start-up.
  long long largestDocumentPixels = 100'000'000;  // kDefaultLargestMegapixels
  // Set by the file check when it replaced a file of the same type and creator.
  bool save_finder_info = false;
};

extern DocumentsState documents_state;
