#pragma once
// Checkpoints of a dialog's values. A dialog's controls write their sources while the user works;
// the checkpoint keeps the text form of every serializable source the dialog's tree listens to,
// so that ending the dialog with anything but OK can write them all back.

#include <map>
#include <memory>
#include <string>

#include "framework/DataSource.h"

namespace Vonti::Tessary::Framework {

class IFrameworkObject;

// Walks a tree and either collects its sources' texts or writes them back.
class DataSourceCollection : public IDataSourceCollection {
 public:
  using Action = void (DataSourceCollection::*)(IDataSourceSerializable*);

  // Applies the current action to a serializable source; nothing for any other, or with no action.
  void processDataSource(IDataSource* source) override;
  void collectData(IFrameworkObject* root);
  void restoreData(IFrameworkObject* root);
  void addDataSourceToMap(IDataSourceSerializable* source);
  // A source not collected is left alone.
  void restoreDataSourceFromMap(IDataSourceSerializable* source);
  // Children first, in list order and depth first, then the object itself.
  void traverseTree(IFrameworkObject* object);

  const std::map<const IDataSourceSerializable*, std::wstring>& getValues() const { return values; }

 private:
  Action action = nullptr;
  std::map<const IDataSourceSerializable*, std::wstring> values;
};

class DataCheckpoint {
 public:
  explicit DataCheckpoint(IFrameworkObject* root) : root(root) {}
  DataCheckpoint(const DataCheckpoint&) = delete;
  DataCheckpoint& operator=(const DataCheckpoint&) = delete;
  ~DataCheckpoint() { RemoveSnapshot(); }

  // Replaces an older snapshot by the texts of the tree's sources now.
  void MakeSnapshot();
  // Writes the snapshot back; nothing without one. The snapshot stays.
  void Restore();
  void RemoveSnapshot() { snapshot.reset(); }
  bool HasSnapshot() const { return snapshot != nullptr; }

 private:
  std::unique_ptr<DataSourceCollection> snapshot;
  IFrameworkObject* root;
};

}  // namespace Vonti::Tessary::Framework
