// What the EPS writer is told besides the document: the choices of its export dialog, which a
// played script sets from its recorded bits, and whether that dialog is shown at all.
#pragma once

#include <cstdint>

struct EpsOptions {
  bool hex_data = false;
  bool no_dotgain = false;
  bool no_angles = false;
  bool clip_path_frisket = false;
  bool main_file_data = false;
  bool main_file_color = false;
  bool use_page_setup = false;
  std::int16_t spot_type = 0;
  // Off while a script saves: the writer takes the options as they stand.
  bool do_dialog = true;
};
EpsOptions& eps_options();

inline bool& eps_hex_data = eps_options().hex_data;
inline bool& eps_no_dotgain = eps_options().no_dotgain;
inline bool& eps_no_angles = eps_options().no_angles;
inline bool& eps_clip_path_frisket = eps_options().clip_path_frisket;
inline bool& eps_main_file_data = eps_options().main_file_data;
inline bool& eps_main_file_color = eps_options().main_file_color;
inline bool& eps_use_page_setup = eps_options().use_page_setup;
inline std::int16_t& eps_spot_type = eps_options().spot_type;
inline bool& eps_do_dialog = eps_options().do_dialog;

// The options from their recorded bits (bit 0 hex data … bit 6 page setup).
void set_eps_options(std::int16_t bits, std::int16_t spotType);
// The bits of the options as they stand, as set_eps_options reads them.
std::int16_t eps_option_bits();
