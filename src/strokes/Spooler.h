// The tablet spooler: turns the pen tablet's scaled packets into the values of a stroke point
// (16.16 position, ticks, pressure, tilt, bearing, wheel, rotation). Raw pressure levels go
// through a table shaped by the brush tracking settings; values the pen does not report come
// from the mouse defaults of the brush. A tool starts a tablet stroke with mouseDown, pulls
// packets with dragEvent while notDoneStroke, and ends with mouseUp.
#pragma once

#include <cstdint>
#include <vector>

#include "brushlibrary/settings/BrushSettings.h"
#include "raster/RasterTypes.h"

class TKVTablet;
struct TKVScaledTabletPacket;

// What the spooler needs of the shell and the window layers above it. The shell installs these
// at start-up; tests install their own. Without them there is no tablet, no settings file and
// nothing to switch back from.
struct SpoolerHooks {
  // The program's tablet when one is available; null otherwise.
  TKVTablet* (*tablet)() = nullptr;
  // The settings resource file's reference number; -1 when there is none.
  int16_t (*settings_file)() = nullptr;
  // Puts the main brush back in place of a substituted tool's brush.
  void (*switch_to_main_brush)() = nullptr;
};

// The one record of the process.
SpoolerHooks& spooler_hooks();

// Brush tracking settings (16.16). vscale and vpower, which the brush engine reads, are the
// stroke state's (StrokeState.h); these two shape the pressure table.
extern int32_t pscale;  // the raw pressure fraction at which full pressure is reached
extern int32_t ppower;  // the power that bends the pressure curve

// The mouse pressure and wheel that stand in when the pen reports none are the brush controls'
// global_mouse_pressure and global_mouse_wheel (16.16, brushlibrary/settings/BrushSettings.h).

// Reads 'BTST' 0 of the settings file into vscale, vpower, pscale and ppower. A record that is
// missing, shorter than four values or has a pressure scale of 0 gives the defaults.
void get_BTST_resource();

class CSpooler {
 public:
  // Created on the first call.
  static CSpooler* getInstance();
  // Destroys the instance (at quit); the next getInstance makes a fresh one.
  static void dispose();

  // The pressure table is to be built anew over the tablet, if there is one: it is built at its
  // first use (a stroke, a packet, a pen coming near, buildWaitingTable), not here.
  void init();
  // Builds the table init asked for, if it still waits.
  void buildWaitingTable();
  void activate();
  // Builds the pressure table: anew when the tablet's level count changed or `force` is set.
  void tableCalc(bool force);

  // Starts a tablet stroke at the window point (the current port's) and time of the mouse-down.
  void mouseDown(Point local_point, long time);
  // The next packet of the stroke; false when the stroke is done or none is waiting. The packet
  // that lifts the pen is still converted, and answers false.
  bool dragEvent(long* x, long* y, long* pressure, long* time, long* tilt, long* bearing, long* wheel,
                 long* rotation);
  // The hover packet; false when there is none.
  bool moveEvent(long* x, long* y, long* pressure, long* time, long* tilt, long* bearing, long* wheel,
                 long* rotation);
  // Ends the tablet stroke and switches the brush back to the main brush.
  void mouseUp();
  bool notDoneStroke() const { return !done; }

  // `rotation` may be null.
  void convertPacket(TKVScaledTabletPacket const& packet, long* x, long* y, long* pressure, long* time,
                     long* tilt, long* bearing, long* wheel, long* rotation);

  // The table's entries (16.16), one per pressure level; empty without a tablet.
  std::vector<int32_t> const& pressureTable() {
    buildWaitingTable();
    return pressure_table;
  }
  bool isActive() const { return active; }

 private:
  CSpooler() = default;

  bool done = true;
  short max_level = -10;
  bool table_waits = false;
  std::vector<int32_t> pressure_table;
  bool active = false;
};
