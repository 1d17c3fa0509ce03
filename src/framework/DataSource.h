#pragma once
// Data sources: named, typed, observable values that the interface binds to. A control listens
// to a source and shows its value; model code writes into the same source and every listener is
// told, once per real change. Named sources are listed in the one `DataSourceRegistry`, where
// code and description files that know only the name find them; persistent ones read their value
// from the user's preferences file when they are initialised and write it back when they are
// finalised (`DataSourceSerializer`). Every value has a text form (`VntPref`).
//
// A listener is bound to one source at a time: registering with another source leaves the first,
// so no source keeps a listener it no longer tells of; either side may be destroyed first.

#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/DataSourceSerializer.h"
#include "framework/VntPref.h"
#include "kvcore/strings/KVString.h"

namespace Vonti::Tessary::Framework {

class IDataSource;

// What a listener hands its sources to (the checkpoints that save and restore them).
class IDataSourceCollection {
 public:
  virtual ~IDataSourceCollection() = default;
  virtual void processDataSource(IDataSource* source) = 0;
};

class IDataListener {
 public:
  IDataListener() = default;
  IDataListener(const IDataListener&) = delete;
  IDataListener& operator=(const IDataListener&) = delete;
  // Leaves its source, and the registry's waiting list.
  virtual ~IDataListener();

  // Hands the bound source (maybe none) to the collection; listeners of several sources override it.
  virtual void enumDataSources(IDataSourceCollection* collection);
  virtual IDataSource* getDataSource() const { return dataSource; }
  // Sources call it when the listener registers or leaves; other code need not.
  virtual void setDataSource(IDataSource* source) { dataSource = source; }
  virtual void onSourceChanged(const IDataSource* source) = 0;

 private:
  IDataSource* dataSource = nullptr;
};

class IDataSource {
 public:
  IDataSource() = default;
  IDataSource(const IDataSource&) = delete;
  IDataSource& operator=(const IDataSource&) = delete;
  virtual ~IDataSource() = default;

  virtual const std::string& getName() const = 0;
  virtual void initialize() = 0;
  virtual void finalize() = 0;
  // A listener is in a source's set at most once; `notifyNow` tells it (only it) at once.
  virtual void registerForChangeNotifications(IDataListener* listener, bool notifyNow) = 0;
  virtual void unregisterForChangeNotifications(IDataListener* listener) = 0;
  virtual void notify() const = 0;
  virtual void toString(std::wstring& out) = 0;
  // Throws VntPref::Detail::BadConversion, leaving the value, for a text the type cannot read.
  virtual void fromString(const std::wstring& text) = 0;
  // Lets every listener go without telling it.
  virtual void removeNotify() = 0;
};

// A source whose value can be written as text and read back.
class IDataSourceSerializable : public IDataSource {};

// The one list of named sources, and of listeners waiting for a name to appear.
class DataSourceRegistry {
 public:
  static DataSourceRegistry& instance();
  // The registry when it exists, without making it.
  static DataSourceRegistry* existing() { return mpInstance; }

  // A later source of the same name replaces the entry; a waiting listener is registered (told
  // at once); after `initialize` the source is initialised as it is added.
  void add(IDataSource* source);
  IDataSource* find(const std::string& name) const;
  // Erases the entry of the source's name only when it holds this source.
  void remove(IDataSource* source);
  // When no source of the name is there yet, `listener` is registered with the first that comes.
  void wait(const std::string& name, IDataListener* listener);
  // Drops every waiting entry of `listener`.
  void forget(const IDataListener* listener);
  // Initialises every source in name order.
  void initialize();
  bool isInitialized() const { return initialized; }
  // Finalises every source in name order, saves the preferences file, then ends the registry.
  void finalize();

 private:
  DataSourceRegistry() = default;

  std::map<std::string, IDataSource*> sources;
  std::map<std::string, IDataListener*> waiting;
  bool initialized = false;
  static inline DataSourceRegistry* mpInstance = nullptr;
};

inline IDataListener::~IDataListener() {
  if (dataSource) dataSource->unregisterForChangeNotifications(this);
  if (DataSourceRegistry* registry = DataSourceRegistry::existing()) registry->forget(this);
}

inline void IDataListener::enumDataSources(IDataSourceCollection* collection) {
  if (collection) collection->processDataSource(getDataSource());
}

namespace Detail {
// A source's name as the preferences file keys it: the 8-bit name read as UTF-8.
inline std::wstring WideName(const std::string& name) { return utf8_to_w(name); }
}  // namespace Detail

template <class T>
class DataSource : public IDataSourceSerializable {
 public:
  // A named source enters the registry (and reads its stored value when the registry has been
  // initialised) before any derived part of the object exists.
  DataSource(const std::string& sourceName, const T& initial, bool persist = false) : persistent(persist) {
    construct(sourceName, initial);
  }
  // Anonymous: never registered, never persistent.
  explicit DataSource(const T& initial) : value(initial) {}
  // A source destroyed without finalisation leaves the registry and writes its value.
  ~DataSource() override {
    if (!finalized) finalize();
  }

  void construct(const std::string& sourceName, const T& initial) {
    value = initial;
    if (sourceName.empty()) return;
    name = sourceName;
    DataSourceRegistry::instance().add(this);
  }

  const T& getValue() const { return value; }
  operator const T&() const { return value; }

  // Stores and tells the listeners only when the value changes.
  void setValue(const T& v) {
    if (!(v != value)) return;
    value = v;
    notify();
  }
  DataSource& operator=(const T& v) {
    setValue(v);
    return *this;
  }
  bool operator==(const T& v) const { return value == v; }
  bool operator!=(const T& v) const { return value != v; }

  // The stored value for editing in place; such edits tell nobody until `notify`.
  T* address() requires std::is_arithmetic_v<T> { return &value; }
  T* operator->() { return &value; }

  bool isPersistent() const { return persistent; }
  // Finalised: out of the registry, its listeners gone.
  bool isFinalized() const { return finalized; }

  const std::string& getName() const override { return name; }

  void initialize() override {
    if (!persistent) return;
    T stored{};
    if (DataSourceSerializer::Instance()->Read(Detail::WideName(name).c_str(), stored)) setValue(stored);
  }

  void finalize() override {
    if (!name.empty()) {
      if (DataSourceRegistry* registry = DataSourceRegistry::existing()) registry->remove(this);
    }
    removeNotify();
    if (persistent) DataSourceSerializer::Instance()->Write(Detail::WideName(name).c_str(), value);
    finalized = true;
  }

  void registerForChangeNotifications(IDataListener* listener, bool notifyNow) override {
    if (!listener) return;
    IDataSource* previous = listener->getDataSource();
    if (previous && previous != this) previous->unregisterForChangeNotifications(listener);
    listener->setDataSource(this);
    listeners.insert(listener);
    if (notifyNow) listener->onSourceChanged(this);
  }

  void unregisterForChangeNotifications(IDataListener* listener) override {
    if (!listener) return;
    if (listener->getDataSource() == this) listener->setDataSource(nullptr);
    listeners.erase(listener);
  }

  // In address order. A listener that leaves during the round (or is destroyed by an earlier
  // one) is not told; one that a listener adds is told from the next round.
  void notify() const override {
    const std::vector<IDataListener*> round(listeners.begin(), listeners.end());
    for (IDataListener* listener : round)
      if (listeners.count(listener)) listener->onSourceChanged(this);
  }

  void toString(std::wstring& out) override { out = VntPref::ToString(value); }
  void fromString(const std::wstring& text) override { setValue(VntPref::FromString<T>(text)); }

  void removeNotify() override {
    for (IDataListener* listener : listeners) listener->setDataSource(nullptr);
    listeners.clear();
  }

  std::size_t listenerCount() const { return listeners.size(); }
  bool isRegistered(const IDataListener* listener) const {
    return listeners.count(const_cast<IDataListener*>(listener)) != 0;
  }

 private:
  T value{};
  std::string name;
  std::set<IDataListener*> listeners;
  bool persistent = false;
  bool finalized = false;
};

}  // namespace Vonti::Tessary::Framework
