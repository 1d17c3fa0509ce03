// The script steps of the path editing commands: "make_compound_path" (173),
// "release_compound_paths" (174), "delete_control_points" (197), "control_point_add" (198),
// "control_point_sub" (199), "scissors_click" (200), "join" (201), "duplicate_shapes" (202) and
// "average_points" (206). Playback runs the same command on the current document without its dialog; the
// command records the step again.
#pragma once

#include <cstdint>
#include <span>

#include "scripting/tokens/ScriptHandler.h"

void rec_make_compound();
void rec_release_compound();
void rec_delete_control_points(bool sever);
// 198, 199 or 200 with the 16.16 picture point.
void rec_point_step(short token, int32_t const* point);
void rec_join();
void rec_duplicate();
void rec_average(bool x, bool y);

std::span<script_handler const> path_edit_script_handlers();
