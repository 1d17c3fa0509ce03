// Marbling recipes kept under a name: each one a 'T5RE' resource of the user's presets file named
// by its key, holding the step count, the quality and the 42-byte steps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/ResourceMap.h"

struct queue;
class CReverseLookup;

constexpr platform::ResType kRecipeType = platform::MakeResType("T5RE");
constexpr short kRecipeExistsAlert = 202;  // answered 2: keep the old one
constexpr short kRecipeDeleteAlert = 206;  // answered 1: delete

// The stored form of a recipe, in memory order: count, quality, then the steps.
std::vector<std::uint8_t> pack_recipe(const queue* steps, short quality);
// The recipe of a stored form into `steps` (emptied first) and `quality`: a form shorter than its
// count says yields only its whole steps. False, nothing changed, for a form without its four
// leading bytes or a step that cannot be had.
bool unpack_recipe(const std::uint8_t* data, std::size_t size, queue* steps, short* quality);

// The recipe stored under `key`: false, `steps` and `quality` unchanged, when there is none.
bool load_recipe(const std::string& key, queue* steps, short* quality);
// Stores the recipe under `key`; one already there is replaced after alert 202 names it as
// `shown` (its second button keeps it: false).
bool store_recipe(const std::string& key, const std::string& shown, const queue* steps, short quality);
// Removes the recipe stored under `key` after alert 206 names it as `shown`; false when kept or
// missing.
bool delete_recipe(const std::string& key, const std::string& shown);
// The display names of the recipes of the presets file alone, in the file's order; the recipes'
// lookup is refilled with display name -> key.
std::vector<std::string> recipe_display_names();
CReverseLookup& recipe_lookup();
