/*
 * Prints a picture's labels as PostScript through the `emit` callback, each as a leader line
 * followed by its text. print_annotations starts with the document, writes the graphics settings
 * once, then calls itself for the member layers that are real pictures, while annotation_ps_text
 * prepares each label's text.
 */
#include "colour/AnnotationPrint.h"

#include <cmath>
#include <cstdio>

#include "colour/ColourAnnotations.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/Picture.h"

std::string annotation_ps_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '(' || c == ')' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      // Holds the backslash, three digits and the terminator: a line feed becomes \012. Three
      // fixed digits keep a digit that follows in the text out of the code.
      char octal[5];
      std::snprintf(octal, sizeof octal, "\\%03o", byte);
      out += octal;
    } else {
      out += c;
    }
  }
  return out;
}

void print_annotations(canvas* doc, picture* pic, const AnnotationEmit& emit,
                       const AnnotationTextWidth& width, double scale, double other) {
  if (!doc || !pic || !emit) return;
  const auto line = [&emit](const char* format, auto... values) {
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    emit(std::string(text) + '\r');
  };
  const bool is_document = static_cast<picture*>(doc) == pic;
  if (is_document) {
    emit("0 setgray\r");
    emit("0.5 setlinewidth\r");
    emit("currentfont 0.75 fact div scalefont setfont\r");
  }
  // Layer labels are relative to their layer: src.h 20 under a left of 100 prints at 120.
  const short dh = is_document ? 0 : pic->bounds.left, dv = is_document ? 0 : pic->bounds.top;
  for (queue* q = pic->annotations.next; q && q != &pic->annotations; q = q->next) {
    const auto& a = *static_cast<annotation_record*>(q);
    const Point src{short(a.src.v + dv), short(a.src.h + dh)},
        dest{short(a.dest.v + dv), short(a.dest.h + dh)};
    line("newpath %d %d moveto", src.h, src.v);
    line("%d %d lineto stroke", dest.h, dest.v);
    const double window_width = width ? width(a.text) : 0;
    // A width of 50 at scale 2 gives 50 * 3 / 2 * 0.67 = 50.25, so 50.
    const auto w = short(std::floor(window_width * 3.0 / (scale > 0 ? scale : 1.0) * 0.67));
    const Rect box = compute_annotation_text_rect(src, dest, w);
    line("%d %d moveto", box.left + 2, box.top + 9);
    const std::string text = annotation_ps_text(a.text);
    // The flip is meant for the text alone; grestore undoes it before the next label.
    line("gsave %d %d translate 1 -1 scale (%s) show grestore", box.left + 2, box.top + 9, text.c_str());
  }
  if (!is_document) return;
  for (queue* q = pic->members.next; q && q != &pic->members; q = q->next) {
    auto* item = static_cast<cruiser*>(q);
    if (!kind_of(item).real_picture) continue;
    if (auto* l = dynamic_cast<picture*>(item)) print_annotations(doc, l, emit, width, scale, other);
  }
}
