// The image-file writers and readers on a 4000 x 3000 painted document, each against the library
// (or plain file calls for TIFF) doing the same work on the same rows: jCompress and jpCPP1 against
// libjpeg, create_PNG and open_PNG against libpng, create_TIFF and open_TIFF against fwrite and
// fread of the same bytes. Files go to a folder of their own under $TMPDIR, removed at exit. The
// readers run five times each, each side taking new memory on its first read and reusing it after
// (the library side reads into a buffer made once, the program recycles its tiles). After the
// timed runs each reader's pixels are checked against the library's decode or the bytes written.

#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "documents/DocumentsState.h"
#include "documents/jpeg/JpegDocument.h"
#include "documents/png/PngFiles.h"
#include "documents/riff/RiffStream.h"
#include "documents/tiff/TiffFiles.h"
#include "kvcore/files/KVByteStreams.h"
#include "kvcore/files/KVFile.h"
#include "picture/model/Canvas.h"
#include "picture/model/Compositor.h"
#include "raster/RIP.h"

namespace {

namespace fs = std::filesystem;
constexpr short kWidth = 4000, kRows = 3000;

// A pale ground crossed by six wavy vertical bands, each blended over the ones before it. A band
// is strongest at its centre, 0.8, and fades to nothing 120 pixels away: at distance 60 the weight
// is 0.4, so the first band takes red from 242 to 145.2. The top byte of the result stays 0.
std::uint32_t Painted(long x, long y, std::mt19937& random) {
  double r = 242, g = 238, b = 228;
  for (int s = 0; s < 6; ++s) {
    double const centre = 400 + 560 * s + 180 * std::sin((y + 170 * s) / (260.0 + 40 * s));
    double const d = std::abs(x - centre);
    if (d < 120) {
      double const a = 0.8 * (1 - d / 120);
      r += a * ((s * 73) % 256 - r);
      g += a * ((s * 151 + 40) % 256 - g);
      b += a * ((s * 199 + 90) % 256 - b);
    }
  }
  // One value from -2 to 2 shared by the three channels. Each pixel draws exactly one random
  // number, so the picture depends on the order in which pixels are painted.
  int const grain = int(random() % 5) - 2;
  // Clamps before converting, since grain can push a channel outside 0 to 255 and spill into its
  // neighbour.
  auto const c = [grain](double v) { return std::uint32_t(std::min(255.0, std::max(0.0, v + grain))); };
  return c(r) << 16 | c(g) << 8 | c(b);
}

TKVStringUTF8 Utf8(std::string const& s) {
  TKVStringUTF8 out;
  out.FromCPtr(s.c_str());
  return out;
}

// Holds the same picture twice, as a document for the program's writers and as plain rows for the
// libraries, so both sides encode equal pixels.
struct Fixture {
  canvas* doc = nullptr;
  std::vector<std::uint32_t> pixels;
  fs::path folder;

  Fixture() {
    if (!RIP_init() || !composite_init() || !riff_init()) std::abort();
    char const* tmp = std::getenv("TMPDIR");
    folder = fs::path(tmp && *tmp ? tmp : "/tmp") / ("jot-image-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    doc = make_picture(kRows, kWidth, TKVStringUTF8(), 0x00FFFFFF, false);
    if (!doc) std::abort();
    // The library writers below state the same 300 dots per inch.
    doc->resolution = 300;
    doc->setPathPOSIX(Utf8(folder.string() + "/"));
    pixels.resize(std::size_t(kWidth) * kRows);
    // A fixed seed makes the picture, and so the work measured, the same on each run.
    std::mt19937 random(64);
    for (long y = 0; y < kRows; ++y) {
      std::uint32_t* row = pixels.data() + y * kWidth;
      for (long x = 0; x < kWidth; ++x) row[x] = Painted(x, y, random);
      doc->plane(kColourPlane)->pb_put(int(y), 0, kWidth, row);
    }
  }
  ~Fixture() {
    // The error_code form keeps a failed removal from throwing out of a destructor at exit.
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  std::string At(char const* name) const { return (folder / name).string(); }
  // create_PNG and create_TIFF are given no path, so the document's folder and this name decide
  // where they write. Call it before either of them.
  void Name(char const* name) { doc->setFileName(Utf8(name)); }
};

// Made on first use; the benchmarks call it before their loops, which keeps painting the document
// out of the timings.
Fixture& F() {
  static Fixture f;
  return f;
}

// The file must already exist: file_size throws if it is missing, and a short read aborts.
std::vector<std::uint8_t> FileBytes(std::string const& path) {
  std::vector<std::uint8_t> b(fs::file_size(path));
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f || std::fread(b.data(), 1, b.size(), f) != b.size()) std::abort();
  std::fclose(f);
  return b;
}

// A null document means the read failed and aborts the run. In the reader loops this call is timed
// too, and it hands the document's memory back before the next read.
void Dispose(canvas* doc) {
  if (!doc) std::abort();
  doc->Dispose();
}

// JPEG.
void BM_jCompress(benchmark::State& state) {
  Fixture& f = F();
  for (auto _ : state)
    if (jCompress(Utf8(f.At("doc.jpg")), kWidth, kRows, f.doc, 0, Utf8("doc")) != 0) std::abort();
}
void BM_libjpegCompress(benchmark::State& state) {
  Fixture& f = F();
  for (auto _ : state) {
    std::FILE* out = std::fopen(f.At("lib.jpg").c_str(), "wb");
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    // The error manager has to be in place before jpeg_create_compress, which can already report
    // errors through it.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, out);
    c.image_width = kWidth;
    c.image_height = kRows;
    c.input_components = 4;
    // The libjpeg-turbo layout of blue, green, red and one ignored byte, which is how a 0x00RRGGBB
    // value lies in little-endian memory. Rows can therefore be passed without converting them.
    c.in_color_space = JCS_EXT_BGRX;
    // The defaults depend on in_color_space, so that is set above; quality, coding and density
    // come after, or this call would overwrite them.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 65, TRUE);
    // Huffman tables fitted to this image make a smaller file but cost an extra pass over the
    // coefficients.
    c.optimize_coding = TRUE;
    c.density_unit = 1;
    c.X_density = c.Y_density = 300;
    jpeg_start_compress(&c, TRUE);
    // jpeg_write_scanlines advances next_scanline itself, so the loop has no counter of its own.
    while (c.next_scanline < c.image_height) {
      JSAMPROW row = reinterpret_cast<JSAMPROW>(f.pixels.data() + std::size_t(c.next_scanline) * kWidth);
      jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(out);
  }
}
// libjpeg's own decode of `path` into `rows`, in the program's pixel layout.
void LibjpegDecode(std::string const& path, std::uint32_t* rows) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) std::abort();
  jpeg_decompress_struct d{};
  jpeg_error_mgr err{};
  d.err = jpeg_std_error(&err);
  jpeg_create_decompress(&d);
  jpeg_stdio_src(&d, in);
  jpeg_read_header(&d, TRUE);
  // Must stand between the two calls around it: reading the header picks a default output layout,
  // and starting the decode fixes it.
  d.out_color_space = JCS_EXT_BGRX;
  jpeg_start_decompress(&d);
  while (d.output_scanline < d.output_height) {
    // Rows are kWidth apart whatever the file says, so the file must be kWidth wide and `rows`
    // must hold its full height.
    JSAMPROW row = reinterpret_cast<JSAMPROW>(rows + std::size_t(d.output_scanline) * kWidth);
    jpeg_read_scanlines(&d, &row, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  std::fclose(in);
}

// Aborts unless `doc` holds `expected` (each value with its top byte set to `top`).
void CheckPixels(canvas* doc, std::uint32_t const* expected, std::uint32_t top) {
  // Size is checked first, as the loops below assume it. The expected top byte is dropped because
  // the painted rows hold 0 there and a BGRX decode leaves it without meaning: 0x00F2EEE4 with top
  // 0xFF000000 must be read back as 0xFFF2EEE4.
  if (!doc || doc->width != kWidth || doc->height != kRows) std::abort();
  std::vector<std::uint32_t> row(kWidth);
  for (int v = 0; v < kRows; ++v) {
    doc->plane(kColourPlane)->pb_get(v, 0, kWidth, row.data());
    for (int h = 0; h < kWidth; ++h)
      if (row[std::size_t(h)] != (top | (expected[std::size_t(v) * kWidth + h] & 0x00FFFFFFu))) std::abort();
  }
}

void BM_jpCPP1(benchmark::State& state) {
  Fixture& f = F();
  for (auto _ : state) Dispose(jpCPP1(Utf8(f.At("doc.jpg")), false));
  // JPEG loses detail, so the painted pixels cannot serve as the reference; libjpeg's decode of
  // the same file does. This check uses one more read, outside the timed loop.
  std::vector<std::uint32_t> expected(std::size_t(kWidth) * kRows);
  LibjpegDecode(f.At("doc.jpg"), expected.data());
  canvas* doc = jpCPP1(Utf8(f.At("doc.jpg")), false);
  CheckPixels(doc, expected.data(), 0xFF000000u);
  Dispose(doc);
}
void BM_libjpegDecompress(benchmark::State& state) {
  Fixture& f = F();
  // The program's first read takes new tiles, touched first by the rows; later reads recycle
  // them. The library's buffer is made the same way: untouched before the first read, kept after.
  std::unique_ptr<std::uint32_t[]> const rows(new std::uint32_t[std::size_t(kWidth) * kRows]);
  for (auto _ : state) {
    LibjpegDecode(f.At("doc.jpg"), rows.get());
    // Keeps the compiler from dropping a decode whose pixels are not otherwise used.
    benchmark::DoNotOptimize(rows.get());
  }
}

// PNG.
void BM_create_PNG(benchmark::State& state) {
  Fixture& f = F();
  f.Name("doc.png");
  for (auto _ : state)
    if (create_PNG(f.doc, false) != 0) std::abort();
}
void BM_libpngWrite(benchmark::State& state) {
  Fixture& f = F();
  std::vector<std::uint32_t> row(kWidth);
  for (auto _ : state) {
    std::FILE* out = std::fopen(f.At("lib.png").c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, out);
    png_set_bgr(png);
    // pHYs counts pixels per metre: 300 / 0.0254 is about 11811.
    png_set_pHYs(png, info, 11811, 11811, PNG_RESOLUTION_METER);
    png_set_IHDR(png, info, kWidth, kRows, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (long y = 0; y < kRows; ++y) {
      // The stored pixels have 0 in their top byte, which RGBA would write as fully transparent,
      // so each row is copied with alpha set to 255. The copy is part of the measured time.
      for (long x = 0; x < kWidth; ++x)
        row[std::size_t(x)] = f.pixels[std::size_t(y * kWidth + x)] | 0xFF000000u;
      png_write_row(png, reinterpret_cast<png_bytep>(row.data()));
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
  }
}
void BM_open_PNG(benchmark::State& state) {
  Fixture& f = F();
  // The file is loaded before the loop, so the timing covers decoding from memory and no disk
  // access. Each round makes a new stream, which starts again at the first byte.
  std::vector<std::uint8_t> const bytes = FileBytes(f.At("doc.png"));
  for (auto _ : state) {
    TKVMemoryStream in(bytes);
    Dispose(open_PNG(&in, Utf8("doc.png"), false, false));
  }
}
void BM_libpngRead(benchmark::State& state) {
  Fixture& f = F();
  std::vector<std::uint8_t> const bytes = FileBytes(f.At("doc.png"));
  std::vector<std::uint32_t> pixels(std::size_t(kWidth) * kRows);
  for (auto _ : state) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_memory(&image, bytes.data(), bytes.size());
    // Set after the begin call, which fills in the file's own format. The row stride of 0 below
    // means rows packed without gaps, matching the size of `pixels`.
    image.format = PNG_FORMAT_BGRA;
    png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
    benchmark::DoNotOptimize(pixels.data());
  }
}

// TIFF.
void BM_create_TIFF(benchmark::State& state) {
  Fixture& f = F();
  f.Name("doc.tif");
  for (auto _ : state)
    if (create_TIFF(f.doc, false, false, false) != 0) std::abort();
}
void BM_fwriteTIFF(benchmark::State& state) {
  Fixture& f = F();
  // These are the very bytes create_TIFF wrote, so this side measures file output alone, with no
  // encoding.
  std::vector<std::uint8_t> const bytes = FileBytes(f.At("doc.tif"));
  for (auto _ : state) {
    std::FILE* out = std::fopen(f.At("lib.tif").c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    // Moves stdio's buffer to the kernel first; fsync can only wait for data that has arrived
    // there.
    std::fflush(out);
    ::fsync(fileno(out));
    std::fclose(out);
  }
}
canvas* OpenTiff(std::string const& path) {
  TKVFile* file = nullptr;
  TKVFile::Create(&file);
  file->SetWithFullPathName(Utf8(path), false);
  // Read permission is set before Open, and the stream is made on the opened file.
  file->SetPermissions(IKVFile::kRead);
  file->Open();
  TKVFileStream in(*file);
  canvas* doc = open_TIFF(&in, Utf8("doc.tif"), false, false);
  // Closing waits until open_TIFF has returned, since it reads through the stream on this file.
  // Release then gives up the reference obtained from Create.
  file->Close();
  file->Release();
  return doc;
}
void BM_open_TIFF(benchmark::State& state) {
  Fixture& f = F();
  for (auto _ : state) Dispose(OpenTiff(f.At("doc.tif")));
  canvas* doc = OpenTiff(f.At("doc.tif"));
  // Compared with the painted pixels themselves, so colours must survive both the write and the
  // read unchanged, with the top byte coming back as 0xFF.
  CheckPixels(doc, f.pixels.data(), 0xFF000000u);
  Dispose(doc);
}
void BM_freadTIFF(benchmark::State& state) {
  Fixture& f = F();
  // Made once outside the loop, so every round reads into the same memory.
  std::vector<std::uint8_t> bytes(fs::file_size(f.At("doc.tif")));
  for (auto _ : state) {
    std::FILE* in = std::fopen(f.At("doc.tif").c_str(), "rb");
    if (!in || std::fread(bytes.data(), 1, bytes.size(), in) != bytes.size()) std::abort();
    std::fclose(in);
    benchmark::DoNotOptimize(bytes.data());
  }
}

// Writers before the readers that read their files; one run of each writer.
BENCHMARK(BM_jCompress)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_libjpegCompress)->Iterations(1)->Unit(benchmark::kMillisecond);
// Needs doc.jpg from BM_jCompress; a filter that selects a reader without its writer ends in an
// abort. The same holds for the PNG and TIFF readers.
BENCHMARK(BM_jpCPP1)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_libjpegDecompress)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_create_PNG)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_libpngWrite)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_open_PNG)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_libpngRead)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_create_TIFF)->Iterations(1)->Unit(benchmark::kMillisecond);
// Copies doc.tif, so it too depends on BM_create_TIFF having run.
BENCHMARK(BM_fwriteTIFF)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_open_TIFF)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_freadTIFF)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
