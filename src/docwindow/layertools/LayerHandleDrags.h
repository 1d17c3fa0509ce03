#pragma once
// The handle drags of shape and text layers in a document window: each runs its own tracking until
// the button is released. The shape drags transform every selected shape from the copy taken at
// the press and record one token; the text drags change the text's own settings.

struct DocEvent;
class text_cruiser;

// Undo text of the text handles' frame, which the caller opens before a text drag.
constexpr short kMenuTextTextHandles = 314;

void shapes_adjust_down(DocEvent const& event, short handle);
void shapes_rot_down(DocEvent const& event);
void shapes_skew_down(DocEvent const& event, short handle);

void text_adjust_down(DocEvent const& event, text_cruiser* text, short handle);
void text_skew_down(DocEvent const& event, text_cruiser* text, short handle);
void text_rotate_down(DocEvent const& event, text_cruiser* text);
