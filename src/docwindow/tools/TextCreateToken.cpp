/*
 * Handles the script step that makes a text layer, in the modes the handler is called with:
 * registering, parsing text, printing, playing back and listing in the editor. The point travels
 * as two 32-bit 16.16 numbers, x first, behind the token header. Parsing builds that form;
 * printing and playing read it back through ReadPoint.
 */
#include "docwindow/tools/TextCreateToken.h"

#include <cmath>
#include <cstdio>
#include <cstdint>

#include "docwindow/tools/TextTool.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"
#include "scripting/ScriptingHooks.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/tokens/TokenStream.h"
#include "text/TextTokens.h"

namespace {

constexpr std::uint32_t kLength = kTokenHeaderSize + 8;
// The farthest a point lies in the text form, in pixels.
constexpr double kFarthest = 16382;
constexpr short kLabelX = 152, kLabelY = 153;

// A token of another length goes to skip_token before the failure is reported, so its contents are
// not taken for a point.
bool ReadPoint(session_channel* channel, token_header const* header, std::int32_t* at) {
  if (!header) return false;
  if (header->length != kLength) {
    skip_token(channel, header);
    return false;
  }
  return session_get_bytes(channel, at, 8, kValueLongs) == kReadOk;
}

}  // namespace

bool proc_text_create(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(short(kTextCreateToken), proc_text_create);
      return true;
    case kHandlerParseText: {
      // Both keywords and the end of the line must pass before the token is put, so a bad line
      // adds no step.
      double x = 0, y = 0;
      if (!kw_double(text, "x", &x, 0, kFarthest) || !kw_double(text, "y", &y, 0, kFarthest) ||
          !assure_eol(text))
        return false;
      // Adding 0.5 rounds to the nearest 1/65536, which works because negatives are refused above:
      // 10.1 gives 661913.6 and is stored as 661914. The largest value, 16382, becomes 1073610752
      // and still fits 32 bits.
      const std::int32_t at[2] = {std::int32_t(x * 65536 + 0.5), std::int32_t(y * 65536 + 0.5)};
      put_text_create_token(channel, at);
      return true;
    }
    case kHandlerPrintText: {
      std::int32_t at[2];
      if (!ReadPoint(channel, header, at)) return false;
      char line[96];
      std::snprintf(line, sizeof line, "text_create x %4.1f y %4.1f\n", at[0] / 65536.0, at[1] / 65536.0);
      script_output(line);
      return true;
    }
    case kHandlerPlayBack: {
      std::int32_t at[2];
      // The point is read before the document is looked for, so the token's bytes are consumed
      // even when there is no window to play into.
      if (!ReadPoint(channel, header, at)) return false;
      canvas* doc = canvas::main_buffer;
      TsryEditArea* area = doc ? doc->GetEditArea() : nullptr;
      if (!area) {
        scripting_error("text_create: there is no document window to make the text in");
        return false;
      }
      return make_text_layer_at(doc, at, const_cast<CanvasTransforms*>(&area->GetTransforms()));
    }
    case kHandlerEditorElement: {
      if (!header || header->length != kLength) return false;
      for (short label : {kLabelX, kLabelY}) {
        // The offset is taken before the four bytes are read, so each element refers to its own
        // coordinate.
        add_sl_Fixed(label, get_session_offset(channel), 0, long(kFarthest * 65536));
        if (session_get_bytes(channel, nullptr, 4, kValueLongs) != kReadOk) return false;
      }
      return true;
    }
    default:
      return true;
  }
}

std::span<const script_handler> text_create_script_handlers() {
  static constexpr script_handler kHandlers[] = {proc_text_create};
  return kHandlers;
}
