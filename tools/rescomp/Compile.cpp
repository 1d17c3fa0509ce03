#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "DialogTemplateXml.h"
#include "Rescomp.h"
#include "platform/base/ResourceStore.h"

namespace rescomp {

namespace {

using platform::MakeResType;

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

const std::string* Option(const ManifestLine& line, const std::string& key) {
  for (const auto& [k, v] : line.options)
    if (k == key) return &v;
  return nullptr;
}

Result CompileSource(const ManifestLine& line, const std::string& extension, const std::string& bytes,
                     std::vector<std::uint8_t>& data) {
  std::set<std::string> known;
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
    if (line.type == MakeResType("CURS")) {
      known.insert("hotspot");
      if (Result r = refuseOptions(); !r.ok) return r;
      const std::string* hot = Option(line, "hotspot");
      int x = -1, y = -1;
      char extra;
      if (!hot || std::sscanf(hot->c_str(), "%d,%d%c", &x, &y, &extra) != 2)
        return Result::Fail("a cursor needs hotspot=x,y");
      return CompileCursor(raw, x, y, data);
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
  if (extension == ".rec") {
    if (Result r = refuseOptions(); !r.ok) return r;
    return CompileRecord(bytes, data);
  }
  return Result::Fail("no compiler for '" + extension + "' sources");
}

}  // namespace

Result CompileManifest(const std::string& manifestPath, platform::ResourceFileImage& image,
                       std::vector<std::string>* sourcesRead) {
  namespace fs = std::filesystem;
  std::string text;
  if (!ReadFile(manifestPath, text)) return Result::Fail(manifestPath + ": cannot read the manifest");
  std::vector<ManifestLine> lines;
  if (Result r = ParseManifest(text, manifestPath, lines); !r.ok) return r;

  const fs::path base = fs::path(manifestPath).parent_path();
  image = platform::ResourceFileImage();
  std::set<std::pair<platform::ResType, std::int16_t>> seen;
  for (const ManifestLine& line : lines) {
    const std::string here = manifestPath + ":" + std::to_string(line.line) + ": ";
    if (!seen.insert({line.type, line.id}).second)
      return Result::Fail(here + "'" + platform::ResTypeToString(line.type) + "' " + std::to_string(line.id) +
                          " is listed twice");
    const fs::path source = base / line.source;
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
  std::stable_sort(image.entries.begin(), image.entries.end(), [](const auto& a, const auto& b) {
    return a.type != b.type ? a.type < b.type : a.id < b.id;
  });
  return {};
}

Result Run(const std::string& manifestPath, const std::string& outputPath) {
  platform::ResourceFileImage image;
  if (Result r = CompileManifest(manifestPath, image); !r.ok) return r;
  std::vector<std::uint8_t> bytes;
  if (platform::SerializeResourceFile(image, bytes) != platform::kResOK)
    return Result::Fail(outputPath + ": the resources do not fit in one resource file");
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(outputPath).parent_path(), ec);
  if (short e = platform::WriteFileAtomically(outputPath, bytes); e != platform::kResOK)
    return Result::Fail(outputPath + ": cannot write (error " + std::to_string(e) + ")");
  return {};
}

}  // namespace rescomp
