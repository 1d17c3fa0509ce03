// Storing a 4000 x 3000 page with three image layers of painted content (four planes) into a book
// file (the native stream, its blob row and the JPEG preview) and reading it back, against libpng
// writing the same four planes as RGBA files with its default settings and reading them back.
// The book and the files live in a scratch folder under $TMPDIR that is removed at the end.

#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "PaintedPlanes.h"
#include "documents/riff/RiffStream.h"
#include "picture/model/Canvas.h"
#include "picture/model/Compositor.h"
#include "raster/Queue.h"
#include "raster/RIP.h"
#include "sketchbook/SketchbookIO.h"

namespace {

namespace fs = std::filesystem;
using Vonti::Tessary::Quillard::SketchbookPersistentData;
using Vonti::Tessary::Quillard::SketchbookSQLiteIO;

using namespace paintedplanes;

// Compares storing and reading a page through the book with writing and reading the same planes as
// PNG files. One fixture, built on first use, holds the painted document, a copy of its planes and
// the open book, and all four benchmarks share it. The plane copies serve as PNG input and as the
// reference for what is read back. Each reading benchmark first writes what it needs outside the
// timing, so it can run alone.
struct Fixture {
  fs::path folder;
  canvas* doc = nullptr;
  std::vector<std::vector<std::uint32_t>> planes;
  SketchbookSQLiteIO book{L".scrivelle"};

  Fixture() {
    // The three subsystems are started before the document is made or the book is opened.
    if (!RIP_init() || !composite_init() || !riff_init()) std::abort();
    char const* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp overwrites the six X's in place, so the pattern has
    // to be a writable string.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/jot-book-bench-XXXXXX";
    folder = mkdtemp(pattern.data());
    doc = MakePaintedDocument(planes, 63);
    SketchbookPersistentData params;
    params.width = kWidth, params.height = kRows, params.resolution = 300;
    book.createSketchbook((folder / "Bench.scrivelle").wstring(), params);
  }
  ~Fixture() {
    // The overload taking an error code is used so that a failed removal cannot throw out of a
    // destructor.
    std::error_code error;
    fs::remove_all(folder, error);
  }
};

Fixture& Document() {
  static Fixture fixture;
  return fixture;
}

void BM_SavePage(benchmark::State& state) {
  Fixture& f = Document();
  for (auto _ : state) {
    // Raised before every save, so no pass depends on the state the previous save left the flag
    // in.
    f.doc->changed = true;
    if (!f.book.savePage(f.doc, "1", false)) state.SkipWithError("the page was not stored");
  }
  state.counters["MB"] = double(fs::file_size(f.folder / "Bench.scrivelle")) / 1e6;
}
// Wall-clock time also counts waiting for the disk, which CPU time would miss.
BENCHMARK(BM_SavePage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ReadPage(benchmark::State& state) {
  Fixture& f = Document();
  f.doc->changed = true;
  f.book.savePage(f.doc, "1", false);
  std::uint32_t first = 0;
  for (auto _ : state) {
    canvas* page = f.book.readPage("1");
    if (!page) {
      state.SkipWithError("the page was not read");
      break;
    }
    // Only readPage is timed. The pixel check and the disposal fall in the pause, and disposing
    // here keeps pages from piling up over the passes.
    state.PauseTiming();
    page->plane(kColourPlane)->pb_get(0, 0, 1, &first);
    dispose_picture(page);
    state.ResumeTiming();
  }
  if (first != f.planes[0][0]) state.SkipWithError("the page does not read back");
}
BENCHMARK(BM_ReadPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void WritePng(fs::path const& path, std::vector<std::uint32_t> const& plane) {
  FILE* file = std::fopen(path.c_str(), "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back to this setjmp, which then returns nonzero and ends the
  // program. The file is tested first, so a failed open never reaches png_init_io.
  if (!file || setjmp(png_jmpbuf(png))) std::abort();
  png_init_io(png, file);
  WritePlane(png, info, plane);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

void BM_LibpngWriteFourPlanes(benchmark::State& state) {
  Fixture& f = Document();
  for (auto _ : state)
    for (int p = 0; p < kPlanes; ++p)
      WritePng(f.folder / ("plane" + std::to_string(p) + ".png"), f.planes[std::size_t(p)]);
}
BENCHMARK(BM_LibpngWriteFourPlanes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_LibpngReadFourPlanes(benchmark::State& state) {
  Fixture& f = Document();
  for (int p = 0; p < kPlanes; ++p)
    WritePng(f.folder / ("plane" + std::to_string(p) + ".png"), f.planes[std::size_t(p)]);
  // Four bytes a pixel make 48,000,000 bytes, reused for every plane, so after the loop the buffer
  // holds the last plane read.
  std::vector<std::uint8_t> decoded(std::size_t(kWidth) * kRows * 4);
  for (auto _ : state)
    for (int p = 0; p < kPlanes; ++p) {
      png_image image{};
      image.version = PNG_IMAGE_VERSION;
      std::string const path = (f.folder / ("plane" + std::to_string(p) + ".png")).string();
      if (!png_image_begin_read_from_file(&image, path.c_str())) state.SkipWithError("no PNG");
      image.format = PNG_FORMAT_RGBA;
      png_image_finish_read(&image, nullptr, decoded.data(), 0, nullptr);
    }
  // RGBA bytes start with red, which a plane word keeps in bits 16 to 23: 0x00336699 shifted right
  // by 16 gives 0x33.
  if (decoded[0] != std::uint8_t(f.planes[kPlanes - 1][0] >> 16))
    state.SkipWithError("the PNG does not read back");
}
BENCHMARK(BM_LibpngReadFourPlanes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
