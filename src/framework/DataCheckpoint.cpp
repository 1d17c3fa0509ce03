/*
 * Saves the values behind a tree of framework objects as text and can write them back. Collecting
 * and restoring share one walk: each sets the member function to apply, and the walk asks the
 * listeners to enumerate their sources, which come back through processDataSource.
 */
#include "framework/DataCheckpoint.h"

#include <list>

#include "framework/FrameworkObject.h"

namespace Vonti::Tessary::Framework {

void DataSourceCollection::processDataSource(IDataSource* source) {
  auto* serializable = dynamic_cast<IDataSourceSerializable*>(source);
  if (serializable && action) (this->*action)(serializable);
}

void DataSourceCollection::collectData(IFrameworkObject* root) {
  action = &DataSourceCollection::addDataSourceToMap;
  traverseTree(root);
}

void DataSourceCollection::restoreData(IFrameworkObject* root) {
  action = &DataSourceCollection::restoreDataSourceFromMap;
  traverseTree(root);
}

void DataSourceCollection::addDataSourceToMap(IDataSourceSerializable* source) {
  std::wstring text;
  source->toString(text);
  // Keyed by address, so a source that several controls listen to has one entry.
  values[source] = std::move(text);
}

void DataSourceCollection::restoreDataSourceFromMap(IDataSourceSerializable* source) {
  // Saved addresses are only compared with sources the present walk delivers, so an entry whose
  // source is no longer reached is never dereferenced.
  const auto saved = values.find(source);
  if (saved == values.end()) return;
  try {
    source->fromString(saved->second);
  } catch (const VntPref::Detail::BadConversion&) {
    // The source keeps its value, as its own reading says.
  }
}

void DataSourceCollection::traverseTree(IFrameworkObject* object) {
  if (!object) return;
  // A copy: a listener that changes the tree while it is told does not disturb the walk.
  const std::list<IFrameworkObject*> children = object->getChildren();
  for (IFrameworkObject* child : children) traverseTree(child);
  if (auto* listener = dynamic_cast<IDataListener*>(object)) listener->enumDataSources(this);
}

void DataCheckpoint::MakeSnapshot() {
  snapshot = std::make_unique<DataSourceCollection>();
  snapshot->collectData(root);
}

void DataCheckpoint::Restore() {
  if (snapshot) snapshot->restoreData(root);
}

}  // namespace Vonti::Tessary::Framework
