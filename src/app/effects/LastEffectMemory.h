// The two effects run last, by command key: the effect commands set them, the Last Effect items
// run them again.
#pragma once

#include <string>

inline constexpr const char* kFirstLastEffect = "MenuSurfaceControl|Apply_Surface_Tex";
inline constexpr const char* kFirstSecondLastEffect = "MenuTonalControl|Match_Palette";

const std::string& last_effect();
const std::string& second_last_effect();
// A different key becomes the last effect and the last one moves down; a null or the same key
// changes nothing.
void set_last_effect(const char* key);
// Back to the keys the program starts with.
void reset_last_effects();
