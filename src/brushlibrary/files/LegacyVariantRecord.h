// Variants of old libraries and old scripts come as packed pen-control records (big-endian, 2-byte
// packing). This decodes one into a definition and brings it up to the current settings.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "brushlibrary/BrushDefinition.h"

// The bytes a record needs: its last field ends here.
constexpr std::size_t kLegacyVariantRecordSize = 452;

// Fills `into` from `record` and names it `name` (at most 63 bytes kept); bytes past the record's
// fields are ignored. A record shorter than kLegacyVariantRecordSize, or whose radius is not a
// positive number, leaves `into` untouched and answers false.
bool open_legacy_variant_record(BrushDefinition& into, std::span<const std::uint8_t> record,
                                std::string const& name);

// The revision upgrade every definition of an old "version-number" goes through.
void update_old_revision_brush(BrushDefinition& d);
