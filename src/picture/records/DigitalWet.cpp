/*
 * Defines the program-wide fringe setting, which starts at zero.
 */
#include "picture/records/DigitalWet.h"

long global_wet_fringe = 0;
