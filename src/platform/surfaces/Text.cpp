#include "platform/surfaces/Text.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// cairo refuses invalid UTF-8 and draws nothing; show such bytes as U+FFFD.
std::string validUtf8(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    bool ok = len > 0 && i + len <= s.size();
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; ok && k < len; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + k]);
      ok = isContinuation(cc);
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are invalid too.
    static constexpr char32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (ok && (cp < kMinimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (ok) {
      out.append(s, i, len);
      i += len;
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out;
}

}  // namespace

void setSourceArgb(cairo_t* cr, std::uint32_t c) {
  cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                        (c >> 24) / 255.0);
}

double textWidth(const std::string& utf8, const FontSpec& spec) {
  if (utf8.empty()) return 0;
  cairo_text_extents_t e;
  cairo_scaled_font_text_extents(uiScaledFont(spec), validUtf8(utf8).c_str(), &e);
  return e.x_advance;
}

std::string truncateEnd(const std::string& utf8, double width, const FontSpec& spec) {
  if (textWidth(utf8, spec) <= width) return utf8;
  static const std::string kEllipsis = "\u2026";
  std::size_t end = utf8.size();
  while (end > 0) {
    end = previousCharBoundary(utf8, end);
    std::string cut = utf8.substr(0, end) + kEllipsis;
    if (textWidth(cut, spec) <= width) return cut;
  }
  return kEllipsis;
}

void drawText(cairo_t* cr, const std::string& utf8, double x, double baseline, const FontSpec& spec,
              std::uint32_t straightArgb) {
  if (utf8.empty()) return;
  cairo_save(cr);
  setUiFont(cr, spec);
  setSourceArgb(cr, straightArgb);
  cairo_move_to(cr, x, baseline);
  cairo_show_text(cr, validUtf8(utf8).c_str());
  cairo_new_path(cr);  // show_text leaves a current point that the next path would start from
  cairo_restore(cr);
}

std::size_t previousCharBoundary(const std::string& s, std::size_t offset) {
  if (offset == 0) return 0;
  offset = std::min(offset, s.size()) - 1;
  while (offset > 0 && isContinuation(static_cast<unsigned char>(s[offset]))) --offset;
  return offset;
}

std::size_t nextCharBoundary(const std::string& s, std::size_t offset) {
  if (offset >= s.size()) return s.size();
  ++offset;
  while (offset < s.size() && isContinuation(static_cast<unsigned char>(s[offset]))) ++offset;
  return offset;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

namespace {

// Appends the lines of one paragraph (no hard breaks in it) until `lines` holds
// `maxLines`. Each character is measured once, as it is reached: a line's width
// is the sum of its characters' advances, which is how the font lays them out.
void wrapParagraph(const std::string& para, double width, const FontSpec& spec, std::size_t maxLines,
                   std::vector<std::string>& lines) {
  if (para.empty()) {
    lines.emplace_back();
    return;
  }
  const std::size_t n = para.size();
  std::size_t start = 0;
  while (start < n && lines.size() < maxLines) {
    double lineWidth = 0;
    std::size_t lastWordEnd = std::string::npos;  // where the last whole word on the line ends
    std::size_t at = start;
    while (at < n) {
      const std::size_t next = nextCharBoundary(para, at);
      const double advance = textWidth(para.substr(at, next - at), spec);
      if (lineWidth + advance > width) break;
      lineWidth += advance;
      at = next;
      if (para[at - 1] != ' ' && (at == n || para[at] == ' ')) lastWordEnd = at;
    }
    if (at == n) {  // the rest fits, spaces and all
      lines.push_back(para.substr(start));
      return;
    }
    std::size_t end = lastWordEnd;
    if (end == std::string::npos) {
      // A word alone wider than the line: cut it between characters, at least one.
      while (start < at && para[start] == ' ') ++start;
      end = at > start ? at : nextCharBoundary(para, start);
    }
    lines.push_back(para.substr(start, end - start));
    // The spaces at a break go with it.
    start = end;
    while (start < n && para[start] == ' ') ++start;
  }
}

}  // namespace

std::vector<std::string> wrapText(const std::string& utf8, double width, const FontSpec& spec,
                                  std::size_t maxLines) {
  std::vector<std::string> lines;
  // Hard breaks first: "\r\n", "\r" and "\n" each end a paragraph.
  std::size_t begin = 0;
  while (lines.size() < maxLines) {
    std::size_t end = begin;
    while (end < utf8.size() && utf8[end] != '\r' && utf8[end] != '\n') ++end;
    wrapParagraph(utf8.substr(begin, end - begin), width, spec, maxLines, lines);
    if (end == utf8.size()) break;
    begin = end + (utf8[end] == '\r' && end + 1 < utf8.size() && utf8[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

void drawTextBox(cairo_t* cr, const std::string& utf8, Rect box, const FontSpec& spec,
                 std::uint32_t straightArgb, TextAlign align) {
  const FontMetrics m = fontMetrics(spec);
  cairo_save(cr);
  cairo_rectangle(cr, box.x, box.y, box.width, box.height);
  cairo_clip(cr);
  double baseline = box.y + std::ceil(m.ascent);
  const double lineHeight = std::ceil(m.lineHeight);
  // Every line after the first must fit whole; the first shows even when
  // clipped. Text past the box's last line is not even wrapped.
  std::size_t maxLines = 1;
  while (lineHeight > 0 && baseline + maxLines * lineHeight + m.descent <= box.y + box.height + 0.5)
    ++maxLines;
  for (const std::string& line : wrapText(utf8, box.width, spec, maxLines)) {
    double x = box.x;
    if (align != TextAlign::Left) {
      const double slack = box.width - textWidth(line, spec);
      x += align == TextAlign::Center ? std::floor(slack / 2) : slack;
    }
    drawText(cr, line, x, baseline, spec, straightArgb);
    baseline += lineHeight;
  }
  cairo_restore(cr);
}

std::size_t offsetAtX(const std::string& utf8, double x, const FontSpec& spec) {
  std::size_t offset = 0;
  double before = 0;
  while (offset < utf8.size()) {
    const std::size_t next = nextCharBoundary(utf8, offset);
    const double after = textWidth(utf8.substr(0, next), spec);
    if (x < (before + after) / 2) return offset;
    before = after;
    offset = next;
  }
  return offset;
}

}  // namespace platform
