// Two settings of the Layers menu: drop with mask (a drop keeps the dropped layers' transparency
// as the document's selection) and show layer indicators (selected layers show their marquee).
// Both live for the run, start off, and are recorded as script parameters.
#pragma once

#include "picture/hooks/PaletteUpdates.h"
#include <cstdint>
#include <string>

struct session_channel;
struct token_header;
class cruiser;

constexpr std::uint16_t kParameterShowSelectionMarquee = 65;
constexpr std::uint16_t kParameterDropWithMask = 66;
// Menu categories of the two items.
constexpr short kMenuCategoryLayerIndicators = 44;
constexpr short kMenuCategoryDropWithMask = 45;

extern bool display_item_marquee;
extern bool drop_store_mask;

void toggle_display_item_marquee();
void display_marquee_changeproc(short control, bool on);
void toggle_drop_with_mask();
void store_on_drop_changeproc(short control, bool on);
// Redraws an item's area in the current document.
void do_floater_inval(cruiser* item);
// The layer-indicators menu item's text: "Hide Layer Indicators" of the "General" strings while
// indicators are shown, else "Show Layer Indicators".
void reset_show_hide_flt_marquee(std::wstring& text);

// Handlers of the parameters "drop_with_mask" and "show_selection_marquee".
bool proc_drop_with_mask(short mode, session_channel* channel, token_header* header, char** text, bool alt);
bool proc_show_selection_marquee(short mode, session_channel* channel, token_header* header, char** text,
                                 bool alt);
