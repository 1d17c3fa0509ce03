// Hand-made PNG files for the resource compiler tests: big-endian words and chunks with their
// checksums (CRC-32, bit by bit), so a test can build exactly the file it needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pngtest {

using Bytes = std::vector<std::uint8_t>;

inline void Put32(Bytes& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(std::uint8_t(v >> s));
}

inline void AppendChunk(Bytes& png, const char* type, const Bytes& data) {
  Put32(png, std::uint32_t(data.size()));
  const std::size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = start; i < png.size(); ++i) {
    crc ^= png[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  Put32(png, crc ^ 0xFFFFFFFFu);
}

}  // namespace pngtest
