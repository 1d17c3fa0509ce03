// The text layer's record: every setting, the characters, the font name, the two colours and the
// path, big-endian, written in version 4. The reader knows versions 1 to 4 and checks every
// length against the bytes it was given before it changes anything.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "base/BigEndian.h"

using platform::loadBE16;
using platform::loadBE32;
using platform::storeBE16;
using platform::storeBE32;
#include "picture/model/TextCruiser.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"
#include "shapes/float/ColorPattern.h"
#include "shapes/float/CurveTransformation.h"
#include "text/TextObject.h"
#include "text/TextPlacement.h"

namespace {

constexpr int kVersion = 4;
constexpr long kHeader = 76;
constexpr long kHeaderVersion1 = 68;
constexpr long kTail = 12;  // composite methods and the float shadow offset

void PutFloat(uint8_t* p, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  storeBE32(p, bits);
}
float GetFloat(uint8_t const* p) {
  const uint32_t bits = loadBE32(p);
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}
int16_t GetShort(uint8_t const* p) { return int16_t(loadBE16(p)); }

constexpr float kMostSetting = 32767.0f;
// The top of the Blur control, in pixels: a blur costs the square of its reach, and one of
// thousands of pixels takes minutes to draw.
constexpr float kMostBlur = 20.0f;

// False for a value that is not a finite number; holds any other to +-kMostSetting.
bool HeldSetting(float& v) {
  if (!std::isfinite(v)) return false;
  v = std::clamp(v, -kMostSetting, kMostSetting);
  return true;
}

// Versions 5 to 10 read as 4; any number outside 2 to 10 as 1.
int ReadVersion(int16_t raw) {
  if (raw >= 2 && raw <= 4) return raw;
  if (raw >= 5 && raw <= 10) return kVersion;
  return 1;
}

// Everything a record says, read and checked before anything is applied.
struct Record {
  int version = 1;
  float size = 0, ratio = 0, angle = 0, slant = 0, tracking = 0, leading = 0, opacity = 0, blur = 0,
        direction = 0, shadowOpacity = 0, shadowBlur = 0, shadowDirection = 0;
  Point position{0, 0}, shadowPosition{0, 0};
  uint8_t secondFlag = 0, firstFlag = 0, shadowMethod = 0, blurMethod = 0, shadowBlurMethod = 0;
  uint8_t justification = 0, colourMethod = 0, shadowColourMethod = 0;
  char text[kTextBytes + 1] = {};
  char font[kFontNameBytes + 1] = {};
  CColorPattern body, shadow;
  uint8_t curveMode = 0;
  uint8_t const* curve = nullptr;
  long curveBytes = 0;
  short composite = 0, shadowComposite = 0;
  Vector2D shadowOffset{0, 0};
};

bool Parse(uint8_t const* b, long size, Record& r) {
  if (size < kHeaderVersion1) return false;
  r.version = ReadVersion(GetShort(b));
  const int16_t T = GetShort(b + 4), F = GetShort(b + 6);
  if (T < 0 || T > kTextBytes || F < 0 || F > kFontNameBytes) return false;
  const long header = r.version == 1 ? kHeaderVersion1 : kHeader;
  if (size < header + T + F) return false;
  float* floats[] = {&r.size,    &r.ratio,   &r.angle, &r.slant,    &r.tracking,
                     &r.leading, &r.opacity, &r.blur,  &r.direction};
  for (int i = 0; i < 9; ++i) *floats[i] = GetFloat(b + 8 + 4 * i);
  r.position = Point{GetShort(b + 44), GetShort(b + 46)};
  r.shadowOpacity = GetFloat(b + 48);
  r.shadowBlur = GetFloat(b + 52);
  r.shadowDirection = GetFloat(b + 56);
  r.shadowPosition = Point{GetShort(b + 60), GetShort(b + 62)};
  // A setting that is not a finite number is damage, not a value any control could have set; one
  // beyond what a 16.16 control holds is held to it, so that no position made from it overflows.
  for (float* v : {&r.size, &r.ratio, &r.angle, &r.slant, &r.tracking, &r.leading, &r.opacity, &r.blur,
                   &r.direction, &r.shadowOpacity, &r.shadowBlur, &r.shadowDirection})
    if (!HeldSetting(*v)) return false;
  r.blur = std::clamp(r.blur, -kMostBlur, kMostBlur);
  r.shadowBlur = std::clamp(r.shadowBlur, -kMostBlur, kMostBlur);
  const uint8_t methods = b[65];
  r.colourMethod = methods & 7;
  r.shadowColourMethod = (methods >> 3) & 7;
  if (r.version == 1) {
    const uint8_t flags = b[64];
    r.shadowMethod = (flags >> 3) & 1;
    r.secondFlag = (flags >> 4) & 1;
    r.firstFlag = (flags >> 5) & 1;
    r.shadowBlurMethod = (flags >> 6) & 1;
    r.blurMethod = (flags >> 7) & 1;
    r.justification = methods >> 6;
  } else {
    r.secondFlag = b[69] != 0;
    r.shadowMethod = b[70];
    r.blurMethod = b[71];
    r.shadowBlurMethod = b[72];
    r.firstFlag = b[73] != 0;
    r.justification = b[74];
  }
  std::memcpy(r.text, b + header, std::size_t(T));
  r.text[T] = 0;
  std::memcpy(r.font, b + header + T, std::size_t(F));
  r.font[F] = 0;
  uint8_t const* p = b + header + T + F;
  uint8_t const* const end = b + size;
  if (!r.body.UnpackData(p, end - p) || !r.shadow.UnpackData(p, end - p)) return false;
  if (r.version > 1) {
    if (end - p < 2) return false;
    r.curveMode = p[1];
    p += 2;
    // The path's own reader checks its count against the bytes; here only its length is found.
    if (end - p < 12) return false;
    const int32_t n = int32_t(loadBE32(p));
    if (n < 0 || long(n) > (end - p - 12) / 28) return false;
    r.curve = p;
    r.curveBytes = 12 + 28 * long(n);
    p += r.curveBytes;
  }
  if (r.version > 3) {
    if (end - p < kTail) return false;
    r.composite = GetShort(p);
    r.shadowComposite = GetShort(p + 2);
    r.shadowOffset = Vector2D(GetFloat(p + 4), GetFloat(p + 8));
    if (!HeldSetting(r.shadowOffset.x) || !HeldSetting(r.shadowOffset.y)) return false;
  }
  return true;
}

}  // namespace

long CTextObject::GetPackedCurveSize() const { return curve ? curve->GetPackedSize() : 12; }

void CTextObject::PackCurveData(char*& p) const {
  auto* q = reinterpret_cast<uint8_t*>(p);
  if (curve) curve->PackData(q);
  p = reinterpret_cast<char*>(q);
}

bool CTextObject::UnpackCurveData(char const*& p, long available) {
  if (!curve) return false;
  auto const* q = reinterpret_cast<uint8_t const*>(p);
  if (!curve->UnpackData(q, available, false)) return false;
  p = reinterpret_cast<char const*>(q);
  return true;
}

char** CTextObject::PackData() const {
  const long T = long(std::strlen(text));
  char fontName[kFontNameBytes + 1];
  GetFontName(fontName);
  const long F = long(std::strlen(fontName));
  const CColorPattern plainBody{colour.v}, plainShade{shadow_colour.v};
  CColorPattern const& body = body_pattern.IsPattern() ? body_pattern : plainBody;
  CColorPattern const& shade = shadow_pattern.IsPattern() ? shadow_pattern : plainShade;
  const long total =
      kHeader + T + F + body.GetPackedSize() + shade.GetPackedSize() + 2 + GetPackedCurveSize() + kTail;
  char** h = FullNewHandle(total);
  if (!h) return nullptr;
  auto* b = reinterpret_cast<uint8_t*>(*h);
  std::memset(b, 0, std::size_t(total));
  storeBE16(b, kVersion);
  storeBE16(b + 2, uint16_t(total));
  storeBE16(b + 4, uint16_t(T));
  storeBE16(b + 6, uint16_t(F));
  const float floats[] = {point_size, ratio,   angle,          slant,           tracking,
                          leading,    opacity, blur_amplitude, motion_direction};
  for (int i = 0; i < 9; ++i) PutFloat(b + 8 + 4 * i, floats[i]);
  Vector2D centre;
  GetCenter(centre);
  storeBE16(b + 44, uint16_t(int16_t(std::trunc(centre.y))));
  storeBE16(b + 46, uint16_t(int16_t(std::trunc(centre.x))));
  PutFloat(b + 48, shadow_opacity);
  PutFloat(b + 52, shadow_blur_amplitude);
  PutFloat(b + 56, shadow_motion_direction);
  storeBE16(b + 60, uint16_t(shadow_position.v));
  storeBE16(b + 62, uint16_t(shadow_position.h));
  b[65] = uint8_t(justification * 64 + (color_method & 7) + (shadow_color_method & 7) * 8);
  b[69] = second_flag;
  b[70] = shadow_method;
  b[71] = blur_method;
  b[72] = shadow_blur_method;
  b[73] = first_flag;
  b[74] = justification;
  uint8_t* p = b + kHeader;
  std::memcpy(p, text, std::size_t(T));
  p += T;
  std::memcpy(p, fontName, std::size_t(F));
  p += F;
  body.PackData(p);
  shade.PackData(p);
  storeBE16(p, curve_mode);
  p += 2;
  if (curve) curve->PackData(p);
  else p += 12;
  storeBE16(p, uint16_t(composite_method));
  storeBE16(p + 2, uint16_t(shadow_composite_method));
  Vector2D offset;
  GetShadowOffset(offset);
  PutFloat(p + 4, offset.x);
  PutFloat(p + 8, offset.y);
  return h;
}

bool CTextObject::UnpackData(char** handle, bool floatsNative) {
  if (!handle) return true;
  Record r;
  if (!*handle || !Parse(reinterpret_cast<uint8_t const*>(*handle), GetHandleSize(handle), r)) return false;
  // The font first: a record that names no usable font changes nothing.
  if (TryToChangeFont(r.font) < 0) return false;
  second_flag = r.secondFlag;
  SetShadowMethod(r.shadowMethod);
  SetBlurMethod(r.blurMethod);
  SetShadowBlurMethod(r.shadowBlurMethod);
  first_flag = r.firstFlag;
  SetJustification(r.justification);
  SetColorMethod(r.colourMethod);
  SetShadowColorMethod(r.shadowColourMethod);
  // A pattern keeps the colour the text has; a plain colour replaces both.
  if (!r.body.IsPattern()) ColorChange(r.body.Colour());
  body_pattern = std::move(r.body);
  if (!r.shadow.IsPattern()) ShadowColorChange(r.shadow.Colour());
  shadow_pattern = std::move(r.shadow);
  SetPosition(r.position);
  if (r.curve) {
    uint8_t const* q = r.curve;
    if (!curve || !curve->UnpackData(q, r.curveBytes, floatsNative)) return false;
  }
  if (r.version > 3) {
    SetCompositeMethod(r.composite);
    SetShadowCompositeMethod(r.shadowComposite);
  }
  if (r.version > 2) SetPointSize(r.size);
  else SetPixelSize(r.size);
  SetRatio(r.ratio);
  SetAngle(r.angle);
  SetSlant(r.slant);
  SetTracking(r.tracking);
  SetLeading(r.leading);
  SetOpacity(r.opacity);
  SetBlurAmplitude(r.blur);
  SetMotionDirection(r.direction);
  SetShadowOpacity(r.shadowOpacity);
  SetShadowBlurAmplitude(r.shadowBlur);
  SetShadowMotionDirection(r.shadowDirection);
  SetShadowPosition(r.shadowPosition);
  // The float offset is the finer of the two; applied last so that the whole-pixel one does not
  // round it away.
  if (r.version > 3) SetShadowOffset(r.shadowOffset);
  SetCurveMode(r.version == 1 ? 0 : r.curveMode);
  ChangeText(r.text);
  return true;
}
