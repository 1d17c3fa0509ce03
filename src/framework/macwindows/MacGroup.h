#pragma once
// The window-system side of a group: the optional box (the theme's primary group box without a
// title) in the parent's window, and the offset that places the group's children relative to it.

#include "framework/windows/Group.h"
#include "framework/mac/MacObject.h"

namespace platform {
class GroupBoxView;
}

namespace Vonti::Tessary::Framework::Mac {

class Group : public Framework::Group, public IMacObject {
 public:
  using Framework::Group::Group;
  ~Group() override;

  void create() override;
  using Framework::Group::moveAndSize;
  // The box follows; it keeps its size when either extent is not given.
  void moveAndSize(long newX, long newY, long newWidth, long newHeight) override;
  Point getChildOffset() const override;
  // The group's own rectangle again, then each child's.
  void onParentSizeChanged() override;
  platform::Window* getWindowRef() override;
  platform::Control* getControlRef() const override;
  bool requiresEmbedding() const override { return true; }

 private:
  platform::GroupBoxView* box = nullptr;
  platform::Window* boxWindow = nullptr;
};

}  // namespace Vonti::Tessary::Framework::Mac
