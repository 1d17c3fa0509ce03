/*
 * Draws the Info card's fields and holds the two display modes and the page source that the
 * drawing reads. Registration ties drawing functions to procedure slots; when called, they find
 * the object's window, make it the current port and build their output from the current document,
 * tool, pointer or colour. The mode setters store the new value, then update the menu categories
 * and the field's own category. For the layout preview, GetLayoutParams asks the page source for a
 * page and info_layout scales it into the field.
 */
#include "app/windows/InfoPalette.h"
#include "app/windows/InfoPrintPage.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "app/commands/CommandsMenuState.h"
#include "app/core/Prefs.h"
#include "app/dialogs/NumericFields.h"
#include "colour/CurrentColors.h"
#include "framework/IndexString.h"
#include "palettes/ControlProcedures.h"
#include "palettes/PaletteObj.h"
#include "palettes/PaletteRecords.h"
#include "palettes/UpdateTable.h"
#include "palettes/layers/InfoReadout.h"
#include "palettes/layers/Thumbnails.h"
#include "palettes/windows/PaletteTheme.h"
#include "palettes/windows/ThemeText.h"
#include "picture/display/Pixmap.h"
#include "picture/hooks/ToolTrackingHooks.h"
#include "picture/model/Canvas.h"
#include "platform/surfaces/CurrentPort.h"
#include "platform/surfaces/Font.h"

namespace {

using palettes::palette_obj;

// Both constants are 1 but belong to different scales: this one is compared with the units
// preference, the next with the document's resolution_unit.
constexpr short kPixelUnits = 1;
constexpr short kInchUnit = 1;
// Grey that fills the field when there is no document, and also the paper behind the image in the
// layout preview.
constexpr std::uint32_t kNoDocument = 0xAAAAAA;
// The menu update categories that check the card menu's items.
constexpr short kRGBModeCategory = 121, kPreviewModeCategory = 124;

// State shared by the setters and the drawing code. While page is null, the layout preview has no
// paper to draw.
struct InfoModes {
  short rgb = 0;
  short preview = 0;
  InfoPrintPageSource page = nullptr;
};
InfoModes& modes() {
  static InfoModes m;
  return m;
}

short current_tool() {
  // The hook may be unset; the tool then counts as 0, which is in none of the tool lists here.
  auto current = tool_tracking_hooks().current_tool;
  return current ? current() : 0;
}
bool tool_in(std::initializer_list<short> tools) {
  const short tool = current_tool();
  return std::find(tools.begin(), tools.end(), tool) != tools.end();
}
// The rectangle fields show their values under the tools that draw a rectangle.
bool rectangle_tool() { return tool_in({2, 3, 4, 7, 8, 11, 12}); }

// Entry `index` of a string list, length-prefixed.
struct PString {
  // A length byte and up to 255 characters. Zeroing makes the text read as length 0 if the lookup
  // writes nothing.
  unsigned char text[256] = {};
  PString(short list, short index) { GetIndexString(text, list, index); }
  const unsigned char* get() const { return text; }
  std::string str() const { return std::string(reinterpret_cast<const char*>(text + 1), text[0]); }
};
std::string entry(short list, short index) { return PString(list, index).str(); }

// The theme label font's measures: a line is the height of "W" less 2, a label the width of "W".
struct Measures {
  short line = 0;
  short label = 0;
};
// With an ascent plus descent of 12.3, the line height is 13 + 4 - 2 = 15 pixels.
Measures measures() {
  const platform::FontSpec font = palettes::theme_font(palettes::kThemeLabelFont);
  const platform::FontMetrics m = platform::fontMetrics(font);
  cairo_text_extents_t w;
  cairo_scaled_font_text_extents(platform::uiScaledFont(font), "W", &w);
  // The text's height counts its leading, two pixels above and below the glyphs.
  return {short(std::ceil(m.ascent + m.descent) + 4 - 2), short(std::ceil(w.x_advance))};
}

// The number's padding gone and its decimal point localised.
std::string clean_number(char* text) {
  // Both calls work in the caller's buffer, so it must be writable, and a caller may ignore the
  // returned copy.
  remove_blanks(text);
  fix_decimal(text);
  return text;
}

// The first line of a block of `lines` lines of height `h`, centred in `r` when it is higher.
short block_top(const Rect& r, short h, int lines) {
  // With 40 pixels of room and two lines of 15, the block starts 5 below the top. A block that
  // does not fit starts at the top and runs past the bottom.
  const int room = r.bottom - r.top;
  return room > lines * h ? short(r.top + (room - lines * h) / 2) : r.top;
}
Rect line_at(const Rect& r, short top, short h) { return Rect{top, r.left, short(top + h), r.right}; }

// A field of two number lines: labels `first` and `first + 1` of the label list.
bool draw_two_lines(palette_obj* o, short first, int a, int b, bool show) {
  // False means a null object only; an object without a window counts as handled, with nothing
  // drawn.
  if (!o) return false;
  platform::Window* const shown_in = palettes::window_of(o);
  if (!shown_in) return true;
  // DrawField draws into the current port, so the object's window has to be set before the first
  // line.
  platform::CurrentPortScope port(shown_in);
  const Measures m = measures();
  const Rect& r = o->rect;
  const short top = block_top(r, m.line, 2);
  DrawField(PString(kInfoLabelStrings, first).get(), a, line_at(r, top, m.line), m.label, show);
  DrawField(PString(kInfoLabelStrings, short(first + 1)).get(), b, line_at(r, short(top + m.line), m.line),
            m.label, show);
  return true;
}

// A field of three text lines: labels `first` to `first + 2`.
bool draw_three_lines(palette_obj* o, short first, const std::array<std::string, 3>& values) {
  if (!o) return false;
  platform::Window* const shown_in = palettes::window_of(o);
  if (!shown_in) return true;
  platform::CurrentPortScope port(shown_in);
  const Measures m = measures();
  const Rect& r = o->rect;
  const short top = block_top(r, m.line, 3);
  for (int i = 0; i < 3; ++i)
    DrawField(PString(kInfoLabelStrings, short(first + i)).get(), values[std::size_t(i)].c_str(),
              line_at(r, short(top + i * m.line), m.line), m.label, true);
  return true;
}

// The colour that colour_state points to takes precedence; the foreground colour serves when that
// pointer is null.
std::uint32_t current_rgb() {
  return colour_state.cur_rgb_color ? *colour_state.cur_rgb_color : fore_rgb_color;
}
std::uint32_t current_hsv() {
  return colour_state.cur_hsv_color ? *colour_state.cur_hsv_color : fore_hsv_color;
}

bool InfoPalDrawXY(palette_obj* o) {
  const Point p = palettes::InfoPal_GetMousePt();
  // Under tool 23 the labels stay and only the numbers are hidden.
  return draw_two_lines(o, 2, p.h, p.v, current_tool() != 23);
}
bool InfoPalDrawWH(palette_obj* o) {
  const Rect s = palettes::InfoPal_GetSelRect();
  // Width is on the first line here, while the two corner fields below put the vertical coordinate
  // first.
  return draw_two_lines(o, 4, s.right - s.left, s.bottom - s.top, rectangle_tool());
}
bool InfoPalDrawTL(palette_obj* o) {
  const Rect s = palettes::InfoPal_GetSelRect();
  return draw_two_lines(o, 6, s.top, s.left, rectangle_tool());
}
bool InfoPalDrawBR(palette_obj* o) {
  const Rect s = palettes::InfoPal_GetSelRect();
  return draw_two_lines(o, 8, s.bottom, s.right, rectangle_tool());
}
bool InfoPalDrawHSV(palette_obj* o) { return draw_three_lines(o, 13, info_hsv_values(current_hsv())); }
bool InfoPalDrawRGB(palette_obj* o) {
  const std::uint32_t rgb = current_rgb();
  std::array<std::string, 3> values;
  for (int i = 0; i < 3; ++i) {
    char text[16];
    // The shift runs 16, 8, 0, so 0x336699 gives 51, 102 and 153. The 16-byte buffer matches the
    // size FormatRGBValue writes to.
    FormatRGBValue(text, short(rgb >> (16 - 8 * i) & 0xFF));
    values[std::size_t(i)] = text;
  }
  return draw_three_lines(o, 10, values);
}
// One rectangle of the card serves two fields: hue, saturation and value under the colour tool,
// the top left corner under the others. The procedure below does the same for red, green and blue
// and the bottom right corner.
bool InfoPalDrawTL_HSV(palette_obj* o) {
  return current_tool() == palettes::kInfoColourTool ? InfoPalDrawHSV(o) : InfoPalDrawTL(o);
}
bool InfoPalDrawBR_RGB(palette_obj* o) {
  return current_tool() == palettes::kInfoColourTool ? InfoPalDrawRGB(o) : InfoPalDrawBR(o);
}

bool InfoPalDrawDimensions(palette_obj* o) {
  if (!o) return false;
  platform::Window* const shown_in = palettes::window_of(o);
  canvas* doc = canvas::main_buffer;
  // Without a document there is nothing to measure, and the field gets no text at all.
  if (!shown_in || !doc) return true;
  platform::CurrentPortScope port(shown_in);
  const Measures m = measures();
  const Rect& r = o->rect;
  const auto lines = info_dimension_lines(doc->height, doc->width, doc->resolution,
                                          doc->resolution_unit == kInchUnit, short(prefs.units));
  for (int i = 0; i < 8; ++i) {
    // An empty line is skipped but keeps its row, so the labels stay at the same height whether or
    // not the units are pixels.
    if (lines[std::size_t(i)].empty()) continue;
    const Rect line = line_at(r, short(r.top + i * m.line), m.line);
    const std::string& s = lines[std::size_t(i)];
    unsigned char text[256];
    // The length has to fit in one byte, so a longer text is cut to 255 characters.
    text[0] = static_cast<unsigned char>(std::min<std::size_t>(s.size(), 255));
    std::memcpy(text + 1, s.data(), text[0]);
    palettes::DrawQDText(text, line, palettes::kThemeLabelFont, palettes::kJustLeft, 0UL);
  }
  return true;
}

// Copies the part `from` of a thumbnail into `to` of the window, scaled.
void copy_thumbnail(platform::Window& window, const PixelMap& thumb, double scale, const Rect& to,
                    double originH, double originV) {
  // The pixels are packed at four bytes each, so cairo's row length must be the same. The test
  // also stops a width cairo rejects, for which the stride is -1.
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, thumb.width);
  if (stride != thumb.width * 4 || to.right <= to.left || to.bottom <= to.top) return;
  // The surface borrows the thumbnail's pixels without copying them, so it must not outlive this
  // call. It serves only as a source, which is why casting away const is acceptable.
  cairo_surface_t* image = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(thumb.pixels.data())), CAIRO_FORMAT_RGB24,
      thumb.width, thumb.height, stride);
  {
    // The block ends the port's lifetime before the surface is released.
    palettes::PalettePort cr(window);
    // The clip is set before the transform and so stays in window pixels. Translating before
    // scaling keeps the origin in window pixels too.
    cairo_rectangle(cr, to.left, to.top, to.right - to.left, to.bottom - to.top);
    cairo_clip(cr);
    cairo_translate(cr, originH, originV);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
  }
  cairo_surface_destroy(image);
}

const PixelMap* document_thumbnail(canvas* doc, int size) {
  palettes::CThumbnailCache* cache = palettes::thumbnail_cache(doc);
  // The size is capped before it is narrowed to short. The result is null without a cache or with
  // a size of 0 or less, so callers test it before use.
  return cache && size > 0 ? cache->Get(doc, short(std::min(size, 32767))) : nullptr;
}

bool InfoPalDrawPreview(palette_obj* o) {
  if (!o) return false;
  platform::Window* const shown_in = palettes::window_of(o);
  if (!shown_in) return true;
  platform::CurrentPortScope port(shown_in);
  platform::Window& window = *shown_in;
  const Rect field = o->rect;
  canvas* doc = canvas::main_buffer;
  palettes::PalettePort cr(window);
  if (!doc) {
    palettes::fill_rect(cr, field, kNoDocument);
    palettes::frame_rect(cr, field, 0x000000);
    return true;
  }
  const short fh = short(field.bottom - field.top), fw = short(field.right - field.left);
  // Mode 0 fits the whole image in the field; other modes go on to the printed page.
  if (modes().preview == 0) {
    const PixelMap* thumb = document_thumbnail(doc, std::max(fw, fh));
    Rect drawn = field;
    if (thumb && thumb->width > 0 && thumb->height > 0) {
      // The smaller ratio decides the fit. For a field 100 wide and 50 high and a thumbnail of 200
      // by 50, the ratios are 1 for height and 0.5 for width, so the image becomes 25 high and
      // starts 12 below the field's top.
      const double hr = double(fh) / thumb->height, wr = double(fw) / thumb->width;
      if (hr > wr) {
        const short h = short(std::min<double>(fh, wr * thumb->height + 0.5));
        drawn.top = short(field.top + (fh - h) / 2);
        drawn.bottom = short(drawn.top + h);
      } else {
        const short w = short(std::min<double>(fw, hr * thumb->width + 0.5));
        drawn.left = short(field.left + (fw - w) / 2);
        drawn.right = short(drawn.left + w);
      }
      // The scale comes from the width after rounding, so the image spans the rectangle that is
      // framed below.
      copy_thumbnail(window, *thumb, double(drawn.right - drawn.left) / thumb->width, drawn, drawn.left,
                     drawn.top);
    } else {
      palettes::fill_rect(cr, field, 0xFFFFFF);
    }
    palettes::frame_rect(cr, drawn, 0x000000);
    return true;
  }
  Rect paper, image;
  // Without a page both rectangles come back empty, the visible part is empty too, and the
  // function returns before it asks for a thumbnail.
  GetLayoutParams(o, paper, image);
  // The paper centred in the field, the image moved with it and cut to the paper.
  const short dh = short(field.left + (fw - (paper.right - paper.left)) / 2 - paper.left);
  // With a field top of 10, a field height of 100 and a paper 60 high starting at 0, the offset is
  // 10 + 20 - 0 = 30.
  const short dv = short(field.top + (fh - (paper.bottom - paper.top)) / 2 - paper.top);
  auto move = [&](Rect& r) {
    r = Rect{short(r.top + dv), short(r.left + dh), short(r.bottom + dv), short(r.right + dh)};
  };
  move(paper);
  move(image);
  // An image larger than the paper reaches past its edges; only the overlap is drawn.
  const Rect visible{std::max(image.top, paper.top), std::max(image.left, paper.left),
                     std::min(image.bottom, paper.bottom), std::min(image.right, paper.right)};
  palettes::fill_rect(cr, paper, kNoDocument);
  palettes::frame_rect(cr, paper, 0x000000);
  if (visible.right <= visible.left || visible.bottom <= visible.top) return true;
  // Size and origin are those of the uncut image, and only the clip uses the visible part. Taking
  // them from the visible part would shrink a cut image instead of cropping it.
  const int iw = image.right - image.left, ih = image.bottom - image.top;
  const PixelMap* thumb = document_thumbnail(doc, std::max(iw, ih));
  if (thumb && thumb->width > 0 && thumb->height > 0)
    copy_thumbnail(window, *thumb, double(iw) / thumb->width, visible, image.left, image.top);
  else palettes::fill_rect(cr, visible, 0xFFFFFF);
  palettes::frame_rect(cr, visible, 0x000000);
  return true;
}

// Adapts a drawing function to the signature of a procedure slot. As a template argument, Draw
// yields a separate plain function for each field, and its result is dropped.
template <bool (*Draw)(palette_obj*)>
void draw_proc(palette_obj* o, Rect*) {
  Draw(o);
}

}  // namespace

void InfoPalSetRGBMode(short mode) {
  if (mode == modes().rgb) return;
  // The mode is stored before the updates go out, so drawing they cause reads the new value.
  modes().rgb = mode;
  // Categories 121 to 123 stand for modes 0 to 2; mode 2 sends 0, 0, 1, which leaves one item
  // checked.
  for (short m = 0; m < 3; ++m) update_menu_category(short(kRGBModeCategory + m), m == mode ? 1 : 0);
  palettes::update_void_dispatcher(palettes::kInfoBRCategory, true);
}
short InfoPal_GetRGBMode() { return modes().rgb; }

void InfoPal_SetPreviewMode(short mode) {
  // Unlike the colour mode, setting the mode in force updates the menu and the field again. A
  // value other than 0 counts as the layout preview.
  modes().preview = mode;
  update_menu_category(kPreviewModeCategory, mode == 0 ? 1 : 0);
  update_menu_category(short(kPreviewModeCategory + 1), mode != 0 ? 1 : 0);
  palettes::update_void_dispatcher(palettes::kInfoPreviewCategory, true);
}
short InfoPal_GetPreviewMode() { return modes().preview; }

void DrawField(const unsigned char* label, const char* value, Rect const& r, short labelWidth,
               bool showValue) {
  if (!label) return;
  // The text boxes sit 2 pixels above the line's rectangle. With left 20 and a label width of 10,
  // the label spans 20 to 31, the separator 32 to 37, and the value starts at 38.
  const short top = short(r.top - 2), bottom = short(r.bottom - 2), left = r.left;
  using palettes::DrawQDText;
  DrawQDText(label, Rect{top, left, bottom, short(left + labelWidth + 1)}, palettes::kThemeLabelFont,
             palettes::kJustLeft, 0UL);
  DrawQDText(PString(kInfoLabelStrings, 1).get(),
             Rect{top, short(left + labelWidth + 2), bottom, short(left + labelWidth + 7)},
             palettes::kThemeLabelFont, palettes::kJustLeft, 0UL);
  if (!showValue || !value) return;
  // The drawing call takes a length-prefixed string, so the value is copied behind a length byte
  // and cut at 255 characters.
  unsigned char text[256];
  const std::size_t n = std::min<std::size_t>(std::strlen(value), 255);
  text[0] = static_cast<unsigned char>(n);
  std::memcpy(text + 1, value, n);
  DrawQDText(text, Rect{top, short(left + labelWidth + 8), bottom, r.right}, palettes::kThemeLabelFont,
             palettes::kJustLeft, 0UL);
}

void DrawField(const unsigned char* label, int value, Rect const& r, short labelWidth, bool showValue) {
  canvas* doc = canvas::main_buffer;
  if (!doc || !showValue) {
    // nullptr selects the text overload, since it does not convert to int; this call does not come
    // back here.
    DrawField(label, nullptr, r, labelWidth, false);
    return;
  }
  char text[64];
  const short units = short(prefs.units);
  if (units != kPixelUnits) {
    // The width passed on is held at 1 or more, so a zero width does not reach the conversion.
    std::snprintf(text, sizeof text, "%6.2f",
                  pixels2units(value, units, doc->resolution, std::max<short>(doc->width, 1)));
    clean_number(text);
  } else {
    std::snprintf(text, sizeof text, "%d", value);
  }
  DrawField(label, text, r, labelWidth, true);
}

// The buffer must hold at least 16 bytes. A value of 128 becomes "128", "50%" or "80"; the
// percentage is cut, not rounded, and hexadecimal has no leading zero, so 10 is "A".
void FormatRGBValue(char* text, short value) {
  switch (modes().rgb) {
    case 1:
      std::snprintf(text, 16, "%d%%", value * 100 / 255);
      break;
    case 2:
      std::snprintf(text, 16, "%X", unsigned(value));
      break;
    default:
      std::snprintf(text, 16, "%d", value);
      break;
  }
}

// Entries 0, 3 and 6 are labels, 1 and 2 hold the width, 4 and 5 the height, and 7 the resolution.
// In pixel units 2 and 5 stay empty, because the length is then already in pixels.
std::array<std::string, 8> info_dimension_lines(short height, short width, double resolution, bool perInch,
                                                short units) {
  std::array<std::string, 8> out;
  const std::string pixels = entry(kInfoUnitStrings, 1);
  auto length = [&](short value, std::string& line, std::string& inPixels) {
    char text[64];
    if (units != kPixelUnits) {
      std::snprintf(text, sizeof text, "%6.2f",
                    pixels2units(value, units, resolution, std::max<short>(width, 1)));
      line = clean_number(text) + " " + entry(kInfoUnitStrings, units);
      std::snprintf(text, sizeof text, "(%d %s)", value, pixels.c_str());
      inPixels = text;
    } else {
      std::snprintf(text, sizeof text, "%d", value);
      line = std::string(text) + " " + pixels;
    }
  };
  out[0] = entry(kInfoUnitStrings, 9);
  length(width, out[1], out[2]);
  out[3] = entry(kInfoUnitStrings, 10);
  length(height, out[4], out[5]);
  out[6] = entry(kInfoUnitStrings, 11);
  char text[64];
  // The resolution is stored per inch, so 300 is shown as 118.1 when the document counts per
  // centimetre.
  std::snprintf(text, sizeof text, "%5.1f", perInch ? resolution : resolution / 2.54);
  out[7] = clean_number(text) + " " + entry(kInfoUnitStrings, perInch ? 12 : 13);
  return out;
}

std::array<std::string, 3> info_hsv_values(std::uint32_t hsv) {
  // Hue is divided by 256 and the others by 255: a byte of 255 reads as 99% for hue, where a full
  // turn is the start again, and as 100% for saturation and value.
  const int parts[3] = {int(hsv >> 24 & 0xFF) * 100 / 256, int(hsv >> 16 & 0xFF) * 100 / 255,
                        int(hsv >> 8 & 0xFF) * 100 / 255};
  std::array<std::string, 3> out;
  for (int i = 0; i < 3; ++i) out[std::size_t(i)] = std::to_string(parts[i]) + "%";
  return out;
}

void set_info_print_page_source(InfoPrintPageSource source) { modes().page = source; }

void info_layout(const InfoPrintPage& page, short docHeight, short docWidth, double resolution,
                 const Rect& field, Rect& paper, Rect& image) {
  // Both results are cleared first, so the early returns below leave them empty.
  paper = image = Rect{0, 0, 0, 0};
  const double pageH = page.page.bottom - page.page.top, pageW = page.page.right - page.page.left;
  const double paperH = page.paper.bottom - page.paper.top, paperW = page.paper.right - page.paper.left;
  // These sizes are divisors further down, so anything too small ends here.
  if (pageH < 1 || pageW < 1 || paperH < 1 || paperW < 1 || docHeight <= 0 || docWidth <= 0) return;
  double scale;
  // The scale is inches per document pixel. For a page 720 points high and 540 wide and a document
  // 1000 high and 500 wide, the smaller of 0.01 and 0.015 is used, and the image becomes 720 by
  // 360 points.
  if (page.sizeToFit) scale = std::min(pageH / 72 / docHeight, pageW / 72 / docWidth);
  else if (resolution > 0) scale = 1 / resolution;
  else return;
  const double imageH = std::round(docHeight * scale * 72), imageW = std::round(docWidth * scale * 72);
  // The image centred on the page, in the paper's coordinates.
  const double top = page.page.top + (pageH - imageH) / 2 - page.paper.top;
  const double left = page.page.left + (pageW - imageW) / 2 - page.paper.left;
  // Points to field pixels, with the smaller ratio so that the whole paper fits. A paper 792 high
  // and 612 wide in a field 99 high and 153 wide gives 0.125, and a drawn paper of 99 by 77.
  const double f =
      std::min(double(field.bottom - field.top) / paperH, double(field.right - field.left) / paperW);
  paper = Rect{0, 0, short(std::lround(paperH * f)), short(std::lround(paperW * f))};
  // The coordinates can be negative or pass the paper's edges when the image is larger than the
  // paper; the caller does the cutting.
  image = Rect{short(std::lround(top * f)), short(std::lround(left * f)),
               short(std::lround((top + imageH) * f)), short(std::lround((left + imageW) * f))};
}

void GetLayoutParams(palette_obj* object, Rect& paper, Rect& image) {
  paper = image = Rect{0, 0, 0, 0};
  canvas* doc = canvas::main_buffer;
  if (!object || !doc || !modes().page) return;
  // The source is asked again at each call, so a changed page setup shows at the next drawing. An
  // empty answer leaves both rectangles empty.
  const std::optional<InfoPrintPage> page = modes().page();
  if (!page) return;
  info_layout(*page, doc->height, doc->width, doc->resolution, object->rect, paper, image);
}

void register_info_palette_procedures() {
  using palettes::ProcSlot;
  using palettes::register_control_procedure;
  register_control_procedure<ProcSlot::InfoPalDrawPreview>(draw_proc<InfoPalDrawPreview>);
  register_control_procedure<ProcSlot::InfoPalDrawDimensions>(draw_proc<InfoPalDrawDimensions>);
  register_control_procedure<ProcSlot::InfoPalDrawXY>(draw_proc<InfoPalDrawXY>);
  register_control_procedure<ProcSlot::InfoPalDrawWH>(draw_proc<InfoPalDrawWH>);
  register_control_procedure<ProcSlot::InfoPalDrawTL_HSV>(draw_proc<InfoPalDrawTL_HSV>);
  register_control_procedure<ProcSlot::InfoPalDrawBR_RGB>(draw_proc<InfoPalDrawBR_RGB>);
  // Connects the layout preview to the print settings; before this call GetLayoutParams returns
  // empty rectangles.
  set_info_print_page_source(info_print_page);
}
