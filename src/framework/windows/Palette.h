#pragma once
// A small floating window built from a description that shows itself only while the short source
// it is bound to holds its "command-id": one source (the current tool, say) switches between
// several palettes. An anchored palette, or one marked "child", sits against the main screen
// without a title bar; a free one is a floating window with a title bar and a close box.

#include <map>
#include <string>

#include "framework/FrameworkObject.h"

namespace Vonti::Tessary::Framework {

class Palette : public Object {
 public:
  explicit Palette(IFrameworkObject* parent) : Object(parent) {}

  // A legacy proxy of the update category first when there is a command id and a category.
  void create() override;
  void initializeAttributes(std::map<std::string, std::string>& attributes) override;
  // A short source shows the palette on its command id and hides it on any other value.
  void onSourceChanged(const IDataSource* source) override;
  // A bound position moves the window.
  void onPositionChanged(const IDataSource* source) override;

  short getCommandID() const { return commandId; }
  bool isChild() const { return child; }

 protected:
  short commandId = -1;
  bool child = false;
};

}  // namespace Vonti::Tessary::Framework
