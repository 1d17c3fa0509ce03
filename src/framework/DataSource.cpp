#include "framework/DataSource.h"

namespace Vonti::Tessary::Framework {

DataSourceRegistry& DataSourceRegistry::instance() {
  if (!mpInstance) mpInstance = new DataSourceRegistry;
  return *mpInstance;
}

void DataSourceRegistry::add(IDataSource* source) {
  if (!source) return;
  const std::string name = source->getName();
  if (!name.empty()) {
    sources[name] = source;
    if (auto waiter = waiting.find(name); waiter != waiting.end()) {
      IDataListener* listener = waiter->second;
      waiting.erase(waiter);
      source->registerForChangeNotifications(listener, true);
    }
  }
  if (initialized) source->initialize();
}

IDataSource* DataSourceRegistry::find(const std::string& name) const {
  const auto entry = sources.find(name);
  return entry == sources.end() ? nullptr : entry->second;
}

void DataSourceRegistry::remove(IDataSource* source) {
  if (!source || source->getName().empty()) return;
  // An older source of a name that a newer one took over leaves the newer one registered.
  const auto entry = sources.find(source->getName());
  if (entry != sources.end() && entry->second == source) sources.erase(entry);
}

void DataSourceRegistry::wait(const std::string& name, IDataListener* listener) {
  if (!listener || sources.count(name)) return;
  waiting[name] = listener;
}

void DataSourceRegistry::forget(const IDataListener* listener) {
  std::erase_if(waiting, [listener](const auto& entry) { return entry.second == listener; });
}

void DataSourceRegistry::initialize() {
  // A source that initialising another one adds is initialised as it is added.
  initialized = true;
  const std::map<std::string, IDataSource*> now = sources;
  for (const auto& [name, source] : now)
    if (find(name) == source) source->initialize();
}

void DataSourceRegistry::finalize() {
  // Each source leaves the map as it is finalised; one that does not is taken out here, so the
  // walk always ends.
  while (!sources.empty()) {
    const auto first = sources.begin();
    const std::string name = first->first;
    IDataSource* source = first->second;
    source->finalize();
    if (find(name) == source) sources.erase(name);
  }
  if (DataSourceSerializer::Instantiated()) delete DataSourceSerializer::Instance();
  mpInstance = nullptr;
  delete this;
}

}  // namespace Vonti::Tessary::Framework
