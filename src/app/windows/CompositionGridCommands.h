// Canvas ▸ Composition Layouts: showing and hiding the current document's golden-ratio and
// layout grids, their items' titles, the resets of the composition tools, and the functions the
// guides' card controls run by name.
#pragma once

#include <string>

#include "app/commands/CommandsTypes.h"

class DispatcherFunctions;

void CMDToggleGoldenSection(const CMDParams& params);
void CMDToggleLayoutGrid(const CMDParams& params);
// "Hide …" while the current document's guide is on, "Show …" otherwise.
void golden_section_title(std::wstring& title);
void layout_grid_title(std::wstring& title);

void bind_composition_grid_functions(DispatcherFunctions& functions);
