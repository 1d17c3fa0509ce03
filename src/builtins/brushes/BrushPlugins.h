// The three brush plug-ins built into the program (hue, liquid distortion, relief), joined to the
// host's list of built-in plug-ins so that install_plugins starts them and their 22 brushes join
// the method pop-up. Call before install_plugins; calling again adds nothing.
#pragma once

void register_brush_plugins();
