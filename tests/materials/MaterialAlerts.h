// Notes the alerts the materials show, answering each with a chosen item, and puts the hooks
// back as they were when the case ends.
#pragma once

#include <string>
#include <vector>

#include "materials/MaterialHooks.h"
#include "ScopedRestore.h"

// Replaces three entries of the shared material_hooks() table with recorders for as long as the
// object lives. The hooks reach the object through the static pointer behind current(), so one
// instance at a time must exist while code under test can raise an alert.
class MaterialAlerts {
 public:
  MaterialAlerts() {
    current() = this;
    material_hooks().stop_alert = [](short id, const std::string& text) {
      current()->shown.push_back(id);
      current()->texts.push_back(text);
      return short(1);
    };
    material_hooks().caution_alert = [](short id, const std::string& text, const std::string&) {
      current()->shown.push_back(id);
      current()->texts.push_back(text);
      return current()->cautionAnswer;
    };
    material_hooks().message_box = [](const std::string&, const std::string& key,
                                      const std::string& parameter) {
      current()->messages.push_back(key + ": " + parameter);
    };
  }
  ~MaterialAlerts() { current() = nullptr; }
  MaterialAlerts(const MaterialAlerts&) = delete;
  MaterialAlerts& operator=(const MaterialAlerts&) = delete;

  std::vector<short> shown;
  std::vector<std::string> texts;
  std::vector<std::string> messages;
  short cautionAnswer = 1;

 private:
  static MaterialAlerts*& current() {
    static MaterialAlerts* alerts = nullptr;
    return alerts;
  }
  // Being a member, it takes its copy of the hooks before the constructor body replaces them, and
  // it is destroyed after the destructor body has cleared current().
  ScopedRestore<MaterialHooks> keep_{material_hooks()};
};
