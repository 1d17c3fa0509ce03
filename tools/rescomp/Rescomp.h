#pragma once
// The resource compiler: reads a manifest that lists resources, compiles each
// source file by its kind and writes one resource file.
//
// Manifest: one resource a line, '#' starts a comment line.
//   <type> <id> <name> <source> [key=value ...]
// type: four characters, in single quotes when it has a space ('PNG ');
// name: in double quotes, or - for none; source: relative to the manifest.
//
// Sources by extension:
//   .txt  with type STR#: a string list, one string a line (at most 255 bytes each);
//         with any other type: the bytes of the file as they are
//   .png  with type CURS: a 16 x 16 black-and-white cursor (option hotspot=x,y);
//         with any other type: the PNG bytes, checked to be a readable PNG;
//         pictures use 'PNG ' and icons 'PNGI' (square, 16 to 512 pixels)
//   .hex  bytes written as hex digits (white space and # comments ignored)
//   .rec  a typed record, one field a line (see CompileRecord)
//   .xml  with type DLOG or ALRT: a dialog or alert template (see DialogTemplateXml.h)

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/ResourceMap.h"

namespace rescomp {

struct ManifestLine {
  int line = 0;
  platform::ResType type = 0;
  std::int16_t id = 0;
  std::optional<std::string> name;
  std::string source;  // as written in the manifest
  std::vector<std::pair<std::string, std::string>> options;
};

// Errors carry "where: what" texts for the user.
struct Result {
  bool ok = true;
  std::string error;
  static Result Fail(std::string message) { return {false, std::move(message)}; }
};

Result ParseManifest(const std::string& text, const std::string& where, std::vector<ManifestLine>& out);

// Each compiler turns one source's bytes into resource data.
Result CompileStringList(const std::string& text, std::vector<std::uint8_t>& out);
Result CompileHex(const std::string& text, std::vector<std::uint8_t>& out);
Result CompileRecord(const std::string& text, std::vector<std::uint8_t>& out);
Result CompileCursor(const std::vector<std::uint8_t>& png, int hotX, int hotY,
                     std::vector<std::uint8_t>& out);
Result CheckPng(const std::vector<std::uint8_t>& png, bool squareIcon);

// Compiles everything the manifest names into a resource file image; resources
// are sorted by type and id so the output does not depend on line order.
Result CompileManifest(const std::string& manifestPath, platform::ResourceFileImage& image,
                       std::vector<std::string>* sourcesRead = nullptr);

// Reads the manifest, compiles, writes the output file (through a temp file).
Result Run(const std::string& manifestPath, const std::string& outputPath);

}  // namespace rescomp
