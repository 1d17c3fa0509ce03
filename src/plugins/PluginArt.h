// What shapes report to the plug-in host's art: a held shape's closed state, re-applied through
// the Path suite's kdwSetPathClosed when its touches are processed.
#pragma once

// Sets the shape `art` closed (or open).
void zadSetPathClosed(void const* art, bool closed);
