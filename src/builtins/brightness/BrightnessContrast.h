// The brightness-and-contrast lens layer: the image beneath it through one curve applied to the
// red, green and blue channels alike. Brightness acts as a power curve, contrast as an S-curve
// about the middle grey whose steepness is e^contrast.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace BrightnessContrast {

// Record: brightness and contrast (16.16), the dialog's position (h, v); stored big-endian.
constexpr size_t kRecordSize = 12;
constexpr int32_t kSliderLimit = 90832;  // about ±1.386: e^value from about 1/4 to 4
constexpr std::string_view kIdentifier = "KDW QPX Brightness and Contrast";

struct Curve {
  int32_t bri = 65536, con = 65536, bricon = 65536;
};
// The curve's constants for a brightness and a contrast (16.16).
Curve make_curve(int32_t brightness, int32_t contrast);
// The curve of a 16.16 level (65535 the top).
int32_t bc_function(Curve const& c, int32_t x);
// The 256-entry table of the curve; the identity when both are 0.
void compute_transfer_table(std::array<uint8_t, 256>& table, int32_t brightness, int32_t contrast);
// The layer from a native-order record; '!MEM' when the tables cannot be had.
int32_t render_record(void* layer, char* record);

int32_t ENTRYPOINT(const char* selector, void* message);

}  // namespace BrightnessContrast
