#pragma once
// A named value that interface objects observe. Assigning a different value,
// setValue and notify tell every listener the current value; listeners may
// register or unregister others while they are being told.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Vonti::Tessary::Framework {

template <class T>
class DataSource {
 public:
  using Listener = std::function<void(const T&)>;
  using ListenerId = std::uint32_t;

  explicit DataSource(std::string name, T initial = T{})
      : name_(std::move(name)), value_(std::move(initial)) {}
  DataSource(const DataSource&) = delete;
  DataSource& operator=(const DataSource&) = delete;

  const std::string& name() const { return name_; }
  const T& value() const { return value_; }

  // Stores the value and tells the listeners, whether or not it changed.
  void setValue(const T& value) {
    value_ = value;
    notify();
  }
  // Tells the listeners only when the value changes.
  DataSource& operator=(const T& value) {
    if (!(value == value_)) setValue(value);
    return *this;
  }

  // `notifyNow` tells the new listener the current value at once.
  ListenerId registerForChangeNotifications(Listener listener, bool notifyNow) {
    const ListenerId id = ++lastId_;
    listeners_.push_back({id, std::move(listener)});
    if (notifyNow) listeners_.back().second(value_);
    return id;
  }
  void unregisterForChangeNotifications(ListenerId id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
  }
  std::size_t listenerCount() const { return listeners_.size(); }

  void notify() const {
    // A copy, so that listeners may change the list while they are told.
    const auto listeners = listeners_;
    const T value = value_;
    for (const auto& entry : listeners) entry.second(value);
  }

 private:
  std::string name_;
  T value_;
  ListenerId lastId_ = 0;
  std::vector<std::pair<ListenerId, Listener>> listeners_;
};

}  // namespace Vonti::Tessary::Framework
