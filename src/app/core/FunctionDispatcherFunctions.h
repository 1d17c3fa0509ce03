#pragma once
// The functions the legacy dispatcher's operations call, by the names its
// operation list uses ("set_max_radius_log", "AutoPainting::play"). A name
// that nothing is bound to belongs to a part of the program that is not there
// yet; an operation that needs it reports that it is not available.

#include <any>
#include <map>
#include <stdexcept>
#include <string>

class DispatcherFunctions {
 public:
  // Made on first use with the functions the program has: what the command table's hooks bind
  // (the functions' parts sit above this list).
  static DispatcherFunctions& instance();

  template <class R, class... Args>
  void bind(const std::string& name, R (*fn)(Args...)) {
    if (fn) functions_[name] = fn;
    else functions_.erase(name);
  }
  void unbind(const std::string& name) { functions_.erase(name); }

  // The function bound to `name` as a pointer of type Fn, or null when nothing is
  // bound. A function bound with another signature is a programming error.
  template <class Fn>
  Fn* find(const std::string& name) const {
    const auto found = functions_.find(name);
    if (found == functions_.end()) return nullptr;
    if (Fn* const* fn = std::any_cast<Fn*>(&found->second)) return *fn;
    throw std::logic_error("\"" + name + "\" is bound with a signature its operation cannot call");
  }

  // What is bound to `name` (empty when nothing), and putting it back.
  std::any saved(const std::string& name) const;
  void restore(const std::string& name, std::any saved);

 private:
  DispatcherFunctions();
  std::map<std::string, std::any> functions_;
};

// Binds a function for the life of the object and puts back what was bound.
class ScopedDispatcherFunction {
 public:
  template <class R, class... Args>
  ScopedDispatcherFunction(std::string name, R (*fn)(Args...))
      : name_(std::move(name)), previous_(DispatcherFunctions::instance().saved(name_)) {
    DispatcherFunctions::instance().bind(name_, fn);
  }
  ~ScopedDispatcherFunction() { DispatcherFunctions::instance().restore(name_, std::move(previous_)); }
  ScopedDispatcherFunction(const ScopedDispatcherFunction&) = delete;
  ScopedDispatcherFunction& operator=(const ScopedDispatcherFunction&) = delete;

 private:
  std::string name_;
  std::any previous_;
};
