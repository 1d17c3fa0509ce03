// Where the palettes start so that none hides another: the Toolbox and the colour wheel share the
// top right of the screen with the palettes of cards.
#pragma once

namespace app {

// A first run's arrangement puts the palettes of cards at the top right, where the Toolbox is:
// each palette that would lie over the shown Toolbox moves to its left.
void make_room_for_toolbox();
// The colour wheel, whose place no arrangement keeps, moves left of every palette it would lie
// under (they stand in front of it), so that the whole wheel is seen.
void place_colour_wheel_clear();

}  // namespace app
