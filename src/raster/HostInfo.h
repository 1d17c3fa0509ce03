// What the application hands the raster engine: its callbacks, the colour-mix tables and the
// temp file's location. Class-wide values, set at start-up.
#pragma once

class picture;

class HostInfoStorage {
 public:
  // Reports an engine error to the user; text is length-prefixed or none.
  static void (*pfnAppStopAlertCallback)(short error, unsigned char* text);
  // Asked to give up something that holds temp-file slots; true when it did.
  static bool (*pfnAppFreeMemCallback)();
  // The picture model's size of a picture (height and width in pixels); false when unknown.
  static bool (*pfnPictureSize)(picture* p, short* height, short* width);
  static short* absorption_table;
  static unsigned char* density_table;
  static unsigned char tempFileLocation[256];  // length-prefixed volume (folder) name

  static void ReportError(short error, unsigned char* text) {
    if (pfnAppStopAlertCallback) pfnAppStopAlertCallback(error, text);
  }
};

// Error numbers the engine reports through the error callback.
constexpr short kRipErrTempFileCreate = 603;  // the temp file cannot be created
constexpr short kRipErrTempFileFull = 74;     // pixels could not be paged out: no slot
constexpr short kRipErrDisk = 75;             // a temp-file read or write failed
