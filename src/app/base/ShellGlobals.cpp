#include "app/base/ShellGlobals.h"

short application_rsrcid = -1;
short main_rsrcid = -1;
char application_folder[4096] = {};

bool after_init = false;
bool gDoneTessary = false;
bool can_quit = false;
bool were_done = false;
bool full_playback = false;
bool need_DrawMenuBar = false;
bool movie_playing = false;
bool doing_mosaic = false;

IdleStateParams idleParams;
