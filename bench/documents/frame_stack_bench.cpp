// Loading a 3000 x 2000 frame of a frame stack file at depths 1, 2 and 3 into a fresh document,
// against the same bytes read with pread, unpacked by a plain per-pixel loop and put a row at a
// time. The file is written once per depth under the scratch folder and removed at exit; each
// side's document is compared with the frame afterwards.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "documents/FrameStack.h"
#include "documents/files/EzFiles.h"
#include "picture/model/Canvas.h"
#include "picture/model/Compositor.h"
#include "raster/RIP.h"

namespace {

constexpr short kHeight = 2000;
constexpr short kWidth = 3000;

// TMPDIR counts only when it names an existing directory; otherwise /tmp is used. The process id
// keeps runs at the same time apart, and the path comes out the same on each call while TMPDIR is
// unchanged, which lets ~Files remove what Files made.
std::filesystem::path Folder() {
  const char* env = std::getenv("TMPDIR");
  std::filesystem::path root = env && *env && std::filesystem::is_directory(env) ? env : "/tmp";
  return root / ("jot_frame_bench_" + std::to_string(::getpid()));
}

// An opaque pattern whose channels change from pixel to pixel: v = 1, h = 2 gives red 9, green 6
// and blue 3, so 0xFF090603.
std::uint32_t Painted(int v, int h) {
  return 0xFF000000u | std::uint32_t((v * 7 + h) & 0xFF) << 16 | std::uint32_t((h * 3) & 0xFF) << 8 |
         std::uint32_t((v ^ h) & 0xFF);
}

canvas* FreshDocument() { return make_picture(kHeight, kWidth, TKVStringUTF8(), 0x00FFFFFF, false); }

// One file of one frame per depth, and the pixels its frame decodes to.
struct Stack {
  // Owned by Files, which closes it and then deletes it.
  multiframe_file* mf = nullptr;
  // Row after row: pixel (v, h) is at v * kWidth + h.
  std::vector<std::uint32_t> decoded;
};

struct Files {
  std::map<int, Stack> stacks;

  Files() {
    // Both set-up calls come before the first canvas is made; a failure ends the program, as no
    // benchmark could give a meaningful time.
    if (!RIP_init() || !composite_init()) std::abort();
    std::filesystem::create_directories(Folder());
    movie_auto_drop = 0;
    canvas* doc = FreshDocument();
    std::vector<std::uint32_t> row(kWidth);
    for (short v = 0; v < kHeight; ++v) {
      for (short h = 0; h < kWidth; ++h) row[h] = Painted(v, h);
      RIP_pb_put(doc->plane(kColourPlane), v, 0, kWidth, row.data());
    }
    for (short depth : {kFrameDepth32, kFrameDepth16, kFrameDepthCube}) {
      const std::string leaf = "stack" + std::to_string(depth);
      // The name is length-prefixed: for depth 1 the bytes are 6 followed by the six letters of
      // "stack1".
      std::vector<unsigned char> name{static_cast<unsigned char>(leaf.size())};
      name.insert(name.end(), leaf.begin(), leaf.end());
      if (!make_multiframe_file(name.data(), Folder().string(), kHeight, kWidth, depth, 0)) std::abort();
      Stack& s = stacks[depth];
      s.mf = open_multiframe_file(name.data(), Folder().string(), false, 0, 0);
      // The frame goes in at index 0 first, and the frame count is raised only once it is stored.
      if (!s.mf || !store_frame_to_file(s.mf, 0, doc) || !increment_number_of_frames(s.mf)) std::abort();
      // The reference is read back from the file instead of taken from Painted, because the
      // smaller depths cannot hold all its colours. It comes from the program's own loader, so the
      // plain reader's comparison is the one that checks the decoding independently.
      canvas* back = FreshDocument();
      if (!load_frame_from_file(s.mf, 0, back)) std::abort();
      s.decoded.resize(std::size_t(kHeight) * kWidth);
      for (short v = 0; v < kHeight; ++v)
        RIP_pb_get(back->plane(kColourPlane), v, 0, kWidth, s.decoded.data() + std::size_t(v) * kWidth);
      back->Dispose();
    }
    doc->Dispose();
  }
  ~Files() {
    for (auto& [depth, s] : stacks) {
      close_multiframe_file(s.mf);
      delete s.mf;
    }
    // Runs after the loop above has closed the stacks whose files lie in this folder.
    std::filesystem::remove_all(Folder());
  }
};

// Built on the first call and kept until exit. Both benchmarks call it ahead of their loops, so
// painting and writing the files stays out of the timings.
Files& Stacks() {
  static Files files;
  return files;
}

// Exact comparison, top byte included; a row that cannot be read counts as a difference.
bool Matches(canvas* doc, Stack const& s) {
  std::vector<std::uint32_t> row(kWidth);
  for (short v = 0; v < kHeight; ++v) {
    if (!RIP_pb_get(doc->plane(kColourPlane), v, 0, kWidth, row.data())) return false;
    for (short h = 0; h < kWidth; ++h)
      if (row[h] != s.decoded[std::size_t(v) * kWidth + h]) return false;
  }
  return true;
}

// The plain reader's per-pixel decoding of one stored pixel.
std::uint32_t PlainPixel(short depth, std::uint8_t const* p) {
  switch (depth) {
    // Low byte first: bit 15 is opacity, then five bits each of red, green and blue. Widening
    // copies the top bits into the low ones so that 31 becomes 248 | 7 = 255. Bytes 00 FC make
    // 0xFC00, which decodes to 0xFFFF0000.
    case kFrameDepth16: {
      const std::uint32_t s = p[0] | std::uint32_t{p[1]} << 8;
      auto widen = [](std::uint32_t c) { return (c << 3) | (c >> 2); };
      return (s & 0x8000 ? 0xFF000000u : 0) | widen(s >> 10 & 31) << 16 | widen(s >> 5 & 31) << 8 |
             widen(s & 31);
    }
    // A 6 x 6 x 6 cube counted down from white, in steps of 51: index 0 is 0xFFFFFFFF and index 7
    // is 0xFFFFCCCC. From 215 on, the result is black.
    case kFrameDepthCube: {
      const int i = p[0];
      if (i >= 215) return 0xFF000000u;
      return 0xFF000000u | std::uint32_t((5 - i / 36) * 51) << 16 | std::uint32_t((5 - i / 6 % 6) * 51) << 8 |
             std::uint32_t((5 - i % 6) * 51);
    }
    default:
      return p[0] | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
  }
}

// Disposing of the old document and making the new one happen with the timer paused, so just the
// load is measured. The comparison follows the loop and looks at the last document loaded.
void BM_LoadFrame(benchmark::State& state) {
  const auto depth = static_cast<short>(state.range(0));
  Stack& s = Stacks().stacks.at(depth);
  canvas* doc = nullptr;
  for (auto _ : state) {
    state.PauseTiming();
    if (doc) doc->Dispose();
    doc = FreshDocument();
    state.ResumeTiming();
    if (!load_frame_from_file(s.mf, 0, doc)) state.SkipWithError("the frame did not load");
  }
  if (!Matches(doc, s)) state.SkipWithError("the loaded frame differs");
  doc->Dispose();
}
// Real time also counts waiting for the disk and work done on other threads, which the calling
// thread's processor time would miss.
BENCHMARK(BM_LoadFrame)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_PlainReadFrame(benchmark::State& state) {
  const auto depth = static_cast<short>(state.range(0));
  Stack& s = Stacks().stacks.at(depth);
  const int bpp = frame_bytes_per_pixel(depth);
  // Preallocated and touched, like the stack's own frame buffer.
  std::vector<std::uint8_t> bytes(std::size_t(kHeight) * kWidth * bpp, 0);
  canvas* doc = nullptr;
  for (auto _ : state) {
    state.PauseTiming();
    if (doc) doc->Dispose();
    doc = FreshDocument();
    state.ResumeTiming();
    // pread takes its own offset and leaves the descriptor's position alone, so borrowing the
    // stack's open file does not disturb it. A short read is treated as a failure.
    if (::pread(s.mf->file->fd, bytes.data(), bytes.size(), 20) != static_cast<ssize_t>(bytes.size()))
      state.SkipWithError("the frame was not read");
    std::vector<std::uint32_t> row(kWidth);
    for (short v = 0; v < kHeight; ++v) {
      std::uint8_t const* in = bytes.data() + std::size_t(v) * kWidth * bpp;
      for (short h = 0; h < kWidth; ++h) row[h] = PlainPixel(depth, in + h * bpp);
      RIP_pb_put(doc->plane(kColourPlane), v, 0, kWidth, row.data());
    }
  }
  if (!Matches(doc, s)) state.SkipWithError("the plain reader's frame differs");
  doc->Dispose();
}
BENCHMARK(BM_PlainReadFrame)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
