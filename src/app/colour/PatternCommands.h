#pragma once
// The Patterns card's commands: Capture Pattern (the selection, or the targeted layer, into the
// user's pattern library), Define Pattern (the document a pattern and the clone source), and the
// legacy operations of the type and offset controls.

#include "app/commands/CommandsTypes.h"

struct portfolio_port;

// Captures into `port`: the current document's selection, or its targeted layer (a group stops;
// another kind than an image layer is committed first, asking unless `quiet`). Unless `quiet`,
// dialog 39 asks for type, offset and name, and caution alert 131 before an item of that name is
// replaced. A read-only library gives stop alert 563. True when the pattern was stored (and
// recorded).
bool capture_pattern_into(portfolio_port* port, bool quiet);
// The same into the user's pattern library, whose selector then shows and selects the new item.
void do_capture_pattern(bool quiet);

// "MenuPatternPal|Capture_Pattern" and "MenuPatternPal|Define_Pattern".
void CMDCapturePattern(const CMDParams& params);
void CMDDefinePattern(const CMDParams& params);

class DispatcherFunctions;
// "set_pat_offset", "pat_offset_respond" and "set_pattern_type" as the legacy operations call them.
void bind_pattern_palette_functions(DispatcherFunctions& functions);
