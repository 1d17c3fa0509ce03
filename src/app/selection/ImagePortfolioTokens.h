// The image portfolio's script steps: the change of the open portfolio ("portfolio_change") and
// an item placed on the document ("portfolio_place", its top-left and name).
#pragma once

#include <span>
#include <string>

#include "raster/RasterTypes.h"
#include "scripting/tokens/ScriptHandler.h"

constexpr short kTokenPortfolioChange = 102;
constexpr short kTokenPortfolioPlace = 103;

void rec_portfolio_change(const std::string& name);
void rec_portfolio_change_direct(session_channel* channel, const std::string& name);
void rec_portfolio_place(Point where, const std::string& name);

bool proc_portfolio_change(short mode, session_channel* channel, token_header* header, char** text,
                           bool alternate);
bool proc_portfolio_place(short mode, session_channel* channel, token_header* header, char** text,
                          bool alternate);

std::span<const script_handler> image_portfolio_script_handlers();
