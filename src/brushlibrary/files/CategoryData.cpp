/*
 * Writes the category document as fixed text around one attribute, and reads it back by streaming
 * the file through Expat. The two element handlers share one CategoryReadState, set as the
 * parser's user data: its depth tells where an element stands, and the start handler leaves the
 * value in it. The reader hands that value out only after the whole file has parsed, so damage
 * behind the status element still leaves the caller's buffer as it was.
 */
#include "brushlibrary/files/CategoryData.h"

#include <cstring>

#include "brushlibrary/BrushLibraryHooks.h"
#include "brushlibrary/files/ExpatFile.h"
#include "brushlibrary/files/NumberTexts.h"

namespace {

constexpr char kRootElement[] = "tessary-brush-category-data";
constexpr char kStatusElement[] = "status-parameters";
constexpr char kCurrentVariant[] = "current-variant";

// Problems of a read: the parser reported an error, or the document names no variant.
constexpr short kCodeParserError = 0;
constexpr short kCodeNoValue = 2;

// The file name comes from the parser's user data, so the state must be set on the parser before
// this is called. Without a file_alert hook the read fails silently.
void error(XML_Parser parser, short code) {
  const BrushLibraryHooks& host = brush_library_hooks();
  if (!host.file_alert) return;
  auto const* state = static_cast<CategoryReadState const*>(XML_GetUserData(parser));
  const bool no_value = code == kCodeNoValue;
  host.file_alert(kAlertBrushFileError, kCategoryMessagesList, kCategoryWhereEntry, state->file_name.c_str(),
                  static_cast<unsigned long>(XML_GetCurrentLineNumber(parser)),
                  static_cast<unsigned long>(XML_GetCurrentColumnNumber(parser)),
                  no_value ? kCategoryMessagesList : kXmlParserMessagesList,
                  no_value ? kCategoryNoValueEntry : static_cast<short>(XML_GetErrorCode(parser)));
}

}  // namespace

// A null value writes an empty attribute, which reads back as a found value of length 0, not as a
// missing one.
void save_category_data_to_XML(FILE* file, unsigned char const* value) {
  std::fputs("<?xml version=\"1.0\"?>\n", file);
  std::fputs("<!-- Tessary 9 Brush Category Data -->\n", file);
  std::fputs("<tessary-brush-category-data>\n", file);
  std::fputs("\t<status-parameters\n", file);
  ValueText text;
  std::fprintf(file, "\t\tcurrent-variant=\"%s\">\n", value ? format_pascal_string(value, text) : "");
  std::fputs("\t</status-parameters>\n", file);
  std::fputs("</tessary-brush-category-data>\n", file);
}

void XMLCALL category_start(void* data, XML_Char const* name, XML_Char const** attributes) {
  auto& state = *static_cast<CategoryReadState*>(data);
  ++state.depth;
  if (state.depth == 1) {
    // A root of another name doesn't stop the parse: nothing below it matches, and the read ends
    // as one without a value.
    state.in_root = std::strcmp(name, kRootElement) == 0;
    return;
  }
  // Only the first attribute of a status element right inside the root is looked at.
  if (state.depth != 2 || !state.in_root || std::strcmp(name, kStatusElement) != 0) return;
  // Expat passes names and values in turn, ended by a null, so a name at 0 guarantees a value at
  // 1.
  if (!attributes[0] || std::strcmp(attributes[0], kCurrentVariant) != 0) return;
  const std::size_t length = std::strlen(attributes[1]);
  // The length must fit the one prefix byte: 256 would be stored as 0. A later status element
  // replaces an earlier one, and one that is too long clears found again.
  state.found = length <= 255;
  if (!state.found) return;
  state.value[0] = static_cast<unsigned char>(length);
  std::memcpy(state.value + 1, attributes[1], length);
}

void XMLCALL category_end(void* data, XML_Char const*) {
  auto& state = *static_cast<CategoryReadState*>(data);
  if (state.depth > 0) --state.depth;
}

bool open_category_data_from_XML(IKVFile& file, unsigned char* value, char const* file_name) {
  CategoryReadState state;
  state.file_name = file_name ? file_name : "";
  ExpatParser parser;  // the document's own declaration says its encoding
  if (!parser) return false;
  XML_SetUserData(parser.get(), &state);
  XML_SetElementHandler(parser.get(), category_start, category_end);
  // One alert for a damaged file: the parser rejects every block after the first bad one.
  if (!parser.parse(file)) {
    error(parser.get(), kCodeParserError);
    return false;
  }
  if (!state.found) {
    error(parser.get(), kCodeNoValue);
    return false;
  }
  std::memcpy(value, state.value, std::size_t(state.value[0]) + 1);
  return true;
}
