// Writes the shipped brush variants. Each text under the texts folder
// (<library>/<category>/<variant>.txt) lists how its variant differs from the base variant, one
// "attribute value" line each ('#' starts a comment); the variant file goes to the same place
// under the output folder as <variant>.xml. The variant name is the file's unless a line sets it.
//
//   brushgen <base variant.xml> <texts folder> <output folder>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "brushlibrary/BrushAttributes.h"
#include "brushlibrary/BrushVariantFile.h"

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

}  // namespace

int main(int argc, char** argv) {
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
