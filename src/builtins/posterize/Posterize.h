// The posterize lens layer: the image beneath it with each colour channel cut to a number of
// evenly spaced levels. Its record is one 16-bit field, the levels (2 to 128).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace Posterize {

constexpr short kMinLevels = 2, kMaxLevels = 128, kDefaultLevels = 8;
constexpr size_t kRecordSize = 2;
// Stored with every layer of this kind.
constexpr std::string_view kIdentifier = "KDW QPX Posterize Floater";

// Entry i = ((i * n / 256) * 255) / (n - 1), each division truncating.
void compute_posterize_table(std::array<uint8_t, 256>& table, short levels);
// The layer from a native-order record.
int32_t posterize(void* layer, char* record);

int32_t ENTRYPOINT(const char* selector, void* message);

}  // namespace Posterize
