// Writes the packed copy of a PNG or JPEG picture (platform/surfaces/PackedPicture.h), which
// start-up draws instead of decoding the file, at build time. The pixels are those the program
// decodes from the file: a PNG as readPng reads it, a JPEG as decodeJpeg does.
//
//   picturepack [--raw] <picture> <picture.pixels>
//
// --raw stores the pixels as they are, for start-up to map: for a large picture that is shown at
// once (the splash), else they are stored as runs.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/PictureDecoding.h"
#include "platform/surfaces/PackedPicture.h"
#include "platform/surfaces/Png.h"

namespace fs = std::filesystem;

namespace {

platform::Surface Decode(const std::vector<std::uint8_t>& bytes, const std::string& name,
                         std::string& error) {
  if (bytes.size() < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8)
    return platform::readPngData(bytes.data(), bytes.size(), name, error);
  cairo_surface_t* image = Vonti::Tessary::Framework::decodeJpeg(bytes.data(), bytes.size());
  if (!image) {
    error = name + " is no readable JPEG";
    return {};
  }
  platform::Surface picture(cairo_image_surface_get_width(image), cairo_image_surface_get_height(image));
  cairo_surface_flush(image);
  for (int y = 0; y < picture.height(); ++y)
    std::memcpy(
        picture.row(y),
        cairo_image_surface_get_data(image) + std::ptrdiff_t(y) * cairo_image_surface_get_stride(image),
        std::size_t(picture.width()) * 4);
  picture.markDirty();
  cairo_surface_destroy(image);
  return picture;
}

}  // namespace

int main(int argc, char** argv) {
  const bool raw = argc == 4 && std::string(argv[1]) == "--raw";
  if (argc != 3 && !raw) {
    std::fprintf(stderr, "usage: picturepack [--raw] <picture> <packed output>\n");
    return 2;
  }
  const std::string input = argv[argc - 2], output = argv[argc - 1];
  std::ifstream in(input, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "picturepack: cannot read %s\n", input.c_str());
    return 1;
  }
  const std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  const platform::Surface picture = Decode(png, input, error);
  if (picture.empty()) {
    std::fprintf(stderr, "picturepack: %s\n", error.c_str());
    return 1;
  }
  const platform::PackedSource source = platform::packedSourceOf(png.data(), png.size());
  const std::vector<std::uint8_t> packed = platform::packPicture(
      picture, source, raw ? platform::PackedLayout::Raw : platform::PackedLayout::Runs);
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
