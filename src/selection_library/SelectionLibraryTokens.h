// The selection library's script steps: placing a stored selection ("place_path"), a stored
// selection carried by a self-contained script ("path_body") and the change of the current library
// ("path_library_change").
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "scripting/tokens/ScriptHandler.h"

class canvas;

constexpr short kTokenPlacePath = 233;
constexpr short kTokenPathBody = 236;
constexpr short kTokenPathLibraryChange = 238;
// A carried selection holds at most this many bytes.
constexpr std::int32_t kPathBodyLimit = 1000000;

// Before a placement is recorded: a self-contained recording carries the item first. False when
// the item cannot be read whole (stop alert 11): the placement is then refused.
bool ok_frisket_place(const std::string& name);
// "place_path": the item's name and the position (16.16 pixels).
void rec_frisket_place(const std::int32_t position[2], const std::string& name);
// "path_body" with `data` in memory order (written in file order).
void rec_frisket_body(session_channel* channel, const std::string& library, const std::string& name,
                      const std::vector<std::uint8_t>& data);
void rec_frisket_library_change(const std::string& name);
void rec_frisket_library_change_direct(session_channel* channel, const std::string& name);

// Places item `id` of the current library into `doc` moved by `position` as the list does: the
// item is carried first when the recording is self-contained (refused when it cannot be read),
// then placed, the selection shown and the placement recorded. False when nothing was placed.
bool place_stored_selection(canvas* doc, std::int16_t id, const std::int32_t position[2]);

bool proc_frisket_place(short mode, session_channel* channel, token_header* header, char** text,
                        bool alternate);
bool proc_frisket_body(short mode, session_channel* channel, token_header* header, char** text,
                       bool alternate);
bool proc_frisket_library_change(short mode, session_channel* channel, token_header* header, char** text,
                                 bool alternate);

std::span<const script_handler> selection_library_script_handlers();
