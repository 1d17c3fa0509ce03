/*
 * Turns manifests into one resource file and, on request, a header of resource ids. Run leads the
 * way: CompileManifests reads the manifests, hands the bytes of each source to the compiler its
 * extension selects, and gathers the results as entries of one image, which is sorted, then
 * serialised and written. A failure travels up as a Result, gaining the manifest line on its way,
 * and the first one ends the work. Nothing is written until all sources have compiled, so a bad
 * source leaves the earlier output as it was.
 */
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "DialogTemplateXml.h"
#include "Rescomp.h"
#include "base/ResourceStore.h"

namespace rescomp {

namespace {

using platform::MakeResType;

// Binary mode keeps the bytes as stored, which the PNG sources need and which WriteIfChanged
// relies on for its comparison. An empty file is a success with an empty string.
bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// The pointer leads into `line` and lasts no longer than its options do; null means the key was
// not given.
const std::string* Option(const ManifestLine& line, const std::string& key) {
  for (const auto& [k, v] : line.options)
    if (k == key) return &v;
  return nullptr;
}

// The extension picks the compiler and the resource type refines the choice, so a .png becomes a
// cursor for 'CURS' and 'crsr' but is otherwise stored as the file's own bytes once it has been
// checked. Extensions are compared exactly: ".PNG" finds no compiler.
Result CompileSource(const ManifestLine& line, const std::string& extension, const std::string& bytes,
                     std::vector<std::uint8_t>& data) {
  std::set<std::string> known;
  // Captures `known` by reference, so a branch that accepts an option must insert its name before
  // calling this. With the set still empty, any option at all is refused.
  auto refuseOptions = [&]() -> Result {
    for (const auto& [k, v] : line.options)
      if (!known.count(k)) return Result::Fail("unknown option '" + k + "'");
    return {};
  };
  const std::vector<std::uint8_t> raw(bytes.begin(), bytes.end());
  if (extension == ".txt") {
    if (Result r = refuseOptions(); !r.ok) return r;
    if (line.type == MakeResType("STR#")) return CompileStringList(bytes, data);
    data = raw;
    return {};
  }
  if (extension == ".png") {
    const bool colourCursor = line.type == MakeResType("crsr");
    if (line.type == MakeResType("CURS") || colourCursor) {
      known.insert("hotspot");
      if (Result r = refuseOptions(); !r.ok) return r;
      const std::string* hot = Option(line, "hotspot");
      int x = -1, y = -1;
      char extra;
      // The trailing %c detects leftover text: "7,8" converts two items and passes, "7,8x"
      // converts three and "7" only one, and both of those are refused.
      if (!hot || std::sscanf(hot->c_str(), "%d,%d%c", &x, &y, &extra) != 2)
        return Result::Fail("a cursor needs hotspot=x,y");
      return colourCursor ? CompileColourCursor(raw, x, y, data) : CompileCursor(raw, x, y, data);
    }
    if (Result r = refuseOptions(); !r.ok) return r;
    Result r = CheckPng(raw, line.type == MakeResType("PNGI"));
    if (r.ok) data = raw;
    return r;
  }
  if (extension == ".hex") {
    if (Result r = refuseOptions(); !r.ok) return r;
    return CompileHex(bytes, data);
  }
  if (extension == ".xml") {
    if (Result r = refuseOptions(); !r.ok) return r;
    return CompileDialogTemplate(bytes, line.type, data);
  }
  if (extension == ".menu") {
    if (Result r = refuseOptions(); !r.ok) return r;
    if (line.type != MakeResType("MENU")) return Result::Fail("a menu source is compiled as type MENU");
    return CompileMenu(bytes, data);
  }
  if (extension == ".rec") {
    if (Result r = refuseOptions(); !r.ok) return r;
    return CompileRecord(bytes, data);
  }
  return Result::Fail("no compiler for '" + extension + "' sources");
}

}  // namespace

Result ReadManifests(const std::vector<std::string>& paths, std::vector<ManifestLine>& out) {
  // Cleared once, before the loop, because the same vector goes to ParseManifest for each path and
  // CheckMerged then looks at the lines of all manifests together.
  out.clear();
  for (const std::string& path : paths) {
    std::string text;
    if (!ReadFile(path, text)) return Result::Fail(path + ": cannot read the manifest");
    if (Result r = ParseManifest(text, path, out); !r.ok) return r;
  }
  return CheckMerged(out);
}

// `compiled` and `sourcesRead` may be null. `compiled` is set only on success and keeps the
// manifest order, not the sorted order of the image. `sourcesRead` is added to without being
// cleared, and after a failure it still names the sources read up to then, the failing one
// included if it could be read.
Result CompileManifests(const std::vector<std::string>& manifestPaths, platform::ResourceFileImage& image,
                        std::vector<ManifestLine>* compiled, std::vector<std::string>* sourcesRead) {
  namespace fs = std::filesystem;
  std::vector<ManifestLine> lines;
  if (Result r = ReadManifests(manifestPaths, lines); !r.ok) return r;

  image = platform::ResourceFileImage();
  for (const ManifestLine& line : lines) {
    const std::string here = line.file + ":" + std::to_string(line.line) + ": ";
    // Sources are found relative to their own manifest, not the working directory: "art/list.txt"
    // naming "icons/a.png" reads "art/icons/a.png".
    const fs::path source = fs::path(line.file).parent_path() / line.source;
    std::string bytes;
    if (!ReadFile(source.string(), bytes)) return Result::Fail(here + "cannot read " + source.string());
    if (sourcesRead) sourcesRead->push_back(source.string());
    platform::ResourceEntry entry;
    entry.type = line.type;
    entry.id = line.id;
    entry.name = line.name;
    if (Result r = CompileSource(line, source.extension().string(), bytes, entry.data); !r.ok)
      return Result::Fail(here + line.source + ": " + r.error);
    image.entries.push_back(std::move(entry));
  }
  // Orders entries by type, then id, so the image does not depend on how the lines are spread over
  // the manifests. Being stable, the sort would leave entries with equal keys in manifest order.
  std::stable_sort(image.entries.begin(), image.entries.end(), [](const auto& a, const auto& b) {
    return a.type != b.type ? a.type < b.type : a.id < b.id;
  });
  if (compiled) *compiled = std::move(lines);
  return {};
}

Result CompileManifest(const std::string& manifestPath, platform::ResourceFileImage& image,
                       std::vector<std::string>* sourcesRead) {
  return CompileManifests({manifestPath}, image, nullptr, sourcesRead);
}

// Leaves an identical file alone, so its modification time stays and build tools that compare
// times do not rebuild what includes it. A file that cannot be read counts as changed.
Result WriteIfChanged(const std::string& path, const std::string& text) {
  std::string old;
  if (ReadFile(path, old) && old == text) return {};
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  if (short e = platform::WriteFileAtomically(path, bytes); e != platform::kResOK)
    return Result::Fail(path + ": cannot write (error " + std::to_string(e) + ")");
  return {};
}

Result Run(const RunOptions& options) {
  platform::ResourceFileImage image;
  std::vector<ManifestLine> lines;
  if (Result r = CompileManifests(options.manifests, image, &lines); !r.ok) return r;
  std::string header;
  // The header text is made before either file is written, so a failure here leaves both
  // untouched.
  if (!options.idsHeader.empty())
    if (Result r = ResourceIdsHeader(lines, header); !r.ok) return r;
  std::vector<std::uint8_t> bytes;
  if (platform::SerializeResourceFile(image, bytes) != platform::kResOK)
    return Result::Fail(options.output + ": the resources do not fit in one resource file");
  // The error code is dropped on purpose of the next step: if the directory could not be made, the
  // write into it fails and reports that.
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(options.output).parent_path(), ec);
  if (short e = platform::WriteFileAtomically(options.output, bytes); e != platform::kResOK)
    return Result::Fail(options.output + ": cannot write (error " + std::to_string(e) + ")");
  if (!options.idsHeader.empty()) return WriteIfChanged(options.idsHeader, header);
  return {};
}

Result Run(const std::string& manifestPath, const std::string& outputPath) {
  return Run(RunOptions{{manifestPath}, outputPath, {}});
}

}  // namespace rescomp
