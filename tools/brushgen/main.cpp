// Writes the shipped brush variants. Each text under the texts folder
// (<library>/<category>/<variant>.txt) lists how its variant differs from the base variant, one
// "attribute value" line each ('#' starts a comment); the variant file goes to the same place
// under the output folder as <variant>.xml. The variant name is the file's unless a line sets it.
//
//   brushgen <base variant.xml> <texts folder> <output folder>
//
// With --tool-brushes it writes the shipped brushes of the substituted tools instead: each text
// <id>-<name>.txt of the folder starts from that tool's built-in brush; the variant text goes to
// sbbd-<id>.txt in the output folder and a resource manifest there lists them as 'SBBD' <id>.
//
//   brushgen --tool-brushes <texts folder> <output folder>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "brushlibrary/files/BrushAttributes.h"
#include "brushlibrary/files/BrushVariantFile.h"
#include "docwindow/brushtool/ToolBrushDefaults.h"

namespace fs = std::filesystem;

namespace {

const BrushAttribute* attribute_named(std::string const& name) {
  for (uint16_t n = 0; n <= 156; ++n) {
    const BrushAttribute* a = brush_attribute_by_number(n);
    if (a && a->size != 0 && name == a->name) return a;
  }
  return nullptr;
}

std::string trim(std::string const& s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

bool apply_text(BrushDefinition& d, fs::path const& text) {
  std::ifstream in(text);
  if (!in) {
    std::fprintf(stderr, "brushgen: cannot read %s\n", text.c_str());
    return false;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    line = trim(line);
    if (line.empty()) continue;
    const auto space = line.find_first_of(" \t");
    const std::string name = line.substr(0, space);
    const std::string value = space == std::string::npos ? std::string() : trim(line.substr(space));
    const BrushAttribute* a = attribute_named(name);
    if (!a) {
      std::fprintf(stderr, "%s:%d: unknown attribute \"%s\"\n", text.c_str(), number, name.c_str());
      return false;
    }
    if (!set_attribute(d, a->number, value.c_str())) {
      std::fprintf(stderr, "%s:%d: \"%s\" is no value of %s\n", text.c_str(), number, value.c_str(),
                   name.c_str());
      return false;
    }
  }
  return true;
}

// Written beside the target and renamed over it, so a failed run leaves no half file.
bool write_variant(BrushDefinition& d, fs::path const& out) {
  std::error_code error;
  fs::create_directories(out.parent_path(), error);
  const fs::path temporary = out.string() + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    save_to_XML(d, file);
    file.close();
    if (!file) {
      fs::remove(temporary, error);
      return false;
    }
  }
  fs::rename(temporary, out, error);
  return !error;
}

// Which tool's built-in brush each tool brush id starts from.
struct ToolBrushRow {
  int id;
  ToolBrushKind kind;
};
constexpr ToolBrushRow kToolBrushes[] = {
    {1, ToolBrushKind::kRubberStamp}, {2, ToolBrushKind::kRubberStamp}, {3, ToolBrushKind::kEraser},
    {4, ToolBrushKind::kEraser},      {5, ToolBrushKind::kDodge},       {6, ToolBrushKind::kBurn},
};

int write_tool_brushes(fs::path const& texts, fs::path const& output) {
  std::error_code error;
  fs::create_directories(output, error);
  std::ostringstream manifest;
  manifest << "# Written by brushgen --tool-brushes: the substituted tools' shipped brushes.\n";
  for (ToolBrushRow const& row : kToolBrushes) {
    fs::path text;
    for (fs::directory_iterator it(texts, error), end; !error && it != end; it.increment(error))
      if (it->path().extension() == ".txt" &&
          it->path().stem().string().starts_with(std::to_string(row.id) + "-"))
        text = it->path();
    if (text.empty()) {
      std::fprintf(stderr, "brushgen: no text for tool brush %d in %s\n", row.id, texts.c_str());
      return 1;
    }
    BrushDefinition d;
    fill_tool_brush_default(row.kind, d);
    if (!apply_text(d, text)) return 1;
    const std::string name = "sbbd-" + std::to_string(row.id) + ".txt";
    if (!write_variant(d, output / name)) {
      std::fprintf(stderr, "brushgen: cannot write %s\n", (output / name).c_str());
      return 1;
    }
    manifest << "SBBD " << row.id << " - " << name << "\n";
  }
  std::ofstream out(output / "manifest.txt", std::ios::binary | std::ios::trunc);
  out << manifest.str();
  out.close();
  return out ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--tool-brushes") == 0) return write_tool_brushes(argv[2], argv[3]);
  if (argc != 4) {
    std::fprintf(stderr, "usage: brushgen <base variant.xml> <texts folder> <output folder>\n");
    return 2;
  }
  BrushDefinition base;
  {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in || !open_from_XML(base, in, argv[1])) {
      std::fprintf(stderr, "brushgen: the base variant %s does not read\n", argv[1]);
      return 1;
    }
  }
  const fs::path texts = argv[2], output = argv[3];
  std::error_code error;
  int written = 0;
  for (fs::recursive_directory_iterator it(texts, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file() || it->path().extension() != ".txt") continue;
    const fs::path relative = it->path().lexically_relative(texts);
    BrushDefinition d = base;
    const std::string stem = it->path().stem().string();
    if (stem.empty() || stem.size() > 63) {
      std::fprintf(stderr, "brushgen: %s: a variant name has 1 to 63 characters\n", it->path().c_str());
      return 1;
    }
    d.variant_name[0] = static_cast<unsigned char>(stem.size());
    std::memcpy(d.variant_name + 1, stem.data(), stem.size());
    if (!apply_text(d, it->path())) return 1;
    fs::path out = output / relative;
    out.replace_extension(".xml");
    if (!write_variant(d, out)) {
      std::fprintf(stderr, "brushgen: cannot write %s\n", out.c_str());
      return 1;
    }
    ++written;
  }
  if (error) {
    std::fprintf(stderr, "brushgen: cannot list %s\n", texts.c_str());
    return 1;
  }
  return written > 0 ? 0 : 1;
}
