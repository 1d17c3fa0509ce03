// The gradient library: a resource file of gradient records ('QZRA') and their icons ('QZRI'),
// choosing the current gradient from it, capturing a gradient from the document, saving the
// current one, and Express in Image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/ResourceMap.h"
#include "raster/RasterTypes.h"

constexpr platform::ResType kGradientItemType = platform::ResType(0x515A5241);  // 'QZRA'
constexpr platform::ResType kGradientIconType = platform::ResType(0x515A5249);  // 'QZRI'
constexpr platform::ResType kGradientFileType = platform::ResType(0x515A475A);  // 'QZGZ'
constexpr short kLegacyGradientGroup = 17503;
constexpr int kGradientIconSize = 30;
// Gradient names from the name dialog are shorter than this.
constexpr int kGradientNameLimit = 32;

constexpr short kAlertGradientNoMemory = 11;
constexpr short kAlertGradientExists = 174;
constexpr short kAlertGradientLibraryNotOpened = 314;
constexpr short kAlertGradientNameTooLong = 335;
constexpr short kAlertScriptLibraryNotOpened = 340;
constexpr short kAlertScriptGradientMissing = 341;

struct GradientLibraryState {
  std::int16_t file = -1;  // ramp_rsrcid: -1 before a library is opened
  std::string path;
};

extern GradientLibraryState gradient_library;

// Opens the file read-write (else read-only) as the gradient library; the previous one stays
// (alert 314) when it cannot be opened.
bool open_ramp_file(const std::string& path);
std::int16_t GetRampRsrcid();
std::string GetRampFileName();

// The named record, checked; empty when it is missing or damaged (damaged: the reason in `why`).
std::vector<std::uint8_t> read_ramp(const std::string& name, std::string* why = nullptr);
// While set, choosing a gradient is not recorded: playback records its step itself.
extern bool ramp_choice_quiet;

// Makes the named gradient current; a missing or damaged one changes nothing (false).
bool load_ramp(const std::string& name);
// As load_ramp, then its type, angle and spirality are the painting ones and the palette is told;
// the choice is recorded.
bool set_ramp(const std::string& name);
void set_ramp_by_index(int index);
void goto_ramp_by_name(const std::string& name);
void update_grad_selector();
std::vector<std::string> ramp_names();
// The first gradient of the library, until the selector chooses.
bool choose_first_gradient();

// Icons for every gradient that lacks one; icons without a gradient go.
void build_ramp_icons();

// Adds the current gradient's record under `name` (a new id), then removes an older gradient of
// that name. Interactive: caution alert 174 first (answer 2 keeps the old one). False when the
// name is empty or too long (alert 335), or nothing could be added.
bool save_gradient_as(const std::string& name, bool interactive);
// A colour-table gradient of the colours along the longer side of `area` of a picture's pixels
// (`pixels`, `rowWords` words a row): the top row when wider than high, else the left column.
// It takes type, order, angle and spirality from the current gradient, becomes current and is
// saved under `name`.
bool capture_ramp_from(const uint32_t* pixels, long rowWords, const Rect& area, const std::string& name,
                       bool interactive);

// Express in Image over a row: each pixel's luminance picks its colour from the table, the bias
// (0 .. 1) turning the ramp round; the top byte is kept.
void grad_express_row(uint32_t* row, int count, double bias);
// The older form: entry floor(L x 4096 / 25500) of the table, no bias.
void grad_express_row_plain(uint32_t* row, int count);

// Library names across platforms.
void Preprocess_ramp_library(std::string& name);
void Mac2Common_ramp_library(std::string& name);
void Common2Mac_ramp_library(std::string& name);
bool is_legacy_gradation(std::string& name);
// Makes sure the library `library` in `folder` holds the gradient `name`, adding `record` in
// create mode; check-only changes nothing. Unsafe library names and damaged records are refused.
bool assure_gradation(bool checkOnly, const std::string& library, const std::string& folder,
                      const std::string& name, const std::vector<std::uint8_t>& record);
