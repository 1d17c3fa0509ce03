// The system beep that refusals and invalid keys sound.
#pragma once

// Sounds the beep of the running program's dialog host (counted there, so tests
// can see it); nothing when no host is set. The duration is accepted for the
// callers' sake and has no effect.
void SysBeep(short duration);
