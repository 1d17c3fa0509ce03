#include "workspace/BrandedText.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <strings.h>

#include <cstdlib>
#include <vector>
#include <utility>

#include <map>

#include "kvcore/fonts/FontSetup.h"
#include "kvcore/fonts/FreeTypeLibrary.h"
#include "kvcore/fonts/KVProgramFaces.h"
#include "platform/surfaces/Font.h"
#include "platform/surfaces/Text.h"

namespace workspace {

namespace {

// Upright and near the regular weight first.
int StyleScore(int weight, int slant) {
  return (slant == FC_SLANT_ROMAN ? 1000 : 0) - std::abs(weight - FC_WEIGHT_REGULAR);
}

// The font file (and face index) of a font of family `name`, case aside: the regular style when
// there is one; the file name settles ties the same each run. Empty when no font has that family.
// The program's own faces (its content folder's fonts, the interface font) are looked at first,
// without fontconfig, which the text drawn at start-up needs no more. Any other family is looked
// up in fontconfig's list, read from its caches: no font file is opened to find one.
std::pair<std::string, int> FindFamily(const std::string& name) {
  if (name.empty()) return {};
  std::pair<std::string, int> own;
  int ownScore = -1;
  for (const kvcore::ProgramFace& face : kvcore::ProgramFaces()) {
    if (!kvcore::HasFamily(face, name)) continue;
    const int score = StyleScore(face.record.weight, face.record.slant);
    if (score > ownScore || (score == ownScore && face.record.file < own.first)) {
      ownScore = score;
      own = {face.record.file, face.record.index};
    }
  }
  if (!own.first.empty()) return own;
  kvcore::WaitForFontSetup();
  FcPattern* wanted = FcPatternCreate();
  // fontconfig picks the family's faces out of its list (blanks aside); the exact name is checked
  // below.
  if (wanted) FcPatternAddString(wanted, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcObjectSet* objects =
      FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, nullptr);
  FcFontSet* set = (wanted && objects) ? FcFontList(nullptr, wanted, objects) : nullptr;
  std::pair<std::string, int> best;
  int bestScore = -1;
  for (int i = 0; set && i < set->nfont; ++i) {
    FcPattern* font = set->fonts[i];
    bool named = false;
    FcChar8* family = nullptr;
    for (int n = 0; !named && FcPatternGetString(font, FC_FAMILY, n, &family) == FcResultMatch; ++n)
      named = strcasecmp(reinterpret_cast<const char*>(family), name.c_str()) == 0;
    FcChar8* file = nullptr;
    if (!named || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(font, FC_SLANT, 0, &slant);
    const int score = StyleScore(weight, slant);
    const std::string path = reinterpret_cast<const char*>(file);
    if (score > bestScore || (score == bestScore && path < best.first)) {
      bestScore = score;
      best = {path, index};
    }
  }
  if (set) FcFontSetDestroy(set);
  if (objects) FcObjectSetDestroy(objects);
  if (wanted) FcPatternDestroy(wanted);
  return best;
}

const cairo_user_data_key_t kFtFaceKey{};

cairo_font_face_t* FaceFromFile(const std::string& path, int index) {
  FT_Library library = KVFreeTypeLibrary();
  FT_Face ftFace = nullptr;
  if (!library || FT_New_Face(library, path.c_str(), index, &ftFace) != 0) return nullptr;
  cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
  // cairo keeps using the FreeType face: it is freed when cairo lets go of the face.
  if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS ||
      cairo_font_face_set_user_data(face, &kFtFaceKey, ftFace, [](void* f) {
        FT_Done_Face(static_cast<FT_Face>(f));
      }) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(face);
    FT_Done_Face(ftFace);
    return nullptr;
  }
  return face;
}

}  // namespace

bool HasFontFamily(const std::string& name) { return !FindFamily(name).first.empty(); }

cairo_font_face_t* BrandedFontFace(const std::string& name) {
  // Kept for the run, as the interface faces are: the splash asks for the same few on every draw.
  static std::map<std::string, cairo_font_face_t*> faces;
  cairo_font_face_t*& face = faces[name];
  if (!face) {
    const auto [path, index] = FindFamily(name);
    if (!path.empty()) face = FaceFromFile(path, index);
    if (!face) face = cairo_font_face_reference(platform::uiFontFace(platform::FontWeight::Regular));
  }
  return cairo_font_face_reference(face);
}

namespace {

double WidthOf(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  return extents.x_advance;
}

// Appends the lines of one paragraph (no line ends in it).
void WrapParagraph(cairo_t* cr, const std::string& paragraph, double width, std::vector<std::string>& lines) {
  std::string line;
  std::size_t at = 0;
  bool any = false;
  while (at < paragraph.size()) {
    std::size_t end = paragraph.find(' ', at);
    if (end == std::string::npos) end = paragraph.size();
    std::string word = paragraph.substr(at, end - at);
    at = end + 1;
    const std::string joined = line.empty() ? word : line + " " + word;
    if (WidthOf(cr, joined) <= width) {
      line = joined;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    line.clear();
    // A word wider than the line is cut between characters.
    while (WidthOf(cr, word) > width && word.size() > 1) {
      std::size_t cut = 0;
      for (std::size_t next = platform::nextCharBoundary(word, 0); next < word.size();
           next = platform::nextCharBoundary(word, next)) {
        if (WidthOf(cr, word.substr(0, next)) > width) break;
        cut = next;
      }
      if (cut == 0) cut = platform::nextCharBoundary(word, 0);
      lines.push_back(word.substr(0, cut));
      word.erase(0, cut);
    }
    line = word;
    any = true;
  }
  if (!line.empty() || !any) lines.push_back(line);
}

}  // namespace

std::vector<std::string> WrapToWidth(cairo_t* cr, const std::string& utf8, double width) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= utf8.size()) {
    std::size_t end = utf8.find_first_of("\r\n", start);
    if (end == std::string::npos) end = utf8.size();
    WrapParagraph(cr, utf8.substr(start, end - start), width, lines);
    if (end == utf8.size()) break;
    start = end + ((utf8[end] == '\r' && end + 1 < utf8.size() && utf8[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

void DrawCentredTextBox(cairo_t* cr, const std::string& utf8, double x, double y, double width, double height,
                        cairo_font_face_t* face, double pixels, std::uint32_t rgb) {
  if (width <= 0 || height <= 0 || pixels <= 0) return;
  cairo_save(cr);
  cairo_rectangle(cr, x, y, width, height);
  cairo_clip(cr);
  cairo_set_font_face(cr, face);
  cairo_set_font_size(cr, pixels);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  cairo_set_source_rgb(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  double baseline = y + font.ascent;
  for (const std::string& line : WrapToWidth(cr, utf8, width)) {
    if (baseline - font.ascent >= y + height) break;
    cairo_move_to(cr, x + (width - WidthOf(cr, line)) / 2.0, baseline);
    cairo_show_text(cr, line.c_str());
    baseline += font.height;
  }
  cairo_restore(cr);
}

}  // namespace workspace
