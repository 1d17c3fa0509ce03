#include "app/prefs/PrefsRecords.h"

#include <algorithm>
#include <cstring>

namespace {

// Records are in host order here: the settings file's flippers convert them
// from and to the file's big-endian order as the resource store reads and
// writes them. A field is copied as its bytes.
template <typename T>
void ReadField(const std::uint8_t* bytes, std::size_t offset, T& field) {
  std::memcpy(&field, bytes + offset, sizeof(T));
}

template <typename T>
void WriteField(std::vector<std::uint8_t>& bytes, std::size_t offset, T value) {
  std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

// The layouts are checked once at compile time: every field inside its record,
// none overlapping the next.
struct Span {
  std::size_t offset, size;
};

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
#include "app/prefs/PrefsMain.def"
};
constexpr Span kPaletteSpans[] = {
#include "app/prefs/PrefsPalette.def"
};
#undef PREF_FIELD
#undef PREF_BYTES
static_assert(LayoutFits(kMainSpans, kPrefsRecordSize));
static_assert(LayoutFits(kPaletteSpans, kPaletteSettingsSize));

}  // namespace

prefs_libs::prefs_libs() { std::memset(entries, 0, sizeof entries); }

void DecodePrefs(const std::uint8_t* bytes, prefs_record& out) {
  std::memcpy(out.image, bytes, kPrefsRecordSize);
#define PREF_FIELD(type, name, offset, value) ReadField(bytes, offset, out.name);
#define PREF_BYTES(name, offset, size) std::memcpy(out.name, bytes + offset, size);
#include "app/prefs/PrefsMain.def"
#undef PREF_FIELD
#undef PREF_BYTES
}

std::vector<std::uint8_t> EncodePrefs(const prefs_record& record) {
  // The bytes that no field names stay as they were read.
  std::vector<std::uint8_t> bytes(record.image, record.image + kPrefsRecordSize);
#define PREF_FIELD(type, name, offset, value) WriteField<type>(bytes, offset, record.name);
#define PREF_BYTES(name, offset, size) std::memcpy(bytes.data() + offset, record.name, size);
#include "app/prefs/PrefsMain.def"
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

void DecodePaletteSettings(const std::uint8_t* bytes, palette_settings_record& out) {
#define PREF_FIELD(type, name, offset, value) ReadField(bytes, offset, out.name);
#include "app/prefs/PrefsPalette.def"
#undef PREF_FIELD
}

void SetRecordName(unsigned char* field, std::size_t size, const char* text) {
  std::memset(field, 0, size);
  if (!text || size == 0) return;
  std::memcpy(field, text, std::min(std::strlen(text), size - 1));
}
