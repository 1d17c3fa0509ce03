// The current paper's grain as brushes and effects read it: a grid of texels (0 to 255, row
// stride grain_x_ncols) that repeats over the picture, with its origin, its statistics and the
// paper settings it was built with. Until a paper is loaded the paper is one flat texel of 255.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct gradient_ramp;

// Each row runs on past its last column, repeating its start, so that a read of up to this many
// texels more may go straight through a row (the stride is at least 300 and width + 240).
constexpr int kGrainRunOn = 149;
constexpr int kGrainMinStride = 300;
constexpr int kGrainStrideExtra = 240;

// The flat paper: one texel of 255, its row carried on for kGrainRunOn texels.
uint8_t* flat_paper_texels();

// Paper settings: scale and contrast 16.16, brightness in 8.8 grey units.
constexpr int32_t kPaperScaleOne = 65536;
constexpr int32_t kPaperContrastOne = 65536;
constexpr int32_t kPaperBrightnessMid = 32768;

// The materials' shared state: the current paper's grain, its settings and the current gradient,
// which brushes read (and whose phase the brush engine moves) through the brush engine's host
// context.
struct MaterialsState {
  uint8_t* grain_body = flat_paper_texels();
  short grain_ncols = 1;
  short grain_nrows = 1;
  short grain_x_ncols = 1 + kGrainRunOn;  // bytes from one grain row to the next

  // The grain's phase: brushes offset their reads by it; the origin is the canvas row and column
  // at which the paper's first row and column lie.
  short grain_x_offset = 0;
  short grain_y_offset = 0;
  short grain_row_org = 0;
  short grain_col_org = 0;

  short gGrainMin = 255;
  short gGrainMax = 255;
  short gGrainMedian = 255;

  // The current gradient's table, as the gradient brushes read it (its first 4097 colours).
  gradient_ramp* sample_ramp = nullptr;

  // The bytes grain_body points into once a paper is loaded; shared so that a saved copy of the
  // state keeps its grain alive.
  std::shared_ptr<uint8_t[]> grain_storage;

  int32_t paper_scale = kPaperScaleOne;
  int32_t paper_contrast = kPaperContrastOne;
  int32_t paper_brightness = kPaperBrightnessMid;
  bool grain_inverted = false;
  bool directional_grain = false;
  bool grain_old_style = false;   // the open library holds only old-style items
  bool grain_modified = false;    // the open library counts as changed by the user
  bool recovering_grain = false;  // while set, choosing a paper records nothing
  std::string cur_grain_name;
  std::string grain_file_name;
};

extern MaterialsState materials_state;

inline uint8_t*& grain_body = materials_state.grain_body;
inline short& grain_ncols = materials_state.grain_ncols;
inline short& grain_nrows = materials_state.grain_nrows;
inline short& grain_x_ncols = materials_state.grain_x_ncols;
inline short& grain_x_offset = materials_state.grain_x_offset;
inline short& grain_y_offset = materials_state.grain_y_offset;
inline short& grain_row_org = materials_state.grain_row_org;
inline short& grain_col_org = materials_state.grain_col_org;
inline short& gGrainMin = materials_state.gGrainMin;
inline short& gGrainMax = materials_state.gGrainMax;
inline short& gGrainMedian = materials_state.gGrainMedian;
inline gradient_ramp*& sample_ramp = materials_state.sample_ramp;

// Palette update categories of the paper controls.
constexpr short kUpdatePaperBrightness = 256;
constexpr short kUpdatePaperWidth = 257;
constexpr short kUpdatePaperContrast = 258;
constexpr short kUpdateDirectionalGrain = 259;
constexpr short kUpdateGrainInverted = 261;
constexpr short kUpdatePaperName = 262;
constexpr short kUpdatePaperPreview = 263;
constexpr short kUpdatePaperHeight = 264;
constexpr short kUpdatePaperScale = 265;
constexpr short kUpdatePaperSquare = 143;

// Alerts of the papers.
constexpr short kAlertPaperNoMemory = 11;
constexpr short kAlertPaperFileNotOpened = 14;
constexpr short kAlertPaperItemDamaged = 91;
constexpr short kAlertPaperExists = 97;
constexpr short kAlertNoPapersInFile = 143;
constexpr short kAlertLibraryChanged = 545;
constexpr short kAlertPaperNotAdded = 562;

// Copies `count` texels of canvas row `row` from canvas column `column` into `destination`: the
// drawing picture's position in the canvas is added and the grain origin taken off, and the row
// and columns wrap around the paper's size (negative positions too). Nothing is written for an
// empty grain or a count of 0 or less.
void grain_get(short row, short column, short count, uint8_t* destination);
// The same without the picture's position, each texel b as the word b x 0x01010101 (previews).
void grain_get_expanded(short row, short column, short count, uint32_t* destination);

// The minimum, maximum and median over the paper (not the row run-on).
void get_grain_stats(short& min, short& max, short& median);
// Stores the statistics in gGrainMin, gGrainMax, gGrainMedian and marks the library changed.
void update_grain_stats();
// Every texel v becomes min + max - v, the run-on too; then the statistics again.
void invert_grain();

// Builds the grain from a paper item (a handle the caller keeps; null does nothing), with the
// paper's scale, contrast, brightness and inversion. A damaged item (no width or height, or
// pixels past its end) gives alert 91 and changes nothing. False when nothing was built.
bool load_paper_from_handle(char** item);
// The same from an item's bytes, which the caller keeps; null does nothing.
bool load_paper_from_bytes(const uint8_t* bytes, long size);

// Getters and setters of the paper settings; the setters of scale, contrast and brightness only
// store and notify, the next load uses them.
bool GetDirectionalGrain();
bool GetGrainInverted();
int32_t GetPaperScale();
int32_t GetPaperContrast();
int32_t GetPaperBrightness();
const std::string& GetCurrentGrainName();
const std::string& GetGrainFileName();
void set_paper_scale(int32_t scale);
void set_paper_contrast(int32_t contrast);
void set_paper_brightness(int32_t brightness);
void set_directional_grain(bool on);
// Inverts the grain in place when the value changes.
void set_grain_inverted(short inverted);
