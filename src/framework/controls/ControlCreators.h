#pragma once
// The element names of the controls, registered with the item factory whenever it is made.

namespace Vonti::Tessary::Framework {

void registerControlCreators();

}  // namespace Vonti::Tessary::Framework
