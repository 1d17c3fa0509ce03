// The CMYK separation model: RGB colours to the inks a printer lays down (trilinear
// interpolation in the printer's grid, with the dot gain folded in), and ink amounts back to the
// colour they print (Neugebauer with Demichel weights). Built once from the printer's device
// ('QZEP') and matrix ('QZMX') records and kept until terminated. While printing has switched
// colour management on (printing_pcp, printing_pcp_rgb), conversions go to the facade instead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CTessaryCMM;

// The printing hooks: set by printing while colour management does the ink conversions
// (printing_pcp) and the RGB-to-RGB printer conversion (printing_pcp_rgb); null otherwise.
struct SeparationHooks {
  CTessaryCMM* printing_pcp = nullptr;
  CTessaryCMM* printing_pcp_rgb = nullptr;
};
SeparationHooks& separation_hooks();

// The records of the printer settings file, in host order as the resource loader gives them:
// false when the file has no resource of that type ('QZEP' or 'QZMX') and name.
using SeparationRecordLoader = bool (*)(uint32_t type, std::string const& name, std::vector<uint8_t>& out);
// The program's: the printer settings file of the resource folder, through the resource store
// (whose flippers bring the records into host order).
inline constexpr char kPrintSettingsFileName[] = "Print Settings";
bool print_settings_records(uint32_t type, std::string const& name, std::vector<uint8_t>& out);
// Without a loader, or without the file, every setup fails.
void set_separation_record_loader(SeparationRecordLoader loader);

constexpr std::size_t kSepDeviceRecordSize = 4398;
constexpr std::size_t kSepMatrixGridOffset = 1436;

// Builds the model for the printer `name` (length-prefixed). A missing or short device record
// (or one whose matrix name has no terminator) shows alert 158, a missing or short matrix record
// (or a grid of fewer than 2 points a side) alert 157; either way the model stays as it was.
bool separation_setup(unsigned char const* name);
void separation_terminate();
bool seps_going();
// Brackets a piece of work: a model already built is neither rebuilt nor torn down.
bool temp_separation_setup(unsigned char const* name, bool* started);
void temp_separation_terminate(bool started);

// 0x00RRGGBB pixels to 0xCCMMYYKK (three inks: 0xCCMMYY00); `in` and `out` may be the same.
void colorconvert(uint32_t const* in, uint32_t* out, short count);
// Ink pixels to the RGB they print.
void colorunconvert(uint32_t const* in, uint32_t* out, short count);
// One ink (0 cyan, 1 magenta, 2 yellow, 3 black) of each pixel, a byte each.
void colorconvertcomponent(uint32_t const* in, uint8_t* out, short count, int ink);
// Memory-ordered RGB to packed 3-byte printer RGB through printing_pcp_rgb.
void colorconvertRGB(void const* in, void* out, short count);
// With Printable Colours Only on (colour_state.printable_colors) and a model built, the colour
// as the printer gives it back.
uint32_t printable_color_check(uint32_t rgb);

// The model's grid (dot gain applied): `edge` points a side, four 12-bit inks an entry, entry
// (r, g, b) at (r * edge + g) * edge + b; empty without a model.
std::vector<int16_t> separation_grid(int16_t* edge);

uint32_t RGB_to_CMYK(uint32_t rgb);
uint32_t RGB_to_CMY(uint32_t rgb);
uint8_t RGB_to_component(uint32_t rgb, int ink);
// Coverages 0..32767 to the predicted 0x00RRGGBB.
uint32_t Neugebauer3(int32_t a0, int32_t a1, int32_t a2);
uint32_t Neugebauer4(int32_t a0, int32_t a1, int32_t a2, int32_t a3);
