/*
 * Writes an HTML page whose table has one cell for each ungrouped slice or group, so that the
 * exported images join up again. ExportHtmlTable opens the file and hands it to a Page, whose
 * Write puts fixed strings from a resource list around the generated rows. With JavaScript on,
 * Script first writes a preload block for each slice with rollovers, and Cell later adds mouse
 * handlers that refer to the same names. Text passes through Put as it is or through PutTags,
 * which applies the chosen tag case.
 */
#include "builtins/slicer/HtmlExport.h"

#include <cctype>
#include <cstdio>

#include "base/BigEndian.h"
#include "builtins/slicer/InstanceData.h"
#include "builtins/slicer/SlicerText.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"

namespace ImageSlicer {

namespace {

// Returned for a failed write or close as well as for a failed open.
constexpr int32_t kNoFile = int32_t(platform::fourCharCode("NAM?"));

std::string Resource(short list, short index) {
  TKVStringUTF8 text;
  GetIndexString(text, list, index);
  std::string s = text.ToUTF8();
  for (char& c : s)
    if (c == '\r') c = '\n';
  return s;
}

// Filled by position in ExportHtmlTable, so the order of the first four members matters. It
// borrows the instance and the file; the caller closes the file.
struct Page {
  InstanceData const& d;
  FILE* file;
  bool capitals;
  std::string relative;  // the images folder from the page
  int java_image = 1;

  // A template in its upper-case form, in lower case when the tags are: element and attribute
  // names only, nothing inside quotes.
  std::string Tags(std::string t) const {
    // With lower case chosen, <TD WIDTH="5"> becomes <td width="5">, while quoted file names and
    // links keep their case. The scan starts outside a tag on each call, so a template must bring
    // its own '<' for its names to be lowered.
    if (capitals) return t;
    bool in_tag = false, quoted = false;
    for (char& c : t) {
      if (c == '<') in_tag = true;
      else if (c == '>' && !quoted) in_tag = false;
      else if (c == '"' && in_tag) quoted = !quoted;
      else if (in_tag && !quoted) c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return t;
  }
  void Put(std::string const& text) { std::fwrite(text.data(), 1, text.size(), file); }
  void PutTags(std::string const& text) { Put(Tags(text)); }
  void PutResource(short index) { Put(Resource(kPageStrings, index)); }

  // The IMG's NAME and the first argument of doMouseOver both come from here and have to stay
  // equal.
  std::string KeyName(SliceData const& s) const { return ChangeNameIfNumber(s.GetFileName()); }
  std::string KeyWithState(SliceData const& s, int16_t state) const {
    return ChangeNameIfNumber(s.GetFileNameWithState(state, d.useJavaScript));
  }
  std::string Source(SliceData const& s, int16_t state) const {
    return relative + s.GetCompleteFileName(state, d.useJavaScript);
  }

  // Reached only with JavaScript on; otherwise the states would get no suffix and all share one
  // key. One rollover gives two images, states 0 and 1.
  void Preload(int16_t n) {
    SliceData const& s = *d.GetSlice(n);
    if (!s.IsMaster() || s.rollovers < 1) return;
    PutResource(17);
    // Counts the blocks written, not the slices: if only slices 2 and 5 have rollovers, they get 1
    // and 2.
    Put(std::to_string(java_image) + "\n");
    Rect r{};
    d.GetSliceRect(n, &r);
    std::string const w = std::to_string(r.right - r.left + 1), h = std::to_string(r.bottom - r.top + 1);
    for (int16_t state = 0; state <= s.rollovers; ++state) {
      std::string const key = ConvertToJavaString(KeyWithState(s, state));
      Put("\t\tmouseOverArray[\"" + key + "\"] = new Image(" + w + ", " + h + ");\n");
      Put("\t\tmouseOverArray[\"" + key + "\"].src = \"" + ConvertToJavaString(Source(s, state)) + "\";\n");
    }
    std::string const alt = s.altText.empty() && s.url.empty() ? " " : s.altText;
    // The entry under state 3's suffix holds the ALT text as a plain string, or one blank when the
    // slice has neither text nor link.
    Put("\t\tmouseOverArray[\"" + ConvertToJavaString(KeyWithState(s, 3)) + "\"] = \"" +
        ConvertToJavaString(alt) + "\";\n");
    Put("\n");
    ++java_image;
  }

  void Script() {
    PutResource(6);
    PutResource(7);
    PutTags("<SCRIPT LANGUAGE=\"JavaScript\">\n");
    // The HTML comment hides the script from browsers that do not know the SCRIPT element; the
    // closing line is a script comment too.
    Put("<!--\n");
    PutResource(8);
    Put("\tif(document.images){\n\t\tmouseOverArray = new Array();\n");
    for (int16_t n = 1; n <= d.NbSlices(); ++n) Preload(n);
    Put("\t}\n");
    for (short i = 10; i <= 15; ++i) PutResource(i);
    Put("// -->\n");
    PutTags("</SCRIPT>\n</HEAD>\n<BODY>\n");
    PutResource(16);
  }

  // A call of the rollover in an attribute: a script string inside an HTML attribute value.
  static std::string Call(std::string const& name, std::string const& state) {
    // Script escaping goes inside attribute escaping, because a browser decodes the attribute
    // first and only then parses the script. The other order would break names with quotes.
    return "doMouseOver('" + AttributeText(ConvertToJavaString(name)) + "', '" +
           AttributeText(ConvertToJavaString(state)) + "')";
  }

  void Cell(int16_t row, int16_t col) {
    int16_t const n = d.SliceNumber(row, col);
    SliceData const& s = *d.GetSlice(n);
    // The other cells of a group write nothing; the master's COLSPAN and ROWSPAN cover their
    // places.
    if (!s.IsMaster()) return;
    Rect r{};
    d.GetSliceRect(n, &r);
    int16_t rows = 1, cols = 1;
    d.GetSliceRowsCols(n, &rows, &cols);
    // GetSliceRect includes its last pixel, hence the + 1: a cell from 0 to 39 is 40 wide.
    std::string const w = std::to_string(r.right - r.left + 1), h = std::to_string(r.bottom - r.top + 1);
    std::string cell = "\t\t<TD WIDTH=\"" + w + "\" HEIGHT=\"" + h + "\"";
    if (cols > 1) cell += " COLSPAN=\"" + std::to_string(cols) + "\"";
    if (rows > 1) cell += " ROWSPAN=\"" + std::to_string(rows) + "\"";
    PutTags(cell + ">");
    bool const rollover = s.fileType != kNoImage && d.useJavaScript && s.rollovers > 0;
    bool link = false;
    if (!s.url.empty() || s.rollovers > 0) {
      // The tag stays open so that the mouse attributes can join it. A rollover implies
      // s.rollovers > 0, so they find an open A even without a link.
      PutTags("<A HREF=\"" + (s.url.empty() ? std::string("#") : AttributeText(s.url)) + "\"");
      link = true;
    }
    if (rollover) {
      std::string const name = KeyName(s);
      std::string const normal = Resource(kSliceNameStrings, 4), over = Resource(kSliceNameStrings, 6),
                        down = Resource(kSliceNameStrings, 8);
      PutTags(" onMouseOver=\"return " + Call(name, over) + ";\" onMouseOut=\"" + Call(name, normal) + ";\"");
      // Releasing the button returns to the over image, since the pointer is still on the slice.
      if (s.rollovers > 1)
        PutTags(" onMouseDown=\"" + Call(name, down) + ";\" onMouseUp=\"" + Call(name, over) + ";\"");
      // Keeps a click from following the placeholder "#".
      if (s.url.empty()) PutTags(" onClick=\"return false;\"");
    }
    if (link) Put(">");
    if (s.fileType != kNoImage)
      PutTags("<IMG SRC=\"" + AttributeText(Source(s, 0)) + "\" NAME=\"" + AttributeText(KeyName(s)) +
              "\" WIDTH=\"" + w + "\" HEIGHT=\"" + h + "\" ALT=\"" + AttributeText(s.altText) +
              "\" BORDER=\"0\">");
    if (link) PutTags("</A>");
    PutTags("</TD>\n");
  }

  void Write() {
    Put(Resource(kPageStrings, 1));
    Put(Resource(kPageStrings, capitals ? 2 : 3));
    if (d.useJavaScript) Script();
    PutResource(4);
    PutTags("<TABLE BORDER=\"0\" CELLPADDING=\"0\" CELLSPACING=\"0\" WIDTH=\"" + std::to_string(d.width) +
            "\">\n");
    // A row of zero height sets the column widths, which spanning cells alone would leave open.
    // Its last cell heads the zero-width column whose cells set the row heights.
    PutTags("\t<TR>\n");
    for (int16_t c = 1; c <= d.NbCols(); ++c) {
      std::string const w = std::to_string(d.GetVerticalPoint(c) - d.GetVerticalPoint(int16_t(c - 1)));
      PutTags("\t\t<TD WIDTH=\"" + w + "\" HEIGHT=\"0\"></TD>\n");
    }
    PutTags("\t\t<TD WIDTH=\"0\" HEIGHT=\"0\"></TD>\n\t</TR>\n");
    for (int16_t r = 1; r <= d.NbRows(); ++r) {
      PutTags("\t<TR>\n");
      for (int16_t c = 1; c <= d.NbCols(); ++c) Cell(r, c);
      std::string const h = std::to_string(d.GetHorizontalPoint(r) - d.GetHorizontalPoint(int16_t(r - 1)));
      PutTags("\t\t<TD WIDTH=\"0\" HEIGHT=\"" + h + "\"></TD>\n\t</TR>\n");
    }
    PutTags("</TABLE>\n");
    PutResource(5);
    PutTags("</BODY>\n</HTML>\n");
  }
};

}  // namespace

int32_t ExportHtmlTable(InstanceData const& d, std::string const& html_path) {
  FILE* file = std::fopen(html_path.c_str(), "w");
  if (!file) return kNoFile;
  Page page{d, file, d.upperCaseTags, GetRelativePath(d.imagesFolder, html_path)};
  page.Write();
  // Read before fclose, which ends the stream's life. fclose stands first in the condition so that
  // it runs even after a failed write, and its own result catches errors in the final flush. A
  // partly written file stays on disk.
  bool const written = std::ferror(file) == 0;
  if (std::fclose(file) != 0 || !written) return kNoFile;
  return 0;
}

}  // namespace ImageSlicer
