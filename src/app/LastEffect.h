// The two effects run last, by command key, and the menu items that run them again.
#pragma once

#include <string>

#include "app/commands/CommandsTypes.h"

inline constexpr const char* kFirstLastEffect = "MenuSurfaceControl|Apply_Surface_Tex";
inline constexpr const char* kFirstSecondLastEffect = "MenuTonalControl|Match_Palette";

const std::string& last_effect();
const std::string& second_last_effect();
// A different key becomes the last effect and the last one moves down; a null or the same key
// changes nothing.
void set_last_effect(const char* key);
// Back to the keys the program starts with.
void reset_last_effects();

// Run the remembered command through its own update function and handler.
void do_last_effect(const CMDParams& params);
void do_second_last_effect(const CMDParams& params);

// The items take the remembered command's label, and its update function decides them.
void CMDLastEffectUpdate(const CMDUpdateParams& params);
void CMD2ndLastEffectUpdate(const CMDUpdateParams& params);
void CMDLastEffect(const CMDParams& params);
void CMD2ndLastEffect(const CMDParams& params);
