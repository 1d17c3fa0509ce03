// Clone control points placed by hand: the brush tool's source click (Alt) and destination click
// (Alt+Shift), the points they add to the current set, and their script tokens (254 "clone_click",
// 277 "clone_src_add", 278 "clone_dest_add").
#pragma once

#include <cstdint>
#include <span>

#include "raster/RasterTypes.h"
#include "scripting/tokens/ScriptRegistry.h"

class canvas;

constexpr short kTokenCloneClick = 254;
constexpr short kTokenCloneSrcAdd = 277;
constexpr short kTokenCloneDestAdd = 278;

// Adds a source point to the current set: clone type 0 becomes type 1 first; a full set starts a
// new one, which records the clone source document's name (token 76).
void add_clone_src_cp(Point p);
// Adds the next awaited destination point (with type 0 the offsets and counts are cleared).
void add_clone_dest_cp(Point p);

// The clicks, at a whole-pixel point of `doc`: the point is added with the tool's substitute brush in
// force (its clone type is the one that counts); the source click makes `doc` the clone source
// unless the rubber stamp is the current tool. Tracing paper goes, the clone-source menus follow
// and the click is recorded.
void clone_src_down(canvas* doc, Point p);
void clone_dest_down(canvas* doc, Point p);

void rec_clone_src_add(Point p);
void rec_clone_dest_add(Point p);

bool proc_clone_click(short mode, session_channel* channel, token_header* header, char** text, bool);
bool proc_clone_src_add(short mode, session_channel* channel, token_header* header, char** text, bool);
bool proc_clone_dest_add(short mode, session_channel* channel, token_header* header, char** text, bool);

std::span<const script_handler> clone_point_script_handlers();
