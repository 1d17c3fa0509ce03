/*
 * Converts swatches and pad pixels to file bytes and back, purely in memory. Header and colour
 * lines are written with snprintf and parsed with sscanf, so a writer's format and its reader's
 * must stay alike, down to the comma after the background's B. To load a pad,
 * read_mixer_pad_header runs first, and copy_mixer_pad_block then relies on the `marker` and
 * `block` it found.
 */
#include "colour/MixerFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Our colour lines are short; a longer line is not one of them.
constexpr std::size_t kLongestColorLine = 255;

bool is_break(char c) { return c == '\r' || c == '\n'; }

bool contains(std::string_view line, std::string_view what) {
  return line.find(what) != std::string_view::npos;
}

// A channel read from a file, held to 0..255 so that it cannot spill into its neighbour.
std::uint32_t channel(long value) { return static_cast<std::uint32_t>(std::clamp(value, 0L, 255L)); }

std::uint32_t rgb(long r, long g, long b) { return channel(r) << 16 | channel(g) << 8 | channel(b); }

// snprintf returns the length the whole line would have had, so the count is capped at the 159
// characters that fit. Values pass through unconverted and must match their format specifiers.
void append_line(std::string& out, const char* format, auto... values) {
  char line[160];
  const int n = std::snprintf(line, sizeof line, format, values...);
  if (n > 0) out.append(line, std::min<std::size_t>(std::size_t(n), sizeof line - 1));
}

}  // namespace

// Blank lines between others vanish with the breaks, and a CR LF pair counts as one end. A break
// at the very start still gives one empty line.
bool next_mixer_line(std::string_view& rest, std::string_view& line) {
  if (rest.empty()) return false;
  std::size_t end = 0;
  while (end < rest.size() && !is_break(rest[end])) ++end;
  line = rest.substr(0, end);
  while (end < rest.size() && is_break(rest[end])) ++end;
  rest.remove_prefix(end);
  return true;
}

std::string mixer_colors_text(const MixerSwatches& swatches) {
  std::string text;
  append_line(text, "Swatches: %d\n", kMixerSwatchCount);
  for (std::uint32_t c : swatches)
    append_line(text, "R: %d, G: %d, B: %d\n", int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF));
  return text;
}

int read_mixer_colors_text(std::string_view text, MixerSwatches& swatches) {
  int set = 0;
  std::string_view line;
  while (set < kMixerSwatchCount && next_mixer_line(text, line)) {
    if (line.size() > kLongestColorLine || line.empty() || line.front() != 'R') continue;
    // sscanf needs a terminated string, which a view does not promise.
    const std::string copy(line);
    long r = 0, g = 0, b = 0;
    // The index moves only on a full match, so a malformed line leaves no gap: the next good line
    // takes that swatch.
    if (std::sscanf(copy.c_str(), "R: %ld, G: %ld, B: %ld", &r, &g, &b) == 3) swatches[set++] = rgb(r, g, b);
  }
  return set;
}

// The version written is 1 and the size comes from `pad`; the version, width and height in
// `settings` are not used.
std::string mixer_pad_file_bytes(const MixerPadHeader& settings, const MixerPadPixels& pad) {
  std::string out;
  append_line(out, "Mixer File Version: %d\n", 1);
  append_line(out, "Scale: %f,  PanX: %f, PanY: %f\n", double(settings.scale), double(settings.pan_x),
              double(settings.pan_y));
  const std::uint32_t bg = settings.background;
  append_line(out, "Mixer Background -  R: %ld, G: %ld, B, %ld\n", long(bg >> 16 & 0xFF),
              long(bg >> 8 & 0xFF), long(bg & 0xFF));
  append_line(out, "Mixer Width: %ld,  Mixer Height: %ld\n", pad.width, pad.height);
  out += "Mixer Image Binary data (AARRGGBB):\n";
  const std::size_t start = out.size();
  out.resize(start +
             std::size_t(std::max(0L, pad.width)) * std::size_t(std::max(0L, pad.height)) * kMixerPixelBytes);
  // Taken after the resize, which may move the buffer.
  unsigned char* to = reinterpret_cast<unsigned char*>(out.data() + start);
  for (long y = 0; y < pad.height; ++y) {
    const std::uint32_t* row = pad.pixels + y * pad.row_words;
    for (long x = 0; x < pad.width; ++x) {
      // Shifts fix the byte order on any machine: 0xFF102030 is written as FF 10 20 30.
      const std::uint32_t p = row[x];
      *to++ = static_cast<unsigned char>(p >> 24);
      *to++ = static_cast<unsigned char>(p >> 16);
      *to++ = static_cast<unsigned char>(p >> 8);
      *to++ = static_cast<unsigned char>(p);
    }
  }
  return out;
}

MixerPadHeader read_mixer_pad_header(std::string_view bytes) {
  MixerPadHeader h;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = at;
    while (end < bytes.size() && !is_break(bytes[end])) ++end;
    const std::string line(bytes.substr(at, end - at));
    // A line is chosen by a phrase anywhere in it, and counts as recognised even if its numbers do
    // not parse. sscanf stores only what it converts, so the other fields keep their defaults.
    if (contains(line, "File Version")) {
      h.recognised = true;
      std::sscanf(line.c_str(), "Mixer File Version: %ld", &h.version);
    } else if (contains(line, "Scale")) {
      h.recognised = true;
      std::sscanf(line.c_str(), "Scale: %f,  PanX: %f, PanY: %f", &h.scale, &h.pan_x, &h.pan_y);
    } else if (contains(line, "Background")) {
      h.recognised = true;
      // All three channels must parse or the default background stays; a parsed one is made
      // opaque.
      long r = 0, g = 0, b = 0;
      if (std::sscanf(line.c_str(), "Mixer Background -  R: %ld, G: %ld, B, %ld", &r, &g, &b) == 3)
        h.background = rgb(r, g, b) | 0xFF000000;
    } else if (contains(line, "Mixer Width")) {
      h.recognised = true;
      std::sscanf(line.c_str(), "Mixer Width: %ld,  Mixer Height: %ld", &h.width, &h.height);
    } else if (contains(line, "Mixer Image Binary data")) {
      // The block follows the one break that ends this line: its first byte may itself be a
      // break (an alpha of 10 or 13).
      h.marker = true;
      // The cap covers a file that stops at the marker line with no break after it; the block is
      // then empty.
      h.block = std::min(end + 1, bytes.size());
      return h;
    }
    while (end < bytes.size() && is_break(bytes[end])) ++end;
    at = end;
  }
  return h;
}

bool copy_mixer_pad_block(std::string_view bytes, const MixerPadHeader& header, std::uint32_t* pixels,
                          long width, long height, long row_words) {
  // Testing `block` against the size first keeps the subtraction below from wrapping. The size is
  // the caller's and is not compared with the header's; a 2 by 2 pad needs 16 bytes, and extra
  // bytes are ignored.
  if (!header.marker || width < 1 || height < 1 || header.block > bytes.size()) return false;
  const std::size_t need = std::size_t(width) * std::size_t(height) * kMixerPixelBytes;
  if (bytes.size() - header.block < need) return false;
  const auto* from = reinterpret_cast<const unsigned char*>(bytes.data() + header.block);
  for (long y = 0; y < height; ++y) {
    std::uint32_t* row = pixels + y * row_words;
    for (long x = 0; x < width; ++x, from += kMixerPixelBytes)
      row[x] =
          std::uint32_t(from[0]) << 24 | std::uint32_t(from[1]) << 16 | std::uint32_t(from[2]) << 8 | from[3];
  }
  return true;
}
