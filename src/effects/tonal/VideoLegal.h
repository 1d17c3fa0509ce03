// Video Legal Colors: every colour of the target that the chosen television system cannot carry
// becomes the nearest one it can. A dialog with a pane and the system's pop-up, token 66 with the
// system; the limiter's tables live for one run.
#pragma once

#include <cstdint>

#include "effects/core/EffectCommand.h"

namespace effects {

constexpr uint16_t kTokenVideoLegal = 66;
constexpr short kVideoLegalDialog = 105;
constexpr short kVideoSystemMenu = 96;
constexpr short kVideoSystemEditorMenu = 124;
constexpr short kVideoLegalProgressTitle = 192;

struct VideoLegalSettings {
  short system = 1;  // 1 NTSC, 2 PAL
  bool use_mask = false;
  short built_for = 0;  // the system the run's tables hold, 0: none yet
};
VideoLegalSettings& video_legal_settings();

const EffectCommand& video_legal_command();
// The worker over `rect` of `target` with the tables built (`system` is what they were built
// for): true when every row was done.
bool video_legal(picture* target, Rect* rect, short system, bool use_mask, bool preview);
void do_video_legal(short from_script, EffectCommandDialog dialog = nullptr);
void rec_video_legal();
bool proc_video_legal(short op, session_channel* channel, token_header* header, char** text, bool alternate);

}  // namespace effects
