// The cloners' flags and their controls, and moving a control point: the check boxes Obey Source
// Selection (flag 0x01), Copy Source Selection (0x02) and 4-Point Tiling (0x04) of the Cloning
// card, the script parameters 78 "clone_type", 79 to 81 of the flags, and token 286
// "clone_move", which the document window records when a control point is dragged.
#pragma once

#include <cstdint>
#include <span>

#include "brushengine/clone/CloneMapping.h"
#include "scripting/tokens/ScriptHandler.h"

constexpr std::uint8_t kCloneObeySourceSelection = 0x01;
constexpr std::uint8_t kCloneCopySourceSelection = 0x02;  // 4-point tiling is kClone4PtTiling
constexpr short kTokenCloneMove = 286;
// The farthest a recorded move may take a point, either way.
constexpr double kCloneMoveReach = 64000;

// Set or clear the flag, record it, and let the check box follow.
void toggle_obey_source_selection(bool on);
void toggle_copy_source_selection(bool on);
void toggle_4_pt_tiling(bool on);
// The type's pop-up and the three check boxes show the current brush's values; 4-point tiling
// is offered only to a cloning brush with four pairs of points.
void show_clone_flags();

// Moves control point `index` (0 to 3) of the source points when `is_source`, else of the
// destination points, by (dx, dy): the whole-pixel form by the truncated move. False, nothing
// moved, for an index or a move out of range. Recorded (token 286).
bool move_clone_point(int is_source, int index, double dx, double dy);
void rec_clone_move(int is_source, int index, double dx, double dy);

bool proc_clone_move(short mode, session_channel* channel, token_header* header, char** text, bool);
bool proc_clone_type(short mode, session_channel* channel, token_header* header, char** text, bool);
bool proc_obey_source_selection(short mode, session_channel* channel, token_header* header, char** text,
                                bool);
bool proc_copy_source_selection(short mode, session_channel* channel, token_header* header, char** text,
                                bool);
bool proc_4_pt_tiling(short mode, session_channel* channel, token_header* header, char** text, bool);
std::span<const script_handler> clone_flag_script_handlers();
