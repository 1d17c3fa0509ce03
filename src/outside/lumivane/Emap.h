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
//
// The strength of the relief is the depth scale: the depth factor (slope per
// unit of depth difference at full amount) times the amount, a percentage.
//
// The lights a document keeps are its illuminants (up to kMaxLights, nlights in
// use) with the exposure and the surface shine; init_lightvec turns them into the
// light vector the shading reads (brightness times exposure is a light's diffuse
// strength, that times shine its highlight, conc its sharpness), and compute_map
// rebuilds the maps from it: the shading map, and the map of emap_entry terms on
// a 4096 scale that get_emap reads (for a normal seen on a sphere of lights).

#include <cstddef>
#include <cstdint>
#include <vector>

// The light record that accompanies a single-pixel shading call. Its layout is
// fixed at 64 bytes; the caller writes the light direction into `light`.
struct photvecent {
  float direction[3];  // direction toward the key light
  float colour[3];     // its colour, 1 = full
  int16_t light[4];    // the direction in units of 1/4096 (the fourth is unused)
  uint32_t tint;       // 0x00RRGGBB
  uint16_t gain[3];    // per-channel gain in units of 1/4096
  uint8_t reserved[22];
};
static_assert(sizeof(photvecent) == 64);

struct CLight {
  float x, y, z;           // direction toward the light; need not be unit length
  float red, green, blue;  // light colour, 1 = white
  float diffuse;           // strength of the diffuse term
  float specular;          // strength of the highlight
  float shininess;         // highlight exponent
};

// One entry of the lighting map: a white (highlight) term and the red, green and blue terms of
// the light a normal receives, 4096 = 1.0.
struct emap_entry {
  uint16_t w, r, g, b;
};

// One light of a document: direction (x right, y toward the top, z toward the viewer; a unit
// vector), brightness (-1..2), concentration (0..7 from the dialog) and colour (0..1).
struct illuminant {
  int16_t flags;
  int16_t conc;
  float brightness;
  float x, y, z;
  float red, green, blue;
};
static_assert(sizeof(illuminant) == 32);

constexpr int kMaxLights = 20;
// The lighting as a document keeps it: 702 bytes, big-endian (pack_emap_impasto).
constexpr std::size_t kPackedEmapSize = 702;

class CEmap {
 public:
  // One white light from the upper left, 45 degrees above the canvas.
  CEmap();
  CEmap(const CLight* lights, int count, float ambient = kDefaultAmbient);
  CEmap(const CEmap&) = default;
  CEmap& operator=(const CEmap&) = default;
  virtual ~CEmap() = default;

  // The light vector from the illuminants, exposure and shine (the lights themselves stay).
  void init_lightvec();
  // Both maps from the light vector; false (maps as they were) when memory runs out.
  virtual bool compute_map();
  // The reflection's colour at (x, y), fractions of the clone source in 1/8192; false without one.
  virtual bool get_clone_color(long x, long y, short* rgb_out);

  // The four terms of `map` (map_size x map_size entries, centre map_centre) at the normal
  // point (x, y), each -4096..4096 (y toward the top), interpolated between the four nearest
  // entries in 12-bit fixed point.
  static void get_emap(const emap_entry* map, int16_t map_size, int16_t map_centre, const int16_t point[2],
                       emap_entry* out);
  void get_emap(const int16_t point[2], emap_entry* out) const {
    get_emap(map.data(), map_size, map_centre, point, out);
  }

  // The document chunk of the lighting: kPackedEmapSize bytes, big-endian. Unpacking takes a
  // chunk of exactly that size with at most kMaxLights lights in use and finite values only;
  // otherwise it returns false and leaves the object as it was. The maps are not recomputed.
  void pack_emap_impasto(uint8_t* out) const;
  bool unpack_emap_impasto(const uint8_t* bytes, std::size_t size);

  void SetLights(const CLight* lights, int count);
  int LightCount() const { return int(lights_.size()); }
  const CLight& Light(int i) const { return lights_[i]; }

  // The share of flat lighting that no light's angle changes (kept above 0).
  void SetAmbient(float ambient);
  float Ambient() const { return ambient_; }

  // Slope per unit of depth difference between neighbouring pixels: the depth
  // factor times the amount over 100, in single precision. SetDepthScale sets
  // the factor.
  void SetDepthScale(float k) { depth_factor = k; }
  float DepthScale() const { return float(amount) * depth_factor / 100.0f; }

  // Normals of n pixels of a depth row: depth_before holds the pixels above
  // (the previous row), depth_beside is the pixel left of depth[0]; the pixel
  // left of depth[i] for i > 0 is depth[i - 1]. Depth is the low 24 bits.
  void compute_normals(const uint32_t* depth, const uint32_t* depth_before, uint32_t* normal,
                       uint32_t depth_beside, short n) const;

  // Shades n colours by their normals into result (which may be normal or
  // colour). Each result keeps its colour's top byte.
  void render_shaded(const uint32_t* colour, const uint32_t* normal, uint32_t* result, short n) const;

  // Shades one colour, its channels given in 12 bits (8-bit value << 4), by a
  // normal whose x points right and y toward the top of the picture, each in
  // units of 1/2032 (127 x 16), clamped to -2047..2047. The same map as
  // render_shaded, so a pixel shaded here matches one shaded from the same
  // normal there. The map already holds the lights; `rt` is the caller's light
  // record and may be null. The result's top byte is 0.
  // `unit` is the normal's length for a surface turned fully sideways: 4096 for a 4.12 normal.
  uint32_t xrender_shade(const int16_t normal[2], const photvecent* rt, const uint16_t colour[3],
                         float unit = kNormalUnit) const;

  // The same with the surface's own amounts (4096 = 1.0): `diffuse` scales how far the lights'
  // shading departs from the colour itself, `specular` the highlight. `reflection` would mix in
  // the reflected clone colour, which the plain map has none of.
  uint32_t xrender_shade(const int16_t normal[2], int16_t specular, int16_t diffuse, int16_t reflection,
                         const uint16_t colour[3], float unit) const;

  // Packs and unpacks a normal word.
  static uint32_t PackNormal(float nx, float ny);
  static float NormalX(uint32_t normal) { return float(int16_t(normal & 0xFFFF)) / 32767.0f; }
  static float NormalY(uint32_t normal) { return float(int16_t(normal >> 16)) / 32767.0f; }

  static constexpr float kDefaultAmbient = 0.4f;
  static constexpr float kDefaultDepthScale = 1.0f / 1024.0f;
  static constexpr float kNormalUnit = 2032.0f;  // xrender_shade's unit normal component

  // Settings of a document's impasto as its dialog edits them.
  int16_t map_size = 65;
  std::vector<emap_entry> map;  // map_size x map_size, row 0 the normals facing down
  int16_t map_centre = 32;
  int32_t base_a = 0, base_b = 0, base_c = 0, base_d = 0;  // carried through the document only
  int16_t nlights = 0;
  int16_t max_lights = kMaxLights;
  illuminant lights[kMaxLights] = {};
  float exposure = 1.0f;                    // 0..2
  int16_t amount = 100;                     // percent of the relief shown
  int16_t picture = 4096;                   // share of the picture colour, 4096 = 1.0
  int16_t shine = 1434;                     // surface shine, 4096 = 1.0
  int16_t refl = 0;                         // reflection of the clone source, 4096 = 1.0
  float depth_factor = kDefaultDepthScale;  // slope per unit of depth at 100 %
  // The first light's direction in units of 1/4096 (set with the lights).
  int16_t light_components[3] = {0, 0, 0};

 private:
  struct Entry {
    uint32_t gain;       // red, green, blue gains in bits 20-29, 10-19, 0-9; 256 is 1.0
    uint32_t highlight;  // red, green, blue highlight in bits 16-23, 8-15, 0-7
  };
  static constexpr int kSide = 257;  // map cells per axis; cell 128 is the flat normal

  static int Cell(int16_t component) { return 128 + ((int32_t(component) + 128) >> 8); }
  void Build();
  void BuildLightingMap();

  std::vector<CLight> lights_;
  float ambient_ = kDefaultAmbient;
  std::vector<Entry> map_;
};
