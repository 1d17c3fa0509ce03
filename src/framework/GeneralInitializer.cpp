#include "framework/GeneralInitializer.h"

namespace Vonti::Tessary::Framework {

void GeneralInitializer::Add(const GeneralInitializer* initializer) {
  if (initializer) getList().push_back(initializer);
}

std::vector<const GeneralInitializer*>& GeneralInitializer::getList() {
  // Made on first use: static initializers add themselves before the program's own code runs.
  static std::vector<const GeneralInitializer*> mgListOfInitializers;
  return mgListOfInitializers;
}

void GeneralInitializer::Activate() {
  for (const GeneralInitializer* initializer : getList()) initializer->OnInitialize();
}

}  // namespace Vonti::Tessary::Framework
