#pragma once
// Environment-map shading of impasto relief in the Lumivane rendering layer.
//
// Model. The relief is a height field. At each pixel the surface normal comes
// from finite differences: the step to the pixel on the left and the step to the
// pixel above, scaled by the map's depth scale into slopes gx and gy, give the
// normal (gx, gy, 1) normalised (x right, y down, z toward the viewer).
// The scene is a list of directional lights, each with a colour, a diffuse and a
// specular (Blinn-Phong, viewer straight above) strength, plus an ambient part.
// Lighting is measured relative to the flat canvas: a pixel's colour is scaled by
// (ambient + diffuse light at its normal) / (ambient + diffuse light on a flat
// surface) and gets the specular light that its normal catches beyond what a flat
// surface catches. So unpainted, flat canvas shows exactly its own colour, slopes
// turned toward a light brighten and slopes turned away darken.
// The environment map holds that result, per colour channel, for a grid of
// normals; shading a pixel is one lookup and three multiply-adds. The map is
// rebuilt whenever the lights change.
//
// A normal word packs the normal's x in its low 16 bits and its y in its high 16
// bits, each a signed value in units of 1/32767 (z is the positive remainder).

#include <cstdint>
#include <vector>

struct CLight {
  float x, y, z;           // direction toward the light; need not be unit length
  float red, green, blue;  // light colour, 1 = white
  float diffuse;           // strength of the diffuse term
  float specular;          // strength of the highlight
  float shininess;         // highlight exponent
};

class CEmap {
 public:
  // One white light from the upper left, 45 degrees above the canvas.
  CEmap();
  CEmap(const CLight* lights, int count, float ambient = kDefaultAmbient);

  void SetLights(const CLight* lights, int count);
  int LightCount() const { return int(lights_.size()); }
  const CLight& Light(int i) const { return lights_[i]; }

  // The share of flat lighting that no light's angle changes (kept above 0).
  void SetAmbient(float ambient);
  float Ambient() const { return ambient_; }

  // Slope per unit of depth difference between neighbouring pixels.
  void SetDepthScale(float k) { depth_scale_ = k; }
  float DepthScale() const { return depth_scale_; }

  // Normals of n pixels of a depth row: depth_before holds the pixels above
  // (the previous row), depth_beside is the pixel left of depth[0]; the pixel
  // left of depth[i] for i > 0 is depth[i - 1]. Depth is the low 24 bits.
  void compute_normals(const uint32_t* depth, const uint32_t* depth_before, uint32_t* normal,
                       uint32_t depth_beside, short n) const;

  // Shades n colours by their normals into result (which may be normal or
  // colour). Each result keeps its colour's top byte.
  void render_shaded(const uint32_t* colour, const uint32_t* normal, uint32_t* result, short n) const;

  // Packs and unpacks a normal word.
  static uint32_t PackNormal(float nx, float ny);
  static float NormalX(uint32_t normal) { return float(int16_t(normal & 0xFFFF)) / 32767.0f; }
  static float NormalY(uint32_t normal) { return float(int16_t(normal >> 16)) / 32767.0f; }

  static constexpr float kDefaultAmbient = 0.4f;
  static constexpr float kDefaultDepthScale = 1.0f / 1024.0f;

 private:
  struct Entry {
    uint32_t gain;       // red, green, blue gains in bits 20-29, 10-19, 0-9; 256 is 1.0
    uint32_t highlight;  // red, green, blue highlight in bits 16-23, 8-15, 0-7
  };
  static constexpr int kSide = 257;  // map cells per axis; cell 128 is the flat normal

  static int Cell(int16_t component) { return 128 + ((int32_t(component) + 128) >> 8); }
  void Build();

  std::vector<CLight> lights_;
  float ambient_ = kDefaultAmbient;
  float depth_scale_ = kDefaultDepthScale;
  std::vector<Entry> map_;
};
