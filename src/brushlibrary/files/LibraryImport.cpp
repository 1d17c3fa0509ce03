/*
 * Turns names and records of an old library into what the new folders need. The record helpers
 * test the size before they touch a byte, and the conversion decodes a record into a fresh
 * definition, then saves it as a variant file.
 */
#include "brushlibrary/files/LibraryImport.h"

#include <algorithm>

#include "brushlibrary/BrushDefinition.h"
#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/files/LegacyVariantRecord.h"

namespace {

constexpr std::size_t kShortFolderName = 62;

}  // namespace

std::string clean_import_name(std::string name) {
  for (char& c : name) {
    const auto u = static_cast<unsigned char>(c);
    // Compared as unsigned, so bytes from 0x80 up, as in UTF-8 text, don't count as control
    // characters.
    if (c == '/' || u < 0x20 || u == 0x7F) c = '-';
  }
  if (name.size() > kImportNameLimit) name.resize(kImportNameLimit);
  if (name.empty() || name == "." || name == "..") name = "-";
  return name;
}

std::string legacy_record_name(std::span<const std::uint8_t> record) {
  if (record.size() <= kLegacyRecordName) return {};
  // The length byte takes one: a record of 460 bytes has room for 7 characters, even if its length
  // byte says 20.
  const std::size_t there = record.size() - kLegacyRecordName - 1;
  const std::size_t length = std::min<std::size_t>(record[kLegacyRecordName], there);
  const auto first = reinterpret_cast<const char*>(record.data() + kLegacyRecordName + 1);
  return std::string(first, length);
}

bool legacy_record_is_current(std::span<const std::uint8_t> record) {
  return record.size() > kLegacyRecordFlags && (record[kLegacyRecordFlags] & 1) != 0;
}

// The result has at most 63 characters: a name of 61 gains two, a longer one is cut to 61 first.
// The digit is a single character only for clashes 1 to 9.
std::string import_folder_name(std::string const& name, int clash) {
  const char digit = static_cast<char>('0' + clash);
  if (name.size() < kShortFolderName) return name + ' ' + digit;
  std::string out = name.substr(0, kShortFolderName - 1);
  out.resize(kShortFolderName + 1, ' ');
  out[kShortFolderName] = digit;
  return out;
}

bool convert_resource_to_xml_file(std::span<const std::uint8_t> resource, std::string const& path,
                                  std::string const& name) {
  BrushDefinition definition;
  if (!open_legacy_variant_record(definition, resource, name)) return false;
  return save_variant_file(definition, path);
}
