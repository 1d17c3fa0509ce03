// Colour labels in PostScript: each label's leader line and its text, placed as the document
// window places it, for the document and then each of its image layers. The names come from colour
// sets a user writes, so the text put into "(...) show" has "(", ")" and "\" escaped (and line
// breaks and other control bytes written as octal), so that a name can neither end the string early
// nor carry operators.
#pragma once

#include <functional>
#include <string>
#include <string_view>

class picture;
class canvas;

// The text to put between "(" and ")" of a PostScript string.
std::string annotation_ps_text(std::string_view text);

// Writes one line (without its ending) to the print job.
using AnnotationEmit = std::function<void(const std::string& line)>;
// The width in window pixels of a label's text in the document window's current font.
using AnnotationTextWidth = std::function<short(const char* text)>;

// The lines of `pic`'s labels (the document first sets the gray, line width and font), each
// followed by a carriage return; points in document coordinates. `scale` sizes the text box as
// the printed font does; `other` is passed on to the layers with it.
void print_annotations(canvas* doc, picture* pic, const AnnotationEmit& emit,
                       const AnnotationTextWidth& width, double scale, double other);
