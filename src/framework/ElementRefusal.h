#pragma once
// An object that the item factory made for an element may refuse it once it has read the
// element's attributes (say, a kind that nothing here can make). The factory then tells the user
// once, naming the file and the reason, drops the object with the element's children, and reads
// on.

#include <string>

namespace Vonti::Tessary::Framework {

class IElementRefusal {
 public:
  virtual ~IElementRefusal() = default;
  // True when the element is refused, with the reason in words.
  virtual bool isRefused(std::string& why) const = 0;
};

}  // namespace Vonti::Tessary::Framework
