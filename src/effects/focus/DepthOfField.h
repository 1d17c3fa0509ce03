// Depth of Field: a variable blur whose radius runs from a minimum where the source is white to a
// maximum where it is black, the source being uniform, the paper grain, the image's or the clone
// source's luminance, or one of the document's masks. 256 apertures, one per blur level, are built
// once per run. A floating layer whose transparency takes part is blurred with its coverage and
// grows by the maximum radius; an edited mask is blurred instead of colour.
#pragma once

#include <cstdint>

#include "effects/core/EffectCommand.h"
#include "effects/core/StrengthSources.h"

namespace effects {

constexpr uint16_t kTokenDepthOfField = 257;
constexpr short kDepthOfFieldDialog = 400;
constexpr short kDofSourceMenu = 94;
constexpr short kDofEditorMenu = 122;
constexpr short kDofSeparator = 5;  // the source pop-up's separator line: no source
constexpr short kDofMaximumLabel = 4001;
constexpr short kDofMinimumLabel = 4002;
constexpr short kDofProgressTitle = 4003;

// Uniform, Paper, Image and Clone-source luminance; the clone item falls back to the image's.
inline constexpr SourceMenu kDofSources{
    {StrengthSource::Uniform, StrengthSource::Paper, StrengthSource::Image, StrengthSource::Clone}, 4, 3, 3};

struct DofSettings {
  int32_t max_radius = 20 << 16;  // 16.16 pixels where the source is 0
  int32_t min_radius = 1 << 16;   // where it is 255
  short using_source = 3;
  bool use_mask = false;
};
DofSettings& dof_settings();

// The radius of blur level `level` (0..255, 0 the minimum), 16.16.
long dof_level_radius(long min, long max, int level);
// The bytes a run over `r` with these radii needs: its buffers and all 256 apertures.
long memory_needed_for_radius(const Rect& r, long min, long max);
// The sliders' top: 100 pixels, lowered by tenths while the memory cannot be had, not below 20.
long dof_slider_maximum(const Rect& r);

const EffectCommand& dof_command();
// The worker over `r` of `pic`; in coverage mode the rows read for the source and the selection
// stay inside `bounds`. False after a stop or failure (a real run then takes its frame back).
bool depth_of_field_rect(picture* pic, Rect* r, const Rect& bounds, bool obey_selection, bool preview);
void do_depth_of_field(short from_script, EffectCommandDialog dialog = nullptr);
void rec_depth_of_field();
bool proc_depth_of_field(short op, session_channel* channel, token_header* header, char** text,
                         bool alternate);

}  // namespace effects
