// The faces pages are drawn in: the DejaVu files the program ships with, read through FreeType
// directly (no font configuration service), kept for the rest of the run.
#pragma once

#include <cairo.h>

#include <string>

namespace honeyglaze {

// The nearest face for a CSS family ("serif", "monospace", anything else sans-serif); null when
// the font files are missing.
cairo_font_face_t* PageFontFace(const std::string& family, bool bold, bool italic);

}  // namespace honeyglaze
