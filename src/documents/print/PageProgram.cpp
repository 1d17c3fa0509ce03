#include "documents/print/PageProgram.h"

#include <string>
#include <vector>

#include "colour/Separation.h"
#include "colour/TessaryCMM.h"
#include "documents/print/IPSWriter.h"
#include "documents/print/InnerPrint.h"
#include "documents/print/PageAnnotations.h"
#include "documents/print/PostScriptSink.h"
#include "documents/print/PrintFragments.h"
#include "documents/print/PrintMarks.h"
#include "documents/print/PrintState.h"
#include "documents/print/ShapesPostScript.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Compositor.h"
#include "resources/ResourceIds.h"

namespace {

// Entries of string list 5 the page program sends.
enum Fragment : short {
  kPrologueImage = 12,
  kPrologueRow = 14,
  kPageRgb = 15,
  kPageGrey = 16,
  kPrologueRead = 17,
  kPrologueDraw = 20,
  kImagePlace = 21,
  kImageStart = 22,
  kAnnotationsStart = 23,
  kBlockEnd = 24,
  kAnnotationsEnd = 39,
  kPrologueSamples = 42,
  kPageStart = 64,
  kSpaceGrey = 65,
  kSpaceCmyk = 66,
  kSpaceRgb = 67,
};

constexpr short kEndOfPageList = 31;
constexpr short kEndOfPageIndex = 3;

// The entry filled in, when its conversions take `kinds` (an edited or damaged string table that
// asks for other arguments sends nothing rather than reading arguments that are not there).
template <class... Args>
void send_fragment(IPSWriter* writer, short index, char const* kinds, Args... args) {
  std::string const pattern = print_fragment(index);
  if (pattern.empty() || !post_string_takes(pattern.c_str(), kinds)) return;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
  std::string const text = format_fragment(pattern.c_str(), args...);
#pragma GCC diagnostic pop
  sendstring(writer, text.c_str());
}

void send_fragment(IPSWriter* writer, short index) { send_fragment(writer, index, ""); }

bool cmyk_samples() { return separation_hooks().printing_pcp != nullptr; }

// One composited row converted to the page's samples, into `out`; the count of bytes.
long convert_row(std::uint32_t* row, short width, short plate, std::vector<unsigned char>& scratch,
                 unsigned char*& out) {
  out = reinterpret_cast<unsigned char*>(row);
  if (plate >= 0) {
    colorconvertcomponent(row, out, width, plate);
    invertbuf(out, width);
    return width;
  }
  if (plate == -2) {
    luminance_extract(row, width);
    return width;
  }
  SeparationHooks const& hooks = separation_hooks();
  if (hooks.printing_pcp || hooks.printing_pcp_rgb) {
    scratch.resize(std::size_t(width) * 4 * 2);
    unsigned char* in = scratch.data();
    unsigned char* converted = in + std::size_t(width) * 4;
    profile_order(row, in, width);
    if (hooks.printing_pcp && hooks.printing_pcp->ConvertRGBtoCMYK(in, converted, width)) {
      out = converted;
      return long(width) * 4;
    }
    if (!hooks.printing_pcp && hooks.printing_pcp_rgb->ConvertRGBtoRGB(in, converted, width)) {
      out = converted;
      return long(width) * 3;
    }
    // A row the profile refuses still goes out in the four samples the prologue announced, as
    // the plain complements of red, green and blue, so that the page keeps its picture.
    if (hooks.printing_pcp) {
      for (short i = 0; i < width; ++i) {
        converted[4 * i] = static_cast<unsigned char>(255 - in[4 * i + 1]);
        converted[4 * i + 1] = static_cast<unsigned char>(255 - in[4 * i + 2]);
        converted[4 * i + 2] = static_cast<unsigned char>(255 - in[4 * i + 3]);
        converted[4 * i + 3] = 0;
      }
      out = converted;
      return long(width) * 4;
    }
  }
  convert4to3(row, out, width);
  return long(width) * 3;
}

void send_prologue(IPSWriter* writer, PostScriptPage const& page) {
  PageLayout const& l = *page.layout;
  if (page.shape_layer) send_postscript_TEXT_resource(writer, resources::kTextShapeProcedures);
  send_fragment(writer, kPrologueImage, "ddf", int(l.image_width), int(l.image_height), l.x_scale);
  send_fragment(writer, kPrologueSamples, "d", page_samples_per_pixel(page.plate));
  send_fragment(writer, kPrologueRow);
  send_fragment(writer, kPrologueRead);
  if (page.plate == -1) send_fragment(writer, cmyk_samples() ? kSpaceCmyk : kSpaceRgb);
  else send_fragment(writer, kSpaceGrey);
  send_fragment(writer, kPrologueDraw);
}

// The rows top to bottom; false when the session failed or the user cancelled.
bool send_rows(IPSWriter* writer, PostScriptPage const& page, std::uint32_t* row) {
  PrintingState& s = printing_state();
  PageLayout const& l = *page.layout;
  std::vector<unsigned char> scratch;
  composite_start();
  for (short v = 0; v < l.image_height; ++v) {
    pb_get_composited(page.doc, v, 0, l.image_width, row, true);
    unsigned char* samples = nullptr;
    long const count = convert_row(row, l.image_width, page.plate, scratch, samples);
    sendhexdata(writer, samples, count);
    int const error = s.session ? s.session->error : 0;
    if (host_test_abort()) s.aborted = true;
    if (error != 0 || s.aborted) return false;
    if (host_progress_fraction(float(v) / float(l.image_height))) {
      s.aborted = true;
      return false;
    }
  }
  return true;
}

}  // namespace

void profile_order(std::uint32_t const* pixels, unsigned char* out, short count) {
  for (short i = 0; i < count; ++i) {
    out[4 * i] = 0;
    out[4 * i + 1] = static_cast<unsigned char>(pixels[i] >> 16);
    out[4 * i + 2] = static_cast<unsigned char>(pixels[i] >> 8);
    out[4 * i + 3] = static_cast<unsigned char>(pixels[i]);
  }
}

void convert4to3(std::uint32_t const* pixels, unsigned char* out, short count) {
  // Pixel i is read before bytes 3i to 3i + 2, which lie at or below it, are written.
  for (short i = 0; i < count; ++i) {
    std::uint32_t const p = pixels[i];
    out[3 * i] = static_cast<unsigned char>(p >> 16);
    out[3 * i + 1] = static_cast<unsigned char>(p >> 8);
    out[3 * i + 2] = static_cast<unsigned char>(p);
  }
}

void luminance_extract(std::uint32_t* pixels, short count) {
  auto* out = reinterpret_cast<unsigned char*>(pixels);
  for (short i = 0; i < count; ++i) {
    std::uint32_t const p = pixels[i];
    unsigned const red = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF, blue = p & 0xFF;
    out[i] = static_cast<unsigned char>((30 * red + 59 * green + 11 * blue) / 100);
  }
}

void invertbuf(unsigned char* bytes, short count) {
  for (short i = 0; i < count; ++i) bytes[i] = static_cast<unsigned char>(255 - bytes[i]);
}

int page_samples_per_pixel(short plate) {
  if (plate != -1) return 1;
  return cmyk_samples() ? 4 : 3;
}

bool write_postscript_page(IPSWriter* writer, PostScriptPage const& page, std::uint32_t* row) {
  PageLayout const& l = *page.layout;
  writer->StartPageHeader(l.max_width, l.max_height);
  if (writer->FormingPrologue()) send_prologue(writer, page);
  writer->EndPageHeader();

  // The layout places the image's top left corner y offset below the page's top (the marks go
  // under it); the page frame's y grows upwards from the page's bottom, where the image, the
  // shape layer and the annotations are placed by the image's bottom edge.
  int const y_from_bottom = l.max_height - l.y_offset - l.printed_height;
  send_fragment(writer, kPageStart, "d", int(l.max_height));
  send_fragment(writer, page.plate == -1 ? kPageRgb : kPageGrey);
  send_fragment(writer, kImagePlace, "dd", int(l.x_offset), y_from_bottom);
  send_fragment(writer, kImageStart);
  if (!send_rows(writer, page, row)) return false;
  send_fragment(writer, kBlockEnd);

  if (page.shape_layer)
    print_shape_layer(writer, page.doc, float(l.x_scale), float(l.y_scale), l.x_offset, short(y_from_bottom),
                      page.plate);

  TKVStringUTF8 end_of_page;
  GetIndexString(end_of_page, kEndOfPageList, kEndOfPageIndex);
  std::string const text = end_of_page.ToUTF8();
  if (!text.empty() && !(text.front() == '~' && text.back() == '~')) sendstring(writer, text.c_str());

  if (page.annotations) {
    double const x_origin = l.x_offset, y_origin = y_from_bottom;
    send_fragment(writer, kAnnotationsStart, "dff", int(l.max_height), x_origin, y_origin);
    print_page_annotations(writer, page.doc, l.x_scale, l.y_scale);
    send_fragment(writer, kAnnotationsEnd, "ffd", x_origin, y_origin, int(l.max_height));
    send_fragment(writer, kBlockEnd);
  }

  if (page.plate >= 0) {
    PrintBox const paper{double(l.page.top), double(l.page.left), double(l.page.bottom),
                         double(l.page.right)};
    PrintBox const image{double(l.y_offset), double(l.x_offset), double(l.y_offset + l.printed_height),
                         double(l.x_offset + l.printed_width)};
    print_separation_marks(writer, page.plate, paper, image, l.hres, l.vres, sendstring);
  }

  send_fragment(writer, kBlockEnd);
  writer->EndPage();
  return true;
}
