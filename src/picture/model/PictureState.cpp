/*
 * Defines the single shared object that the header's reference aliases bind to.
 */
#include "picture/model/PictureState.h"

PictureState picture_state;
