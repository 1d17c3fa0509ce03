// Colour profiles made for a test with LittleCMS: matrix-shaper RGB profiles of any device class,
// written where a search will find them, and the proof of a colour through one of them computed
// directly (sRGB -> printer -> sRGB), as the expectation for previews.
#pragma once

#include <lcms2.h>

#include <algorithm>
#include <cmath>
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

// The sRGB profile itself as `device_class`, named `description`.
inline void WriteSrgbProfile(std::filesystem::path const& path, cmsProfileClassSignature device_class,
                             char const* description) {
  std::filesystem::create_directories(path.parent_path());
  cmsHPROFILE h = cmsCreate_sRGBProfile();
  cmsSetDeviceClass(h, device_class);
  cmsMLU* text = cmsMLUalloc(nullptr, 1);
  cmsMLUsetASCII(text, "en", "US", description);
  cmsWriteTag(h, cmsSigProfileDescriptionTag, text);
  cmsMLUfree(text);
  cmsSaveProfileToFile(h, path.c_str());
  cmsCloseProfile(h);
}

// A printer of 4 (CMYK) or 6 inks over a plain model: inks c, m, y darken red, green and blue,
// k all three (r = (1 - c)(1 - k)); from RGB, black is 1 - max(r, g, b) and the two extra inks of
// six stay 0. Without `reverse` the profile has no table from colour to inks, so LittleCMS opens
// it but can build no transform into it.
struct InkCargo {
  cmsHTRANSFORM rgb_lab;
  cmsHTRANSFORM lab_rgb;
  int inks;
};
inline cmsInt32Number InksToLab(cmsUInt16Number const in[], cmsUInt16Number out[], void* cargo) {
  auto const* c = static_cast<InkCargo const*>(cargo);
  double const k = in[3] / 65535.0;
  double rgb[3];
  for (int i = 0; i < 3; ++i) rgb[i] = (1.0 - in[i] / 65535.0) * (1.0 - k);
  cmsCIELab lab;
  cmsDoTransform(c->rgb_lab, rgb, &lab, 1);
  cmsFloat2LabEncoded(out, &lab);
  return 1;
}
inline cmsInt32Number LabToInks(cmsUInt16Number const in[], cmsUInt16Number out[], void* cargo) {
  auto const* c = static_cast<InkCargo const*>(cargo);
  cmsCIELab lab;
  cmsLabEncoded2Float(&lab, in);
  double rgb[3];
  cmsDoTransform(c->lab_rgb, &lab, rgb, 1);
  for (double& v : rgb) v = std::clamp(v, 0.0, 1.0);
  double const top = std::max({rgb[0], rgb[1], rgb[2]}), k = 1.0 - top;
  for (int i = 0; i < 3; ++i)
    out[i] = cmsUInt16Number(std::lround((top > 0 ? (1.0 - k - rgb[i]) / (1.0 - k) : 0.0) * 65535.0));
  out[3] = cmsUInt16Number(std::lround(k * 65535.0));
  for (int i = 4; i < c->inks; ++i) out[i] = 0;
  return 1;
}
inline void WriteInkProfile(std::filesystem::path const& path, int inks, char const* description,
                            bool reverse = true) {
  std::filesystem::create_directories(path.parent_path());
  cmsHPROFILE srgb = cmsCreate_sRGBProfile(), lab = cmsCreateLab4Profile(nullptr);
  InkCargo cargo{cmsCreateTransform(srgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0),
                 cmsCreateTransform(lab, TYPE_Lab_DBL, srgb, TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC, 0),
                 inks};
  cmsHPROFILE h = cmsCreateProfilePlaceholder(nullptr);
  cmsSetProfileVersion(h, 2.1);
  cmsSetDeviceClass(h, cmsSigOutputClass);
  cmsSetColorSpace(h, inks == 6 ? cmsSigMCH6Data : cmsSigCmykData);
  cmsSetPCS(h, cmsSigLabData);
  cmsPipeline* forward = cmsPipelineAlloc(nullptr, cmsUInt32Number(inks), 3);
  cmsStage* table = cmsStageAllocCLut16bit(nullptr, inks == 6 ? 5 : 9, cmsUInt32Number(inks), 3, nullptr);
  cmsStageSampleCLut16bit(table, InksToLab, &cargo, 0);
  cmsPipelineInsertStage(forward, cmsAT_END, table);
  cmsWriteTag(h, cmsSigAToB0Tag, forward);
  cmsPipelineFree(forward);
  if (reverse) {
    cmsPipeline* back = cmsPipelineAlloc(nullptr, 3, cmsUInt32Number(inks));
    cmsStage* grid = cmsStageAllocCLut16bit(nullptr, 17, 3, cmsUInt32Number(inks), nullptr);
    cmsStageSampleCLut16bit(grid, LabToInks, &cargo, 0);
    cmsPipelineInsertStage(back, cmsAT_END, grid);
    cmsWriteTag(h, cmsSigBToA0Tag, back);
    cmsPipelineFree(back);
  }
  cmsWriteTag(h, cmsSigMediaWhitePointTag, cmsD50_XYZ());
  cmsMLU* text = cmsMLUalloc(nullptr, 1);
  cmsMLUsetASCII(text, "en", "US", description);
  cmsWriteTag(h, cmsSigProfileDescriptionTag, text);
  cmsMLUfree(text);
  cmsSaveProfileToFile(h, path.c_str());
  cmsCloseProfile(h);
  cmsDeleteTransform(cargo.rgb_lab);
  cmsDeleteTransform(cargo.lab_rgb);
  cmsCloseProfile(lab);
  cmsCloseProfile(srgb);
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
