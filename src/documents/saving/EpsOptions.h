// What the EPS writer is told besides the document: the choices of its export dialog, which a
// played script sets from its recorded bits, and whether that dialog is shown at all.
#pragma once

#include <cstdint>

extern bool eps_hex_data;
extern bool eps_no_dotgain;
extern bool eps_no_angles;
extern bool eps_clip_path_frisket;
extern bool eps_main_file_data;
extern bool eps_main_file_color;
extern bool eps_use_page_setup;
extern std::int16_t eps_spot_type;
// Off while a script saves: the writer takes the options as they stand.
extern bool eps_do_dialog;

// The options from their recorded bits (bit 0 hex data … bit 6 page setup).
void set_eps_options(std::int16_t bits, std::int16_t spotType);
// The bits of the options as they stand, as set_eps_options reads them.
std::int16_t eps_option_bits();
