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

// The text box of a label from `src` to `dest` whose text is `width` pixels wide: below or above
// the end of a mostly vertical line, centred on it; beside the end of a mostly horizontal one, away
// from the source. The text's baseline starts at (left + 2, top + 9).
Rect compute_annotation_text_rect(Point src, Point dest, short width);

// What a label made at `at` (document coordinates) belongs to: the topmost image layer that holds
// the point, is not fully transparent, shows there through its own mask and is let through by the
// document's selection when it obeys it; else the document.
picture* annotation_target(canvas* doc, Point at);
bool proc_annotation(short mode, session_channel* channel, token_header* header, char** text, bool alternate);
