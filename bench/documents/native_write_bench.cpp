// Writing a 4000 x 3000 document with three image layers of painted content (four planes) into a
// memory stream, against libpng writing the same four planes as RGBA into memory with its default
// settings; the document's thumbnail against sampling its composite; its JPEG preview against
// libjpeg given the composite sampled the same way; and libjpeg compressing a 512-pixel image
// directly. Every iteration starts from fresh output; results are checked after the timing.

#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "documents/riff/DataStream.h"
#include "PaintedPlanes.h"
#include "documents/riff/RiffStream.h"
#include "documents/riff/RiffWrite.h"
#include "documents/thumbnails/DocumentPreviews.h"
#include "kvcore/files/KVByteStreams.h"
#include "picture/model/Canvas.h"
#include "picture/model/Compositor.h"
#include "raster/MemoryHelpers.h"
#include "raster/RIP.h"

namespace {

using namespace paintedplanes;

// Times the writer, the thumbnail and the JPEG preview against plain libpng and libjpeg work on
// one shared document. Document() builds that document on first use and keeps the planes it was
// painted from, which later serve as the reference for what reads back. Composite() flattens it
// once for the two plain passes, PlainThumbnail and PlainPreview, which leave their results in
// globals. MillisecondsPerPass times those passes, and Report turns the time into counters. The
// thumbnail and preview benchmarks must therefore call Report before they compare, since it is
// what fills the globals.
struct Fixture {
  canvas* doc = nullptr;
  std::vector<std::vector<std::uint32_t>> planes;  // as PNG rows see them: doc, then the layers

  Fixture() {
    // The three libraries are set up before the document is made, and the run aborts if one
    // refuses, as no benchmark here can go on without the document.
    if (!RIP_init() || !composite_init() || !riff_init()) std::abort();
    doc = MakePaintedDocument(planes, 53);
  }
};

Fixture& Document() {
  static Fixture fixture;
  return fixture;
}

// The stream is new in each iteration, and a true result from write_RIFF means failure. The copy
// into last is made with the timer paused; the stream's own release comes after ResumeTiming and
// so is counted.
void BM_WriteRiff(benchmark::State& state) {
  Fixture& f = Document();
  std::size_t size = 0;
  std::vector<std::uint8_t> last;
  for (auto _ : state) {
    TKVMemoryStream out;
    if (write_RIFF(&out, f.doc, false, false, false)) state.SkipWithError("the write failed");
    size = out.bytes().size();
    benchmark::DoNotOptimize(size);
    state.PauseTiming();
    last = out.bytes();
    state.ResumeTiming();
  }
  // Checked: the first row of the last layer reads back.
  TKVMemoryStream in(last);
  // Walks to the last of the plane records: bytes 56 to 59 of each hold, high byte first, the
  // distance to the next. Field bytes 00 01 00 00 move base on by 65536. With four planes there
  // are three hops, and base ends at the start of the fourth record.
  long base = 0;
  for (int record = 0; record < kPlanes - 1; ++record) {
    std::uint8_t field[4];
    std::memcpy(field, last.data() + base + 56, 4);
    base += long(field[0]) << 24 | long(field[1]) << 16 | long(field[2]) << 8 | field[3];
  }
  RIFF_IO_Block* b = ri_open(&in, 256, base);
  // The buffer is one pixel longer than a row, while the comparison below covers exactly kWidth
  // pixels of four bytes.
  std::vector<std::uint32_t> row(kWidth + 1);
  if (!b || !ri_chunk(b, 0) || ri_scan(b, row.data()) != kRiffRowDone ||
      std::memcmp(row.data(), f.planes[kPlanes - 1].data(), 4 * std::size_t(kWidth)) != 0)
    state.SkipWithError("the written layer does not read back");
  if (b) ri_close(b);
  state.counters["MB"] = double(size) / 1e6;
}
BENCHMARK(BM_WriteRiff)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_LibpngFourPlanes(benchmark::State& state) {
  Fixture& f = Document();
  std::size_t size = 0;
  std::vector<std::uint8_t> last;
  for (auto _ : state) {
    // Reset in every iteration, so that the MB counter gives the size of one set of PNGs and not
    // the sum over all iterations.
    size = 0;
    for (int p = 0; p < kPlanes; ++p) {
      std::vector<std::uint8_t> bytes = EncodePng(f.planes[std::size_t(p)]);
      // The size is taken before the bytes are moved into last, which leaves the vector without
      // them.
      size += bytes.size();
      if (p == kPlanes - 1) last = std::move(bytes);
    }
    benchmark::DoNotOptimize(size);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  std::vector<std::uint8_t> decoded;
  if (png_image_begin_read_from_memory(&image, last.data(), last.size())) {
    // The format has to be set before PNG_IMAGE_SIZE is used, since the macro works out the buffer
    // from it: width times height times 4 for RGBA.
    image.format = PNG_FORMAT_RGBA;
    decoded.resize(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, decoded.data(), 0, nullptr);
  }
  // Pixels are 0xAARRGGBB words while the PNG rows are R, G, B, A bytes. A first pixel of
  // 0xFF123456 must give 0x12 in byte 0 and 0x56 in byte 2. If the header was not read, decoded is
  // still empty and the size test reports it.
  std::uint32_t const first = f.planes[kPlanes - 1][0];
  if (decoded.size() < 4 || decoded[0] != std::uint8_t(first >> 16) || decoded[2] != std::uint8_t(first))
    state.SkipWithError("the PNG does not read back");
  state.counters["MB"] = double(size) / 1e6;
}
BENCHMARK(BM_LibpngFourPlanes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The document's composite, row by row, made once for the plain sides below.
std::vector<std::uint32_t> const& Composite() {
  static std::vector<std::uint32_t> const pixels = [] {
    Fixture& f = Document();
    std::vector<std::uint32_t> all(std::size_t(kWidth) * kRows);
    // Called once, ahead of the first composited row. The whole cost falls on the first call of
    // Composite(), so the benchmarks make that call before their timed loops.
    composite_start();
    for (short v = 0; v < kRows; ++v)
      pb_get_composited(f.doc, v, 0, kWidth, all.data() + std::size_t(v) * kWidth, false);
    return all;
  }();
  return pixels;
}

// Returns the mean wall time of a pass: 20 passes that take 50 ms together give 2.5. The passes
// write to globals, and ClobberMemory makes the compiler treat those writes as seen, so none can
// be dropped.
double MillisecondsPerPass(void (*pass)(), int passes) {
  auto const start = std::chrono::steady_clock::now();
  for (int i = 0; i < passes; ++i) {
    pass();
    benchmark::ClobberMemory();
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / passes;
}

void Report(benchmark::State& state, double plain_ms) {
  state.counters["plain_ms"] = plain_ms;
  // A rate divides the value by the timed seconds and kInvert turns the result over, which leaves
  // the measured time over the plain time. With 100 iterations and plain_ms at 2 the value is 0.2;
  // over 0.5 measured seconds the ratio is 2.5, so above 1 the document's side is the slower. It
  // needs the final iteration count, hence the call after the loop.
  state.counters["ratio"] = benchmark::Counter(double(state.iterations()) * plain_ms / 1e3,
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The plain thumbnail: every 40th pixel of every 40th row of the composite, 100 x 75.
constexpr int kThumbStep = 40, kThumbWidth = kWidth / kThumbStep, kThumbRows = kRows / kThumbStep;
// Filled by PlainThumbnail and compared by BM_CreateThumbnail; each pass overwrites the one
// before.
std::vector<std::uint32_t> plain_thumbnail;
void PlainThumbnail() {
  std::vector<std::uint32_t> const& px = Composite();
  plain_thumbnail.assign(std::size_t(kThumbWidth) * kThumbRows, 0);
  // Thumbnail pixel (1, 2) is taken from column 40 of row 80. The mask clears the top byte, and as
  // whole words are compared later, the document's thumbnail must have it zero too.
  for (int y = 0; y < kThumbRows; ++y)
    for (int x = 0; x < kThumbWidth; ++x)
      plain_thumbnail[std::size_t(y * kThumbWidth + x)] =
          px[std::size_t(y * kThumbStep) * kWidth + std::size_t(x * kThumbStep)] & 0x00FFFFFF;
  benchmark::DoNotOptimize(plain_thumbnail.data());
}

// Against the plain sampling of the composite already made; checked: the same pixels.
void BM_CreateThumbnail(benchmark::State& state) {
  Fixture& f = Document();
  // Makes the composite now; otherwise the first plain pass in Report would pay for it and raise
  // the average.
  Composite();
  std::vector<std::uint32_t> made;
  for (auto _ : state) {
    char** block = createThumbnail(f.doc);
    if (!block) {
      state.SkipWithError("no thumbnail");
      return;
    }
    benchmark::DoNotOptimize(block);
    state.PauseTiming();
    // The block is a handle, a pointer to a pointer, and its pixels start 8 bytes in; those first
    // 8 bytes are not compared. The copy is untimed, but disposing of the handle is part of the
    // measured work.
    made.assign(reinterpret_cast<std::uint32_t const*>(*block + 8),
                reinterpret_cast<std::uint32_t const*>(*block + 8) + std::size_t(kThumbWidth) * kThumbRows);
    state.ResumeTiming();
    FullDisposeHandle(block);
  }
  Report(state, MillisecondsPerPass(PlainThumbnail, 20));
  if (made != plain_thumbnail) state.SkipWithError("the thumbnail differs from the composite sampled");
}
BENCHMARK(BM_CreateThumbnail)->Unit(benchmark::kMillisecond)->UseRealTime();

// libjpeg given the composite sampled as the preview samples it (512 x 384, every pixel the one
// under it), at quality and smoothing 55 with optimised tables, as the preview's writer sets it.
constexpr int kPreviewWidth = 512, kPreviewRows = 384;
std::vector<std::uint8_t> plain_preview;
void PlainPreview() {
  std::vector<std::uint32_t> const& px = Composite();
  std::vector<std::uint32_t> row(kPreviewWidth);
  jpeg_compress_struct info{};
  jpeg_error_mgr err{};
  // The error manager must be in place before the compressor is created, because creation already
  // reports through it. The standard one ends the process on a fatal error, which is why no call
  // below is checked.
  info.err = jpeg_std_error(&err);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Given a null buffer, libjpeg allocates one and enlarges it as needed. The pointer and size are
  // final only after jpeg_finish_compress, and the caller has to free the buffer.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = kPreviewWidth;
  info.image_height = kPreviewRows;
  info.input_components = 4;
  // A 0x00RRGGBB word lies in memory as B, G, R, X on a little-endian machine, so the composite's
  // words can be passed without conversion.
  info.in_color_space = JCS_EXT_BGRX;
  // Needs the input colour space set above, and resets the compression settings, so quality,
  // smoothing, DCT method and table optimisation must come after it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 55, TRUE);
  info.smoothing_factor = 55;
  info.dct_method = JDCT_ISLOW;
  info.optimize_coding = TRUE;
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // Integer scaling picks the source row: scanline 1 reads row 7 and scanline 383 reads row
    // 2992. Columns are scaled the same way, so column 511 reads 3992, and neither index can pass
    // the end.
    std::size_t const y = std::size_t(info.next_scanline) * kRows / kPreviewRows;
    for (int x = 0; x < kPreviewWidth; ++x)
      row[std::size_t(x)] = px[y * kWidth + std::size_t(x) * kWidth / kPreviewWidth];
    JSAMPROW rows[1] = {reinterpret_cast<JSAMPLE*>(row.data())};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  plain_preview.assign(buffer, buffer + size);
  std::free(buffer);
}

// A JPEG's pixels, as libjpeg decodes them; empty when it does not decode.
std::vector<std::uint8_t> Decoded(std::uint8_t const* data, std::size_t size, int& width, int& height) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr err{};
  info.err = jpeg_std_error(&err);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, size);
  std::vector<std::uint8_t> pixels;
  if (jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK) {
    // The output size and component count are valid only from here on, so the pixel buffer is
    // sized after this call. Each scanline is then decoded straight into its place, and reading it
    // advances output_scanline, which ends the loop.
    jpeg_start_decompress(&info);
    width = int(info.output_width);
    height = int(info.output_height);
    pixels.resize(std::size_t(width) * height * info.output_components);
    while (info.output_scanline < info.output_height) {
      JSAMPROW row = &pixels[std::size_t(info.output_scanline) * width * info.output_components];
      jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
  }
  jpeg_destroy_decompress(&info);
  return pixels;
}

// Against libjpeg on the composite already made; checked: both decode to the same pixels.
void BM_CreateJPEGPreview(benchmark::State& state) {
  Fixture& f = Document();
  Composite();
  std::string made;
  for (auto _ : state) {
    mystringbuf buffer;
    if (!createJPEGPreview(f.doc, buffer)) {
      state.SkipWithError("no preview");
      return;
    }
    benchmark::DoNotOptimize(buffer.size());
    state.PauseTiming();
    // Copied out with the timer paused, because the buffer ends with the iteration and the check
    // needs the last preview made.
    made = buffer.str();
    state.ResumeTiming();
  }
  state.counters["KB"] = double(made.size()) / 1e3;
  // Runs PlainPreview, so plain_preview is filled by the time it is decoded below.
  Report(state, MillisecondsPerPass(PlainPreview, 20));
  int w = 0, h = 0, pw = 0, ph = 0;
  std::vector<std::uint8_t> const ours =
      Decoded(reinterpret_cast<std::uint8_t const*>(made.data()), made.size(), w, h);
  std::vector<std::uint8_t> const theirs = Decoded(plain_preview.data(), plain_preview.size(), pw, ph);
  // The plain image's width and height are tested as well, since two images of different shape can
  // hold the same number of bytes.
  if (ours.empty() || w != kPreviewWidth || h != kPreviewRows || ours != theirs || pw != w || ph != h)
    state.SkipWithError("the preview differs from libjpeg's of the composite sampled");
}
BENCHMARK(BM_CreateJPEGPreview)->Unit(benchmark::kMillisecond)->UseRealTime();

// libjpeg compressing a 512 x 384 image at quality 55, as the preview's last step does.
void BM_LibjpegPreviewSize(benchmark::State& state) {
  // The input is sampled from the first plane, not the composite, and unpacked to R, G, B bytes
  // before the timing, so the loop measures libjpeg alone.
  constexpr int kW = 512, kH = 384;
  std::vector<JSAMPLE> rgb(std::size_t(kW) * kH * 3);
  Fixture& f = Document();
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      std::uint32_t const p =
          f.planes[0][std::size_t(y * kRows / kH) * kWidth + std::size_t(x * kWidth / kW)];
      JSAMPLE* out = &rgb[std::size_t(y * kW + x) * 3];
      out[0] = JSAMPLE(p >> 16), out[1] = JSAMPLE(p >> 8), out[2] = JSAMPLE(p);
    }
  unsigned long size = 0;
  for (auto _ : state) {
    jpeg_compress_struct info{};
    jpeg_error_mgr err{};
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    // A null buffer in each iteration makes libjpeg allocate afresh; that allocation and the free
    // at the end are both timed.
    unsigned char* buffer = nullptr;
    size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = kW;
    info.image_height = kH;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Table optimisation stays at its default here, unlike in PlainPreview, so the two sizes need
    // not agree.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 55, TRUE);
    info.smoothing_factor = 55;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
      JSAMPROW row = &rgb[std::size_t(info.next_scanline) * kW * 3];
      jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    benchmark::DoNotOptimize(size);
  }
  state.counters["KB"] = double(size) / 1e3;
}
BENCHMARK(BM_LibjpegPreviewSize)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
