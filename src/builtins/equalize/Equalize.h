// The equalize lens layer: the image beneath it stretched between a black point and a white
// point, with a gamma curve between them. Its markers start where they cut off the darkest and
// the lightest 1 percent of the pixels beneath the layer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Equalize {

// Record: black point, white point (16-bit), gamma (16.16), gamma position (16-bit, the slider's
// thumb), the dialog's position (h, v), two bytes unused; stored big-endian.
constexpr size_t kRecordSize = 16;
constexpr short kDefaultGammaWidth = 172;  // the gamma slider's travel until the dialog sets it
// The trailing zero byte belongs to the identifier and is counted in its length.
constexpr std::string_view kIdentifier{"KDW QPX Equalize Floater\0", 25};

// What the table is made of: the black and white points, the gamma slider's thumb and travel.
struct Points {
  short black = 0, white = 255;
  short gamma_position = 86, gamma_width = kDefaultGammaWidth;
};
void compute_equalize_table(std::array<uint8_t, 256>& table, Points const& p);

// The markers of a luminance histogram: the levels at which the darkest and the lightest
// 1 percent are passed. A marker no level qualifies for keeps its value.
void markers_of(std::array<uint32_t, 256> const& counts, short& black, short& white);
// The histogram's level of a pixel: (R × 30 + G × 59 + B × 11 + 50) / 100.
int luminance_of(uint32_t pixel);
// n tenths of a percent (0 to 1000) as six characters: "100.0%", " 50.0%", "  0.5%".
std::string gamma_to_string(int n, char decimal_point);

// The layer from a native-order record; '!MEM' when the tables cannot be had.
int32_t render_record(void* layer, char* record);

int32_t ENTRYPOINT(const char* selector, void* message);

}  // namespace Equalize
