// The output preview of a 3000 x 2000 photographic layer (smooth ramps with grain) through the
// engine, internal sRGB -> printer -> sRGB screen as a style asks for it, against cmsDoTransform
// over the same chain and bytes made directly with LittleCMS. The baseline checks that both give
// the same bytes before it is timed.
#include <benchmark/benchmark.h>

#include <lcms2.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "colour/CMStyleList.h"
#include "colour/KodakCML.h"
#include "colour/TessaryCMM.h"
#include "outside/kodakcms/KodakCms.h"

namespace {

constexpr int kWidth = 3000, kHeight = 2000;

std::vector<uint32_t> const& Photo() {
  static std::vector<uint32_t> const pixels = [] {
    std::vector<uint32_t> p(size_t(kWidth) * kHeight);
    std::mt19937 random(139);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        int const grain = int(random() % 17) - 8;
        auto channel = [&](int v) { return uint32_t(std::clamp(v + grain, 0, 255)); };
        p[size_t(y) * kWidth + x] = 0xFF000000u | channel(x * 255 / kWidth) << 16 |
                                    channel(y * 255 / kHeight) << 8 |
                                    channel((x + y) * 255 / (kWidth + kHeight));
      }
    return p;
  }();
  return pixels;
}

// A printer narrower than sRGB, gamma 2.2.
cmsHPROFILE MakePrinter() {
  cmsCIExyY white;
  cmsWhitePointFromTemp(&white, 6504);
  cmsCIExyYTRIPLE const primaries{{0.55, 0.33, 1.0}, {0.33, 0.50, 1.0}, {0.20, 0.15, 1.0}};
  cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
  cmsToneCurve* curves[3] = {gamma, gamma, gamma};
  cmsHPROFILE h = cmsCreateRGBProfile(&white, &primaries, curves);
  cmsFreeToneCurve(gamma);
  cmsSetDeviceClass(h, cmsSigOutputClass);
  return h;
}

void Save(cmsHPROFILE h, cmsProfileClassSignature device_class, char const* name, std::string const& path) {
  cmsSetDeviceClass(h, device_class);
  cmsMLU* text = cmsMLUalloc(nullptr, 1);
  cmsMLUsetASCII(text, "en", "US", name);
  cmsWriteTag(h, cmsSigProfileDescriptionTag, text);
  cmsMLUfree(text);
  cmsSaveProfileToFile(h, path.c_str());
  cmsCloseProfile(h);
}

// The program's data folder in a temporary home with a screen, a printer and a style that
// previews the printer on screen; removed at exit.
struct PreviewHome {
  std::string root;
  CTessaryCMM cmm;
  CKodakCML engine{cmm};
  PreviewHome() {
    char pattern[] = "/tmp/jot-bench-colour-XXXXXX";
    root = mkdtemp(pattern);
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    std::string const data = root + "/Jotterine/";
    std::filesystem::create_directories(data + "Color Profiles");
    Save(cmsCreate_sRGBProfile(), cmsSigDisplayClass, "screen", data + "Color Profiles/screen.icc");
    Save(MakePrinter(), cmsSigOutputClass, "printer", data + "Color Profiles/printer.icc");
    CCMStyleList list;
    StyleInfoRecStruct* s = list.InsertNewRecByName("Preview");
    std::strcpy(s->InternalProf, "screen");
    std::strcpy(s->MonitorProf, "screen");
    std::strcpy(s->CompPrinterProf, "printer");
    s->ArrowStates[3] = s->ArrowStates[6] = true;
    list.SetCurrentStyle(s);
    list.update_ini_file(data + kCMStylesFileName);
    SpSetSystemProfileFolders({});
    cmm.Initialize();
  }
  ~PreviewHome() { std::filesystem::remove_all(root); }
};

PreviewHome& Home() {
  static PreviewHome home;
  return home;
}

std::vector<uint32_t> EngineOutput() {
  std::vector<uint32_t> out(Photo().size());
  Home().cmm.OutputPreview({const_cast<uint32_t*>(Photo().data()), kWidth * 4}, out.data(),
                           {0, 0, kHeight, kWidth});
  return out;
}

// The chain as the engine gives it to LittleCMS, from the same files: the printer left as an
// output device and entered again as an input device, every intent the profiles' own (perceptual).
cmsHTRANSFORM DirectTransform() {
  std::string const folder = Home().root + "/Jotterine/Color Profiles/";
  std::string const screen = folder + "screen.icc", printer = folder + "printer.icc";
  cmsHPROFILE profiles[] = {
      cmsOpenProfileFromFile(screen.c_str(), "r"), cmsOpenProfileFromFile(printer.c_str(), "r"),
      cmsOpenProfileFromFile(printer.c_str(), "r"), cmsOpenProfileFromFile(screen.c_str(), "r")};
  cmsBool bpc[4] = {};
  cmsUInt32Number intents[4] = {};
  cmsFloat64Number adaptation[4] = {1, 1, 1, 1};
  cmsHTRANSFORM t = cmsCreateExtendedTransform(nullptr, 4, profiles, bpc, intents, adaptation, nullptr, 0,
                                               TYPE_BGRA_8, TYPE_BGRA_8, 0);
  for (cmsHPROFILE p : profiles) cmsCloseProfile(p);
  return t;
}

void BM_EngineOutputPreview(benchmark::State& state) {
  if (!Home().engine.HasPreviewTransform()) return state.SkipWithError("no preview transform");
  std::vector<uint32_t> out(Photo().size());
  CMBitMap const bitmap{const_cast<uint32_t*>(Photo().data()), kWidth * 4};
  Home().cmm.OutputPreview(bitmap, out.data(), {0, 0, kHeight, kWidth});  // the transform is made once
  for (auto _ : state) {
    benchmark::DoNotOptimize(Home().cmm.OutputPreview(bitmap, out.data(), {0, 0, kHeight, kWidth}));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}

void BM_LittleCmsDoTransformBaseline(benchmark::State& state) {
  cmsHTRANSFORM t = DirectTransform();
  std::vector<uint32_t> out(Photo().size());
  cmsDoTransform(t, Photo().data(), out.data(), cmsUInt32Number(Photo().size()));
  std::vector<uint32_t> const engine = EngineOutput();
  for (size_t i = 0; i < out.size(); ++i)
    if ((out[i] & 0xFFFFFF) != (engine[i] & 0xFFFFFF)) {
      cmsDeleteTransform(t);
      return state.SkipWithError("the engine's preview differs from LittleCMS's");
    }
  for (auto _ : state) {
    cmsDoTransform(t, Photo().data(), out.data(), cmsUInt32Number(Photo().size()));
    benchmark::ClobberMemory();
  }
  cmsDeleteTransform(t);
  state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}

BENCHMARK(BM_EngineOutputPreview)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LittleCmsDoTransformBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
