// Auto-playback (the kept stroke played at random places over the selection, one undo step) and
// the brush palette menu's stroke commands: Record Stroke, Playback Stroke, Auto Playback; with
// the script token 72 "auto_playback N" that a run records with the strokes it painted.
#pragma once

#include "app/commands/CommandsTypes.h"
#include "raster/RasterTypes.h"
#include "scripting/tokens/ScriptHandler.h"

class canvas;
class picture;

constexpr short kTokenAutoPlayback = 72;

// Plays the kept stroke at random places over `area` of `pict` (the document or a layer of it),
// `count` times when `fixed_count`, else as many as auto-painting asks; the run is one undo step
// and `changed` receives the rectangle it may have painted. The strokes played; 0 when the undo
// frame cannot be had.
long auto_stroker(canvas* doc, picture* pict, Rect const* area, Rect* changed, bool fixed_count, long count);
// The Auto Playback command; from a script with the count it recorded.
void inner_auto_playback(bool from_script, long count);
void do_auto_playback();

void rec_stroke_auto_playback(long count);
bool proc_stroke_auto_playback(short mode, session_channel* channel, token_header* header, char** text,
                               bool alternate);

void CMDRecordStroke(const CMDParams& params);
void CMDTogglePlaybackStroke(const CMDParams& params);
void CMDAutoPlayback(const CMDParams& params);
