// Effects ▸ Esoterica ▸ Place Elements: dabs of the current variant (image-hose elements, most
// often) at the points of a fractal sphere arrangement projected onto the target, farther ones
// first, larger when nearer, lit from above. The point set is random and relaxed anew each run,
// so the script step keeps every projected element and playback paints exactly those.
#pragma once

#include <cstdint>
#include <vector>

#include "effects/paint/FractalSphere.h"
#include "scripting/tokens/ScriptHandler.h"

constexpr std::uint16_t kTokenPlaceElements = 261;
constexpr short kMenuTextPlaceElements = 261;
constexpr short kPlaceElementsDialog = 403;
constexpr short kAlertPlaceNoDrawing = 606;

struct PlaceSettings {
  short n_iterations = 100;
  short nspherepoints = 53;
  short totallevels = 2;
  float radfraction = 1.0f;
  float window_oversizing = 2.5f;
  float ambientamount = 0.7f;
  short dotpower = 3;
  bool display_iteration = true;
  short delaytime = 2;
  bool cull_interiors = true;
};
PlaceSettings& place_settings();

using PlaceDialog = bool (*)(PlaceSettings* settings);

// The command: `dialog` asks first and the elements are computed; without one (a script) the
// records handed in are painted. `show` draws the relaxation's points on the document window
// (none: not shown).
void place_elements(PlaceDialog dialog);
bool place_elements_records(std::vector<pe_sort> records);
// Computes the arrangement for `settings` onto `rect`, sorted far to near; empty after a memory
// failure (alert 11) or below 4 points.
std::vector<pe_sort> arrange_elements(const PlaceSettings& settings, const Rect& rect);

// The token's element records as the stream holds them (big-endian fields), and back.
std::vector<std::uint8_t> pack_elements(const std::vector<pe_sort>& records);
std::vector<pe_sort> unpack_elements(const std::vector<std::uint8_t>& bytes);

void rec_place_elements(const std::vector<pe_sort>& records);
bool proc_place_elements(short op, session_channel* channel, token_header* header, char** text,
                         bool alternate);
