// Colour profiles made for a test with LittleCMS: matrix-shaper RGB profiles of any device class,
// written where a search will find them, and the proof of a colour through one of them computed
// directly (sRGB -> printer -> sRGB), as the expectation for previews.
#pragma once

#include <lcms2.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

namespace icctest {

// Primaries narrower than sRGB's, so that saturated colours change when proofed.
struct Primaries {
  double rx, ry, gx, gy, bx, by;
};
constexpr Primaries kNarrow{0.55, 0.33, 0.33, 0.50, 0.20, 0.15};
constexpr Primaries kNarrower{0.45, 0.33, 0.30, 0.42, 0.24, 0.22};

inline cmsHPROFILE MakeRgbProfile(Primaries const& p, cmsProfileClassSignature device_class) {
  cmsCIExyY white;
  cmsWhitePointFromTemp(&white, 6504);
  cmsCIExyYTRIPLE const primaries{{p.rx, p.ry, 1.0}, {p.gx, p.gy, 1.0}, {p.bx, p.by, 1.0}};
  cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
  cmsToneCurve* curves[3] = {gamma, gamma, gamma};
  cmsHPROFILE h = cmsCreateRGBProfile(&white, &primaries, curves);
  cmsFreeToneCurve(gamma);
  cmsSetDeviceClass(h, device_class);
  return h;
}

// Writes a profile of `device_class` named `description` to `path` (folders made as needed).
inline void WriteProfile(std::filesystem::path const& path, Primaries const& p,
                         cmsProfileClassSignature device_class, char const* description) {
  std::filesystem::create_directories(path.parent_path());
  cmsHPROFILE h = MakeRgbProfile(p, device_class);
  cmsMLU* text = cmsMLUalloc(nullptr, 1);
  cmsMLUsetASCII(text, "en", "US", description);
  cmsWriteTag(h, cmsSigProfileDescriptionTag, text);
  cmsMLUfree(text);
  cmsSaveProfileToFile(h, path.c_str());
  cmsCloseProfile(h);
}

// An sRGB colour 0x00RRGGBB as it shows when printed with a printer of primaries `p`, on an sRGB
// screen: LittleCMS's own soft proof.
inline uint32_t Proof(uint32_t rgb, Primaries const& p) {
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  cmsHPROFILE printer = MakeRgbProfile(p, cmsSigOutputClass);
  cmsHTRANSFORM t =
      cmsCreateProofingTransform(srgb, TYPE_RGB_8, srgb, TYPE_RGB_8, printer, INTENT_RELATIVE_COLORIMETRIC,
                                 INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_SOFTPROOFING);
  uint8_t in[3] = {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)}, out[3] = {};
  cmsDoTransform(t, in, out, 1);
  cmsDeleteTransform(t);
  cmsCloseProfile(printer);
  cmsCloseProfile(srgb);
  return uint32_t(out[0]) << 16 | uint32_t(out[1]) << 8 | out[2];
}

// The largest difference of red, green and blue.
inline int ChannelDistance(uint32_t a, uint32_t b) {
  int d = 0;
  for (int shift : {0, 8, 16}) {
    int const x = int(a >> shift & 0xFF) - int(b >> shift & 0xFF);
    d = std::max(d, x < 0 ? -x : x);
  }
  return d;
}

}  // namespace icctest
