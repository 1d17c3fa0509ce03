#include "framework/macwindows/WindowTypes.h"

#include "framework/macwindows/MacStandardPalette.h"
#include "framework/macwindows/MacTemporalPalette.h"

namespace Vonti::Tessary::Framework::Mac {
namespace {

// Built in: entered by the registry when it is made, not by registering themselves, so that
// they are there whatever the order of static initialisation.
template <class T>
class BuiltInTypeCreator final : public ITypeCreator {
 public:
  ICustomType* create(Framework::CustomWindow* window) override { return new T(window); }
};

BuiltInTypeCreator<TemporalPalette> gTemporalPalette;
BuiltInTypeCreator<StandardPalette> gStandardPalette;

}  // namespace

void addBuiltInWindowTypes(std::map<std::string, ITypeCreator*>& registry) {
  registry["TemporalPalette"] = &gTemporalPalette;
  registry["StandardPalette"] = &gStandardPalette;
}

}  // namespace Vonti::Tessary::Framework::Mac
