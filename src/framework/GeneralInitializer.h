#pragma once
// Start-up hooks of the interface framework: objects made before the program's own code runs
// add themselves to one list, and `Activate` runs them once, in the order they were added, after
// the interface descriptions are loaded and before the workspace's interface is built.

#include <vector>

namespace Vonti::Tessary::Framework {

class GeneralInitializer {
 public:
  virtual ~GeneralInitializer() = default;
  virtual void OnInitialize() const = 0;

  static void Add(const GeneralInitializer* initializer);
  // The initializers in the order they were added (not owned).
  static std::vector<const GeneralInitializer*>& getList();
  static void Activate();
};

// Builds one T and drops it again at once: a way to have T's persistent sources exist once at
// start-up, read their stored values and write them back.
template <class T>
class FireUpOnes : public GeneralInitializer {
 public:
  FireUpOnes() { Add(this); }
  void OnInitialize() const override { T once; }
};

}  // namespace Vonti::Tessary::Framework
