// Writes a Photoshop document (version 1, RGB, 8 bits per channel): header, resources, the layer
// section when there are two records or more, and the merged image with its extra channels.
// Compressed, every channel is PackBits and its lengths are patched once written; uncompressed,
// every length is computed before the bytes it counts.
#pragma once

#include <cstdint>
#include <string>

#include "documents/psd/PsdBytes.h"
#include "documents/psd/PsdModel.h"

class TKViostream;

namespace psd {

enum class WriteResult { kOk, kNoMemory, kStreamFailed, kBadDocument };

// The image-resource section's length for the document (resources 1005, 1006, 1007, 1032 and
// the saved paths).
std::uint32_t resource_section_length(Document const& doc);
// A saved path's resource as written, and its bytes, padded to even.
std::size_t path_resource_size(PathResource const& path);
void put_path_resource(Bytes& b, PathResource const& path);
// The layer section's length as the uncompressed writer writes it (0 when none is written).
std::uint32_t uncompressed_layer_section_length(Document const& doc);

// A layer name's UTF-16 units for its "luni" block, at most 32 (a pair is not split): the bytes are
// taken as UTF-8, and a byte that does not belong to a character as one unit of its own value.
std::u16string name_units(std::string const& name);

// `progress`, when given, hears the fraction of the merged image's rows written.
WriteResult write_document(TKViostream& out, Document const& doc, bool compressed,
                           void (*progress)(float done) = nullptr);

}  // namespace psd
