// Files the program exports read by other tools: the PNG decoded by a small reader of its own
// written with python3's zlib and struct (pixels and physical size), the TIFF's entries listed by
// tiffdump, the JPEG decoded by djpeg. A tool that is not installed skips its part.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "ScratchRoot.h"
#include "document_test_support.h"
#include "documents/saving/SafeSave.h"
#include "documents/saving/SaveOptions.h"

namespace fs = std::filesystem;

namespace {

using namespace doctest;

bool Have(char const* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Output(std::string const& command) {
  std::string out;
  if (std::FILE* p = ::popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
    ::pclose(p);
  }
  return out;
}

constexpr char kPngReader[] = R"(import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n'
pos, idat, chunks = 8, b'', {}
while pos < len(data):
    n, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    assert zlib.crc32(kind + body) == struct.unpack('>I', data[pos + 8 + n:pos + 12 + n])[0]
    chunks[kind] = body
    if kind == b'IDAT': idat += body
    pos += 12 + n
w, h, depth, ctype = struct.unpack('>IIBB', chunks[b'IHDR'][:10])
bpp = {2: 3, 6: 4}[ctype]
raw, rows, prev = zlib.decompress(idat), [], bytearray(w * bpp)
for y in range(h):
    f, line = raw[y * (w * bpp + 1)], bytearray(raw[y * (w * bpp + 1) + 1:(y + 1) * (w * bpp + 1)])
    for i in range(len(line)):
        a = line[i - bpp] if i >= bpp else 0
        b, c = prev[i], prev[i - bpp] if i >= bpp else 0
        p = a + b - c
        pred = [0, a, b, (a + b) // 2, a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c) else (b if abs(p - b) <= abs(p - c) else c)][f]
        line[i] = (line[i] + pred) & 255
    rows.append(line); prev = line
ppm = struct.unpack('>IIB', chunks[b'pHYs'])
print(w, h, ppm[0], ppm[2], ' '.join('%02x%02x%02x' % tuple(rows[y][x * bpp:x * bpp + 3]) for y, x in ((0, 0), (3, 5), (11, 15))))
)";

TEST(ExportedFiles, OtherToolsReadWhatTheProgramWrites) {
  fs::path const root = fs::canonical(ScratchRoot()) / ("jot-interop-" + std::to_string(::getpid()));
  fs::create_directories(root);
  canvas* doc = MakeDocument(
      12, 16, [](short v, short h) { return 0xFF000000u | std::uint32_t(v * 16 + h) * 0x010203u; });
  doc->resolution = 72;
  TKVStringUTF8 folder;
  folder.FromCPtr((root.string() + "/").c_str());
  doc->setPathPOSIX(folder);
  for (auto [type, name] :
       {std::pair{kSavePng, "out.png"}, std::pair{kSaveTiff, "out.tif"}, std::pair{kSaveJpeg, "out.jpg"}}) {
    TKVStringUTF8 n;
    n.FromCPtr(name);
    doc->setFileName(n);
    set_document_save_type(doc, type);
    ASSERT_EQ(write_out_file(doc, 0, false, false, true, false), 0) << name;
  }
  doc->Dispose();
  if (Have("python3")) {
    std::ofstream(root / "read_png.py") << kPngReader;
    std::string const out =
        Output("python3 " + (root / "read_png.py").string() + " " + (root / "out.png").string() + " 2>&1");
    // 72 dpi is about 2835 pixels a metre; pixel (v, h) holds (v * 16 + h) * 0x010203.
    int width = 0, height = 0, perMetre = 0, unit = 0;
    char pixels[3][8] = {};
    ASSERT_EQ(std::sscanf(out.c_str(), "%d %d %d %d %7s %7s %7s", &width, &height, &perMetre, &unit,
                          pixels[0], pixels[1], pixels[2]),
              7)
        << out;
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 12);
    EXPECT_EQ(unit, 1) << "pixels a metre";
    EXPECT_NEAR(perMetre, 72 / 0.0254, 1.0);
    EXPECT_EQ(std::string(pixels[0]) + pixels[1] + pixels[2], "000000356a9fc0803d");
  }
  if (Have("tiffdump")) {
    std::string const out = Output("tiffdump " + (root / "out.tif").string() + " 2>&1");
    for (char const* entry : {"ImageWidth (256)", "ImageLength (257)", "Compression (259)",
                              "Photometric (262)", "StripOffsets (273)", "XResolution (282)"})
      EXPECT_NE(out.find(entry), std::string::npos) << entry << "\n" << out;
    std::size_t const width = out.find("ImageWidth (256)");
    EXPECT_NE(out.find("<16>", width), std::string::npos) << out;
  }
  if (Have("djpeg")) {
    std::string const out = Output("djpeg -pnm " + (root / "out.jpg").string() + " | head -c 15");
    EXPECT_EQ(out.substr(0, 9), "P6\n16 12\n") << out;
  }
  fs::remove_all(root);
}

}  // namespace
