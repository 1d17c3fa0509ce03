/*
 * Builds the two density tables on demand: both getters run Initialize first, which does nothing
 * once both tables exist. The tables are near inverses on a logarithmic scale: component 128 gives
 * density 102, and entry 102 gives 128 back.
 */
#include "brushengine/core/ColorConverter.h"

#include <cmath>
#include <new>

namespace {

template <class T>
T* allocate(int n) {
  if (ColorConverter::refuse_allocation) return nullptr;
  return new (std::nothrow) T[size_t(n)];
}

}  // namespace

void ColorConverter::Initialize() {
  if (!m_atab) {
    m_atab = allocate<uint16_t>(kRGB2CMYLength);
    if (m_atab) {
      // Set by hand, since the logarithm of 0 is infinite.
      m_atab[0] = 1023;
      for (int v = 1; v < kRGB2CMYLength; ++v)
        m_atab[v] = uint16_t(std::trunc(0.5 - std::log10(double(v) / 255.0) * 1024.0 / 3.0));
    }
  }
  if (!m_dtab && m_atab) {
    m_dtab = allocate<uint8_t>(kCMY2RGBLength);
    if (!m_dtab) {
      delete[] m_atab;
      m_atab = nullptr;
      return;
    }
    // Entries past 1023 let a sum of densities index the table directly and read as black.
    for (int d = 0; d < kCMY2RGBLength; ++d)
      m_dtab[d] = d > 1023 ? 0 : uint8_t(std::trunc(255.0 * std::pow(10.0, -3.0 * d / 1024.0) + 0.5));
  }
}

const uint16_t* ColorConverter::GetRGB2CMYTable() {
  Initialize();
  return m_atab;
}

const uint8_t* ColorConverter::GetCMY2RGBTable() {
  Initialize();
  return m_dtab;
}

void ColorConverter::FreeForTest() {
  delete[] m_atab;
  delete[] m_dtab;
  m_atab = nullptr;
  m_dtab = nullptr;
}
