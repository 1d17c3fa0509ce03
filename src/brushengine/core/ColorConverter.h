// The program-wide tables between 8-bit colour components and 10-bit optical densities, built
// once on first use and kept until the program ends: the watercolour layer's dyes and the
// digital oil's paint read them.
#pragma once

#include <cstdint>

class ColorConverter {
 public:
  static constexpr int kRGB2CMYLength = 256;
  // Room for sums of several densities; entries past 1023 are all 0.
  static constexpr int kCMY2RGBLength = 10000;

  // Builds whichever table is missing; when the second cannot be had, the first is freed again so
  // that both are built together later.
  static void Initialize();
  // Entry v: the density of component v, 0..1023 (0 -> 1023, 255 -> 0). None when not built.
  static const uint16_t* GetRGB2CMYTable();
  // Entry d: the component of density d (0 -> 255, 1023 -> 0). None when not built.
  static const uint8_t* GetCMY2RGBTable();

  // Tests: refuse the next builds (as a failed allocation would).
  static void FreeForTest();
  static inline bool refuse_allocation = false;

 private:
  static inline uint16_t* m_atab = nullptr;
  static inline uint8_t* m_dtab = nullptr;
};
