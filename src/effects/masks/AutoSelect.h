// Auto Select and Auto Mask: a new selection, or a new mask, from a value computed for every pixel
// of the target: the paper grain, the image's luminance, the clone source's colour difference,
// selection or luminance, or the distance from the current colour, optionally inverted.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"
#include "scripting/tokens/ScriptHandler.h"

class picture;

constexpr std::uint16_t kTokenGenerateMask = 104;
constexpr short kAutoSelectDialog = 118;
// The undo step of a mask made from the target where none was selected.
constexpr short kMenuTextNewChannel = 269;
constexpr short kAlertNoUndo = 249;

// The sources of the value, as the pop-up and the token number them.
enum GenerateSource : short {
  kSourcePaper = 1,
  kSourceCloneColour = 2,
  kSourceCloneSelection = 3,
  kSourceLuminance = 4,
  kSourceCloneLuminance = 5,
  kSourceCurrentColour = 6,
};

extern short& gf_using;    // 1 to 6, initially the image luminance
extern bool& gf_inverted;  // the value becomes 255 - value
extern bool& gf_use_mask;  // a shaped selection limits the new mask

// The value of one pixel for the sources that need nothing but the pixel (and, for source 2, the
// clone source's pixel at the same place).
uint8_t luminance_of(uint32_t pixel);
uint8_t colour_distance_of(uint32_t pixel, uint32_t colour);
uint8_t clone_difference_of(uint32_t pixel, uint32_t clone);

// Sources that cannot be had now fall back to the image luminance: without a clone source 2, 3
// and 5; 3 also when the clone source has no selection.
short usable_source(short source);

// Writes the values over `rect` of `target` (its coordinates): into the document's selection with
// `to_selection`, else into the selected mask channel or the target's top bytes. False when it
// was stopped (its rows undone) or its buffers could not be had (alert 11).
bool gf_rect(picture* target, Rect* rect, bool to_selection);
// What the dialog answers for a selection or a mask: true on OK with gf_using and gf_inverted
// holding the choice (Cancel restores both).
using AutoSelectDialog = bool (*)(bool selection);
// The commands: unless `from_script`, `dialog` asks for the settings (none: nothing happens).
void do_generate_selection(bool from_script, AutoSelectDialog dialog = nullptr);
void do_generate_mask(bool from_script, AutoSelectDialog dialog = nullptr);

void rec_generate_mask(bool selection, short source, int inverted);
bool proc_generate_mask(short op, session_channel* channel, token_header* header, char** text,
                        bool alternate);
