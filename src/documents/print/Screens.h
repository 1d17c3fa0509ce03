// The halftone screens of separation plates: each plate's frequency and angle, and the spot
// functions sent before the screen ('SCRE' resources, PostScript lines ended by carriage returns).
#pragma once

#include <cstdint>

#include "documents/print/PrintFragments.h"

class IPSWriter;

#pragma pack(push, 2)
struct plate_screen {
  float frequency;  // lines per inch, or per centimetre with kScreenPerCentimetre
  float angle;      // degrees
};
struct screen {
  uint16_t flags;
  plate_screen plates[4];  // cyan, magenta, yellow, black
  uint16_t spare;
};
#pragma pack(pop)
static_assert(sizeof(screen) == 36);

constexpr uint16_t kScreenPerCentimetre = 0x1;

inline constexpr screen kDefaultHalftones = {
    0, {{58.8348f, 101.3099f}, {58.8348f, 168.6901f}, {60.0f, 90.0f}, {70.7107f, 45.0f}}, 1};

// Which spot functions go with the screen: 1 to 4, see kSpotFunctions; other values send none.
constexpr short kDefaultSpotType = 1;

// The screens and dot gain of printing, as the program starts with them.
struct PrintScreenState {
  screen main_halftones = kDefaultHalftones;
  short spot_type = kDefaultSpotType;
  short dotgain = 15;    // per cent added at the midtone
  float mygamma = 1.8f;  // of the tint ramp the translate table is built over
  uint8_t translate_table[256] = {};
};
PrintScreenState& print_screen_state();

// The spot functions, then the plate's screen (plate 0 to 3; another plate sends no screen).
void set_postscript_screen(IPSWriter* writer, screen const* halftones, PostScriptSend send, short plate);
