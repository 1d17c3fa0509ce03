#include "strokes/StrokeHooks.h"
#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(StrokeHooks, stroke_hooks)
