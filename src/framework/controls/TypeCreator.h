#pragma once
// One static creator per window type registers it under its name.

#include <string>

#include "framework/windows/CustomWindow.h"

namespace Vonti::Tessary::Framework {

template <class T>
class TypeCreator : public ITypeCreator {
 public:
  explicit TypeCreator(const std::string& name) { CustomWindow::registerType(name, this); }
  ICustomType* create(CustomWindow* window) override { return new T(window); }
};

}  // namespace Vonti::Tessary::Framework
