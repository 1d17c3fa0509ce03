// The colour mixer's two files as bytes: the colours file (the eleven swatches, one text line
// each) and the pad file (a five-line text header, then every pad pixel as alpha, red, green,
// blue). Reading and writing the files on disk, with their dialogs, sits above; here are only the
// formats, over the swatch colours and the pad's pixel rows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int kMixerSwatchCount = 11;
using MixerSwatches = std::array<std::uint32_t, kMixerSwatchCount>;  // 0x00RRGGBB each

// Splits text into lines the way the mixer reads its files: a line ends at a carriage return or a
// line feed, and the breaks after it are skipped. False at the end of the text.
bool next_mixer_line(std::string_view& rest, std::string_view& line);

// The colours file: the count line, then one "R: r, G: g, B: b" line per swatch.
std::string mixer_colors_text(const MixerSwatches& swatches);
// Sets swatches 0, 1, … from the colour lines, at most eleven; other lines are skipped, and so
// is a line too long to be one of ours. Returns how many were set; the rest keep their colours.
int read_mixer_colors_text(std::string_view text, MixerSwatches& swatches);

// What the pad file's header says; each value keeps its default when no line gives it.
struct MixerPadHeader {
  long version = 1;
  float scale = 1.0f;
  float pan_x = 0.5f, pan_y = 0.5f;
  std::uint32_t background = 0xFFFFFFF0;
  long width = 0, height = 0;
  bool recognised = false;  // some header line was understood
  bool marker = false;      // the line before the pixel block was reached
  std::size_t block = 0;    // where the pixel block starts, when `marker`
};

// The pad's pixels as the files see them: `height` rows of `width` packed AARRGGBB words, each
// row `row_words` words after the previous one.
struct MixerPadPixels {
  const std::uint32_t* pixels = nullptr;
  long width = 0, height = 0, row_words = 0;
};

inline constexpr std::size_t kMixerPixelBytes = 4;

// The whole pad file: the header with these settings, then width × height × 4 pixel bytes.
std::string mixer_pad_file_bytes(const MixerPadHeader& settings, const MixerPadPixels& pad);
// Reads the header lines in any order up to the marker line.
MixerPadHeader read_mixer_pad_header(std::string_view bytes);
// Copies the pixel block at `header.block` into `width` × `height` pixels (rows `row_words`
// apart). False, with the pixels untouched, when the block is shorter than the pad needs.
bool copy_mixer_pad_block(std::string_view bytes, const MixerPadHeader& header, std::uint32_t* pixels,
                          long width, long height, long row_words);
