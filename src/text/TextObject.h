// The text layer functions around CText (picture/model/TextCruiser.h): making, copying and moving
// text layers, and what the text code installs for the layer tree.
#pragma once

#include <cstdint>

#include "picture/model/TextCruiser.h"

class canvas;
class CanvasTransforms;

// String list 1 item 635 names a new text layer; list 3004 item 2 is the font used when the
// text settings show none.
inline constexpr short kTextLayerNameList = 1;
inline constexpr short kTextLayerNameItem = 635;
inline constexpr short kDefaultFontList = 3004;
// String list 1 item 636 names a text layer after its text ("%s").
inline constexpr short kTextLayerNameFormat = 636;
inline constexpr short kDefaultFontItem = 2;

// A new text layer at a 16.16 picture point (x then y), or null.
text_cruiser* new_text(int32_t const* point, canvas* doc, CanvasTransforms* transforms);
// A copy of a text layer with a text object of its own, or null.
text_cruiser* copytext(text_cruiser* source);
// Moves a text layer by a 16.16 delta (x then y), rounded to whole pixels.
void translate_text(text_cruiser* t, int32_t const* fixedDelta);
// Names a text layer after its text (line breaks as blanks, at most 31 bytes).
void update_text_layer_name(text_cruiser* text);
// The name update_text_layer_name gives the layer; its own name when it has no text object.
TKVStringUTF8 text_layer_name(text_cruiser const* text);
// The body and shadow coverage of window pixel pt through a view's picture-to-window transform,
// with the layer shown moved by `drag` (whole pixels) when one is given.
void text_mask_pixels(COffsetAffine2D const& pictureToWindow, text_cruiser* t, unsigned char* body,
                      unsigned char* shadow, bool& shadowOutside, Point const& pt, Point const* drag);
// One character at p (a two-byte value for a lead byte on a Japanese system); advances p.
unsigned GetNextChar(char const*& p);
// Releases a text object's placement and path (the layer tree's dispose hook).
void dispose_text_object(CText* t);
struct text_parameters;
struct undo_record;
// A text layer's settings into an undo record, and exchanged with it.
void save_text_parameters(text_cruiser* layer, text_parameters& p);
void swap_text_parameters(text_cruiser* layer, text_parameters& p);
// Keeps the layer's settings in the open undo frame.
void add_undo_text_parameters(text_cruiser* layer);
struct text_curve_parameters;
// A text layer's path into an undo record (the block stays null without memory), and exchanged
// with it: the record's path and centre go to the text, the text's to the record.
void save_text_curve_parameters(text_cruiser* layer, text_curve_parameters& p);
void swap_text_curve_parameters(text_cruiser* layer, text_curve_parameters& p);
// Keeps the layer's path in the open undo frame.
void add_undo_text_curve_parameters(text_cruiser* layer);
// Undoes (or redoes) one text record of an operations frame.
void text_record(undo_record* r, bool undoing);
// Fills the layer tree's text hooks.
void install_text_renderer_hooks();
