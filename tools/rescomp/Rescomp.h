#pragma once
// The resource compiler: reads the manifests that list resources (one a
// subsystem), merges them, compiles each source file by its kind and writes
// one resource file, and a header of the ids of the named resources.
//
// Manifest: one resource a line, '#' starts a comment line.
//   <type> <id> <name> <source> [key=value ...]
// type: four characters, in single quotes when it has a space ('PNG ');
// name: in double quotes, or - for none; source: relative to the manifest.
// Merged manifests may not list one type and id twice, nor give one name to
// two ids of a type; the error names both places.
//
// Sources by extension:
//   .txt  with type STR#: a string list, one string a line (at most 255 bytes each);
//         with any other type: the bytes of the file as they are
//   .png  with type CURS: a 16 x 16 black-and-white cursor (option hotspot=x,y);
//         with type crsr: a 16 x 16 colour cursor from an indexed PNG, whose
//         palette becomes the colour table in its order (option hotspot=x,y);
//         with any other type: the PNG bytes, checked to be a readable PNG;
//         pictures use 'PNG ' and icons 'PNGI' (square, 16 to 512 pixels)
//   .hex  bytes written as hex digits (white space and # comments ignored)
//   .rec  a typed record, one field a line (see CompileRecord)
//   .xml  with type DLOG or ALRT: a dialog or alert template (see DialogTemplateXml.h)
//   .menu with type MENU: a menu, one line its title and one line each item (see CompileMenu)

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/ResourceMap.h"

namespace rescomp {

struct ManifestLine {
  std::string file;  // the manifest, as it was named to the compiler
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

// Parses one manifest; `where` names it in errors and in each line's `file`.
Result ParseManifest(const std::string& text, const std::string& where, std::vector<ManifestLine>& out);
// Reads and parses the manifests in turn and checks the merged lines.
Result ReadManifests(const std::vector<std::string>& paths, std::vector<ManifestLine>& out);
// A type and id listed twice, or a name given to two ids of one type, is an
// error that names both places ("file:line").
Result CheckMerged(const std::vector<ManifestLine>& lines);

// Each compiler turns one source's bytes into resource data.
Result CompileStringList(const std::string& text, std::vector<std::uint8_t>& out);
Result CompileHex(const std::string& text, std::vector<std::uint8_t>& out);
Result CompileRecord(const std::string& text, std::vector<std::uint8_t>& out);
// A menu source, one line each ('#' starts a comment line):
//   title "Filters" [disabled]       first: the title; "disabled" greys the whole menu
//   item "Blur" [options]            an item; options in any order:
//       key=B                        its key equivalent, a printable character
//       shift option control         keys held with it besides the command key
//       disabled                     it cannot be chosen
//       submenu=60                   it opens menu 60 (1 to 255)
//   separator                        a dividing line ("-", never chosen)
Result CompileMenu(const std::string& text, std::vector<std::uint8_t>& out);
Result CompileCursor(const std::vector<std::uint8_t>& png, int hotX, int hotY,
                     std::vector<std::uint8_t>& out);
Result CompileColourCursor(const std::vector<std::uint8_t>& png, int hotX, int hotY,
                           std::vector<std::uint8_t>& out);
Result CheckPng(const std::vector<std::uint8_t>& png, bool squareIcon);

// Shared by the compilers: the lines of a text, without line ends; a double-quoted string with
// \" \\ \n \t \xHH escapes read from s at i (i ends past the closing quote).
std::vector<std::string> Lines(const std::string& text);
Result QuotedString(const std::string& s, std::size_t& i, std::string& out);

// Compiles everything the manifests name into a resource file image; resources
// are sorted by type and id so the output does not depend on line or manifest
// order. `compiled` receives the merged lines.
Result CompileManifests(const std::vector<std::string>& manifestPaths, platform::ResourceFileImage& image,
                        std::vector<ManifestLine>* compiled = nullptr,
                        std::vector<std::string>* sourcesRead = nullptr);
Result CompileManifest(const std::string& manifestPath, platform::ResourceFileImage& image,
                       std::vector<std::string>* sourcesRead = nullptr);

// The C++ header of the ids of the named resources, one constant each in
// namespace `resources`: k<Type><Name> with the type's letters and digits
// ('ALRT' gives Alrt, 'PNG ' Png) and the name's words capitalised and joined
// ("Message or cancel" gives MessageOrCancel). Unnamed resources and names
// without a letter or digit get none. Two names that give one constant are an error.
Result ResourceIdsHeader(const std::vector<ManifestLine>& lines, std::string& text);
// The constant of one resource, empty when it gets none.
std::string ResourceIdConstant(platform::ResType type, const std::optional<std::string>& name);
// Writes `text` to `path` unless the file already holds exactly that, so that
// what includes it is not rebuilt for nothing.
Result WriteIfChanged(const std::string& path, const std::string& text);

struct RunOptions {
  std::vector<std::string> manifests;
  std::string output;     // the resource file
  std::string idsHeader;  // the header of ids; none when empty
};
// Reads the manifests, compiles, writes the output file (through a temp file)
// and the header.
Result Run(const RunOptions& options);
Result Run(const std::string& manifestPath, const std::string& outputPath);

}  // namespace rescomp
