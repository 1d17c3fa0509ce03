#include "kvcore/fonts/KVProgramFaces.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H
#include <strings.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <string_view>
#include <system_error>

#include "kvcore/fonts/FontSetup.h"
#include "kvcore/fonts/FreeTypeLibrary.h"
#include "kvcore/strings/KVTextEncoding.h"

namespace kvcore {

namespace {

namespace fs = std::filesystem;

constexpr char kInterfaceFontDir[] = "/usr/share/fonts/truetype/dejavu/";

// An English name of the name table in UTF-8: a Windows (UTF-16) name, else a Macintosh one.
std::string EnglishName(FT_Face face, FT_UShort id) {
  std::string mac;
  const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName name;
    if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != id) continue;
    std::string utf8;
    if (name.platform_id == TT_PLATFORM_MICROSOFT && name.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES &&
        (name.encoding_id == TT_MS_ID_UNICODE_CS || name.encoding_id == TT_MS_ID_UCS_4)) {
      std::u16string units;
      for (FT_UInt at = 0; at + 1 < name.string_len; at += 2)
        units += char16_t(name.string[at] << 8 | name.string[at + 1]);  // stored big-endian
      const std::string_view bytes(reinterpret_cast<const char*>(units.data()),
                                   units.size() * sizeof(char16_t));
      if (KVConvertText(bytes, KVTextEncoding::kUTF16, KVTextEncoding::kUTF8, utf8)) return utf8;
    } else if (mac.empty() && name.platform_id == TT_PLATFORM_MACINTOSH &&
               name.language_id == TT_MAC_LANGID_ENGLISH &&
               KVConvertText(std::string_view(reinterpret_cast<const char*>(name.string), name.string_len),
                             KVTextEncoding::kMacRoman, KVTextEncoding::kUTF8, utf8)) {
      mac = utf8;
    }
  }
  return mac;
}

// fontconfig's width for the OS/2 width classes 1 to 9.
int WidthOfClass(int widthClass) {
  constexpr std::array<int, 9> kWidths = {50, 63, 75, 87, 100, 113, 125, 150, 200};
  return widthClass >= 1 && widthClass <= 9 ? kWidths[std::size_t(widthClass - 1)] : 100;
}

// The record of one scalable face of a file, with every family name it gives; false for a face
// FreeType cannot read or that has no outlines. `faces` is the file's count of faces.
bool ReadFace(FT_Library library, const std::string& path, long index, ProgramFace& out, long& faces) {
  FT_Face face = nullptr;
  if (FT_New_Face(library, path.c_str(), index, &face) != 0) return false;
  faces = face->num_faces;
  const bool usable = FT_IS_SCALABLE(face) && face->family_name;
  if (usable) {
    KVFaceRecord& record = out.record;
    record.family = face->family_name;
    record.style = face->style_name ? face->style_name : "";
    record.fullName = EnglishName(face, TT_NAME_ID_FULL_NAME);
    if (record.fullName.empty())
      record.fullName = record.style.empty() ? record.family : record.family + " " + record.style;
    if (const char* postscript = FT_Get_Postscript_Name(face)) record.postscriptName = postscript;
    if (const char* format = FT_Get_Font_Format(face)) record.format = format;
    record.file = path;
    record.index = int(index);
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->usWeightClass != 0)
      record.weight = int(FcWeightFromOpenTypeDouble(os2->usWeightClass));
    else record.weight = (face->style_flags & FT_STYLE_FLAG_BOLD) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    if (os2 && os2->version != 0xFFFF) record.width = WidthOfClass(os2->usWidthClass);
    if (face->style_flags & FT_STYLE_FLAG_ITALIC)
      record.slant = strcasestr(record.style.c_str(), "oblique") ? FC_SLANT_OBLIQUE : FC_SLANT_ITALIC;
    else if (strcasestr(record.style.c_str(), "oblique")) record.slant = FC_SLANT_OBLIQUE;
    else if (strcasestr(record.style.c_str(), "italic")) record.slant = FC_SLANT_ITALIC;
    out.families = {record.family};
    for (FT_UShort id : {FT_UShort(TT_NAME_ID_FONT_FAMILY), FT_UShort(TT_NAME_ID_TYPOGRAPHIC_FAMILY),
                         FT_UShort(TT_NAME_ID_WWS_FAMILY)}) {
      const std::string family = EnglishName(face, id);
      if (!family.empty() &&
          std::find(out.families.begin(), out.families.end(), family) == out.families.end())
        out.families.push_back(family);
    }
  }
  FT_Done_Face(face);
  return usable;
}

void AddFacesOfFile(FT_Library library, const std::string& path, std::deque<ProgramFace>& faces) {
  long count = 1;
  for (long index = 0; index < count; ++index) {
    ProgramFace face;
    if (ReadFace(library, path, index, face, count)) faces.push_back(std::move(face));
    else if (index == 0) return;  // not a font
  }
}

struct PlainFace {
  bool found = false;
  std::string file;
  int index = 0;
};

struct FacesState {
  std::vector<std::string> folders;  // the own folders the files were listed for
  unsigned forgotten = 0;            // OwnFontsForgotten() then: the same folders handed over
                                     // again after they left may hold other files
  bool listed = false;
  std::vector<std::string> files;  // the files of the faces, in order
  std::size_t unread = 0;          // files[unread] on are not read yet
  std::deque<ProgramFace> faces;   // those of the files read
  // What ProgramPlainFace answered for a family number and its name, until the faces are read
  // again: every text width at start-up asks it, and each answer makes a font of every face
  // of the family.
  std::map<std::pair<short, std::string>, PlainFace> plain;
};

FacesState& Faces() {
  static FacesState state;
  return state;
}

// The state for the own folders of the moment: the files listed again (none read) when the
// folders changed.
FacesState& Listed() {
  FacesState& state = Faces();
  std::vector<std::string> folders = OwnFontFolders();
  if (state.listed && folders == state.folders && state.forgotten == OwnFontsForgotten()) return state;
  state.forgotten = OwnFontsForgotten();
  state.faces.clear();
  state.plain.clear();
  state.files.clear();
  state.unread = 0;
  state.folders = std::move(folders);
  state.listed = true;
  for (const std::string& folder : state.folders) {
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec))
      if (it->is_regular_file(ec)) files.push_back(it->path().string());
    std::sort(files.begin(), files.end());
    state.files.insert(state.files.end(), files.begin(), files.end());
  }
  const std::vector<std::string>& own = InterfaceFontFiles();
  state.files.insert(state.files.end(), own.begin(), own.end());
  return state;
}

// Whether face `at` is there, reading files until it is; false when every file is read first.
bool HasFaceAt(FacesState& state, std::size_t at) {
  while (at >= state.faces.size()) {
    if (state.unread >= state.files.size()) return false;
    FT_Library library = KVFreeTypeLibrary();
    if (!library) {
      state.unread = state.files.size();
      return false;
    }
    AddFacesOfFile(library, state.files[state.unread++], state.faces);
  }
  return true;
}

// The plain face of family `name` among the faces (else its first face), as the font list would
// make it for family number `family`. Files are read only until a plain face is found.
PlainFace FindPlainFace(FacesState& state, short family, const std::string& name) {
  const ProgramFace* first = nullptr;
  for (std::size_t at = 0; HasFaceAt(state, at); ++at) {
    const ProgramFace& face = state.faces[at];
    if (face.record.family != name) continue;
    TKVFont* made = KVMakeFace(face.record, family);
    const bool plain = made && made->GetStyle() == 0;
    if (made) made->Release();
    if (!made) continue;
    if (!first) first = &face;
    if (plain) {
      first = &face;
      break;
    }
  }
  if (!first) return {};
  return {true, first->record.file, first->record.index};
}

}  // namespace

const std::vector<std::string>& InterfaceFontFiles() {
  static const std::vector<std::string> files = {std::string(kInterfaceFontDir) + "DejaVuSans.ttf",
                                                 std::string(kInterfaceFontDir) + "DejaVuSans-Bold.ttf"};
  return files;
}

const std::deque<ProgramFace>& ProgramFaces() {
  FacesState& state = Listed();
  HasFaceAt(state, SIZE_MAX);  // every file
  return state.faces;
}

bool HasFamily(const ProgramFace& face, const std::string& family) {
  return std::any_of(face.families.begin(), face.families.end(),
                     [&](const std::string& f) { return strcasecmp(f.c_str(), family.c_str()) == 0; });
}

const ProgramFace* ProgramFaceNamed(const std::string& name) {
  if (name.empty()) return nullptr;
  FacesState& state = Listed();
  for (std::size_t at = 0; HasFaceAt(state, at); ++at) {
    const ProgramFace& face = state.faces[at];
    const std::string& own = face.record.fullName.empty() ? face.record.family : face.record.fullName;
    if (strcasecmp(own.c_str(), name.c_str()) == 0) return &face;
  }
  return nullptr;
}

bool ProgramPlainFace(short family, std::string& file, int& index) {
  if (family >= kKVFirstOtherFamily) return false;
  TKVString255 classic;
  GetFontName(family, classic);
  if (classic.ByteLength() == 0) {
    family = kKVSystemFontFamily;
    GetFontName(family, classic);
  }
  const std::string name(classic.StrGet(), std::size_t(classic.ByteLength()));
  FacesState& state = Listed();
  const auto [known, fresh] = state.plain.try_emplace({family, name});
  PlainFace& answer = known->second;
  if (fresh) answer = FindPlainFace(state, family, name);
  if (!answer.found) return false;
  file = answer.file;
  index = answer.index;
  return true;
}

}  // namespace kvcore
