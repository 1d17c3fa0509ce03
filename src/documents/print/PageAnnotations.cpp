/*
 * Connects the document's annotations to the shared annotation printer, with hooks deciding
 * visibility and text width and each finished line leaving through sendstring.
 */
#include "documents/print/PageAnnotations.h"

#include "colour/AnnotationPrint.h"
#include "documents/DocumentsHooks.h"
#include "documents/print/PostScriptSink.h"
#include "picture/model/Canvas.h"

bool page_annotations_shown() {
  auto const shown = documents_hooks().annotations_shown;
  return !shown || shown();
}

void print_page_annotations(IPSWriter* writer, canvas* doc, double xScale, double yScale) {
  if (!doc) return;
  auto const width = documents_hooks().annotation_text_width;
  // Stays an empty function when no width hook is installed, and is passed on like that.
  AnnotationTextWidth measure;
  if (width) measure = [width](const char* text) { return width(text); };
  print_annotations(
      doc, doc, [writer](const std::string& line) { sendstring(writer, line.c_str()); }, measure, xScale,
      yScale);
}
