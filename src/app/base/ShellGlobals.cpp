#include "app/base/ShellGlobals.h"

ShellState shell_state;
