/*
 * Limits colours to what a video system allows, using tables that exist only while the command
 * runs. do_video_legal allocates them, hands the command description to the shared effect code and
 * frees them; the worker in between rebuilds them when the chosen system changes, then video_legal
 * maps the rows.
 */
#include "effects/tonal/VideoLegal.h"

#include "effects/core/EffectFrame.h"
#include "effects/core/EffectRows.h"
#include "effects/core/RowBuffer.h"
#include "effects/tonal/VideoLegalTables.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"

namespace effects {

VideoLegalSettings& video_legal_settings() {
  // One static object gives the settings a fixed address, which the command description below
  // keeps pointers to.
  static VideoLegalSettings settings;
  return settings;
}

namespace {

// The dialog's pop-up changes the system between panes: the tables follow it.
bool VideoLegalWorker(picture* target, Rect* rect, bool use_mask, bool preview) {
  VideoLegalSettings& s = video_legal_settings();
  const short system = s.system;
  // built_for remembers which system the tables hold, so repeated panes with the same choice skip
  // the build.
  if (system != s.built_for) {
    build_video_legal_tables(system);
    s.built_for = system;
  }
  return video_legal(target, rect, system, use_mask, preview);
}

void RunFromScript(short from_script) { do_video_legal(from_script); }

}  // namespace

const EffectCommand& video_legal_command() {
  VideoLegalSettings& s = video_legal_settings();
  // The arrays are static like the command that refers to them, so all are set up on the first
  // call and last as long as the program.
  static const EffectSetting settings[] = {
      {"system", SettingKind::Short, &s.system, 1, 2, 0, 0, 0, nullptr, true},
  };
  static const EffectPopup popups[] = {{5, 0, kVideoSystemMenu, kVideoSystemEditorMenu}};
  static const EffectCommand command{.token = kTokenVideoLegal,
                                     .keyword = "enforce_video_legal",
                                     .dialog = kVideoLegalDialog,
                                     .progress_title = kVideoLegalProgressTitle,
                                     .settings = settings,
                                     .sliders = {},
                                     .popups = popups,
                                     .worker = VideoLegalWorker,
                                     .handler = proc_video_legal,
                                     .use_mask = &s.use_mask,
                                     .run = RunFromScript};
  return command;
}

bool video_legal(picture* target, Rect* rect, short, bool use_mask, bool preview) {
  if (!target || !rect || !video_legal_tables_ready()) return false;
  const short width = short(rect->right - rect->left);
  // Asking for at least one pixel keeps a reversed rectangle's negative width from turning into a
  // huge size.
  RowBuffer result{size_t(width > 0 ? width : 1)};
  if (!result) {
    host_stop_alert(kAlertEffectOutOfMemory);
    return false;
  }
  return effect_rows(target, *rect, use_mask, preview, kVideoLegalProgressTitle,
                     [&result](uint32_t* row, short, short, short count) {
                       // The result goes to a separate row so that the original top bytes are
                       // still there to be joined with the new colours.
                       enforce_video_legal_colors(row, result.data(), count);
                       for (short i = 0; i < count; ++i)
                         row[i] = (row[i] & 0xFF000000u) | (result[size_t(i)] & 0x00FFFFFFu);
                     });
}

void do_video_legal(short from_script, EffectCommandDialog dialog) {
  if (!canvas::main_buffer) return;
  if (!init_video_legal_tables()) {
    host_stop_alert(kAlertEffectOutOfMemory);
    return;
  }
  // Fresh tables hold nothing yet. Zero differs from any nonzero system, so the worker's first
  // pass builds them even if the system is the same as last time.
  video_legal_settings().built_for = 0;
  do_effect(video_legal_command(), from_script, dialog);
  dispose_video_legal_tables();
  // The tables are gone, so the record of what they held must go too.
  video_legal_settings().built_for = 0;
}

void rec_video_legal() { rec_effect(video_legal_command()); }

bool proc_video_legal(short op, session_channel* channel, token_header* header, char** text, bool) {
  return proc_effect(video_legal_command(), op, channel, header, text);
}

}  // namespace effects
