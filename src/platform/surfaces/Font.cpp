/*
 * Finds a cairo font face for each weight and sets up drawing and measuring with it. A face is
 * sought first in the font file, then through fontconfig, then as cairo's built-in one, and the
 * result is kept for the life of the program. Drawing through setUiFont and measuring through
 * uiScaledFont share the same face and the same font options, so measured widths match what is
 * drawn.
 */
#include "platform/surfaces/Font.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <utility>

#include "kvcore/fonts/FontSetup.h"
#include "kvcore/fonts/FreeTypeLibrary.h"
#include "kvcore/fonts/KVProgramFaces.h"

namespace platform {
namespace {

struct LoadedFace {
  cairo_font_face_t* face = nullptr;
  std::string source;
};

// Only the address of this key matters: cairo uses it to tell one piece of user data from another.
const cairo_user_data_key_t kFtFaceKey{};

void releaseFtFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

// Returns null on any failure, with nothing left allocated, so that load can go on to fontconfig.
// On success the cairo face owns the FreeType face and frees it through releaseFtFace.
cairo_font_face_t* faceFromFile(const std::string& path) {
  FT_Library lib = KVFreeTypeLibrary();
  if (!lib) return nullptr;
  FT_Face ftFace = nullptr;
  if (FT_New_Face(lib, path.c_str(), 0, &ftFace) != 0) return nullptr;
  cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
  // cairo keeps using the FreeType face; free it only when cairo lets go.
  if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS ||
      cairo_font_face_set_user_data(face, &kFtFaceKey, ftFace, releaseFtFace) != CAIRO_STATUS_SUCCESS) {
    // The release callback is not attached on this path, so the FreeType face has to be freed by
    // hand, after the cairo face that refers to it.
    cairo_font_face_destroy(face);
    FT_Done_Face(ftFace);
    return nullptr;
  }
  return face;
}

// Overwrites the family only when the match names one; otherwise the caller's value stays.
cairo_font_face_t* faceFromFontconfig(FontWeight weight, std::string& family) {
  kvcore::WaitForFontSetup();
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return nullptr;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans"));
  FcPatternAddInteger(pattern, FC_WEIGHT, weight == FontWeight::Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  // Both substitutions must come before FcFontMatch, which expects a pattern completed with the
  // configuration's rules and the defaults.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return nullptr;
  FcChar8* name = nullptr;
  // The name points into the match, so it is copied before the match is destroyed.
  if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch && name)
    family = reinterpret_cast<const char*>(name);
  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
  FcPatternDestroy(match);
  if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(face);
    return nullptr;
  }
  return face;
}

LoadedFace load(FontWeight weight) {
  LoadedFace loaded;
  // The list of files holds the regular face at 0 and the bold one at 1.
  const std::string& path = kvcore::InterfaceFontFiles()[weight == FontWeight::Bold ? 1 : 0];
  if ((loaded.face = faceFromFile(path))) {
    loaded.source = path;
    return loaded;
  }
  std::string family = "sans";
  if ((loaded.face = faceFromFontconfig(weight, family))) {
    loaded.source = "fontconfig:" + family;
    return loaded;
  }
  // The last resort needs no check: the toy face is taken as it comes, and its source reads
  // "cairo:sans".
  loaded.face = cairo_toy_font_face_create(
      "sans", CAIRO_FONT_SLANT_NORMAL,
      weight == FontWeight::Bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  loaded.source = "cairo:sans";
  return loaded;
}

// Each weight is opened when first asked for: a start draws little or no bold text.
const LoadedFace& loadedFace(FontWeight weight) {
  if (weight == FontWeight::Bold) {
    static const LoadedFace bold = load(FontWeight::Bold);
    return bold;
  }
  static const LoadedFace regular = load(FontWeight::Regular);
  return regular;
}

// Built on first use and shared by drawing and measuring; changing an option here alters both text
// pixels and text widths.
cairo_font_options_t* stableOptions() {
  static cairo_font_options_t* options = [] {
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_subpixel_order(o, CAIRO_SUBPIXEL_ORDER_DEFAULT);
    return o;
  }();
  return options;
}

}  // namespace

cairo_font_face_t* uiFontFace(FontWeight weight) { return loadedFace(weight).face; }

std::string uiFontSource(FontWeight weight) { return loadedFace(weight).source; }

void setUiFont(cairo_t* cr, const FontSpec& spec) {
  cairo_set_font_face(cr, uiFontFace(spec.weight));
  cairo_set_font_size(cr, spec.size);
  cairo_set_font_options(cr, stableOptions());
}

// Scaled fonts for measuring without a drawing context, one per weight and size.
cairo_scaled_font_t* uiScaledFont(const FontSpec& spec) {
  // The size is compared exactly, so 12 and 12.5 get an entry each. Entries are never removed,
  // which is what keeps the returned pointers valid.
  static std::map<std::pair<int, double>, cairo_scaled_font_t*> cache;
  const auto key = std::make_pair(static_cast<int>(spec.weight), spec.size);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  cairo_matrix_t size, ctm;
  // The size goes into the font matrix while the drawing matrix stays the identity, so extents
  // come out in unscaled pixels.
  cairo_matrix_init_scale(&size, spec.size, spec.size);
  cairo_matrix_init_identity(&ctm);
  cairo_scaled_font_t* font = cairo_scaled_font_create(uiFontFace(spec.weight), &size, &ctm, stableOptions());
  cache.emplace(key, font);
  return font;
}

FontMetrics fontMetrics(const FontSpec& spec) {
  cairo_font_extents_t e;
  cairo_scaled_font_extents(uiScaledFont(spec), &e);
  return {e.ascent, e.descent, e.height};
}

}  // namespace platform
