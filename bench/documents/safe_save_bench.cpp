// Saving and opening the 4000 x 3000 document with three painted image layers as a file on a
// memory-backed file system: write_out_file (native format, through a temporary name and the
// replacing rename) and open_and_read_buffer, against libpng writing the same four planes as
// RGBA files and reading them back. Results are checked after the timing.

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "PaintedPlanes.h"
#include "documents/opening/OpenFiles.h"
#include "documents/riff/RiffStream.h"
#include "documents/saving/SafeSave.h"
#include "documents/saving/SaveOptions.h"
#include "picture/model/Canvas.h"
#include "picture/model/Compositor.h"
#include "raster/RIP.h"

namespace {

using namespace paintedplanes;

// /dev/shm when the machine has it (a file system in memory), else the temporary folder.
std::string Folder() {
  if (::access("/dev/shm", W_OK) == 0) return "/dev/shm/";
  char const* tmp = std::getenv("TMPDIR");
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/";
}

struct Fixture {
  canvas* doc = nullptr;
  std::vector<std::vector<std::uint32_t>> planes;
  std::string folder = Folder();
  // Kept as bytes for the removal at exit.
  std::string path;

  Fixture() {
    if (!RIP_init() || !composite_init() || !riff_init()) std::abort();
    doc = MakePaintedDocument(planes, 53);
    TKVStringUTF8 f, n;
    f.FromCPtr(folder.c_str());
    n.FromCPtr(("jot-bench-" + std::to_string(::getpid()) + ".rif").c_str());
    doc->setPathPOSIX(f);
    doc->setFileName(n);
    set_document_save_type(doc, kSaveNative);
    path = doc->getFullPathPOSIX().ToUTF8();
  }
  ~Fixture() { std::remove(path.c_str()); }
};

Fixture& Document() {
  static Fixture fixture;
  return fixture;
}

void BM_WriteOutFileNative(benchmark::State& state) {
  Fixture& f = Document();
  for (auto _ : state)
    if (write_out_file(f.doc, 0, false, false, true, false) != 0) state.SkipWithError("the save failed");
}
BENCHMARK(BM_WriteOutFileNative)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_OpenNativeFile(benchmark::State& state) {
  Fixture& f = Document();
  if (write_out_file(f.doc, 0, false, false, true, false) != 0) state.SkipWithError("the save failed");
  canvas* last = nullptr;
  for (auto _ : state) {
    canvas* doc = nullptr;
    if (!open_and_read_buffer(f.doc->getFullPathPOSIX(), false, true, &doc, nullptr, false, false, false,
                              false))
      state.SkipWithError("the open failed");
    state.PauseTiming();
    if (last) last->Dispose();
    last = doc;
    state.ResumeTiming();
  }
  if (!last || last->width != kWidth || last->height != kRows)
    state.SkipWithError("the document read differs");
  if (last) last->Dispose();
}
BENCHMARK(BM_OpenNativeFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

std::string PngPath(Fixture const& f, int plane) {
  return f.folder + "jot-bench-" + std::to_string(::getpid()) + "-" + std::to_string(plane) + ".png";
}

// The four planes as PNG files, each synced as the native save syncs its file.
bool WritePngFiles(Fixture const& f) {
  bool ok = true;
  for (int p = 0; p < kPlanes; ++p) {
    std::vector<std::uint8_t> const bytes = EncodePng(f.planes[std::size_t(p)]);
    std::FILE* out = std::fopen(PngPath(f, p).c_str(), "wb");
    ok = ok && out && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (out) {
      std::fflush(out);
      ::fsync(fileno(out));
      std::fclose(out);
    }
  }
  return ok;
}

void BM_LibpngWriteFiles(benchmark::State& state) {
  Fixture& f = Document();
  for (auto _ : state)
    if (!WritePngFiles(f)) state.SkipWithError("write");
}
BENCHMARK(BM_LibpngWriteFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_LibpngReadFiles(benchmark::State& state) {
  Fixture& f = Document();
  if (!WritePngFiles(f)) state.SkipWithError("write");
  std::vector<std::uint8_t> pixels;
  for (auto _ : state)
    for (int p = 0; p < kPlanes; ++p) {
      png_image image{};
      image.version = PNG_IMAGE_VERSION;
      if (!png_image_begin_read_from_file(&image, PngPath(f, p).c_str())) {
        state.SkipWithError("read");
        break;
      }
      image.format = PNG_FORMAT_RGBA;
      pixels.resize(PNG_IMAGE_SIZE(image));
      png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
    }
  for (int p = 0; p < kPlanes; ++p) std::remove(PngPath(f, p).c_str());
  if (pixels.size() != std::size_t(kWidth) * kRows * 4) state.SkipWithError("the PNG read differs");
}
BENCHMARK(BM_LibpngReadFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
