// The marbling recipe library from the marbling dialog: dialog 203 lists the stored recipes by
// display name (sorted, double-click opens), opens and deletes them; dialog 204 names a recipe to
// save.
#pragma once

#include <string>
#include <vector>

struct queue;

constexpr short kMarblingDialog = 80;
constexpr short kRecipeLibraryDialog = 203;
constexpr short kRecipeSaveDialog = 204;

// True when a recipe was opened into `steps` (emptied first) with its quality; false after Cancel,
// a deletion, or when the chosen recipe is gone (`steps` then unchanged).
bool open_recipe(queue* steps, short* quality);
// Asks a name (string 6 of list 1 proposed) and stores the recipe under it.
void save_recipe(const queue* steps, short quality);
// Display names in the library's order: byte by byte as signed characters (so a byte above 127
// comes before plain ASCII), a name before every longer one it begins.
std::vector<std::string> sorted_recipe_names(const std::vector<std::string>& names);
// The marbling dialog's rake pattern (0 to 7), kept between dialogs: each redraw of the preview
// takes the next.
int& marbling_pattern_index();
