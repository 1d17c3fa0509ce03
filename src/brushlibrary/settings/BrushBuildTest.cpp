/*
 * Decides whether the dab needs building, asks the engine through a hook, and records "build" when
 * that succeeds. The setters elsewhere rely on the returned code, while playback of the token
 * calls the engine directly.
 */
#include "brushlibrary/settings/BrushBuildTest.h"

#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "picture/hooks/PaletteHooks.h"
#include "scripting/Recorders.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenStream.h"

namespace {
bool g_BuildBrushEnabled = true;
constexpr short kBuildLabel = 49;  // the script editor's label
}  // namespace

bool get_build_brush_enabled() { return g_BuildBrushEnabled; }
void set_build_brush_enabled(bool enabled) { g_BuildBrushEnabled = enabled; }

short standard_build_test(bool interactive) {
  // Leaves before the button is touched, so a build that was due stays due.
  if (!g_BuildBrushEnabled) return 1;
  if (!pdef_modified()) {
    palette_enable_category(false, kBuildButtonCategory, true);
    return 0;
  }
  // Without an engine there is nothing to build with: the dab stays as it is.
  auto build = variant_switch_hooks().build_brush;
  // A missing hook yields 0 just as success does, which is why the recording below tests the hook
  // as well.
  const short result = build ? build(interactive) : 0;
  if (build && result == 0) rec_short_parameter_change(kParameterBuild, 0);
  palette_enable_category(false, kBuildButtonCategory, true);
  return result;
}

void draw_brush_preview(bool force) {
  palette_update_void(kBrushPreviewCategory, force);
  if (auto ghost = variant_switch_hooks().invalidate_brush_ghost) ghost();
}

bool proc_build(short mode, session_channel* channel, token_header*, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("build", proc_build);
      register_parameter_number(kParameterBuild, proc_build, false);
      return true;
    case kHandlerParseText:
      if (!assure_eol(text)) return false;
      rec_short_parameter_change_direct(channel, kParameterBuild, 0);
      return true;
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      if (mode == kHandlerEditorElement) add_sl_short(kBuildLabel, get_session_offset(channel), 1, 0);
      std::int16_t value = 0;
      // The stored value carries nothing, but it is read in all three modes so that a token
      // without it is reported as a failure.
      if (session_get_short(channel, &value) != kReadOk) return false;
      if (mode == kHandlerPrintText) {
        script_output("build\n");
      } else if (mode == kHandlerPlayBack) {
        // Playback skips standard_build_test, so neither the hold-off nor pdef_modified can stop
        // it, and the token is recorded whatever the engine answers.
        if (auto build = variant_switch_hooks().build_brush) build(true);
        rec_short_parameter_change(kParameterBuild, 0);
      }
      return true;
    }
    default:
      return true;
  }
}
