// The colour mixer in the program's life: brush loading on from the start, and the mixer's files
// kept in the user's folder at quit.
#pragma once

#include <string>

#include "base/Event.h"

namespace app {

struct AppContext;

// The mixer palette's control procedures, before the palettes are built (its slider binds its
// value when it is made).
bool registerMixerControls(AppContext& context, std::string& error);
bool startColourMixer(AppContext& context, std::string& error);
bool saveColourMixerAtQuit();
// Over the mixer's pad view (cursor category 226): the cursor of the tool the keys held now stand
// for; -1 for other categories.
short mixer_category_cursor(short category, const platform::Event& event);
// The pad view's press and drawing procedures.
void register_mixer_pad_procedures();
// The user's contents folder ending in "/", empty when there is none.
std::string mixer_user_folder();

}  // namespace app
