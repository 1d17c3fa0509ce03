/*
 * Empty bodies satisfy callers of these switches; the flag is ignored.
 */
#include "framework/controls/CallDispatcher.h"

namespace Vonti::Tessary::Framework {

void SkipAnimation(bool) {}
void SuspendAnimation() {}
void ResumeAnimation() {}

}  // namespace Vonti::Tessary::Framework
