// Writes the packed copy of a PNG picture (platform/surfaces/PackedPicture.h), which start-up
// draws instead of decoding the PNG, at build time.
//
//   picturepack <picture.png> <picture.png.pixels>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/surfaces/PackedPicture.h"
#include "platform/surfaces/Png.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: picturepack <picture.png> <packed output>\n");
    return 2;
  }
  const std::string input = argv[1], output = argv[2];
  std::ifstream in(input, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "picturepack: cannot read %s\n", input.c_str());
    return 1;
  }
  const std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  const platform::Surface picture = platform::readPngData(png.data(), png.size(), input, error);
  if (picture.empty()) {
    std::fprintf(stderr, "picturepack: %s\n", error.c_str());
    return 1;
  }
  const platform::PackedSource source = platform::packedSourceOf(png.data(), png.size());
  const std::vector<std::uint8_t> packed = platform::packPicture(picture, source);
  // What was packed must come back as it was read.
  const platform::Surface back = platform::unpackPicture(packed.data(), packed.size(), source, output, error);
  bool same = !back.empty() && back.width() == picture.width() && back.height() == picture.height();
  for (int y = 0; same && y < picture.height(); ++y)
    same = std::equal(picture.row(y), picture.row(y) + picture.width(), back.row(y));
  if (!same) {
    std::fprintf(stderr, "picturepack: %s does not read back as packed%s%s\n", output.c_str(),
                 error.empty() ? "" : ": ", error.c_str());
    return 1;
  }
  std::error_code ec;
  fs::create_directories(fs::path(output).parent_path(), ec);
  const std::string temp = output + ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(packed.data()), std::streamsize(packed.size()));
    if (!out.good()) {
      std::fprintf(stderr, "picturepack: cannot write %s\n", temp.c_str());
      fs::remove(temp, ec);
      return 1;
    }
  }
  // Whole or not at all: a program starting meanwhile sees the old copy or the new one.
  fs::rename(temp, output, ec);
  if (ec) {
    std::fprintf(stderr, "picturepack: cannot write %s: %s\n", output.c_str(), ec.message().c_str());
    fs::remove(temp, ec);
    return 1;
  }
  return 0;
}
