// Distress: the target as a rough black-and-white print of worn type. Its luminance is sharpened
// at edges, smoothed, roughened by the paper grain or the clone source, and cut at a threshold into
// anti-aliased black and white; a layer keeps its transparency. Token 305.
#pragma once

#include <cstdint>

#include "effects/core/EffectCommand.h"
#include "effects/core/StrengthSources.h"

namespace effects {

constexpr uint16_t kTokenDistress = 305;
constexpr short kDistressDialog = 532;
constexpr short kDistressMenu = 530;
constexpr short kDistressProgressTitle = 609;

// Paper grain and the clone source; the document's masks follow after a separator. A mask adds no
// texture: the cut is then made at (1 + variance) * threshold alone.
inline constexpr SourceMenu kDistressSources{{StrengthSource::Paper, StrengthSource::Clone}, 2, 1, 1};

struct DistressSettings {
  float edge_size = 12.0f;   // radius of the edge-sharpening blur
  float edge_amount = 0.5f;  // 0 leaves the edge stage out
  float smoothing = 3.0f;    // radius of the smoothing blur
  float variance = 0.6f;     // strength of the texture, and a term of the cutting level
  float threshold = 0.5f;    // the cutting level before it is scaled by 1 + variance
  short di_using = 1;
  bool use_mask = false;
};
DistressSettings& distress_settings();

const EffectCommand& distress_command();
// False when memory ran out (alert 11) or the user asked to stop while the stages ran.
bool distress_rect(picture* target, Rect* rect, bool use_mask, bool preview);
void do_distress(short from_script, EffectCommandDialog dialog = nullptr);
void rec_distress();
bool proc_distress(short op, session_channel* channel, token_header* header, char** text, bool alternate);

}  // namespace effects
