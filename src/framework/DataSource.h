#pragma once
// A named value that interface objects observe. Assigning a different value,
// setValue and notify tell every listener the current value; listeners may
// register or unregister others while they are being told.
//
// Two kinds of listener: a function given the value, or an IDataListener object
// told which source changed. An object listener belongs to one source at a time
// and leaves it when it is destroyed; a source that goes first lets its object
// listeners forget it, so neither side is left holding a dangling pointer.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Vonti::Tessary::Framework {

class IDataListener;

// What every data source has whatever its value type: a name and object listeners.
class IDataSource {
 public:
  explicit IDataSource(std::string name) : name_(std::move(name)) {}
  IDataSource(const IDataSource&) = delete;
  IDataSource& operator=(const IDataSource&) = delete;
  virtual ~IDataSource();

  const std::string& name() const { return name_; }

  // Adds `listener` (leaving the source it listened to before); `notifyNow` tells it at once.
  void registerForChangeNotifications(IDataListener* listener, bool notifyNow);
  void unregisterForChangeNotifications(IDataListener* listener);
  bool isRegistered(const IDataListener* listener) const;

 protected:
  std::size_t objectListenerCount() const { return objectListeners_.size(); }
  // Tells the object listeners; one removed (or destroyed) during the round is not told.
  void tellObjectListeners() const;

 private:
  std::string name_;
  std::vector<IDataListener*> objectListeners_;
};

// The base of an object that observes one data source.
class IDataListener {
 public:
  IDataListener() = default;
  IDataListener(const IDataListener&) = delete;
  IDataListener& operator=(const IDataListener&) = delete;
  virtual ~IDataListener() {
    if (source_) source_->unregisterForChangeNotifications(this);
  }

  // Called after the source's value was told to its listeners.
  virtual void onSourceChanged(const IDataSource* source) = 0;
  IDataSource* getDataSource() const { return source_; }

 private:
  friend class IDataSource;
  IDataSource* source_ = nullptr;
};

inline IDataSource::~IDataSource() {
  for (IDataListener* listener : objectListeners_) listener->source_ = nullptr;
}

inline void IDataSource::registerForChangeNotifications(IDataListener* listener, bool notifyNow) {
  if (!listener) return;
  if (listener->source_ != this) {
    if (listener->source_) listener->source_->unregisterForChangeNotifications(listener);
    objectListeners_.push_back(listener);
    listener->source_ = this;
  }
  if (notifyNow) listener->onSourceChanged(this);
}

inline void IDataSource::unregisterForChangeNotifications(IDataListener* listener) {
  const auto before = objectListeners_.size();
  std::erase(objectListeners_, listener);
  if (objectListeners_.size() != before) listener->source_ = nullptr;
}

inline bool IDataSource::isRegistered(const IDataListener* listener) const {
  return std::find(objectListeners_.begin(), objectListeners_.end(), listener) != objectListeners_.end();
}

inline void IDataSource::tellObjectListeners() const {
  const auto listeners = objectListeners_;
  for (IDataListener* listener : listeners)
    if (isRegistered(listener)) listener->onSourceChanged(this);
}

template <class T>
class DataSource : public IDataSource {
 public:
  using Listener = std::function<void(const T&)>;
  using ListenerId = std::uint32_t;
  using IDataSource::registerForChangeNotifications;
  using IDataSource::unregisterForChangeNotifications;

  explicit DataSource(std::string name, T initial = T{})
      : IDataSource(std::move(name)), value_(std::move(initial)) {}

  const T& value() const { return value_; }
  // Reading the source as its value (`if (enableUndo)`, `long n = source`).
  operator const T&() const { return value_; }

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
  std::size_t listenerCount() const { return listeners_.size() + objectListenerCount(); }

  void notify() const {
    // A copy, so that listeners may change the list while they are told.
    const auto listeners = listeners_;
    const T value = value_;
    for (const auto& entry : listeners) entry.second(value);
    tellObjectListeners();
  }

 private:
  T value_;
  ListenerId lastId_ = 0;
  std::vector<std::pair<ListenerId, Listener>> listeners_;
};

}  // namespace Vonti::Tessary::Framework
