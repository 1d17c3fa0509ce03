#pragma once
// The window-system side of a framework control's twin: the window it lives in, the platform
// control it owns (or into which its children embed) and whether children must embed.

namespace platform {
class Control;
class Window;
}  // namespace platform

namespace Vonti::Tessary::Framework::Mac {

class IMacObject {
 public:
  virtual ~IMacObject() = default;
  virtual platform::Window* getWindowRef() = 0;
  virtual platform::Control* getControlRef() const = 0;
  virtual bool requiresEmbedding() const = 0;
};

}  // namespace Vonti::Tessary::Framework::Mac
