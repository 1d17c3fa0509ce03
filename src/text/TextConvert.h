// Text layers turned into image layers (their body and shadow as pixels) or into shapes (one per
// character outline), each replacing the text layer in one undo step.
#pragma once

class cruiser;
class text_cruiser;

// Undo texts of the two conversions (also their script tokens).
inline constexpr short kMenuTextTextToLayers = 312;
inline constexpr short kMenuTextTextToShapes = 313;
// String list 1 item 259 names a shadow layer or group.
inline constexpr short kShadowNameList = 1;
inline constexpr short kShadowNameItem = 259;

// Converts a text layer into image layers. With `keepSeparate` it opens its own undo frame and
// leaves body and shadow as two layers of a new group; without, it works in the caller's frame
// and collapses them into one layer. False when nothing was converted.
bool convert_text_to_layers(text_cruiser* text, bool keepSeparate);
// Converts the current text layer into shapes inside a new group; a blurred text is refused
// without a message. False when nothing was converted.
bool convert_text_to_shapes();
// The name both conversions give: the characters, line breaks as blanks, cut to 31 bytes, as a
// length-prefixed string.
void conversion_name(text_cruiser const* text, unsigned char name[32]);
// Whether the text has a body or a shadow to draw.
bool text_body_exists(text_cruiser const* text);
bool text_shadow_exists(text_cruiser const* text);
// Their script tokens, "text_to_layers" and "text_to_shapes".
void rec_text_to_layers();
void rec_text_to_shapes();
// Fills the layer commands' text slots.
void install_text_conversions();
