#include "app/hooks/WindowHooks.h"

#include "app/MainLoop.h"

namespace app {

bool startWindowObjects(AppContext& context, std::string&) {
  connectWindowObjects(context);
  return true;
}

bool startSelectorWindow(AppContext& context, std::string&) {
  makeSelectorWindow(context);
  return true;
}

}  // namespace app
