// The script tokens and parameters of the layers palette's operations: their recorders and the
// handlers that register, parse, print and play them back (modes of ScriptHandler.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "scripting/tokens/ScriptHandler.h"

class cruiser;
struct queue;

constexpr std::uint16_t kTokenFloatingSelect = 90;
constexpr std::uint16_t kTokenFloatingNameAndOptions = 91;
constexpr std::uint16_t kTokenFloatingOpenCloseGroup = 92;
constexpr std::uint16_t kTokenFloatingFeather = 97;
constexpr std::uint16_t kTokenFloatingOpacity = 98;
constexpr std::uint16_t kTokenFloaterMove = 150;
constexpr std::uint16_t kTokenShapeLineWidth = 213;
constexpr std::uint16_t kTokenFloaterListAttributes = 256;
constexpr std::uint16_t kTokenLiquidInkOptions = 325;

constexpr std::uint16_t kParameterCompositingMethod = 74;
constexpr std::uint16_t kParameterAutoSelectLayer = 126;
constexpr std::uint16_t kParameterPreserveTransparency = 127;
constexpr std::uint16_t kParameterDepthCompositingMethod = 128;
constexpr std::uint16_t kParameterPickUpUnderlyingColor = 129;

// Recorders: to `channel`, or to every recording channel when it is none. Values are 16.16.
void rec_floatwin_opacity(session_channel* channel, std::int32_t value);
void rec_floatwin_feather(session_channel* channel, std::int32_t value);
void rec_floatwin_linewidth(session_channel* channel, std::int32_t value);
// `path` and `name` are length-prefixed.
void rec_float_select(session_channel* channel, unsigned char const* path);
void rec_float_name(session_channel* channel, unsigned char const* name, short vertical, short horizontal,
                    short method);
void rec_float_open_close_group(session_channel* channel, bool open);
void rec_liquid_ink_options(session_channel* channel, float threshold, float amount);
void handle_rec_floater_move(session_channel* channel, std::string const& item_path,
                             std::string const& to_path);
void handle_rec_floater_list_attributes(session_channel* channel, std::string const& path, bool open,
                                        bool visible);
// Record a move (before it is made) or an item's list attributes by the items' layer paths;
// nothing when a path cannot be made.
void rec_floater_move(cruiser* item, queue* below);
void rec_floater_list_attributes(cruiser* item);

bool proc_floatwin_opacity(short mode, session_channel* channel, token_header* header, char** text, bool alt);
bool proc_floatwin_feather(short mode, session_channel* channel, token_header* header, char** text, bool alt);
bool proc_floatwin_linewidth(short mode, session_channel* channel, token_header* header, char** text,
                             bool alt);
bool proc_compositing_method(short mode, session_channel* channel, token_header* header, char** text,
                             bool alt);
bool proc_depth_compositing_method(short mode, session_channel* channel, token_header* header, char** text,
                                   bool alt);
bool proc_auto_select_layer(short mode, session_channel* channel, token_header* header, char** text,
                            bool alt);
bool proc_preserve_transparency(short mode, session_channel* channel, token_header* header, char** text,
                                bool alt);
bool proc_pick_up_underlying_color(short mode, session_channel* channel, token_header* header, char** text,
                                   bool alt);
bool proc_float_select(short mode, session_channel* channel, token_header* header, char** text, bool alt);
bool proc_float_name(short mode, session_channel* channel, token_header* header, char** text, bool alt);
bool proc_float_open_close_group(short mode, session_channel* channel, token_header* header, char** text,
                                 bool alt);
bool proc_liquid_ink_options(short mode, session_channel* channel, token_header* header, char** text,
                             bool alt);
bool proc_floater_move(short mode, session_channel* channel, token_header* header, char** text, bool alt);
bool proc_floater_list_attributes(short mode, session_channel* channel, token_header* header, char** text,
                                  bool alt);

// Every handler above, in registration order, for the shell's script start-up.
std::span<script_handler const> layer_script_handlers();

// Selects the item a layer path names as the only selected, current layer; false when it names none.
bool set_float_path(unsigned char const* path);
