/*
 * Packs the EPS switches into one recorded integer and back. Both directions walk the same table,
 * so its order is the recorded format.
 */
#include "documents/saving/EpsOptions.h"

#include <array>

// Built on first call, so the header's references can bind during static initialisation.
EpsOptions& eps_options() {
  static EpsOptions options;
  return options;
}

namespace {

// Bit i of the recorded bits is entry i.
constexpr std::array<bool EpsOptions::*, 7> kOptionBits = {
    &EpsOptions::hex_data,          &EpsOptions::no_dotgain,     &EpsOptions::no_angles,
    &EpsOptions::clip_path_frisket, &EpsOptions::main_file_data, &EpsOptions::main_file_color,
    &EpsOptions::use_page_setup};

}  // namespace

// Bits of 5 turn on hex_data and no_angles and clear the rest.
void set_eps_options(std::int16_t bits, std::int16_t spotType) {
  for (std::size_t i = 0; i < kOptionBits.size(); ++i) eps_options().*kOptionBits[i] = (bits >> i & 1) != 0;
  eps_spot_type = spotType;
}

std::int16_t eps_option_bits() {
  int bits = 0;
  for (std::size_t i = 0; i < kOptionBits.size(); ++i)
    if (eps_options().*kOptionBits[i]) bits |= 1 << i;
  return std::int16_t(bits);
}
