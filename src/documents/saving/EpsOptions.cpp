#include "documents/saving/EpsOptions.h"

#include <array>

bool eps_hex_data = false;
bool eps_no_dotgain = false;
bool eps_no_angles = false;
bool eps_clip_path_frisket = false;
bool eps_main_file_data = false;
bool eps_main_file_color = false;
bool eps_use_page_setup = false;
std::int16_t eps_spot_type = 0;
bool eps_do_dialog = true;

namespace {

// Bit i of the recorded bits is entry i.
constexpr std::array<bool*, 7> kOptionBits = {
    &eps_hex_data,       &eps_no_dotgain,      &eps_no_angles,     &eps_clip_path_frisket,
    &eps_main_file_data, &eps_main_file_color, &eps_use_page_setup};

}  // namespace

void set_eps_options(std::int16_t bits, std::int16_t spotType) {
  for (std::size_t i = 0; i < kOptionBits.size(); ++i) *kOptionBits[i] = (bits >> i & 1) != 0;
  eps_spot_type = spotType;
}

std::int16_t eps_option_bits() {
  int bits = 0;
  for (std::size_t i = 0; i < kOptionBits.size(); ++i)
    if (*kOptionBits[i]) bits |= 1 << i;
  return std::int16_t(bits);
}
