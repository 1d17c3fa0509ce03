#pragma once
// Old brush libraries (one resource file) written out as library folders: the names their
// resources give, the two fields of an old variant record the import reads itself, and the
// conversion of one record into a variant file.

#include <cstdint>
#include <span>
#include <string>

// Where the old variant record keeps its flags (bit 0: the category's current variant) and its
// name (a length byte, then the characters).
constexpr std::size_t kLegacyRecordFlags = 450;
constexpr std::size_t kLegacyRecordName = 452;
// Names longer than this are cut to it.
constexpr std::size_t kImportNameLimit = 55;

// A resource's or record's name as a folder or file name: '/' and control characters become '-',
// the name is cut to kImportNameLimit, and an empty, "." or ".." name becomes "-", so that every
// name the old library held can be written.
std::string clean_import_name(std::string name);

// The record's name: as many of its characters as the record holds; "" when it has none.
std::string legacy_record_name(std::span<const std::uint8_t> record);
// Whether the record was its category's current variant.
bool legacy_record_is_current(std::span<const std::uint8_t> record);

// The library folder name for the `clash`-th clash (1, 2, …) with an existing folder: a space and
// one character counting up from '1' after the name, or in place of its characters 62 and 63 when
// the name has 62 or more.
std::string import_folder_name(std::string const& name, int clash);

// One old variant record (big-endian, as filed) written as a variant file named `name`; false
// when the record cannot be read or the file not written.
bool convert_resource_to_xml_file(std::span<const std::uint8_t> resource, std::string const& path,
                                  std::string const& name);
