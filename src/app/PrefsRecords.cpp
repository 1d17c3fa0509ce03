/*
 * Converts the preference records between big-endian file bytes and their structs. The .def files
 * list each record's fields once, and every function includes them with its own PREF_FIELD, so a
 * field added there reaches the layout check, the decoder and any encoder together. The main
 * record also keeps its raw image, which carries bytes no field names through a load and save.
 */
#include "app/PrefsRecords.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace {

// Reads the most significant byte first: 01 02 as a two-byte type gives 258. The 32-bit
// accumulator limits T to four bytes. A float is rebuilt from its bits, not converted from the
// number.
template <typename T>
T GetBE(const std::uint8_t* p) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) v = (v << 8) | p[i];
  if constexpr (std::is_same_v<T, float>) {
    float f;
    std::memcpy(&f, &v, sizeof f);
    return f;
  } else {
    return static_cast<T>(v);
  }
}

template <typename T>
void PutBE(std::uint8_t* p, T value) {
  std::uint32_t v = 0;
  if constexpr (std::is_same_v<T, float>) {
    std::memcpy(&v, &value, sizeof v);
  } else {
    // Going through the unsigned type of the same width keeps the bit pattern, so a two-byte -2 is
    // written as FF FE.
    v = static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<T>>(value));
  }
  // The lowest byte goes to the highest address. The test comes before the decrement, so the
  // unsigned counter ends the loop at zero.
  for (std::size_t i = sizeof(T); i-- > 0;) {
    p[i] = static_cast<std::uint8_t>(v);
    v >>= 8;
  }
}

// The layouts are checked once at compile time: every field inside its record,
// none overlapping the next.
struct Span {
  std::size_t offset, size;
};

// The spans must be listed in rising offset order; gaps between them are allowed. In a record of 6
// bytes {0,4},{4,2} passes, while {0,4},{3,2} fails because the first ends at 4, past the second's
// start.
template <std::size_t N>
constexpr bool LayoutFits(const Span (&spans)[N], std::size_t recordSize) {
  for (std::size_t i = 0; i < N; ++i) {
    if (spans[i].offset + spans[i].size > recordSize) return false;
    if (i + 1 < N && spans[i].offset + spans[i].size > spans[i + 1].offset) return false;
  }
  return true;
}

#define PREF_FIELD(type, name, offset, value) Span{offset, sizeof(type)},
#define PREF_BYTES(name, offset, size) Span{offset, size},
constexpr Span kMainSpans[] = {
#include "app/PrefsMain.def"
};
constexpr Span kShapeSpans[] = {
#include "app/PrefsShape.def"
};
constexpr Span kPaletteSpans[] = {
#include "app/PrefsPalette.def"
};
#undef PREF_FIELD
#undef PREF_BYTES
static_assert(LayoutFits(kMainSpans, kPrefsRecordSize));
static_assert(LayoutFits(kShapeSpans, kShapePrefsSize));
static_assert(LayoutFits(kPaletteSpans, kPaletteSettingsSize));

}  // namespace

prefs_libs::prefs_libs() { std::memset(entries, 0, sizeof entries); }

// `bytes` must hold at least kPrefsRecordSize bytes, as no length is passed. The whole image is
// copied first, then the named fields are decoded from the same bytes.
void DecodePrefs(const std::uint8_t* bytes, prefs_record& out) {
  std::memcpy(out.image, bytes, kPrefsRecordSize);
#define PREF_FIELD(type, name, offset, value) out.name = GetBE<type>(bytes + offset);
#define PREF_BYTES(name, offset, size) std::memcpy(out.name, bytes + offset, size);
#include "app/PrefsMain.def"
#undef PREF_FIELD
#undef PREF_BYTES
}

std::vector<std::uint8_t> EncodePrefs(const prefs_record& record) {
  // Starts from the image as it was loaded and writes the fields over it, so a field's current
  // value wins over its old bytes.
  std::vector<std::uint8_t> bytes(record.image, record.image + kPrefsRecordSize);
#define PREF_FIELD(type, name, offset, value) PutBE<type>(bytes.data() + offset, record.name);
#define PREF_BYTES(name, offset, size) std::memcpy(bytes.data() + offset, record.name, size);
#include "app/PrefsMain.def"
#undef PREF_FIELD
#undef PREF_BYTES
  return bytes;
}

void DecodePrefsLibs(const std::uint8_t* bytes, prefs_libs& out) {
  std::memcpy(out.entries, bytes, kPrefsLibsSize);
  // Every entry stays a terminated string, whatever the file held.
  for (auto& entry : out.entries) entry[kPrefsLibsEntrySize - 1] = 0;
}

std::vector<std::uint8_t> EncodePrefsLibs(const prefs_libs& record) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(record.entries);
  return std::vector<std::uint8_t>(p, p + kPrefsLibsSize);
}

void DecodeShapePrefs(const std::uint8_t* bytes, shape_prefs_record& out) {
#define PREF_FIELD(type, name, offset, value) out.name = GetBE<type>(bytes + offset);
#include "app/PrefsShape.def"
#undef PREF_FIELD
}

std::vector<std::uint8_t> EncodeShapePrefs(const shape_prefs_record& record) {
  // This record has no image, so bytes between the fields are written as zero.
  std::vector<std::uint8_t> bytes(kShapePrefsSize, 0);
#define PREF_FIELD(type, name, offset, value) PutBE<type>(bytes.data() + offset, record.name);
#include "app/PrefsShape.def"
#undef PREF_FIELD
  return bytes;
}

// Just PREF_FIELD is defined here, so the palette list cannot hold PREF_BYTES entries.
void DecodePaletteSettings(const std::uint8_t* bytes, palette_settings_record& out) {
#define PREF_FIELD(type, name, offset, value) out.name = GetBE<type>(bytes + offset);
#include "app/PrefsPalette.def"
#undef PREF_FIELD
}

// Clearing the field first leaves a terminator and no remains of a longer name. With size 4,
// "brush" is cut to "bru" and a zero; a null text leaves the field empty.
void SetRecordName(unsigned char* field, std::size_t size, const char* text) {
  std::memset(field, 0, size);
  if (!text || size == 0) return;
  std::memcpy(field, text, std::min(std::strlen(text), size - 1));
}
