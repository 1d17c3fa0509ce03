// Colour labels as the colour subsystem makes them: named after the nearest entry of the current
// colour set (an asterisk marks a name that is not an exact match), and their script token 87,
// "annotation source x X y Y dest x X y Y" in document coordinates.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"
#include "scripting/tokens/ScriptHandler.h"

class canvas;
class picture;
struct annotation_record;

constexpr std::uint16_t kTokenAnnotation = 87;

// Names the label after `colour`: the colour set's nearest name cut to 31 characters, with an
// asterisk after it (or in place of its last character when it fills the field) unless exact.
void name_annotation(annotation_record& a, std::uint32_t colour);
// A label on `target` (the document or one of its image layers) from src to dest, both in
// document coordinates, named after the composited pixel at src and recorded. Null when there is
// no such picture or no memory.
annotation_record* make_annotation(canvas* doc, picture* target, Point src, Point dest);
void rec_annotation(Point src, Point dest);
bool proc_annotation(short mode, session_channel* channel, token_header* header, char** text, bool alternate);
