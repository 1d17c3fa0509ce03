/*
 * Compiles single resource sources to their bytes: string lists, hex dumps, records written field
 * by field, and cursors drawn as PNGs. The text compilers scan their input and append to the
 * output, with numbers going through Put so that they come out big-endian. The picture compilers
 * start from DecodePng, which gives them plain RGBA rows whatever the PNG's own format.
 * CompileRecord reuses QuotedString and CompileHex for its string and hex fields, and
 * CompileColourCursor builds on the result of CompileCursor. After a failure an output vector may
 * hold part of a resource, so a caller must look at the Result first.
 */
#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <png.h>
#include <sstream>

#include "Rescomp.h"
#include "base/CursorData.h"
#include "base/ResourceMap.h"

namespace rescomp {

namespace {

// Appends the low `bytes` bytes of the value, highest first: 0x1234 in two bytes gives 12 34.
// Higher bits are dropped, which is what lets a sign-extended negative through: -2 in two bytes
// gives FF FE.
void Put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Returns -1 for anything that is not a hex digit. The cast to unsigned char is needed because
// tolower is undefined for negative values, which bytes above 127 are where char is signed.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Decodes a PNG into 8-bit RGBA rows. Pictures and icons have at most
// platform::kResourceImageMaxPixels pixels, the program's own limit; a larger header is
// refused before any pixel memory is taken.
Result DecodePng(const std::vector<std::uint8_t>& png, std::vector<std::uint8_t>& rgba, int& width,
                 int& height) {
  // libpng's simplified API wants the structure zeroed and its version set before the first call.
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size()))
    return Result::Fail(std::string("not a readable PNG: ") + image.message);
  // The product is taken in 64 bits; in 32 bits a header of 65536 x 65536 would wrap to 0 and pass
  // the limit.
  if (std::uint64_t(image.width) * image.height > platform::kResourceImageMaxPixels) {
    const std::string size = std::to_string(image.width) + "x" + std::to_string(image.height);
    // The header read has succeeded by now, so libpng holds memory for the image that must be
    // released when the decoding stops early.
    png_image_free(&image);
    return Result::Fail("PNG of " + size + " pixels is larger than a resource picture may be (4096x4096)");
  }
  // Asking for RGBA makes libpng convert palette, grey and 16-bit pictures alike to four bytes a
  // pixel. It must be set before PNG_IMAGE_SIZE, which computes the buffer size from it.
  image.format = PNG_FORMAT_RGBA;
  rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    std::string message = image.message;
    png_image_free(&image);
    return Result::Fail("not a readable PNG: " + message);
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return {};
}

// An integer keyword of the record language, with the width and signedness that set its range.
struct IntField {
  const char* name;
  int bytes;
  bool isSigned;
};
// CompileRecord takes the entry at index 2, u16, as the range of pad and align counts, so the
// order matters. Widths must stay below 8 bytes, since ParseInteger works out the limits by
// shifting a long long.
constexpr IntField kIntFields[] = {
    {"u8", 1, false}, {"i8", 1, true},   {"u16", 2, false},
    {"i16", 2, true}, {"u32", 4, false}, {"i32", 4, true},
};

// Gives the value as a 64-bit two's complement pattern, which Put then cuts to the field's width.
Result ParseInteger(const std::string& word, const IntField& field, std::uint64_t& out) {
  // strtoll sets errno when a number overflows but does not clear it otherwise, so an old value
  // would make a good number look bad.
  errno = 0;
  char* end = nullptr;
  // Base 0 goes by the prefix: 0x10 is 16, 10 is ten, and 010 is read as octal, 8.
  long long v = std::strtoll(word.c_str(), &end, 0);
  if (word.empty() || *end != '\0' || errno != 0) return Result::Fail("bad number '" + word + "'");
  const long long bits = 8LL * field.bytes;
  // For i8 the range is -128 to 127, for u8 0 to 255. A negative number is therefore refused for
  // the unsigned kinds instead of wrapping.
  const long long lo = field.isSigned ? -(1LL << (bits - 1)) : 0;
  const long long hi = field.isSigned ? (1LL << (bits - 1)) - 1 : (1LL << bits) - 1;
  if (v < lo || v > hi) return Result::Fail("'" + word + "' does not fit in " + field.name);
  out = static_cast<std::uint64_t>(v);
  return {};
}

}  // namespace

// Splits at newlines and drops one carriage return before each, so CRLF and LF sources compile
// alike. A final newline ends the last line and starts no new one: "a\nb\n" is two lines, while
// "a\n\n" is two with the second empty.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Reads a string that must start at s[i] and appends its bytes to `out`. On success `i` is just
// past the closing quote, so the caller can check what follows.
Result QuotedString(const std::string& s, std::size_t& i, std::string& out) {
  if (i >= s.size() || s[i] != '"') return Result::Fail("expected a string in double quotes");
  ++i;
  while (i < s.size() && s[i] != '"') {
    char c = s[i++];
    if (c == '\\') {
      // A backslash as the last character leaves the loop and is reported as a missing closing
      // quote.
      if (i >= s.size()) break;
      char e = s[i++];
      switch (e) {
        case 'n':
          c = '\n';
          break;
        case 't':
          c = '\t';
          break;
        case 'r':
          c = '\r';
          break;
        // Takes the single digit only; there are no octal escapes, so \012 is a zero byte followed
        // by "12".
        case '0':
          c = '\0';
          break;
        // Exactly two digits are used: \x41B is "A" followed by "B".
        case 'x': {
          int hi = i < s.size() ? HexDigit(s[i]) : -1;
          int lo = i + 1 < s.size() ? HexDigit(s[i + 1]) : -1;
          if (hi < 0 || lo < 0) return Result::Fail("\\x needs two hex digits");
          c = static_cast<char>(hi * 16 + lo);
          i += 2;
          break;
        }
        default:
          c = e;
          break;
      }
    }
    out += c;
  }
  if (i >= s.size()) return Result::Fail("missing closing \"");
  ++i;
  return {};
}

// One line becomes one string: a 16-bit count, then for each string a length byte and its bytes.
// The lines "ab" and "c" give 00 02 02 61 62 01 63. An empty line is an empty string and still
// takes an index, and an empty source gives a count of 0.
Result CompileStringList(const std::string& text, std::vector<std::uint8_t>& out) {
  std::vector<std::string> lines = Lines(text);
  if (lines.size() > 32767) return Result::Fail("a string list holds at most 32767 strings");
  out.clear();
  Put(out, lines.size(), 2);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].size() > 255)
      return Result::Fail("line " + std::to_string(i + 1) + " has " + std::to_string(lines[i].size()) +
                          " bytes; a string holds at most 255");
    out.push_back(static_cast<std::uint8_t>(lines[i].size()));
    out.insert(out.end(), lines[i].begin(), lines[i].end());
  }
  return {};
}

Result CompileHex(const std::string& text, std::vector<std::uint8_t>& out) {
  out.clear();
  // The high digit waiting for its partner, or -1 between bytes. Whitespace and comments do not
  // reset it, so "f f" is the one byte FF.
  int pending = -1;
  int line = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\n') ++line;
    // Skips to just before the newline, so that the next turn of the loop still sees it and counts
    // the line.
    if (c == '#') {
      while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
      continue;
    }
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    int d = HexDigit(c);
    if (d < 0)
      return Result::Fail("line " + std::to_string(line) + ": '" + std::string(1, c) +
                          "' is not a hex digit");
    if (pending < 0) {
      pending = d;
    } else {
      out.push_back(static_cast<std::uint8_t>(pending * 16 + d));
      pending = -1;
    }
  }
  if (pending >= 0) return Result::Fail("an odd number of hex digits");
  return {};
}

// One field a line; '#' starts a comment line. Every number is big-endian.
//   u8 i8 u16 i16 u32 i32 <numbers...>   decimal or 0x hex
//   f32 f64 <numbers...>                  IEEE 754
//   type 'ABCD'                           a four-character code
//   pstr "text"    length byte and bytes       cstr "text"  bytes and a 0
//   text "text"    the bytes alone             hex 00 ff ...  raw bytes
//   pad <n>        n zero bytes                align <n>      zeros up to a multiple of n
Result CompileRecord(const std::string& text, std::vector<std::uint8_t>& out) {
  out.clear();
  std::vector<std::string> lines = Lines(text);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string here = "line " + std::to_string(n + 1) + ": ";
    const std::string& line = lines[n];
    std::size_t i = line.find_first_not_of(" \t");
    // A '#' starts a comment only as the first character of a line; after numbers it would be
    // parsed as one of them and refused.
    if (i == std::string::npos || line[i] == '#') continue;
    std::size_t kwEnd = line.find_first_of(" \t", i);
    std::string keyword = line.substr(i, kwEnd == std::string::npos ? std::string::npos : kwEnd - i);
    // The rest is kept whole besides being split into words, because the quoted kinds need their
    // inner spaces.
    std::string rest = kwEnd == std::string::npos ? std::string() : line.substr(kwEnd);
    std::istringstream words(rest);
    std::vector<std::string> args;
    for (std::string w; words >> w;) args.push_back(w);

    const IntField* intField = nullptr;
    for (const IntField& f : kIntFields)
      if (keyword == f.name) intField = &f;
    if (intField) {
      if (args.empty()) return Result::Fail(here + keyword + " needs at least one number");
      for (const std::string& w : args) {
        std::uint64_t v;
        Result r = ParseInteger(w, *intField, v);
        if (!r.ok) return Result::Fail(here + r.error);
        Put(out, v, intField->bytes);
      }
    } else if (keyword == "f32" || keyword == "f64") {
      if (args.empty()) return Result::Fail(here + keyword + " needs at least one number");
      for (const std::string& w : args) {
        char* end = nullptr;
        double d = std::strtod(w.c_str(), &end);
        // isfinite refuses the words "inf" and "nan", which strtod accepts, as well as numbers too
        // large for a double.
        if (*end != '\0' || !std::isfinite(d)) return Result::Fail(here + "bad number '" + w + "'");
        if (keyword == "f32") {
          float f = static_cast<float>(d);
          std::uint32_t bits;
          // Copies the bit pattern into an integer so that Put can write it big-endian whatever
          // the byte order of the host.
          std::memcpy(&bits, &f, 4);
          Put(out, bits, 4);
        } else {
          std::uint64_t bits;
          std::memcpy(&bits, &d, 8);
          Put(out, bits, 8);
        }
      }
    } else if (keyword == "type") {
      // Searches the unsplit text, so a code may contain spaces, as 'snd ' does. If the first
      // quote is missing, its npos is passed on and the one test below catches both cases.
      std::size_t q = rest.find('\'');
      std::size_t q2 = q == std::string::npos ? q : rest.find('\'', q + 1);
      if (q2 == std::string::npos || q2 - q - 1 != 4 ||
          rest.find_first_not_of(" \t", q2 + 1) != std::string::npos)
        return Result::Fail(here + "type needs four characters in single quotes");
      out.insert(out.end(), rest.begin() + std::ptrdiff_t(q + 1), rest.begin() + std::ptrdiff_t(q2));
    } else if (keyword == "pstr" || keyword == "cstr" || keyword == "text") {
      std::size_t at = rest.find_first_not_of(" \t");
      std::string s;
      Result r = at == std::string::npos ? Result::Fail("expected a string in double quotes")
                                         : QuotedString(rest, at, s);
      if (!r.ok) return Result::Fail(here + r.error);
      // QuotedString has moved `at` past the closing quote, so only blanks may remain from here.
      if (rest.find_first_not_of(" \t", at) != std::string::npos)
        return Result::Fail(here + "text after the string");
      if (keyword == "pstr") {
        if (s.size() > 255) return Result::Fail(here + "a pstr holds at most 255 bytes");
        out.push_back(static_cast<std::uint8_t>(s.size()));
      }
      out.insert(out.end(), s.begin(), s.end());
      if (keyword == "cstr") out.push_back(0);
    } else if (keyword == "hex") {
      // CompileHex clears its output, so it needs a vector of its own; given `out`, it would wipe
      // the fields before this one.
      std::vector<std::uint8_t> bytes;
      Result r = CompileHex(rest, bytes);
      if (!r.ok) return Result::Fail(here + r.error);
      out.insert(out.end(), bytes.begin(), bytes.end());
    } else if (keyword == "pad" || keyword == "align") {
      std::uint64_t count;
      // Parsed as u16, so a count lies between 0 and 65535 and a typing slip cannot ask for
      // gigabytes.
      Result r = args.size() == 1 ? ParseInteger(args[0], kIntFields[2], count)
                                  : Result::Fail(keyword + " needs one number");
      if (!r.ok) return Result::Fail(here + r.error);
      if (keyword == "align") {
        if (count == 0) return Result::Fail(here + "align needs a number above 0");
        // Counts from the start of the record. At size 6, align 4 gives (4 - 2) % 4 = 2 zeros; at
        // size 8 the outer remainder turns 4 into 0, so an aligned record gains nothing.
        count = (count - out.size() % count) % count;
      }
      out.insert(out.end(), count, 0);
    } else {
      return Result::Fail(here + "unknown field kind '" + keyword + "'");
    }
  }
  return {};
}

// Decodes the whole picture and drops the pixels, so that damage beyond the header is found as
// well. The size rule applies to icons alone; other pictures have just the limit in DecodePng.
Result CheckPng(const std::vector<std::uint8_t>& png, bool squareIcon) {
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  Result r = DecodePng(png, rgba, w, h);
  if (!r.ok) return r;
  if (squareIcon && (w != h || w < 16 || w > 512))
    return Result::Fail("an icon is square, 16 to 512 pixels a side; this one is " + std::to_string(w) +
                        " x " + std::to_string(h));
  return {};
}

// The cursor layout: 16 rows of 16 image bits, 16 rows of 16 mask bits, then
// the hot spot as vertical and horizontal 16-bit values. A pixel that is mostly
// transparent is outside the mask; inside it, dark pixels are black and light
// ones white.
Result CompileCursor(const std::vector<std::uint8_t>& png, int hotX, int hotY,
                     std::vector<std::uint8_t>& out) {
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  Result r = DecodePng(png, rgba, w, h);
  if (!r.ok) return r;
  if (w != 16 || h != 16) return Result::Fail("a cursor is 16 x 16 pixels");
  if (hotX < 0 || hotX > 15 || hotY < 0 || hotY > 15)
    return Result::Fail("the hot spot lies outside the cursor");
  // Both start clear, so a pixel skipped for its transparency ends up 0 in the image as well as in
  // the mask.
  std::uint16_t image[16] = {}, mask[16] = {};
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const std::uint8_t* p = &rgba[std::size_t(y * 16 + x) * 4];
      if (p[3] < 128) continue;
      // The leftmost pixel is the highest bit: x = 0 gives 0x8000 and x = 15 gives 0x0001.
      const std::uint16_t bit = static_cast<std::uint16_t>(0x8000 >> x);
      mask[y] |= bit;
      // The brightness weights add up to 1000, hence the scaled threshold: a grey of 127 gives
      // 127000 and is black, one of 128 gives 128000 and is white.
      if (p[0] * 299 + p[1] * 587 + p[2] * 114 < 128 * 1000) image[y] |= bit;
    }
  }
  // `out` is first touched here, after every check, so a refused cursor leaves it as it was. The
  // result is 32 + 32 + 4 = 68 bytes.
  out.clear();
  for (std::uint16_t row : image) Put(out, row, 2);
  for (std::uint16_t row : mask) Put(out, row, 2);
  Put(out, static_cast<std::uint16_t>(hotY), 2);
  Put(out, static_cast<std::uint16_t>(hotX), 2);
  return {};
}

namespace {

// The entries keep the order of the file, since their positions become the colour indices of the
// cursor.
struct PngPalette {
  bool indexed = false;
  std::vector<std::array<std::uint8_t, 4>> entries;  // red, green, blue, alpha
};

// The caller must make sure that four bytes remain from `at`; the loop condition in ReadPalette
// does so.
std::uint32_t ReadBig32(const std::vector<std::uint8_t>& d, std::size_t at) {
  return std::uint32_t(d[at]) << 24 | std::uint32_t(d[at + 1]) << 16 | std::uint32_t(d[at + 2]) << 8 |
         d[at + 3];
}

// The colour type and the palette (PLTE with the alphas of tRNS) of a PNG, read
// from its chunks; the pixels themselves are decoded by libpng.
Result ReadPalette(const std::vector<std::uint8_t>& png, PngPalette& palette) {
  std::size_t at = 8;  // after the signature, which the decoder has checked
  std::vector<std::uint8_t> alphas;
  while (at + 8 <= png.size()) {
    const std::uint32_t length = ReadBig32(png, at);
    const std::string tag(png.begin() + std::ptrdiff_t(at + 4), png.begin() + std::ptrdiff_t(at + 8));
    const std::size_t body = at + 8;
    // The length is compared alone first, so that the sum after it cannot wrap where size_t has 32
    // bits.
    if (length > png.size() || body + length > png.size())
      return Result::Fail("a PNG chunk runs past the end");
    // Byte 9 of IHDR, after width, height and bit depth, is the colour type, and 3 means indexed.
    if (tag == "IHDR" && length >= 10) palette.indexed = png[body + 9] == 3;
    if (tag == "PLTE") {
      for (std::size_t i = 0; i + 3 <= length; i += 3)
        palette.entries.push_back({png[body + i], png[body + i + 1], png[body + i + 2], 255});
    }
    if (tag == "tRNS")
      alphas.assign(png.begin() + std::ptrdiff_t(body), png.begin() + std::ptrdiff_t(body + length));
    if (tag == "IEND") break;
    at = body + length + 4;  // and the CRC
  }
  // Applied after the walk, once the entries exist. tRNS may be shorter than the palette, and the
  // entries it does not reach stay opaque at 255.
  for (std::size_t i = 0; i < alphas.size() && i < palette.entries.size(); ++i)
    palette.entries[i][3] = alphas[i];
  return {};
}

}  // namespace

// A colour cursor: an indexed 16 x 16 PNG whose palette is the colour table,
// in its order. The mask and the black-and-white form are made as for 'CURS'.
Result CompileColourCursor(const std::vector<std::uint8_t>& png, int hotX, int hotY,
                           std::vector<std::uint8_t>& out) {
  std::vector<std::uint8_t> bits;
  // Runs first because it also checks the PNG, its 16 x 16 size and the hot spot; the chunk walk
  // and the 256-pixel loop below depend on that.
  Result r = CompileCursor(png, hotX, hotY, bits);
  if (!r.ok) return r;
  PngPalette palette;
  if (r = ReadPalette(png, palette); !r.ok) return r;
  if (!palette.indexed || palette.entries.empty())
    return Result::Fail("a colour cursor is an indexed PNG (its palette is the colour table)");
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  if (r = DecodePng(png, rgba, w, h); !r.ok) return r;
  std::optional<platform::BitCursor> decoded = platform::DecodeBitCursor(bits);
  platform::ColourCursor cursor;
  cursor.bits = *decoded;
  for (std::size_t i = 0; i < palette.entries.size(); ++i) {
    const auto& e = palette.entries[i];
    // Times 257 spreads 8 bits over the full 16-bit range: 0 stays 0, 128 becomes 0x8080 and 255
    // becomes 65535.
    cursor.table.push_back(
        {static_cast<std::int16_t>(i),
         {std::uint16_t(e[0] * 257), std::uint16_t(e[1] * 257), std::uint16_t(e[2] * 257)}});
  }
  // Decoding gave colours, not indices, so each pixel is looked up in the palette again. Where
  // entries are equal the first one wins, which can differ from the index stored in the PNG but
  // shows the same colour.
  for (std::size_t p = 0; p < 256; ++p) {
    const std::uint8_t* px = &rgba[p * 4];
    std::size_t index = 0;
    // A clear pixel may lose its colour in decoding: any clear entry matches it.
    auto matches = [px](const std::array<std::uint8_t, 4>& e) {
      // The alpha must agree too, so an opaque and a half-clear entry of the same colour stay
      // distinct.
      return px[3] == e[3] && (px[3] == 0 || std::equal(px, px + 3, e.begin()));
    };
    while (index < palette.entries.size() && !matches(palette.entries[index])) ++index;
    if (index == palette.entries.size())
      return Result::Fail("pixel " + std::to_string(p % 16) + "," + std::to_string(p / 16) +
                          " has a colour the palette does not hold");
    cursor.pixels[p] = static_cast<std::uint8_t>(index);
  }
  out = platform::EncodeColourCursor(cursor);
  return {};
}

}  // namespace rescomp
