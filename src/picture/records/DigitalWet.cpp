#include "picture/DigitalWet.h"

long global_wet_fringe = 0;
