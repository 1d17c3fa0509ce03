/*
 * Picks a DejaVu file for a CSS family and style, opens it through FreeType and wraps it as a
 * cairo face. PageFontFace names the file with FileFor and gets the face from Open, which keeps
 * every result, failures included, in one FontState. Callers borrow the faces and must not destroy
 * them.
 */
#include "honeyglaze/pages/Fonts.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <map>

namespace honeyglaze {

namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";

struct FontState {
  FT_Library library = nullptr;
  bool tried = false;
  std::map<std::string, cairo_font_face_t*> faces;  // by file name; null when it would not open
};

FontState& font_state() {
  static FontState state;
  return state;
}

// Mono is tested first, so "DejaVu Sans Mono" is not taken for sans. The "sans" test must come
// before "serif", because "sans-serif" contains both. "Georgia" in bold italic gives
// DejaVuSerif-BoldItalic.ttf, while "Courier New" in bold gives DejaVuSansMono-Bold.ttf.
std::string FileFor(const std::string& family, bool bold, bool italic) {
  std::string lower = family;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  std::string stem = "DejaVuSans";
  if (lower.find("mono") != std::string::npos || lower.find("courier") != std::string::npos)
    stem = "DejaVuSansMono";
  else if (lower.find("sans") == std::string::npos &&
           (lower.find("serif") != std::string::npos || lower.find("times") != std::string::npos ||
            lower.find("georgia") != std::string::npos))
    stem = "DejaVuSerif";
  const char* slant = stem == "DejaVuSerif" ? "Italic" : "Oblique";
  if (bold && italic) return stem + "-Bold" + slant + ".ttf";
  if (bold) return stem + "-Bold.ttf";
  if (italic) return stem + "-" + slant + ".ttf";
  return stem + ".ttf";
}

cairo_font_face_t* Open(const std::string& file) {
  FontState& state = font_state();
  if (!state.tried) {
    // Set before the attempt, so FreeType is started once at most and a failure stays final.
    state.tried = true;
    if (FT_Init_FreeType(&state.library) != 0) state.library = nullptr;
  }
  if (!state.library) return nullptr;
  auto found = state.faces.find(file);
  if (found != state.faces.end()) return found->second;
  FT_Face face = nullptr;
  cairo_font_face_t* made = nullptr;
  if (FT_New_Face(state.library, (std::string(kFontFolder) + file).c_str(), 0, &face) == 0) {
    made = cairo_ft_font_face_create_for_ft_face(face, 0);
    // Cairo tells user data apart by the address of the key, so the key has to be static.
    static const cairo_user_data_key_t kFaceKey{};
    // The FreeType face lives as long as cairo's face does.
    cairo_font_face_set_user_data(made, &kFaceKey, face,
                                  [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); });
  }
  state.faces[file] = made;
  return made;
}

}  // namespace

cairo_font_face_t* PageFontFace(const std::string& family, bool bold, bool italic) {
  if (cairo_font_face_t* face = Open(FileFor(family, bold, italic))) return face;
  // The fallback keeps the weight but drops the slant.
  return Open(FileFor("sans-serif", bold, false));  // DejaVu Serif or Mono may be missing
}

}  // namespace honeyglaze
